// The collectibles and the cloud puff, painted flat: each picture is a function from a point to
// a colour with cover, sampled four times a pixel each way and averaged, so edges come out
// smooth. Shapes carry a dark outline of their own.
#include "SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace spriteart {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr unsigned kSamples = 4;

struct Paint {
    Colour colour;
    double alpha = 0;
};

constexpr Colour kInk{0.14, 0.11, 0.2};
constexpr Colour kWhite{1, 1, 1};

using Painter = std::function<Paint(double x, double y)>;

// Pixel centres are at whole + 0.5.
capture::Image Picture(unsigned const width, unsigned const height, Painter const& painter) {
    capture::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (unsigned sy = 0; sy < kSamples; ++sy) {
                for (unsigned sx = 0; sx < kSamples; ++sx) {
                    Paint const p = painter(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    r += p.colour.r * p.alpha;
                    g += p.colour.g * p.alpha;
                    b += p.colour.b * p.alpha;
                    a += p.alpha;
                }
            }
            unsigned char* const out = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            auto const byte = [](double const v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / (kSamples * kSamples));
        }
    }
    return image;
}

double Length(double const x, double const y) {
    return std::sqrt(x * x + y * y);
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double Segment(double const x, double const y, double const ax, double const ay, double const bx,
               double const by) {
    double const dx = bx - ax;
    double const dy = by - ay;
    double const t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return Length(x - ax - t * dx, y - ay - t * dy);
}

Colour Mix(Colour const a, Colour const b, double const amount) {
    return {a.r + (b.r - a.r) * amount, a.g + (b.g - a.g) * amount, a.b + (b.b - a.b) * amount};
}

// A four-pointed twinkle of the given reach around (cx, cy).
bool Twinkle(double const x, double const y, double const cx, double const cy, double const reach) {
    double const dx = std::fabs(x - cx);
    double const dy = std::fabs(y - cy);
    return reach > 0 && (dx / reach + 4 * dy / reach < 1 || 4 * dx / reach + dy / reach < 1 ||
                         Length(dx, dy) < reach * 0.18);
}

// A five-pointed star of outer radius r: inside when the point's radius is under the star's
// edge at its angle.
bool Star(double const x, double const y, double const r) {
    double const angle = std::atan2(x, -y);
    double const sector = 2 * kPi / 5;
    double const a = std::fmod(angle + 2 * kPi + sector / 2, sector) - sector / 2;
    double const inner = r * 0.45;
    // The edge from the point (radius r at a 0) to the notch (radius inner at a sector / 2).
    double const t = std::fabs(a) / (sector / 2);
    return Length(x, y) < r + (inner - r) * std::pow(t, 0.7);
}

}  // namespace

// A gold coin turning about its upright axis: its face narrows to the rim and widens again
// (the back shows the same star), a coin's thickness of darker gold beside the face.
capture::Image DrawCoin(unsigned const frame, unsigned const frames) {
    double const turn = std::cos(kPi * frame / frames);
    double const squeeze = std::max(0.12, std::fabs(turn));
    double const edge = std::sqrt(std::max(0.0, 1 - turn * turn)) * 2.5;
    double const side = turn >= 0 ? 1.0 : -1.0;
    Colour const gold{1.0, 0.8, 0.15};
    Colour const deep{0.85, 0.55, 0.05};
    Colour const shine{1.0, 0.96, 0.65};
    return Picture(kCoinSize, kCoinSize, [=](double const x, double const y) -> Paint {
        double const radius = 13.0;
        double const cx = kCoinSize / 2.0;
        double const cy = kCoinSize / 2.0;
        double const fx = (x - cx) / squeeze;
        double const fy = y - cy;
        double const face = Length(fx, fy);
        // The rim's thickness lies behind the face, away from the turning side.
        double const bx = (x - cx + side * edge) / squeeze;
        double const back = Length(bx, fy);
        double const ink = 1.3 / squeeze;
        if (face < radius - ink) {
            if (Star(fx, fy, 6.5)) {
                return {shine, 1};
            }
            if (Star(fx, fy, 8.0) || (face > radius - 3.2 - ink && face < radius - 2.2 - ink)) {
                return {deep, 1};
            }
            return {gold, 1};
        }
        if (face < radius || back < radius) {
            return {face < radius ? kInk : deep, 1};
        }
        if (back < radius + 1.3) {
            return {kInk, 1};
        }
        return {};
    });
}

// Four twinkles circling the coin, each growing and fading in turn.
capture::Image DrawCoinSparkle(unsigned const frame, unsigned const frames) {
    return Picture(kSparkleSize, kSparkleSize, [=](double const x, double const y) -> Paint {
        double const c = kSparkleSize / 2.0;
        for (int i = 0; i < 4; ++i) {
            double const phase = std::fmod(static_cast<double>(frame) / frames + i * 0.25, 1.0);
            double const reach = 7.0 * std::sin(kPi * phase);
            double const angle = kPi / 4 + i * kPi / 2 + phase * 0.6;
            double const sx = c + std::cos(angle) * 17.0;
            double const sy = c + std::sin(angle) * 17.0;
            if (Twinkle(x, y, sx, sy, reach)) {
                bool const core = Length(x - sx, y - sy) < reach * 0.3;
                return {core ? kWhite : Colour{1.0, 0.93, 0.45}, 0.95};
            }
        }
        return {};
    });
}

// The point multiplier: a round purple badge with an orange rim and "x2" in white, a shine
// travelling around the rim.
capture::Image DrawMultiplier(unsigned const frame, unsigned const frames) {
    Colour const badge{0.55, 0.25, 0.8};
    Colour const rim{1.0, 0.55, 0.1};
    return Picture(kMultiplierSize, kMultiplierSize, [=](double const x, double const y) -> Paint {
        double const c = kMultiplierSize / 2.0;
        double const dx = x - c;
        double const dy = y - c;
        double const d = Length(dx, dy);
        if (d > 17) {
            return {};
        }
        if (d > 15.6) {
            return {kInk, 1};
        }
        if (d > 12.5) {
            double const angle = std::atan2(dy, dx);
            double const at = 2 * kPi * frame / frames - kPi;
            double const gap = std::fabs(std::remainder(angle - at, 2 * kPi));
            return {gap < 0.5 ? Colour{1.0, 0.9, 0.6} : rim, 1};
        }
        if (d > 11.5) {
            return {kInk, 1};
        }
        // "x" on the left, "2" on the right, white strokes with a dark edge.
        double const stroke = std::min(
            {Segment(x, y, c - 9, c - 3, c - 3, c + 5), Segment(x, y, c - 9, c + 5, c - 3, c - 3),
             // The 2: an arc over the top, a slant down to the left, a foot.
             std::fabs(Length(x - (c + 5), y - (c - 2.5)) - 3.2) +
                 (y > c - 2.5 && x < c + 5 ? 10.0 : 0.0),
             Segment(x, y, c + 8.0, c - 2.0, c + 2.0, c + 5.5),
             Segment(x, y, c + 2.0, c + 5.5, c + 8.5, c + 5.5)});
        if (stroke < 1.3) {
            return {kWhite, 1};
        }
        if (stroke < 2.3) {
            return {kInk, 1};
        }
        // A lighter upper half gives the badge some roundness.
        return {Mix(badge, kWhite, dy < -4 ? 0.18 : 0.0), 1};
    });
}

// A balloon in light greys so that its tint gives it its colour, with a knot and a string that
// sways a little.
capture::Image DrawBalloon(unsigned const frame, unsigned const frames) {
    double const sway = std::sin(2 * kPi * frame / frames) * 1.5;
    return Picture(kBalloonWidth, kBalloonHeight, [=](double const x, double const y) -> Paint {
        double const cx = kBalloonWidth / 2.0;
        double const cy = 15.0;
        double const d = Length((x - cx) / 12.0, (y - cy) / 14.0);
        if (d < 0.9) {
            bool const shine = Length(x - (cx - 4), y - (cy - 6)) < 3.0;
            return {shine ? kWhite : Colour{0.9, 0.9, 0.9}, 1};
        }
        if (d < 1.0) {
            return {kInk, 1};
        }
        // The knot, then the string.
        if (Segment(x, y, cx - 2, cy + 15.5, cx + 2, cy + 15.5) < 1.3) {
            return {Colour{0.8, 0.8, 0.8}, 1};
        }
        double const along = (y - (cy + 16)) / 12.0;
        if (along >= 0 && along <= 1 &&
            std::fabs(x - cx - sway * std::sin(along * kPi)) < 0.7) {
            return {kInk, 1};
        }
        return {};
    });
}

namespace {

// A wooden crate's paint at (x, y) for the crate whose box runs from lo to hi on both axes:
// planks with a cross brace and dark nails; nothing outside the box.
Paint CratePaint(double const x, double const y, double const lo, double const hi) {
    Colour const wood{0.78, 0.52, 0.26};
    Colour const plank{0.66, 0.42, 0.2};
    if (x < lo || y < lo || x > hi || y > hi) {
        return {};
    }
    if (x < lo + 1.3 || y < lo + 1.3 || x > hi - 1.3 || y > hi - 1.3) {
        return {kInk, 1};
    }
    bool const frameBand = x < lo + 5 || y < lo + 5 || x > hi - 5 || y > hi - 5;
    bool const brace = std::fabs((x - lo) - (y - lo)) < 2.5;
    bool const seam = std::fabs(x - (lo + 5)) < 0.6 || std::fabs(y - (lo + 5)) < 0.6 ||
                      std::fabs(x - (hi - 5)) < 0.6 || std::fabs(y - (hi - 5)) < 0.6;
    if (seam) {
        return {kInk, 1};
    }
    for (double const nx : {lo + 2.5, hi - 2.5}) {
        for (double const ny : {lo + 2.5, hi - 2.5}) {
            if (Length(x - nx, y - ny) < 0.9) {
                return {kInk, 1};
            }
        }
    }
    return {frameBand || brace ? wood : plank, 1};
}

}  // namespace

capture::Image DrawCrate() {
    return Picture(kCrateSize, kCrateSize, [](double const x, double const y) {
        return CratePaint(x, y, 2.0, kCrateSize - 2.0);
    });
}

// The crate under its parachute: a dome of red and white panels above, four cords down to the
// crate's top corners. open (0 to 1) unfurls the dome from a narrow bundle; sway (-1 to 1) moves
// the dome sideways over the crate, the cords following.
capture::Image DrawParachuteCrate(double const open, double const sway) {
    double const cx = kParachuteWidth / 2.0;
    double const domeX = cx + sway * 4.0;
    double const domeY = 20.0;
    double const rx = 6.0 + 16.0 * open;
    double const ry = 6.0 + 10.0 * open;
    double const crateLo = 34.0;
    double const crateHi = crateLo + 20.0;
    Colour const red{0.9, 0.22, 0.2};
    return Picture(kParachuteWidth, kParachuteHeight, [=](double const x, double const y) -> Paint {
        // The crate is drawn shifted so that its box runs from crateLo to crateHi in y and sits
        // in the middle in x.
        Paint const crate = CratePaint(x - cx + 10.0 + crateLo, y, crateLo, crateHi);
        if (crate.alpha > 0) {
            return crate;
        }
        // The dome: the upper half of an ellipse whose lower edge scallops between the panels.
        double const u = (x - domeX) / rx;
        double const panels = 5;
        double const angle = std::acos(std::clamp(u, -1.0, 1.0));
        double const scallop = 2.0 * open * std::fabs(std::sin(angle * panels));
        double const d = Length(u, (y - domeY) / ry);
        bool const above = y <= domeY + scallop;
        if (above && d < 1.0) {
            if (d > 1.0 - 1.4 / ry || y > domeY + scallop - 1.2) {
                return {kInk, 1};
            }
            bool const white = static_cast<int>(std::floor(angle / kPi * panels)) % 2 != 0;
            bool const shine = Length(x - (domeX - rx * 0.4), y - (domeY - ry * 0.55)) < 2.2;
            return {shine || white ? kWhite : red, 1};
        }
        // The four cords from the dome's lower edge to the crate's top corners.
        for (double const side : {-1.0, 1.0}) {
            for (double const along : {1.0, 0.45}) {
                double const ax = domeX + side * rx * along * 0.95;
                double const bx = cx + side * (along > 0.5 ? 9.0 : 4.0);
                if (Segment(x, y, ax, domeY + 1, bx, crateLo + 1) < 0.55) {
                    return {kInk, 1};
                }
            }
        }
        return {};
    });
}

// A puff of cloud: round lumps that swell, drift apart and fade.
capture::Image DrawPoof(unsigned const frame, unsigned const frames) {
    double const t = static_cast<double>(frame) / (frames - 1);
    double const fade = t < 0.5 ? 1.0 : 1.0 - (t - 0.5) * 1.6;
    double const swell = 6.0 + 10.0 * std::sqrt(t);
    double const drift = 4.0 + 14.0 * t;
    return Picture(kPoofSize, kPoofSize, [=](double const x, double const y) -> Paint {
        double const c = kPoofSize / 2.0;
        double nearest = 1e9;
        for (int i = 0; i < 7; ++i) {
            double const angle = i * 2 * kPi / 6 + 0.4;
            double const reach = i == 6 ? 0.0 : drift;
            double const radius = i == 6 ? swell * (1.1 - 0.5 * t) : swell * (0.75 - 0.2 * t);
            double const lx = c + std::cos(angle) * reach;
            double const ly = c + std::sin(angle) * reach;
            nearest = std::min(nearest, Length(x - lx, y - ly) - radius);
        }
        if (nearest > 1.2) {
            return {};
        }
        if (nearest > 0) {
            return {Colour{0.45, 0.5, 0.7}, fade};
        }
        // The cloud's underside, a band inside its lower edge, lies in its own shadow.
        bool const underside = y > c + (drift + swell) * 0.25 && nearest > -3.0;
        return {underside ? Colour{0.78, 0.84, 0.95} : kWhite, fade};
    });
}

}  // namespace spriteart
