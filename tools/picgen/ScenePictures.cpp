// The meadow of the sample 2D scene: a morning sky with a sun and two clouds behind everything,
// two rolling green hills with a sandy path and flowers in front of it, and the walk mask of the
// hills, open (white) on the path and closed (clear) everywhere else.
#include "ScenePictures.h"

#include "capture/Image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace picgen {
namespace {

constexpr unsigned kWidth = 320;
constexpr unsigned kSkyHeight = 240;
constexpr unsigned kHillsHeight = 120;

struct Colour {
    double r, g, b, a;
};

Colour Mix(Colour const a, Colour const b, double const t) {
    double const u = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u,
            a.a + (b.a - a.a) * u};
}

// Blends c over a pixel of the image with the coverage given (0 to 1).
void Put(capture::Image& image, unsigned const x, unsigned const y, Colour const c) {
    unsigned char* const p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    p[0] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.0, 255.0)));
    p[1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.0, 255.0)));
    p[2] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.0, 255.0)));
    p[3] = static_cast<unsigned char>(std::lround(std::clamp(c.a, 0.0, 255.0)));
}

capture::Image Blank(unsigned const width, unsigned const height) {
    capture::Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return image;
}

// How much of a disc of radius r about (cx, cy) covers the pixel (x, y), with a one-pixel edge.
double Disc(double const x, double const y, double const cx, double const cy, double const r) {
    return std::clamp(r - std::hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5, 0.0, 1.0);
}

// A cloud: three overlapping puffs.
double Cloud(double const x, double const y, double const cx, double const cy) {
    return std::max({Disc(x, y, cx - 16, cy + 4, 11), Disc(x, y, cx, cy - 3, 15),
                     Disc(x, y, cx + 17, cy + 4, 10)});
}

capture::Image Sky() {
    capture::Image image = Blank(kWidth, kSkyHeight);
    Colour const top = {70, 150, 235, 255};
    Colour const horizon = {190, 230, 250, 255};
    Colour const sun = {255, 215, 70, 255};
    Colour const glow = {255, 245, 190, 255};
    Colour const white = {255, 255, 255, 255};
    for (unsigned y = 0; y < kSkyHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            Colour c = Mix(top, horizon, y / 180.0);
            c = Mix(c, glow, Disc(x, y, 262, 50, 34) * 0.6);
            c = Mix(c, sun, Disc(x, y, 262, 50, 24));
            c = Mix(c, white, std::max(Cloud(x, y, 70, 46), Cloud(x, y, 175, 84)) * 0.95);
            Put(image, x, y, c);
        }
    }
    return image;
}

// The tops of the far and the near hill, in pixels from the picture's top.
double FarHill(double const x) {
    return 30 + 14 * std::cos((x - 60) / 52.0);
}
double NearHill(double const x) {
    return 58 + 10 * std::cos((x - 250) / 40.0);
}

// The path winds across the near hill: its middle line and half its width.
double PathMiddle(double const x) {
    return 96 + 6 * std::sin(x / 30.0);
}
constexpr double kPathHalf = 7;

bool OnPath(double const x, double const y) {
    return std::fabs(y + 0.5 - PathMiddle(x + 0.5)) <= kPathHalf && y + 0.5 > NearHill(x + 0.5);
}

capture::Image Hills() {
    capture::Image image = Blank(kWidth, kHillsHeight);
    Colour const far = {120, 190, 90, 255};
    Colour const near = {80, 165, 60, 255};
    Colour const shade = {55, 130, 45, 255};
    Colour const sand = {225, 200, 140, 255};
    Colour const petals[] = {{250, 90, 120, 255}, {255, 230, 80, 255}, {255, 255, 255, 255}};
    for (unsigned y = 0; y < kHillsHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            double const fx = x + 0.5;
            double const fy = y + 0.5;
            Colour c = {0, 0, 0, 0};
            double const farCover = std::clamp(fy - FarHill(fx) + 0.5, 0.0, 1.0);
            if (farCover > 0) {
                c = far;
                c.a = 255 * farCover;
            }
            double const nearCover = std::clamp(fy - NearHill(fx) + 0.5, 0.0, 1.0);
            if (nearCover > 0) {
                Colour grass = Mix(near, shade, (fy - NearHill(fx)) / 70.0);
                grass = Mix(c.a > 0 ? c : grass, grass, nearCover);
                grass.a = std::max(c.a, 255 * nearCover);
                c = grass;
            }
            if (OnPath(x, y)) {
                c = sand;
            }
            // A flower every 23 pixels along two rows, away from the path.
            for (unsigned row = 0; row < 2; ++row) {
                double const flowerY = row == 0 ? 78 : 112;
                double const flowerX = std::round((fx - row * 11) / 23) * 23 + row * 11;
                double const cover = Disc(x, y, flowerX, flowerY, 2.2);
                if (cover > 0 && !OnPath(flowerX, flowerY)) {
                    unsigned const kind = static_cast<unsigned>(flowerX / 23 + row) % 3;
                    c = Mix(c, petals[kind], cover);
                }
            }
            Put(image, x, y, c);
        }
    }
    return image;
}

capture::Image HillsMask() {
    capture::Image image = Blank(kWidth, kHillsHeight);
    for (unsigned y = 0; y < kHillsHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            if (OnPath(x, y)) {
                Put(image, x, y, {255, 255, 255, 255});
            }
        }
    }
    return image;
}

bool Write(std::string const& root, char const* name, capture::Image const& image) {
    std::string const path = root + "scenes/2d/" + name;
    mkdir((root + "scenes").c_str(), 0755);
    mkdir((root + "scenes/2d").c_str(), 0755);
    if (!capture::WritePng(path.c_str(), image)) {
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

bool DrawScenePictures(std::string const& root) {
    return Write(root, "meadow_sky.png", Sky()) && Write(root, "meadow_hills.png", Hills()) &&
           Write(root, "meadow_hills_coll.png", HillsMask());
}

}  // namespace picgen
