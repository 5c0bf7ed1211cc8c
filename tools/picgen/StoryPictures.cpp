// Every shape here is a signed distance (pixels, negative inside); a shape is painted with a
// one-pixel soft edge, and an outlined one first in its outline colour grown by the outline's
// width, so the characters read as drawn with a pen.
#include "StoryPictures.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace picgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

using Distance = std::function<double(double x, double y)>;

Distance Circle(double const cx, double const cy, double const r) {
    return [=](double const x, double const y) { return std::hypot(x - cx, y - cy) - r; };
}

// An ellipse's distance, close enough near its rim for drawing.
Distance Ellipse(double const cx, double const cy, double const rx, double const ry) {
    return [=](double const x, double const y) {
        double const u = (x - cx) / rx;
        double const v = (y - cy) / ry;
        return (std::hypot(u, v) - 1) * std::min(rx, ry);
    };
}

Distance RoundBox(double const left, double const top, double const right, double const bottom,
                  double const radius) {
    return [=](double const x, double const y) {
        double const cx = (left + right) / 2;
        double const cy = (top + bottom) / 2;
        double const hx = (right - left) / 2 - radius;
        double const hy = (bottom - top) / 2 - radius;
        double const qx = std::fabs(x - cx) - hx;
        double const qy = std::fabs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
               radius;
    };
}

// A stroke of the given half width from a to b, round at its ends.
Distance Segment(double const ax, double const ay, double const bx, double const by,
                 double const halfWidth) {
    return [=](double const x, double const y) {
        double const dx = bx - ax;
        double const dy = by - ay;
        double const t =
            std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - ax - t * dx, y - ay - t * dy) - halfWidth;
    };
}

// A stroke along the circle around (cx, cy) between two angles (radians, y down, 0 to the right).
Distance Arc(double const cx, double const cy, double const r, double const from, double const to,
             double const halfWidth) {
    return [=](double const x, double const y) {
        double angle = std::atan2(y - cy, x - cx);
        while (angle < from) {
            angle += 2 * kPi;
        }
        if (angle <= to) {
            return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
        }
        double const ax = cx + r * std::cos(from);
        double const ay = cy + r * std::sin(from);
        double const bx = cx + r * std::cos(to);
        double const by = cy + r * std::sin(to);
        return std::min(std::hypot(x - ax, y - ay), std::hypot(x - bx, y - by)) - halfWidth;
    };
}

// A closed polygon, inside by the even-odd rule.
Distance Polygon(std::initializer_list<double> const points) {
    std::vector<double> const p(points);
    return [p](double const x, double const y) {
        std::size_t const n = p.size() / 2;
        double best = 1e9;
        bool inside = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            double const ax = p[2 * j], ay = p[2 * j + 1], bx = p[2 * i], by = p[2 * i + 1];
            double const dx = bx - ax, dy = by - ay;
            double const t =
                std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
            if ((ay > y) != (by > y) && x < ax + (y - ay) * dx / dy) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

Distance Union(Distance const a, Distance const b) {
    return [=](double const x, double const y) { return std::min(a(x, y), b(x, y)); };
}

Distance Cut(Distance const a, Distance const away) {
    return [=](double const x, double const y) { return std::max(a(x, y), -away(x, y)); };
}

void Paint(AlphaCanvas& canvas, Rgb const colour, Distance const& shape, double const alpha = 1) {
    canvas.Shade(colour, [&](double const x, double const y) {
        return std::clamp(0.5 - shape(x, y), 0.0, 1.0) * alpha;
    });
}

constexpr Rgb kInk = {50, 35, 40};

void Outlined(AlphaCanvas& canvas, Rgb const fill, Distance const& shape, double const pen = 2) {
    Paint(canvas, kInk, [&](double const x, double const y) { return shape(x, y) - pen; });
    Paint(canvas, fill, shape);
}

// ---- The guides, 120 x 160 ----------------------------------------------------------------------

enum class Mood { kNormal, kHappy, kConcerned, kExplain };

struct GuideLook {
    Rgb m_skin;
    Rgb m_hair;
    Rgb m_shirt;
    Rgb m_trim;
    bool m_bTamrin;
};

constexpr double kHeadX = 60;
constexpr double kHeadY = 64;
constexpr double kHeadR = 30;

void DrawBody(AlphaCanvas& canvas, GuideLook const& look, Mood const mood, bool const second) {
    // Arms first, behind the body: down at the sides, one raised to explain, both up for joy.
    double const shoulderY = 112;
    auto arm = [&](double const sx, double const hx, double const hy) {
        Outlined(canvas, look.m_shirt, Segment(sx, shoulderY, hx, hy, 7));
        Outlined(canvas, look.m_skin, Circle(hx, hy, 7));
    };
    bool const cheer = mood == Mood::kHappy && second;
    bool const point = mood == Mood::kExplain;
    arm(30, cheer ? 12 : 22, cheer ? 84 : 150);
    if (point) {
        arm(90, second ? 110 : 104, second ? 92 : 100);
    } else {
        arm(90, cheer ? 108 : 98, cheer ? 84 : 150);
    }
    Outlined(canvas, look.m_shirt, RoundBox(28, 100, 92, 170, 16));
    // The collar or scarf, and a badge on the chest.
    Outlined(canvas, look.m_trim, Polygon({44, 100, 76, 100, 60, 118}), 1.5);
    Outlined(canvas, {250, 210, 70}, Circle(76, 128, 5), 1.5);
}

void DrawHead(AlphaCanvas& canvas, GuideLook const& look) {
    Outlined(canvas, look.m_skin, Segment(60, 90, 60, 100, 8));
    if (!look.m_bTamrin) {
        // Oleska's two bunches of hair, behind the head.
        Outlined(canvas, look.m_hair, Circle(26, 74, 12));
        Outlined(canvas, look.m_hair, Circle(94, 74, 12));
        Outlined(canvas, look.m_trim, Circle(32, 64, 4), 1);
        Outlined(canvas, look.m_trim, Circle(88, 64, 4), 1);
    }
    Outlined(canvas, look.m_skin, Circle(kHeadX, kHeadY, kHeadR));
    // Ears.
    Outlined(canvas, look.m_skin, Circle(30, 68, 6), 1.5);
    Outlined(canvas, look.m_skin, Circle(90, 68, 6), 1.5);
    Paint(canvas, look.m_skin, Circle(kHeadX, kHeadY, kHeadR - 0.5));
    if (look.m_bTamrin) {
        // Short hair under an explorer's hat: a khaki dome, a band and a wide brim.
        Outlined(canvas, look.m_hair, Cut(Circle(kHeadX, 58, 29), RoundBox(20, 52, 100, 100, 0)));
        Outlined(canvas, {205, 180, 120}, Ellipse(kHeadX, 40, 46, 8));
        Outlined(canvas, {215, 190, 130}, Cut(Ellipse(kHeadX, 40, 26, 24), RoundBox(0, 40, 120, 80, 0)));
        Paint(canvas, {140, 90, 50}, RoundBox(35, 32, 85, 38, 1));
    } else {
        // A fringe and flying goggles pushed up on the forehead.
        Outlined(canvas, look.m_hair, Cut(Circle(kHeadX, 56, 31), Ellipse(kHeadX, 78, 34, 26)));
        Paint(canvas, {90, 70, 60}, RoundBox(30, 38, 90, 44, 3));
        Outlined(canvas, {150, 200, 230}, Circle(49, 40, 8));
        Outlined(canvas, {150, 200, 230}, Circle(71, 40, 8));
        Paint(canvas, {255, 255, 255}, Circle(46, 37, 2.5), 0.8);
        Paint(canvas, {255, 255, 255}, Circle(68, 37, 2.5), 0.8);
    }
}

void DrawFace(AlphaCanvas& canvas, Mood const mood, bool const second) {
    constexpr Rgb kMouth = {150, 40, 50};
    constexpr Rgb kTongue = {240, 120, 120};
    double const eyeY = 64;
    // Cheeks.
    Paint(canvas, {245, 140, 140}, Circle(40, 78, 6), 0.55);
    Paint(canvas, {245, 140, 140}, Circle(80, 78, 6), 0.55);
    for (double const eyeX : {48.0, 72.0}) {
        if (mood == Mood::kHappy) {
            // Eyes shut with joy: little arches.
            Paint(canvas, kInk, Arc(eyeX, eyeY + 2, 5, kPi, 2 * kPi, 1.4));
        } else {
            Paint(canvas, {255, 255, 255}, Ellipse(eyeX, eyeY, 5, 6));
            Paint(canvas, kInk, Ellipse(eyeX + (mood == Mood::kExplain ? 1 : 0), eyeY + 1, 3.2, 4));
            Paint(canvas, {255, 255, 255}, Circle(eyeX + 1.5, eyeY - 1, 1.2));
        }
        double const side = eyeX < 60 ? -1 : 1;
        if (mood == Mood::kConcerned) {
            // Brows up in the middle: worried.
            Paint(canvas, kInk, Segment(eyeX - 5 * side, eyeY - 9, eyeX + 5 * side, eyeY - 12, 1.3));
        } else if (mood == Mood::kExplain) {
            Paint(canvas, kInk, Arc(eyeX, eyeY - 6, 6, 1.15 * kPi, 1.85 * kPi, 1.2));
        }
    }
    Paint(canvas, {220, 150, 120}, Ellipse(60, 73, 3, 2.2));
    double const mouthY = 82;
    switch (mood) {
    case Mood::kNormal:
        if (second) {
            Paint(canvas, kMouth, Cut(Ellipse(60, mouthY - 1, 8, 6), RoundBox(40, mouthY - 12, 80, mouthY - 1, 0)));
        } else {
            Paint(canvas, kInk, Arc(60, mouthY - 6, 9, 0.2 * kPi, 0.8 * kPi, 1.4));
        }
        break;
    case Mood::kHappy: {
        double const open = second ? 11 : 9;
        Distance const mouth = Cut(Ellipse(60, mouthY - 2, 11, open), RoundBox(40, mouthY - 20, 80, mouthY - 2, 0));
        Paint(canvas, kMouth, mouth);
        Paint(canvas, kTongue, [=](double const x, double const y) {
            return std::max(mouth(x, y), Circle(60, mouthY + open - 1, 5)(x, y));
        });
        break;
    }
    case Mood::kConcerned:
        if (second) {
            Paint(canvas, kMouth, Ellipse(60, mouthY + 1, 3.5, 3));
        } else {
            Paint(canvas, kInk, Arc(60, mouthY + 7, 7, 1.25 * kPi, 1.75 * kPi, 1.4));
        }
        break;
    case Mood::kExplain:
        Paint(canvas, kMouth, Ellipse(60, mouthY, second ? 6 : 5, second ? 5 : 3.5));
        break;
    }
}

capture::Image Guide(GuideLook const& look, Mood const mood, bool const second) {
    AlphaCanvas canvas(120, 160);
    DrawBody(canvas, look, mood, second);
    DrawHead(canvas, look);
    DrawFace(canvas, mood, second);
    return canvas.Image();
}

bool DrawGuides(std::string const& root) {
    struct Who {
        char const* m_sName;
        GuideLook m_look;
    };
    Who const guides[] = {
        {"tamrin", {{235, 190, 150}, {110, 70, 40}, {60, 130, 200}, {240, 240, 230}, true}},
        {"oleska", {{200, 145, 105}, {190, 70, 40}, {80, 170, 90}, {250, 200, 60}, false}},
    };
    struct MoodName {
        Mood m_eMood;
        char const* m_sName;
    };
    MoodName const moods[] = {{Mood::kNormal, "normal"},
                              {Mood::kHappy, "happy"},
                              {Mood::kConcerned, "concerned"},
                              {Mood::kExplain, "explain"}};
    bool ok = true;
    for (Who const& who : guides) {
        for (MoodName const& mood : moods) {
            for (bool const second : {false, true}) {
                char path[64];
                std::snprintf(path, sizeof path, "nis/%s_%s%s.png", who.m_sName, mood.m_sName,
                              second ? "_2" : "");
                ok = WritePicture(root, path, Guide(who.m_look, mood.m_eMood, second)) && ok;
            }
        }
    }
    return ok;
}

// ---- Backdrop and sunburst -----------------------------------------------------------------------

// 320 x 240: a morning sky over rolling hills, with a few soft clouds.
capture::Image Backdrop() {
    AlphaCanvas canvas(320, 240);
    canvas.Shade({0, 0, 0}, [](double, double) { return 1.0; });
    for (unsigned y = 0; y < 240; ++y) {
        double const t = y / 239.0;
        Rgb const sky = {static_cast<unsigned char>(110 + 120 * t), static_cast<unsigned char>(180 + 50 * t),
                         static_cast<unsigned char>(240 - 20 * t)};
        for (unsigned x = 0; x < 320; ++x) {
            canvas.Blend(x, y, sky, 1);
        }
    }
    auto cloud = [&](double const cx, double const cy, double const s) {
        Distance const puff = Union(Union(Circle(cx - 14 * s, cy + 4 * s, 11 * s), Circle(cx, cy - 3 * s, 15 * s)),
                                    Union(Circle(cx + 15 * s, cy + 4 * s, 10 * s),
                                          RoundBox(cx - 24 * s, cy + 2 * s, cx + 24 * s, cy + 14 * s, 6 * s)));
        Paint(canvas, {255, 255, 255}, puff, 0.9);
    };
    cloud(60, 40, 1.0);
    cloud(250, 28, 0.8);
    cloud(170, 78, 0.6);
    Paint(canvas, {120, 190, 110}, Union(Circle(60, 330, 130), Circle(270, 340, 140)));
    Paint(canvas, {90, 165, 90}, Circle(170, 380, 170));
    return canvas.Image();
}

// 512 x 512: twenty soft golden rays from the centre, every other one clear, fading outwards
// to a third of their strength at the rim (the stage shows only their outer half).
capture::Image Sunburst() {
    AlphaCanvas canvas(512);
    canvas.Shade({255, 240, 170}, [](double const x, double const y) {
        double const dx = x - 256;
        double const dy = y - 256;
        double const r = std::hypot(dx, dy);
        if (r > 255) {
            return 0.0;
        }
        double const wave = std::sin(std::atan2(dy, dx) * 10);
        double const ray = std::clamp(wave * 3, 0.0, 1.0);
        return ray * 0.5 * (1 - 0.65 * r / 256);
    });
    return canvas.Image();
}

// ---- The standard biplane, 96 x 64, facing right ----------------------------------------------

capture::Image Biplane(int const frame) {
    AlphaCanvas canvas(96, 64);
    constexpr Rgb kRed = {210, 50, 40};
    constexpr Rgb kWing = {250, 200, 60};
    // The lower wing behind the body, the struts, the wheels.
    Outlined(canvas, {60, 60, 60}, Segment(44, 44, 40, 56, 1.5), 1);
    Outlined(canvas, {60, 60, 60}, Circle(40, 57, 5), 1.5);
    Outlined(canvas, kWing, RoundBox(28, 40, 70, 47, 3.5));
    // Tail.
    Outlined(canvas, kRed, Polygon({8, 18, 18, 18, 26, 32, 8, 34}));
    Outlined(canvas, kWing, RoundBox(4, 30, 26, 35, 2.5));
    // Body.
    Outlined(canvas, kRed, Union(Ellipse(48, 34, 34, 9), Circle(76, 34, 10)));
    Paint(canvas, {255, 255, 255}, Segment(20, 33, 70, 33, 1.2), 0.8);
    // Pilot with a scarf.
    Outlined(canvas, {235, 190, 150}, Circle(50, 22, 6));
    Paint(canvas, {120, 80, 40}, Cut(Circle(50, 21, 6.2), RoundBox(40, 21, 60, 30, 0)));
    Paint(canvas, {255, 255, 255}, Segment(44, 27, 34 - frame % 2 * 2, 25 + frame % 3, 1.6));
    // Upper wing and its struts.
    Outlined(canvas, {60, 60, 60}, Segment(38, 18, 38, 40, 1), 1);
    Outlined(canvas, {60, 60, 60}, Segment(62, 18, 62, 40, 1), 1);
    Outlined(canvas, kWing, RoundBox(26, 12, 74, 19, 3.5));
    // The nose and the turning propeller: a blur disc and a blade seen at the frame's angle.
    Outlined(canvas, {90, 90, 100}, Circle(86, 34, 4), 1.5);
    Paint(canvas, {230, 230, 230}, Ellipse(89, 34, 3, 17), 0.35);
    double const angle = frame * kPi / 5;
    double const reach = 16 * std::cos(angle);
    Paint(canvas, {110, 70, 40}, Segment(89, 34 - reach, 89, 34 + reach, 2.2));
    return canvas.Image();
}

bool DrawStage(std::string const& root) {
    bool ok = WritePicture(root, "nis/Background.png", Backdrop());
    ok = WritePicture(root, "nis/Parallax.png", Sunburst()) && ok;
    for (int frame = 1; frame <= 5; ++frame) {
        char path[48];
        std::snprintf(path, sizeof path, "vehicles/biplane_%d.png", frame);
        ok = WritePicture(root, path, Biplane(frame - 1)) && ok;
    }
    return ok;
}

// ---- The fact screen: the landmarks, 160 x 112, and the card's pieces ----------------------------

AlphaCanvas Scene(Rgb const top, Rgb const bottom) {
    AlphaCanvas canvas(160, 112);
    for (unsigned y = 0; y < 112; ++y) {
        double const t = y / 111.0;
        Rgb const c = {static_cast<unsigned char>(top.r + (bottom.r - top.r) * t),
                       static_cast<unsigned char>(top.g + (bottom.g - top.g) * t),
                       static_cast<unsigned char>(top.b + (bottom.b - top.b) * t)};
        for (unsigned x = 0; x < 160; ++x) {
            canvas.Blend(x, y, c, 1);
        }
    }
    return canvas;
}

// The card's white frame, drawn last over the scene.
void Frame(AlphaCanvas& canvas) {
    Paint(canvas, {255, 252, 240}, Cut(RoundBox(0, 0, 160, 112, 0), RoundBox(5, 5, 155, 107, 4)));
}

// The Eiffel Tower against an evening sky over Paris's trees.
capture::Image EiffelTower() {
    AlphaCanvas canvas = Scene({120, 170, 235}, {250, 200, 160});
    Paint(canvas, {255, 240, 180}, Circle(128, 30, 12));
    constexpr Rgb kIron = {110, 80, 70};
    // Legs meeting in a spire, an arch cut between them, two platforms and the lattice.
    Distance const tower = Cut(Polygon({52, 100, 108, 100, 84, 56, 82, 14, 78, 14, 76, 56}),
                               Ellipse(80, 100, 14, 16));
    Paint(canvas, kIron, tower);
    Paint(canvas, kIron, RoundBox(60, 70, 100, 74, 1));
    Paint(canvas, kIron, RoundBox(70, 46, 90, 50, 1));
    for (double y = 56; y < 100; y += 8) {
        Paint(canvas, {170, 130, 110}, [&](double const x, double const yy) {
            return std::max(tower(x, yy), std::fabs(yy - y) - 0.6);
        });
    }
    Paint(canvas, kIron, Segment(80, 14, 80, 6, 0.8));
    Paint(canvas, {80, 150, 80}, Union(Circle(20, 108, 18), Circle(140, 110, 20)));
    Paint(canvas, {100, 175, 90}, RoundBox(0, 100, 160, 112, 0));
    Frame(canvas);
    return canvas.Image();
}

// Golden dunes under a hot sun, with a camel on the ridge.
capture::Image Sahara() {
    AlphaCanvas canvas = Scene({100, 180, 240}, {255, 225, 170});
    Paint(canvas, {255, 230, 90}, Circle(36, 28, 14));
    Paint(canvas, {235, 180, 90}, Union(Ellipse(40, 120, 90, 50), Ellipse(150, 116, 70, 36)));
    Paint(canvas, {215, 150, 70}, Ellipse(110, 130, 90, 36));
    constexpr Rgb kCamel = {140, 90, 50};
    Paint(canvas, kCamel, Union(Ellipse(104, 66, 13, 7), Circle(100, 59, 5)));
    Paint(canvas, kCamel, Union(Circle(110, 59, 4), Segment(116, 64, 122, 52, 2.2)));
    Paint(canvas, kCamel, Ellipse(125, 51, 4, 2.5));
    for (double const x : {95.0, 100.0, 108.0, 113.0}) {
        Paint(canvas, kCamel, Segment(x, 70, x, 82, 1.3));
    }
    Frame(canvas);
    return canvas.Image();
}

// The Great Wall winding over green hills to a watchtower.
capture::Image GreatWall() {
    AlphaCanvas canvas = Scene({150, 200, 245}, {220, 235, 250});
    Paint(canvas, {120, 170, 120}, Union(Circle(30, 150, 90), Circle(140, 160, 100)));
    Paint(canvas, {90, 150, 90}, Circle(90, 190, 110));
    constexpr Rgb kStone = {190, 170, 140};
    auto wallY = [](double const x) { return 70 + 18 * std::sin(x / 22) + x * 0.12; };
    Distance const wall = [&](double const x, double const y) {
        double const top = wallY(x) - 7;
        return std::max(top - y, y - (wallY(x) + 5));
    };
    Paint(canvas, kStone, wall);
    // Battlements along the top.
    Paint(canvas, kStone, [&](double const x, double const y) {
        bool const merlon = static_cast<int>(x / 5) % 2 == 0;
        double const top = wallY(x) - 7;
        return merlon ? std::max(top - 4 - y, y - top) : 1.0;
    });
    Paint(canvas, {120, 100, 80}, [&](double const x, double const y) {
        return std::fabs(y - (wallY(x) - 1)) - 0.5;
    });
    double const towerX = 118;
    double const base = wallY(towerX) + 5;
    Paint(canvas, {175, 150, 120}, RoundBox(towerX - 10, base - 34, towerX + 10, base, 1));
    Paint(canvas, {175, 150, 120}, RoundBox(towerX - 12, base - 38, towerX + 12, base - 32, 1));
    Paint(canvas, {80, 60, 50}, RoundBox(towerX - 3, base - 26, towerX + 3, base - 18, 2));
    Frame(canvas);
    return canvas.Image();
}

// A castle on a green hill under a blue sky: towers with pointed red roofs and pennants, a
// gate, windows, and a road winding up to it.
capture::Image Castle() {
    AlphaCanvas canvas = Scene({110, 175, 240}, {215, 235, 250});
    Paint(canvas, {255, 255, 255}, Union(Ellipse(30, 26, 16, 6), Ellipse(42, 22, 12, 6)));
    Paint(canvas, {255, 255, 255}, Union(Ellipse(128, 32, 14, 5), Ellipse(138, 28, 9, 5)));
    Paint(canvas, {110, 180, 90}, Ellipse(80, 122, 110, 40));
    Paint(canvas, {90, 160, 75}, Ellipse(20, 118, 40, 22));
    Paint(canvas, {200, 180, 130}, [](double const x, double const y) {
        double const centre = 86 + 14 * std::sin((y - 84) / 8);
        return y < 84 ? 1.0 : std::fabs(x - centre) - (1.5 + (y - 84) * 0.18);
    });
    constexpr Rgb kStone = {190, 180, 170};
    constexpr Rgb kShade = {160, 150, 142};
    constexpr Rgb kRoof = {210, 60, 55};
    // The keep between two towers, battlements along its top.
    Outlined(canvas, kStone, RoundBox(56, 48, 104, 88, 1), 1.5);
    for (double x = 56; x < 104; x += 8) {
        Outlined(canvas, kStone, RoundBox(x, 42, x + 5, 49, 0.5), 1.2);
    }
    for (double const x : {46.0, 114.0}) {
        Outlined(canvas, kShade, RoundBox(x - 9, 36, x + 9, 88, 1), 1.5);
        Outlined(canvas, kRoof, Polygon({x - 12, 37, x + 12, 37, x, 14}), 1.5);
        Paint(canvas, kInk, Segment(x, 14, x, 6, 0.6));
        Paint(canvas, {255, 215, 60}, Polygon({x, 6, x + 9, 8.5, x, 11}));
        Paint(canvas, {60, 50, 70}, RoundBox(x - 2.5, 50, x + 2.5, 58, 2.5));
    }
    // The middle tower over the gate.
    Outlined(canvas, kStone, RoundBox(70, 26, 90, 50, 1), 1.5);
    Outlined(canvas, kRoof, Polygon({66, 27, 94, 27, 80, 2}), 1.5);
    Paint(canvas, {60, 50, 70}, RoundBox(77, 32, 83, 42, 3));
    Outlined(canvas, {110, 75, 45}, Union(RoundBox(72, 70, 88, 88, 0), Circle(80, 70, 8)), 1.5);
    Paint(canvas, {80, 55, 35}, Segment(80, 64, 80, 88, 0.5));
    Paint(canvas, {60, 50, 70}, RoundBox(62, 58, 67, 65, 2.5));
    Paint(canvas, {60, 50, 70}, RoundBox(93, 58, 98, 65, 2.5));
    Frame(canvas);
    return canvas.Image();
}

// The card the layout shows until a fact's picture replaces it: the frame around a pale globe.
capture::Image Card() {
    AlphaCanvas canvas = Scene({200, 225, 250}, {235, 245, 255});
    Outlined(canvas, {110, 170, 230}, Circle(80, 56, 30));
    Paint(canvas, {100, 180, 100}, Union(Ellipse(72, 48, 12, 9), Ellipse(92, 66, 8, 10)));
    Frame(canvas);
    return canvas.Image();
}

// 40 x 40: the leave button, a green disc with a white tick.
capture::Image LeaveButton() {
    AlphaCanvas canvas(40);
    Outlined(canvas, {80, 180, 90}, Circle(20, 20, 16));
    Paint(canvas, {255, 255, 255}, Union(Segment(12, 21, 18, 27, 2.5), Segment(18, 27, 29, 13, 2.5)));
    return canvas.Image();
}

bool DrawFactPictures(std::string const& root) {
    bool ok = WritePicture(root, "stock/eiffel_tower.png", EiffelTower());
    ok = WritePicture(root, "stock/sahara.png", Sahara()) && ok;
    ok = WritePicture(root, "stock/great_wall.png", GreatWall()) && ok;
    ok = WritePicture(root, "stock/castle.png", Castle()) && ok;
    ok = WritePicture(root, "UI/fact/card.png", Card()) && ok;
    return WritePicture(root, "UI/fact/leave.png", LeaveButton()) && ok;
}

}  // namespace

bool DrawStoryPictures(std::string const& root) {
    bool const guides = DrawGuides(root);
    bool const stage = DrawStage(root);
    bool const facts = DrawFactPictures(root);
    return guides && stage && facts;
}

}  // namespace picgen
