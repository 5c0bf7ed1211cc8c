// spriteframes <folder>: draws the sample title's animated sprite, a windmill whose four sails
// turn a quarter turn over eight frames, plus a still frame with its collision mask, and writes
// the pictures and the pack description for spritepack into the folder. The pictures are
// computed from plain shapes, so running it again gives the same files.
#include "capture/Image.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr unsigned kSize = 48;
constexpr unsigned kFrames = 8;
constexpr double kHubX = 24.0;
constexpr double kHubY = 18.0;
constexpr double kPi = 3.14159265358979323846;

struct Rgba {
    unsigned char r, g, b, a;
};

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kSail{245, 240, 225, 255};
constexpr Rgba kHub{200, 40, 40, 255};
constexpr Rgba kTower{150, 100, 60, 255};
constexpr Rgba kDoor{70, 45, 25, 255};

// The tower: a trapezoid from under the hub to the foot, with a door.
Rgba Tower(double const x, double const y) {
    if (y < kHubY + 2 || y > 46) {
        return kClear;
    }
    double const half = 4 + (y - kHubY) * 0.25;
    if (std::fabs(x - kHubX) > half) {
        return kClear;
    }
    return y > 39 && std::fabs(x - kHubX) < 2.5 ? kDoor : kTower;
}

// Four sails turned by angle (radians): thin blades from the hub outwards, widening a little.
bool Sail(double const x, double const y, double const angle) {
    for (int blade = 0; blade < 4; ++blade) {
        double const a = angle + blade * kPi / 2;
        double const dx = std::cos(a);
        double const dy = std::sin(a);
        double const along = (x - kHubX) * dx + (y - kHubY) * dy;
        double const across = std::fabs((x - kHubX) * dy - (y - kHubY) * dx);
        if (along >= 3 && along <= 17 && across <= 1.5 + along * 0.12) {
            return true;
        }
    }
    return false;
}

Rgba Windmill(unsigned const px, unsigned const py, double const angle) {
    double const x = px + 0.5;
    double const y = py + 0.5;
    if ((x - kHubX) * (x - kHubX) + (y - kHubY) * (y - kHubY) <= 3.0 * 3.0) {
        return kHub;
    }
    if (Sail(x, y, angle)) {
        return kSail;
    }
    return Tower(x, y);
}

capture::Image Paint(double const angle, bool const towerOnly) {
    capture::Image image;
    image.width = kSize;
    image.height = kSize;
    image.rgba.resize(kSize * kSize * 4);
    for (unsigned y = 0; y < kSize; ++y) {
        for (unsigned x = 0; x < kSize; ++x) {
            Rgba const c = towerOnly ? Tower(x + 0.5, y + 0.5) : Windmill(x, y, angle);
            unsigned char* const p = &image.rgba[(y * kSize + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return image;
}

char const kDescription[] =
    "# The sample title's windmill, written by spriteframes.\n"
    "pack sprites/windmill.anim\n"
    "source sprites/windmill\n"
    "page 256\n"
    "box 18 47 18 1\n"
    "default spin\n"
    "pivot 24 47\n"
    "anchor hub 24 18\n"
    "anim spin duration=0.8 loop=1 tag=1\n"
    "frame mill0.png\nframe mill1.png\nframe mill2.png\nframe mill3.png\n"
    "frame mill4.png\nframe mill5.png\nframe mill6.png\nframe mill7.png\n"
    "anim still duration=1 loop=0 tag=2\n"
    "frame still.png\n"
    "mask still.png still_mask.png\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: spriteframes <folder>\n");
        return 2;
    }
    std::string const folder = std::string(argv[1]) + "/";
    for (unsigned frame = 0; frame < kFrames; ++frame) {
        double const angle = frame * (kPi / 2) / kFrames;
        std::string const path = folder + "mill" + std::to_string(frame) + ".png";
        if (!capture::WritePng(path.c_str(), Paint(angle, false))) {
            return 1;
        }
    }
    // The still windmill blocks where its tower stands.
    if (!capture::WritePng((folder + "still.png").c_str(), Paint(kPi / 4, false)) ||
        !capture::WritePng((folder + "still_mask.png").c_str(), Paint(0, true))) {
        return 1;
    }
    std::string const description = folder + "windmill.sprite";
    FILE* const out = std::fopen(description.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "spriteframes: cannot write %s\n", description.c_str());
        return 1;
    }
    bool const written = std::fputs(kDescription, out) >= 0;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "spriteframes: cannot write %s\n", description.c_str());
        return 1;
    }
    return 0;
}
