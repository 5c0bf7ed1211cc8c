// picgen <data directory>: draws the sample title's pictures and writes them as PNG files. The
// pictures are ours, computed from plain shapes, so regenerating them gives the same files.
// The data directory keeps the results; run this only to change them on purpose.
#include "capture/Image.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Rgba {
    unsigned char r, g, b, a;
};

using Painter = Rgba (*)(unsigned x, unsigned y);

capture::Image Paint(unsigned const width, unsigned const height, Painter const painter) {
    capture::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            Rgba const c = painter(x, y);
            unsigned char* const p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return image;
}

// The stand-in for pictures that cannot be found: a magenta and black checkerboard of 8-pixel
// squares, loud enough that nobody mistakes it for art.
Rgba MissingImage(unsigned const x, unsigned const y) {
    return ((x / 8) + (y / 8)) % 2 == 0 ? Rgba{255, 0, 255, 255} : Rgba{0, 0, 0, 255};
}

// 640 x 96: wider than one 512-pixel tile. Sea blue deepening to the right, white marks every
// 64 pixels, and the last column of the first tile red and the first column of the second tile
// green, so a misplaced tile shows at once.
Rgba Sea(unsigned const x, unsigned const y) {
    if (x == 511) {
        return {255, 0, 0, 255};
    }
    if (x == 512) {
        return {0, 255, 0, 255};
    }
    if (x % 64 == 0 && y < 16) {
        return {255, 255, 255, 255};
    }
    unsigned char const blue = static_cast<unsigned char>(255 - x * 160 / 639);
    unsigned char const green = static_cast<unsigned char>(96 + (y * 64) / 95);
    return {0, green, blue, 255};
}

// 64 x 64 with alpha: a golden compass disc with a red north needle on a transparent ground;
// the disc's rim fades out over two pixels.
Rgba Compass(unsigned const x, unsigned const y) {
    double const dx = x + 0.5 - 32.0;
    double const dy = y + 0.5 - 32.0;
    double const distance = std::sqrt(dx * dx + dy * dy);
    if (distance >= 30.0) {
        return {0, 0, 0, 0};
    }
    unsigned char const alpha =
        distance <= 28.0 ? 255 : static_cast<unsigned char>((30.0 - distance) / 2.0 * 255.0);
    // The needle: a triangle from the centre up to the rim, 12 pixels wide at its base.
    bool const needle = dy <= 0 && dy >= -26.0 && std::fabs(dx) <= (26.0 + dy) * 6.0 / 26.0;
    if (needle) {
        return {220, 20, 20, alpha};
    }
    return {240, 190, 40, alpha};
}

// 48 x 32, not a power of two: three vertical bands (green, yellow, blue) of 16 pixels.
Rgba Flag(unsigned const x, unsigned const) {
    if (x < 16) {
        return {0, 160, 60, 255};
    }
    return x < 32 ? Rgba{250, 210, 0, 255} : Rgba{0, 70, 180, 255};
}

// The sky box: deep blue shading to black, with stars where a hash of the pixel falls under
// a threshold; the same on every face, so the edges meet.
Rgba Sky(unsigned const x, unsigned const y) {
    unsigned hash = x * 73856093u ^ y * 19349663u;
    hash ^= hash >> 13;
    hash *= 0x5bd1e995u;
    hash ^= hash >> 15;
    double const dx = x / 255.0 - 0.5;
    double const dy = y / 255.0 - 0.5;
    unsigned char const glow = static_cast<unsigned char>(40 * (1 - std::sqrt(dx * dx + dy * dy)));
    if (hash % 97 == 0) {
        unsigned char const star = static_cast<unsigned char>(150 + hash % 100);
        return {star, star, static_cast<unsigned char>(star > 235 ? 255 : star + 20), 255};
    }
    return {static_cast<unsigned char>(glow / 4), static_cast<unsigned char>(glow / 3), glow, 255};
}

// 16 x 16 with alpha: a white spark for the particles, opaque at its centre and fading to
// nothing at its rim, so that point sprites of any size and colour look round and soft.
Rgba Spark(unsigned const x, unsigned const y) {
    double const dx = x + 0.5 - 8.0;
    double const dy = y + 0.5 - 8.0;
    double const fade = 1.0 - std::sqrt(dx * dx + dy * dy) / 8.0;
    if (fade <= 0.0) {
        return {255, 255, 255, 0};
    }
    return {255, 255, 255, static_cast<unsigned char>(fade * fade * 255.0 + 0.5)};
}

struct Picture {
    char const* path;
    unsigned width;
    unsigned height;
    Painter painter;
};

constexpr Picture kPictures[] = {
    {"stock/missingimage.png", 64, 64, MissingImage},
    {"images/sea.png", 640, 96, Sea},
    {"images/compass.png", 64, 64, Compass},
    {"images/flag.png", 48, 32, Flag},
    {"models/sky.png", 256, 256, Sky},
    {"images/spark.png", 16, 16, Spark},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picgen <data directory>\n");
        return 2;
    }
    std::string const root = std::string(argv[1]) + "/";
    for (Picture const& picture : kPictures) {
        std::string const path = root + picture.path;
        std::string const directory = path.substr(0, path.rfind('/'));
        mkdir(directory.c_str(), 0755);
        if (!capture::WritePng(path.c_str(),
                               Paint(picture.width, picture.height, picture.painter))) {
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
