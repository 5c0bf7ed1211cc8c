// hazardframes <folder>: draws the land view's weather hazards and writes their frame pictures
// and pack descriptions for spritepack into the folder: the tornado (a grey funnel whose
// stripes turn over eight frames) and the clouds (three friendly white clouds that puff
// gently, and a grumpy storm cloud, four frames each). Computed from plain shapes, so running
// it again gives the same files.
#include "capture/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr unsigned kFrames = 8;
constexpr unsigned kPuffs = 4;

struct Rgba {
    double r, g, b, a;
};

// Lays c over p by its alpha times the coverage.
void Over(Rgba& p, Rgba const& c, double const coverage) {
    double const a = std::clamp(coverage, 0.0, 1.0) * c.a;
    double const out = a + p.a * (1 - a);
    if (out <= 0) {
        return;
    }
    p.r = (c.r * a + p.r * p.a * (1 - a)) / out;
    p.g = (c.g * a + p.g * p.a * (1 - a)) / out;
    p.b = (c.b * a + p.b * p.a * (1 - a)) / out;
    p.a = out;
}

template <typename Painter>
capture::Image Paint(unsigned const width, unsigned const height, Painter const& painter) {
    capture::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            Rgba p = {0, 0, 0, 0};
            painter(x + 0.5, y + 0.5, p);
            unsigned char* const out = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = static_cast<unsigned char>(std::lround(std::clamp(p.r, 0.0, 1.0) * 255));
            out[1] = static_cast<unsigned char>(std::lround(std::clamp(p.g, 0.0, 1.0) * 255));
            out[2] = static_cast<unsigned char>(std::lround(std::clamp(p.b, 0.0, 1.0) * 255));
            out[3] = static_cast<unsigned char>(std::lround(std::clamp(p.a, 0.0, 1.0) * 255));
        }
    }
    return image;
}

// Coverage of the inside of an edge at signed distance d (positive inside), over one pixel.
double Inside(double const d) {
    return std::clamp(d + 0.5, 0.0, 1.0);
}

// ---- Clouds, 96 x 64, their bottom middle at (48, 56) ----

constexpr unsigned kCloudWidth = 96;
constexpr unsigned kCloudHeight = 64;

struct Puff {
    double x, y, r;
};

// Three cloud shapes and the storm cloud's, each a few overlapping puffs on a flat bottom.
// The anims' names by shape; the last is the storm cloud.
constexpr char const* kCloudNames[4] = {"cloud_a", "cloud_b", "cloud_c", "storm"};

constexpr Puff kShapes[4][5] = {
    {{30, 40, 15}, {48, 30, 19}, {67, 38, 15}, {20, 47, 9}, {77, 47, 9}},
    {{28, 42, 13}, {44, 33, 16}, {60, 28, 17}, {74, 42, 12}, {50, 46, 12}},
    {{26, 38, 14}, {42, 27, 15}, {58, 33, 17}, {73, 40, 13}, {40, 46, 11}},
    {{24, 40, 16}, {44, 28, 20}, {64, 32, 19}, {78, 44, 12}, {48, 46, 14}},
};

// Signed distance to the cloud's outline (positive inside); the puffs swell by grow pixels.
double CloudDistance(Puff const (&puffs)[5], double const x, double const y, double const grow) {
    double best = -1e9;
    for (Puff const& puff : puffs) {
        best = std::max(best, puff.r + grow - std::hypot(x - puff.x, y - puff.y));
    }
    // A flat underside.
    return std::min(best, 56.0 - y);
}

// Closed happy eyes and a smile for the white clouds, a frown under cross brows for the storm.
void Face(double const x, double const y, double const cx, double const cy, bool const grumpy,
          Rgba& p) {
    Rgba const ink = {0.22, 0.22, 0.30, 1};
    for (int side = -1; side <= 1; side += 2) {
        double const ex = cx + side * 7.0;
        if (grumpy) {
            Over(p, {1, 1, 1, 1}, Inside(2.6 - std::hypot(x - ex, y - cy)));
            Over(p, ink, Inside(1.3 - std::hypot(x - ex, y - cy - 0.5)));
            // The brow slants down toward the middle.
            double const along = (x - ex) * side;
            double const brow = cy - 4.5 + along * 0.45;
            Over(p, ink, along > -3.5 && along < 3.5 ? Inside(0.9 - std::fabs(y - brow)) : 0);
        } else {
            double const d = std::hypot(x - ex, y - cy - 1.5);
            Over(p, ink, y < cy + 1.5 ? Inside(0.8 - std::fabs(d - 2.4)) : 0);
        }
    }
    double const mouth = std::hypot(x - cx, y - (grumpy ? cy + 10.5 : cy + 1.0));
    bool const lower = grumpy ? y < cy + 8.5 : y > cy + 3.5;
    Over(p, ink, lower && std::fabs(x - cx) < 4.5 ? Inside(0.8 - std::fabs(mouth - 5.0)) : 0);
}

capture::Image Cloud(unsigned const shape, unsigned const frame, bool const storm) {
    double const grow = 1.2 * std::sin(frame * 2 * kPi / kPuffs);
    return Paint(kCloudWidth, kCloudHeight, [&](double const x, double const y, Rgba& p) {
        double const d = CloudDistance(kShapes[shape], x, y, grow);
        if (d <= -1) {
            return;
        }
        // Lit from above: brighter toward the top, a darker rim along the underside.
        double const shade = std::clamp((y - 18.0) / 40.0, 0.0, 1.0);
        Rgba const top = storm ? Rgba{0.50, 0.52, 0.60, 1} : Rgba{1.0, 1.0, 1.0, 1};
        Rgba const bottom = storm ? Rgba{0.28, 0.29, 0.36, 1} : Rgba{0.78, 0.85, 0.95, 1};
        Rgba const outline = storm ? Rgba{0.16, 0.16, 0.22, 1} : Rgba{0.50, 0.62, 0.80, 1};
        Over(p, outline, Inside(d));
        Rgba const body = {top.r + (bottom.r - top.r) * shade, top.g + (bottom.g - top.g) * shade,
                           top.b + (bottom.b - top.b) * shade, 1};
        Over(p, body, Inside(d - 1.5));
        Face(x, y, 48, 40, storm, p);
    });
}

// ---- The tornado, 56 x 88, centred ----

constexpr unsigned kTornadoWidth = 56;
constexpr unsigned kTornadoHeight = 88;

capture::Image Tornado(unsigned const frame) {
    double const turn = frame * 2 * kPi / kFrames;
    return Paint(kTornadoWidth, kTornadoHeight, [&](double const x, double const y, Rgba& p) {
        double const t = (y - 4.0) / 80.0;  // 0 at the top, 1 at the tip
        if (t < 0 || t > 1) {
            return;
        }
        // The funnel narrows and sways a little from side to side as it turns.
        double const centre = 28.0 + std::sin(turn + t * 3.0) * 3.0 * t;
        double const half = 24.0 * (1 - t) * (1 - t * 0.3) + 2.5;
        double const d = half - std::fabs(x - centre);
        if (d <= -1) {
            return;
        }
        double const across = std::clamp((x - centre) / half, -1.0, 1.0);
        // Stripes wind round the funnel and move along with the turn.
        double const phase = std::asin(across) + turn - t * 9.0;
        double const stripe = 0.5 + 0.5 * std::sin(phase * 2.0);
        double const light = 0.55 + 0.25 * stripe + 0.15 * (1 - std::fabs(across));
        Over(p, {0.25, 0.27, 0.35, 1}, Inside(d));
        Over(p, {light * 0.90, light * 0.92, light, 1}, Inside(d - 1.2));
    });
}

bool Write(std::string const& folder, std::string const& name, capture::Image const& image) {
    return capture::WritePng((folder + name).c_str(), image);
}

bool WriteText(std::string const& path, std::string const& text) {
    FILE* const out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "hazardframes: cannot write %s\n", path.c_str());
        return false;
    }
    bool const written = std::fputs(text.c_str(), out) >= 0;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "hazardframes: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The hazard picks its anim by number: a tornado plays anim 1, a cloud one of anims 0 to 2 and
// a storm cloud its default; each anim's tag is its number.
std::string TornadoDescription() {
    std::string text =
        "# The tornado hazard, written by hazardframes.\n"
        "pack world/2D/tornado.anim\n"
        "source world/2D/tornado\n"
        "page 256\n"
        "box 28 44 28 44\n"
        "default spin\n"
        "pivot 28 44\n"
        "anim still duration=1 loop=0 tag=0\n"
        "frame tornado0.png\n"
        "anim spin duration=0.6 loop=1 tag=1\n";
    for (unsigned frame = 0; frame < kFrames; ++frame) {
        text += "frame tornado" + std::to_string(frame) + ".png\n";
    }
    return text;
}

std::string CloudDescription() {
    std::string text =
        "# The cloud and storm-cloud hazards, written by hazardframes.\n"
        "pack world/2D/storm_cloud.anim\n"
        "source world/2D/storm_cloud\n"
        "page 512\n"
        "box 48 56 48 8\n"
        "default storm\n"
        "pivot 48 56\n";
    for (unsigned shape = 0; shape < 4; ++shape) {
        text += std::string("anim ") + kCloudNames[shape] +
                " duration=1.6 loop=1 tag=" + std::to_string(shape) + "\n";
        for (unsigned frame = 0; frame < kPuffs; ++frame) {
            text += "frame " + std::string(kCloudNames[shape]) + std::to_string(frame) + ".png\n";
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hazardframes <folder>\n");
        return 2;
    }
    std::string const folder = std::string(argv[1]) + "/";
    for (unsigned frame = 0; frame < kFrames; ++frame) {
        if (!Write(folder, "tornado" + std::to_string(frame) + ".png", Tornado(frame))) {
            return 1;
        }
    }
    for (unsigned shape = 0; shape < 4; ++shape) {
        for (unsigned frame = 0; frame < kPuffs; ++frame) {
            if (!Write(folder, std::string(kCloudNames[shape]) + std::to_string(frame) + ".png",
                       Cloud(shape, frame, shape == 3))) {
                return 1;
            }
        }
    }
    return WriteText(folder + "tornado.sprite", TornadoDescription()) &&
                   WriteText(folder + "storm_cloud.sprite", CloudDescription())
               ? 0
               : 1;
}
