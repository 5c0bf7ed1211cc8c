// The hangar: a cream plank wall under a sky-blue roof with white trusses, bunting across it,
// three green lamps, round windows, a world-map poster and a wide doorway framed in red onto a
// blue sky, green hills and a runway; a pale floor with a yellow circle where the plane stands.
// The doors are red with white bracing; the monitor is the pause dialogue's friendly sky-blue
// kind, wider; the panel is orange with coloured indicator lights; the buttons are big and
// rounded, green A "OK" and red B "Back". The biplane faces the child: wings in yellow, a red
// nose, the pilot in goggles peeking over the top wing, and the propeller turning faster frame
// by frame until it is a blur.
#include "ConsolePictures.h"

#include "Canvas.h"
#include "Lettering.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace picgen {
namespace {

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kInk = {60, 50, 70};
constexpr Rgb kDoorRed = {232, 96, 72};
constexpr Rgb kDoorDark = {170, 60, 48};
constexpr Rgb kBulbOff = {250, 244, 210};
constexpr Rgb kGlow = {255, 226, 90};
constexpr Rgb kScreen = {20, 40, 80};
constexpr Rgb kPanel = {250, 160, 60};
constexpr Rgb kPanelDark = {196, 108, 36};

// Sky-blue doorway from (80, 44) to (240, 154), under the frame; the lamps hang at these x.
constexpr double kDoorLeft = 80, kDoorTop = 44, kDoorRight = 240, kDoorBottom = 154;
constexpr double kLampX[] = {60, 160, 260};
constexpr double kLampY = 26;

// A stroke of half width from a to b.
auto Stroke(double const ax, double const ay, double const bx, double const by,
            double const halfWidth) {
    return [=](double const x, double const y) {
        return SegmentDistance(x, y, ax, ay, bx, by) <= halfWidth;
    };
}

auto Ellipse(double const cx, double const cy, double const rx, double const ry) {
    return [=](double const x, double const y) {
        double const u = (x - cx) / rx;
        double const v = (y - cy) / ry;
        return u * u + v * v <= 1;
    };
}

// The view through the doorway: sky, two rows of hills, the runway running out to them with its
// dashes, a windsock and two little clouds.
void Airfield(AlphaCanvas& canvas, HangarLook const& look) {
    canvas.Shade(look.m_skyTop, [](double const x, double const y) {
        return x >= kDoorLeft && x < kDoorRight && y >= kDoorTop && y < kDoorBottom ? 1.0 : 0.0;
    });
    canvas.Shade(look.m_skyLow, [](double const x, double const y) {
        bool const inside = x >= kDoorLeft && x < kDoorRight && y >= kDoorTop && y < kDoorBottom;
        return inside ? std::clamp((y - kDoorTop) / 70.0, 0.0, 1.0) : 0.0;
    });
    Draw(canvas, kWhite, [](double const x, double const y) {
        return Circle(112, 68, 8)(x, y) || Circle(122, 64, 10)(x, y) || Circle(132, 69, 7)(x, y) ||
               Circle(196, 58, 6)(x, y) || Circle(205, 55, 8)(x, y) || Circle(213, 59, 5)(x, y);
    });
    Draw(canvas, look.m_hillFar, [](double const x, double const y) {
        return x >= kDoorLeft && x < kDoorRight && y < kDoorBottom &&
               y > 108 + 8 * std::sin((x - 80) / 22.0);
    });
    Draw(canvas, look.m_hill, [](double const x, double const y) {
        return x >= kDoorLeft && x < kDoorRight && y < kDoorBottom &&
               y > 122 + 6 * std::cos((x - 80) / 30.0);
    });
    // The runway narrows towards the hills.
    Draw(canvas, look.m_runway, [](double const x, double const y) {
        double const t = (y - 120) / (kDoorBottom - 120);
        return y >= 120 && y < kDoorBottom && std::fabs(x - 160) <= 10 + t * 46;
    });
    for (int dash = 0; dash < 3; ++dash) {
        double const top = 124 + dash * 10;
        Draw(canvas, kWhite, Rect(158.5 - dash * 0.5, top, 161.5 + dash * 0.5, top + 5 + dash));
    }
    // The windsock on its pole, blowing right.
    Draw(canvas, kInk, Rect(211, 96, 213, 124));
    Draw(canvas, {250, 130, 50}, Triangle(213, 96, 213, 106, 232, 101));
    Draw(canvas, kWhite, Rect(218, 97, 222, 105));
}

// The wall's planks, the roof with its trusses, the bunting and the lamps' cords, shades and
// bulbs (unlit).
void WallAndRoof(AlphaCanvas& canvas, HangarLook const& look) {
    Draw(canvas, look.m_wall, Rect(0, 0, 320, 160));
    for (int plank = 1; plank < 16; ++plank) {
        double const x = plank * 20;
        Draw(canvas, look.m_plank, Rect(x - 1, 30, x, 160));
    }
    Draw(canvas, look.m_roof, Rect(0, 0, 320, 30));
    Draw(canvas, kWhite, Rect(0, 28, 320, 31));
    for (int truss = 0; truss < 8; ++truss) {
        double const left = truss * 40;
        Draw(canvas, kWhite, Stroke(left, 28, left + 20, 2, 1.2));
        Draw(canvas, kWhite, Stroke(left + 20, 2, left + 40, 28, 1.2));
    }
    // Bunting: a sagging string with flags of five colours.
    Rgb const flags[] = {{230, 80, 70}, {250, 200, 60}, {90, 190, 100}, {80, 150, 230},
                         {200, 110, 210}};
    auto const sag = [](double const x) { return 34 + 6 * std::sin(x / 320 * 3.14159 * 2); };
    Draw(canvas, kInk, [&sag](double const x, double const y) {
        return std::fabs(y - sag(x)) <= 0.6;
    });
    for (int flag = 0; flag < 19; ++flag) {
        double const x = 8 + flag * 16.5;
        double const y = sag(x);
        Draw(canvas, flags[flag % 5], Triangle(x - 5, y, x + 5, y, x, y + 9));
    }
    for (double const x : kLampX) {
        Draw(canvas, kInk, Rect(x - 0.6, 0, x + 0.6, 14));
        Draw(canvas, kBulbOff, Circle(x, kLampY, 6));
        Draw(canvas, look.m_lampShade, Triangle(x - 12, 24, x + 12, 24, x, 12));
        Draw(canvas, {100, 200, 150}, Triangle(x - 4, 16, x, 13, x - 1, 21));
    }
}

// Two round windows, a world-map poster and a red tool board with its tools.
void WallThings(AlphaCanvas& canvas, HangarLook const& look) {
    for (double const x : {36.0, 284.0}) {
        Draw(canvas, look.m_trim, Circle(x, 74, 17));
        canvas.Shade(look.m_skyTop, [x](double const px, double const py) {
            return Circle(x, 74, 13)(px, py) ? 1.0 : 0.0;
        });
        Draw(canvas, kWhite, Circle(x + 4, 70, 4));
        Draw(canvas, kWhite, Circle(x - 1, 72, 3));
        Draw(canvas, look.m_trim, Rect(x - 13, 73, x + 13, 75));
    }
    // The poster: a little map of the world in blue and green.
    Draw(canvas, kInk, RoundRect(12, 100, 68, 140, 3));
    Draw(canvas, {120, 190, 240}, Rect(14, 102, 66, 138));
    Draw(canvas, look.m_hill, [](double const x, double const y) {
        return Ellipse(24, 112, 7, 5)(x, y) || Ellipse(28, 126, 4, 7)(x, y) ||
               Ellipse(42, 112, 5, 4)(x, y) || Ellipse(44, 125, 5, 8)(x, y) ||
               Ellipse(57, 114, 8, 5)(x, y) || Ellipse(60, 131, 4, 3)(x, y);
    });
    // The tool board: a spanner and a screwdriver.
    Draw(canvas, kInk, RoundRect(254, 102, 310, 142, 3));
    Draw(canvas, {240, 120, 90}, Rect(256, 104, 308, 140));
    Draw(canvas, {200, 200, 210}, Stroke(266, 112, 284, 132, 2));
    Draw(canvas, {200, 200, 210}, Circle(265, 111, 4.5));
    Draw(canvas, {240, 120, 90}, Circle(263, 109, 2.5));
    Draw(canvas, {250, 200, 60}, Stroke(300, 110, 296, 120, 2.5));
    Draw(canvas, {200, 200, 210}, Stroke(296, 120, 290, 134, 1));
}

// The floor with its line to the wall, boards of light and shade, and the yellow circle.
void Floor(AlphaCanvas& canvas, HangarLook const& look) {
    Draw(canvas, look.m_floor, Rect(0, 160, 320, 240));
    Draw(canvas, look.m_floorDark, Rect(0, 160, 320, 163));
    for (int line = 0; line < 9; ++line) {
        double const bottom = -80 + line * 60;
        Draw(canvas, look.m_floorDark, Stroke(160 + (bottom - 160) * 0.12, 163, bottom, 240, 0.6));
    }
    Draw(canvas, look.m_circle, [](double const x, double const y) {
        double const u = (x - 160) / 92;
        double const v = (y - 212) / 22;
        double const d = std::sqrt(u * u + v * v);
        return d <= 1 && d >= 0.84;
    });
}

}  // namespace

AlphaCanvas HangarPicture(HangarLook const& look) {
    AlphaCanvas canvas(320, 240);
    WallAndRoof(canvas, look);
    WallThings(canvas, look);
    Airfield(canvas, look);
    // The doorway's frame.
    Draw(canvas, look.m_trim, [](double const x, double const y) {
        bool const outer = x >= kDoorLeft - 6 && x < kDoorRight + 6 && y >= kDoorTop - 6 &&
                           y < kDoorBottom + 6;
        bool const inner = x >= kDoorLeft && x < kDoorRight && y >= kDoorTop && y < kDoorBottom;
        return outer && !inner && y < 160;
    });
    Floor(canvas, look);
    return canvas;
}

namespace {

// 80 x 110: a door panel with white bracing and a handle on the side that meets the other door.
AlphaCanvas Door(bool const left) {
    AlphaCanvas canvas(80, 110);
    Draw(canvas, kDoorDark, Rect(0, 0, 80, 110));
    Draw(canvas, kDoorRed, Rect(3, 3, 77, 107));
    Draw(canvas, kWhite, Rect(3, 52, 77, 58));
    Draw(canvas, kWhite, Stroke(6, 6, 74, 52, 2.2));
    Draw(canvas, kWhite, Stroke(6, 104, 74, 58, 2.2));
    for (int bolt = 0; bolt < 4; ++bolt) {
        Draw(canvas, kDoorDark, Circle(8 + bolt * 21.3, 10, 2));
    }
    double const handle = left ? 70 : 10;
    Draw(canvas, kInk, RoundRect(handle - 2.5, 70, handle + 2.5, 90, 2));
    return canvas;
}

// 48 x 48: a lit bulb with a warm glow, drawn over a lamp's place.
AlphaCanvas LampGlow() {
    AlphaCanvas canvas(48);
    canvas.Shade(kGlow, [](double const x, double const y) {
        double const d = std::hypot(x - 24, y - 24);
        return d < 23 ? 0.7 * (1 - d / 23) : 0.0;
    });
    Draw(canvas, {255, 250, 200}, Circle(24, 24, 6));
    Draw(canvas, kWhite, Circle(22, 22, 2.5));
    return canvas;
}

}  // namespace

// 300 x 192: the monitor casing, its dark screen (14, 12) to (286, 168), and the smiling chin.
AlphaCanvas MonitorPicture(MonitorLook const& look) {
    AlphaCanvas canvas(300, 192);
    Draw(canvas, look.m_casingDark, RoundRect(0, 2, 300, 192, 22));
    Draw(canvas, look.m_casing, RoundRect(2, 0, 298, 188, 20));
    Draw(canvas, look.m_shine, RoundRect(18, 3, 282, 8, 3));
    Draw(canvas, look.m_casingDark, RoundRect(10, 8, 290, 172, 14));
    canvas.Shade(kScreen, [](double const x, double const y) {
        return RoundRect(14, 12, 286, 168, 11)(x, y) ? 1.0 : 0.0;
    });
    canvas.Shade({40, 80, 130}, [](double const x, double const y) {
        return RoundRect(14, 12, 286, 168, 11)(x, y) ? std::max(0.0, 0.6 - (y - 12) / 160.0)
                                                    : 0.0;
    });
    Draw(canvas, look.m_casingDark, [](double const x, double const y) {
        double const d = std::hypot(x - 150, (y - 166) * 1.4);
        return y > 174 && d >= 14 && d <= 17.5;
    });
    Draw(canvas, {250, 120, 110}, Circle(40, 180, 6));
    Draw(canvas, {250, 200, 80}, Circle(260, 180, 6));
    Draw(canvas, kWhite, Circle(38, 178, 2));
    Draw(canvas, kWhite, Circle(258, 178, 2));
    return canvas;
}

namespace {

// 272 x 156: one frame of the screen's static, soft snow in blocks of four pixels with faint
// lines across, the screen's round corners left clear.
AlphaCanvas Static(unsigned const frame) {
    AlphaCanvas canvas(272, 156);
    auto const screen = RoundRect(0, 0, 272, 156, 11);
    for (unsigned y = 0; y < canvas.Height(); ++y) {
        for (unsigned x = 0; x < canvas.Width(); ++x) {
            // A small hash of the block and the frame picks the block's brightness.
            std::uint32_t seed = (x / 4) * 73856093u ^ (y / 4) * 19349663u ^ (frame + 1) * 83492791u;
            seed ^= seed >> 13;
            seed *= 0x5bd1e995u;
            seed ^= seed >> 15;
            unsigned char const level = static_cast<unsigned char>(150 + seed % 100);
            Rgb const snow = {static_cast<unsigned char>(level - 20),
                              static_cast<unsigned char>(level - 5), level};
            if (screen(x + 0.5, y + 0.5)) {
                canvas.Blend(x, y, snow, 1);
            }
        }
    }
    double const band = 20 + frame * 29 % 120;
    canvas.Shade(kWhite, [band, screen](double const x, double const y) {
        return screen(x, y) && std::fabs(y - band) < 3 ? 0.35 : 0.0;
    });
    return canvas;
}

// 320 x 42: the console panel, its top corners round, a row of indicator lights between the
// buttons' places.
AlphaCanvas Panel() {
    AlphaCanvas canvas(320, 42);
    Draw(canvas, kPanelDark, RoundRect(0, 0, 320, 60, 12));
    Draw(canvas, kPanel, RoundRect(0, 3, 320, 60, 10));
    Draw(canvas, {255, 200, 120}, RoundRect(14, 5, 306, 8, 1.5));
    Rgb const lights[] = {{230, 70, 60}, {250, 210, 60}, {90, 200, 100}, {80, 160, 240},
                          {250, 210, 60}, {230, 70, 60}};
    for (int light = 0; light < 6; ++light) {
        double const x = 118 + light * 17;
        Draw(canvas, kPanelDark, Circle(x, 23, 6));
        Draw(canvas, lights[light], Circle(x, 23, 4.5));
        Draw(canvas, kWhite, Circle(x - 1.5, 21.5, 1.3));
    }
    return canvas;
}

// 76 x 34: a console button: its letter in a white disc and its word, both in the title's font.
AlphaCanvas ConsoleButton(Lettering& lettering, bool const a, bool const pressed) {
    AlphaCanvas canvas(76, 34);
    Rgb const face = a ? Rgb{80, 190, 90} : Rgb{230, 90, 70};
    Rgb const edge = a ? Rgb{40, 120, 50} : Rgb{150, 50, 36};
    ButtonBody(canvas, face, edge, pressed, 10);
    int const drop = pressed ? 3 : 0;
    Draw(canvas, kWhite, Circle(15, 15 + drop, 10));
    lettering.Draw(canvas, a ? "A" : "B", 16, 15, 21 + drop, edge);
    // The text table's words: TXT_OK and TXT_BACK.
    lettering.Draw(canvas, a ? "OK" : "Back", 15, 48, 21 + drop, kWhite, 1, edge);
    return canvas;
}

}  // namespace

// 128 x 88: the biplane from the front at frame 0 (still) to 3 (the propeller a blur).
AlphaCanvas BiplanePicture(int const frame, PlaneLook const& look) {
    AlphaCanvas canvas(128, 88);
    // Wheels (or floats) on their legs, the lower wing, the struts, the upper wing.
    Draw(canvas, kInk, Stroke(56, 56, 44, 76, 1.6));
    Draw(canvas, kInk, Stroke(72, 56, 84, 76, 1.6));
    for (double const x : {44.0, 84.0}) {
        if (look.m_bFloats) {
            Draw(canvas, look.m_wingDark, RoundRect(x - 9, 72, x + 9, 86, 6));
            Draw(canvas, kWhite, RoundRect(x - 7, 73, x + 7, 80, 4));
        } else {
            Draw(canvas, {50, 50, 60}, Ellipse(x, 78, 5, 8));
            Draw(canvas, {170, 170, 180}, Ellipse(x, 78, 2, 3.5));
        }
    }
    Draw(canvas, look.m_wingDark, RoundRect(6, 52, 122, 62, 5));
    Draw(canvas, look.m_wing, RoundRect(6, 51, 122, 59, 4));
    for (double const x : {22.0, 106.0}) {
        Draw(canvas, kInk, Rect(x - 1.2, 24, x + 1.2, 54));
    }
    // The tail fin behind, the pilot in goggles and scarf over the top wing.
    Draw(canvas, look.m_nose, Triangle(60, 30, 68, 30, 64, 6));
    Draw(canvas, {235, 190, 150}, Circle(64, 16, 7));
    Draw(canvas, {120, 80, 40}, [](double const x, double const y) {
        return Circle(64, 15, 7.4)(x, y) && y < 14;
    });
    Draw(canvas, kInk, Rect(56, 14, 72, 16));
    Draw(canvas, {150, 220, 250}, Circle(60.5, 15, 2.8));
    Draw(canvas, {150, 220, 250}, Circle(67.5, 15, 2.8));
    Draw(canvas, kWhite, Ellipse(64, 23, 8, 2.5));
    Draw(canvas, look.m_wingDark, RoundRect(4, 20, 124, 30, 5));
    Draw(canvas, look.m_wing, RoundRect(4, 19, 124, 27, 4));
    Draw(canvas, kWhite, RoundRect(12, 21, 116, 22.5, 0.7));
    // The nose: a red cowling round a dark ring.
    Draw(canvas, {150, 30, 30}, Circle(64, 44, 19));
    Draw(canvas, look.m_nose, Circle(64, 43, 17.5));
    Draw(canvas, {90, 30, 30}, Circle(64, 44, 11));
    // The propeller: faster frames blur more and show less of the blade.
    double const blur[] = {0, 0.2, 0.4, 0.6};
    double const blade[] = {1, 0.9, 0.6, 0.25};
    double const angle = 1.5708 + frame * 0.9;
    canvas.Shade({235, 235, 240}, [&](double const x, double const y) {
        return std::hypot(x - 64, y - 44) <= 24 ? blur[frame] : 0.0;
    });
    double const dx = 23 * std::cos(angle);
    double const dy = 23 * std::sin(angle);
    canvas.Shade({120, 76, 40}, [&](double const x, double const y) {
        return SegmentDistance(x, y, 64 - dx, 44 - dy, 64 + dx, 44 + dy) <= 3 ? blade[frame]
                                                                              : 0.0;
    });
    Draw(canvas, {170, 170, 180}, Circle(64, 44, 4.5));
    Draw(canvas, kWhite, Circle(62.5, 42.5, 1.5));
    return canvas;
}

namespace {

// 120 x 16: the plane's soft shadow on the floor.
AlphaCanvas Shadow() {
    AlphaCanvas canvas(120, 16);
    canvas.Shade({60, 60, 80}, [](double const x, double const y) {
        double const u = (x - 60) / 60;
        double const v = (y - 8) / 8;
        double const d = std::sqrt(u * u + v * v);
        return d < 1 ? 0.4 * (1 - d * d) : 0.0;
    });
    return canvas;
}

}  // namespace

bool DrawConsolePictures(std::string const& root, char const* const font) {
    Lettering lettering;
    if (!lettering.Open(font)) {
        return false;
    }
    NamedPicture const kPictures[] = {
        {"frontend/Hangar.png", HangarPicture(kHangarLook)},
        {"frontend/Hangar_left_door.png", Door(true)},
        {"frontend/Hangar_right_door.png", Door(false)},
        {"frontend/Hangar_light.png", LampGlow()},
        {"frontend/Main_monitor.png", MonitorPicture(kMonitorLook)},
        {"frontend/Static_1.png", Static(0)},
        {"frontend/Static_2.png", Static(1)},
        {"frontend/Static_3.png", Static(2)},
        {"frontend/Static_4.png", Static(3)},
        {"frontend/Static_5.png", Static(4)},
        {"frontend/Console_panel.png", Panel()},
        {"frontend/Console_A.png", ConsoleButton(lettering, true, false)},
        {"frontend/Console_A_pressed.png", ConsoleButton(lettering, true, true)},
        {"frontend/Console_B.png", ConsoleButton(lettering, false, false)},
        {"frontend/Console_B_pressed.png", ConsoleButton(lettering, false, true)},
        {"frontend/Hangar_biplane_1.png", BiplanePicture(0, kPlaneLook)},
        {"frontend/Hangar_biplane_2.png", BiplanePicture(1, kPlaneLook)},
        {"frontend/Hangar_biplane_3.png", BiplanePicture(2, kPlaneLook)},
        {"frontend/Hangar_biplane_4.png", BiplanePicture(3, kPlaneLook)},
        {"frontend/Hangar_shadow.png", Shadow()},
    };
    return WritePictures(root, kPictures);
}

}  // namespace picgen
