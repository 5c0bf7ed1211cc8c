// The land view's pictures, drawn from plain shapes with alpha: every hotspot icon is a badge
// (a coloured disc with a white rim and a sign on it; the balloon floats free), lit on a golden
// halo; the compass is a golden rose with a smiling sun in the middle and one red arrow per
// direction; the lightning atlas holds three bolts; a flight's target wears an orange radar ring.
#include "LandPictures.h"

#include "Canvas.h"

#include <cmath>

namespace picgen {

namespace {

constexpr unsigned kIconSize = 32;

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kInk = {40, 30, 30};
constexpr Rgb kHalo = {255, 226, 70};
constexpr Rgb kHaloRim = {255, 170, 20};

// The badge's disc; lit badges lie on a golden halo.
AlphaCanvas Badge(Rgb const fill, bool const lit) {
    AlphaCanvas canvas(kIconSize);
    if (lit) {
        canvas.Disc(15.5, kHalo, kHaloRim, 1.5);
        canvas.Disc(12.5, fill, kWhite, 2.0);
    } else {
        canvas.Disc(14.0, fill, kWhite, 2.0);
    }
    return canvas;
}

// A mission: a golden star on red. Its lit picture is the missing icon.
AlphaCanvas Mission() {
    AlphaCanvas canvas = Badge({220, 45, 45}, false);
    canvas.Fill({255, 215, 40}, [](int x, int y) { return InStar(x + 0.5, y + 0.5, 16, 16.5, 9); });
    return canvas;
}

// The icon of a type without its own, and the lit mission: a white star on a glowing gold badge.
AlphaCanvas Missing() {
    AlphaCanvas canvas = Badge({255, 180, 30}, true);
    canvas.Fill(kWhite, [](int x, int y) { return InStar(x + 0.5, y + 0.5, 16, 16.5, 8); });
    return canvas;
}

// A hot-air balloon with red and yellow stripes and a basket; lit, it glows.
AlphaCanvas Balloon(bool const lit) {
    AlphaCanvas canvas(kIconSize);
    if (lit) {
        canvas.Disc(15.5, kHalo, kHaloRim, 1.0);
    }
    auto const envelope = [](double const x, double const y, double const radius) {
        return std::clamp(radius - std::hypot((x - 16) / 0.95, y - 12), 0.0, 1.0);
    };
    auto const stripe = [](double const x) {
        return static_cast<int>(std::floor((x - 16) / 4.0 + 100)) % 2 == 0;
    };
    canvas.Shade({150, 30, 30}, [&](double x, double y) { return envelope(x, y, 11.5); });
    canvas.Shade({230, 40, 40},
                 [&](double x, double y) { return stripe(x) ? envelope(x, y, 10.5) : 0.0; });
    canvas.Shade({255, 205, 40},
                 [&](double x, double y) { return stripe(x) ? 0.0 : envelope(x, y, 10.5); });
    // Ropes and basket.
    canvas.Shade({90, 60, 30}, [](double x, double y) {
        double const left = 1.1 - SegmentDistance(x, y, 9.5, 19, 13.5, 25);
        double const right = 1.1 - SegmentDistance(x, y, 22.5, 19, 18.5, 25);
        return std::clamp(std::max(left, right), 0.0, 1.0);
    });
    canvas.Fill({150, 95, 45},
                [](int x, int y) { return x >= 13 && x <= 18 && y >= 25 && y <= 29; });
    return canvas;
}

// An animal: a brown paw on green.
AlphaCanvas Animal(bool const lit) {
    AlphaCanvas canvas = Badge({70, 170, 80}, lit);
    Rgb const paw = {95, 60, 35};
    canvas.Shade(paw, [](double x, double y) {
        double const pad = 5.5 - std::hypot((x - 16) / 1.15, y - 19.5);
        double toe = -1;
        double const toes[4][2] = {{10, 13}, {14, 9.5}, {18, 9.5}, {22, 13}};
        for (auto const& t : toes) {
            toe = std::max(toe, 2.6 - std::hypot(x - t[0], y - t[1]));
        }
        return std::clamp(std::max(pad, toe) + 0.5, 0.0, 1.0);
    });
    return canvas;
}

// Kids: two smiling children, heads and shoulders, on orange.
AlphaCanvas Kids(bool const lit) {
    AlphaCanvas canvas = Badge({250, 140, 40}, lit);
    struct Child {
        double x;
        Rgb shirt;
        Rgb hair;
    };
    Child const children[] = {{11.5, {40, 110, 220}, {90, 55, 25}},
                              {20.5, {220, 50, 120}, {30, 25, 20}}};
    for (Child const& child : children) {
        double const cx = child.x;
        canvas.Shade(child.shirt, [cx](double x, double y) {
            // The shoulders end at the badge's rim.
            double const inside = std::clamp(12.5 - std::hypot(x - 16, y - 16), 0.0, 1.0);
            return y > 19.5
                       ? std::clamp(6.0 - std::hypot(x - cx, (y - 27) / 1.3), 0.0, 1.0) * inside
                       : 0.0;
        });
        canvas.Shade({255, 215, 175}, [cx](double x, double y) {
            return std::clamp(4.6 - std::hypot(x - cx, y - 14.5), 0.0, 1.0);
        });
        canvas.Shade(child.hair, [cx](double x, double y) {
            return y < 13.0 ? std::clamp(4.9 - std::hypot(x - cx, y - 13.8), 0.0, 1.0) : 0.0;
        });
        canvas.Fill(kInk, [cx](int x, int y) {
            return y == 14 && (x == static_cast<int>(cx - 2) || x == static_cast<int>(cx + 1.5));
        });
        canvas.Shade({200, 60, 60}, [cx](double x, double y) {
            return y > 16 && y < 18 && std::fabs(x - cx) < 1.6 ? 1.0 : 0.0;
        });
    }
    return canvas;
}

// A landmark: a little castle tower with a red pennant, on blue.
AlphaCanvas Landmark(bool const lit) {
    AlphaCanvas canvas = Badge({50, 120, 210}, lit);
    Rgb const stone = {235, 225, 200};
    canvas.Fill(stone, [](int x, int y) {
        bool const body = x >= 11 && x <= 20 && y >= 12 && y <= 24;
        bool const battlement =
            y >= 9 && y <= 11 && (x == 11 || x == 12 || x == 15 || x == 16 || x == 19 || x == 20);
        return body || battlement;
    });
    canvas.Fill({90, 60, 40}, [](int x, int y) {
        return (x >= 14 && x <= 17 && y >= 19 && y <= 24) || (x >= 14 && x <= 17 && y == 14);
    });
    canvas.Fill({120, 90, 60}, [](int x, int y) { return x == 16 && y >= 4 && y <= 8; });
    canvas.Fill({230, 40, 40}, [](int x, int y) {
        return x >= 17 && x <= 21 && y >= 4 && y <= 8 - (x - 17) / 2 && y >= 4 + (x - 17) / 2;
    });
    return canvas;
}

// A country: a flag on a pole, on purple.
AlphaCanvas Country(bool const lit) {
    AlphaCanvas canvas = Badge({140, 80, 190}, lit);
    canvas.Fill({240, 240, 240},
                [](int x, int y) { return x >= 10 && x <= 11 && y >= 7 && y <= 25; });
    canvas.Shade({255, 210, 40}, [](double x, double y) {
        double const wave = std::sin((x - 12) * 0.6) * 1.2;
        return x > 12 && x < 23 && y > 8 + wave && y < 17 + wave ? 1.0 : 0.0;
    });
    canvas.Shade({40, 170, 90}, [](double x, double y) {
        double const wave = std::sin((x - 12) * 0.6) * 1.2;
        return x > 12 && x < 23 && y > 12.5 + wave && y < 17 + wave ? 1.0 : 0.0;
    });
    return canvas;
}

// A treasure chest with a golden lock, on teal.
AlphaCanvas Treasure(bool const lit) {
    AlphaCanvas canvas = Badge({30, 160, 160}, lit);
    canvas.Fill({150, 85, 35},
                [](int x, int y) { return x >= 8 && x <= 23 && y >= 13 && y <= 23; });
    canvas.Shade({175, 105, 45}, [](double x, double y) {
        return y < 13.5 && x > 8 && x < 24
                   ? std::clamp(8.5 - std::hypot((x - 16) / 1.0, (y - 14) * 1.6), 0.0, 1.0)
                   : 0.0;
    });
    canvas.Fill({250, 200, 40}, [](int x, int y) {
        return (y == 13 && x >= 8 && x <= 23) || (x >= 14 && x <= 17 && y >= 12 && y <= 17) ||
               ((x == 8 || x == 23) && y >= 9 && y <= 23);
    });
    canvas.Fill({90, 50, 20},
                [](int x, int y) { return x >= 15 && x <= 16 && y >= 14 && y <= 15; });
    return canvas;
}

// ---- The compass ----

constexpr unsigned kCompassSize = 64;

constexpr Glyph kLetterN = {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"};
constexpr Glyph kLetterE = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
constexpr Glyph kLetterS = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
constexpr Glyph kLetterW = {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"};

// The face: a cream dial with a golden rim, the four letters, a golden rose behind and a
// smiling sun in the middle.
AlphaCanvas CompassFace() {
    AlphaCanvas canvas(kCompassSize);
    canvas.Disc(31.0, {250, 244, 222}, {225, 170, 40}, 3.5);
    // The rose: four long points and four short ones.
    canvas.Shade({245, 205, 110}, [](double x, double y) {
        double const dx = std::fabs(x - 32);
        double const dy = std::fabs(y - 32);
        bool const main = dx + 5.0 * dy < 24.0 || 5.0 * dx + dy < 24.0;
        double const u = std::fabs(dx - dy);
        bool const diagonal = u * 3.5 + (dx + dy) * 0.55 < 15.0;
        return main || diagonal ? 1.0 : 0.0;
    });
    canvas.TextAt(kLetterN, 30, 5, 1, {200, 40, 40});
    canvas.TextAt(kLetterS, 30, 52, 1, kInk);
    canvas.TextAt(kLetterE, 53, 29, 1, kInk);
    canvas.TextAt(kLetterW, 6, 29, 1, kInk);
    // The sun's face.
    canvas.DiscAt(32, 32, 8.5, {255, 210, 50}, {235, 150, 30}, 1.2);
    canvas.Fill(kInk, [](int x, int y) { return (x == 29 || x == 34) && y >= 29 && y <= 30; });
    canvas.Shade(kInk, [](double x, double y) {
        double const d = std::hypot(x - 32, y - 31.5);
        return y > 33 && std::fabs(d - 4.0) < 0.7 ? 1.0 : 0.0;
    });
    return canvas;
}

// One arrow from the sun's rim to the dial's rim, red with a white edge, along the unit
// direction (dx, dy) (screen axes, y down).
AlphaCanvas CompassArrow(double const dx, double const dy) {
    AlphaCanvas canvas(kCompassSize);
    double const length = std::hypot(dx, dy);
    double const ux = dx / length;
    double const uy = dy / length;
    auto const arrow = [ux, uy](double const grow) {
        return [ux, uy, grow](int x, int y) {
            double const px = x + 0.5 - 32;
            double const py = y + 0.5 - 32;
            double const along = px * ux + py * uy;
            double const across = std::fabs(-px * uy + py * ux);
            bool const shaft = along >= 10 - grow && along <= 18 && across <= 2.5 + grow;
            bool const head =
                along >= 16 - grow && along <= 27 + grow && across <= (27 - along) * 0.65 + grow;
            return shaft || head;
        };
    };
    canvas.Fill(kWhite, arrow(1.3));
    canvas.Fill({220, 30, 40}, arrow(0));
    return canvas;
}

// ---- The storm's lightning ----

// A zig-zag bolt from the top of a 92 x 64 cell downward; variant 0 to 2 bends it differently.
void Bolt(AlphaCanvas& canvas, unsigned const left, unsigned const top, int const variant) {
    double const points[3][5][2] = {
        {{46, 2}, {36, 22}, {52, 30}, {38, 48}, {48, 62}},
        {{40, 2}, {52, 18}, {36, 32}, {50, 44}, {42, 62}},
        {{50, 2}, {40, 16}, {56, 28}, {42, 42}, {54, 62}},
    };
    auto const& p = points[variant];
    auto const near = [&](double const x, double const y) {
        double best = 1e9;
        for (int i = 0; i < 4; ++i) {
            best =
                std::min(best, SegmentDistance(x, y, p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]));
        }
        return best;
    };
    for (unsigned y = 0; y < 64; ++y) {
        for (unsigned x = 0; x < 92; ++x) {
            double const d = near(x + 0.5, y + 0.5);
            canvas.Blend(left + x, top + y, {255, 240, 120},
                         std::clamp(1.0 - (d - 2.5) / 5.0, 0.0, 1.0) * 0.55);
            canvas.Blend(left + x, top + y, {255, 230, 60}, std::clamp(3.2 - d, 0.0, 1.0));
            canvas.Blend(left + x, top + y, kWhite, std::clamp(1.6 - d, 0.0, 1.0));
        }
    }
}

// 512 x 128: the storm cloud's flash quad shows one 92 x 64 cell of the lower row, at x 92, 184
// or 276; the rest stays clear.
AlphaCanvas MeteoAtlas() {
    AlphaCanvas canvas(512, 128);
    for (int variant = 0; variant < 3; ++variant) {
        Bolt(canvas, 92 * (variant + 1), 64, variant);
    }
    return canvas;
}

// ---- The points box ----

constexpr Glyph kLetterX = {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
constexpr Glyph kDigit2 = {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"};

// 96 x 32: the score's panel, a golden coin on the left of a rounded navy band with a gold
// edge; the number is written on the right by the layout.
AlphaCanvas PointsPanel() {
    AlphaCanvas canvas(96, 32);
    auto const band = [](double const grow) {
        return [grow](double x, double y) {
            double const cx = std::clamp(x, 16.0, 80.0);
            return std::clamp(14.5 + grow - std::hypot(x - cx, y - 16), 0.0, 1.0);
        };
    };
    canvas.Shade({245, 195, 50}, band(1.5));
    canvas.Shade({30, 55, 120}, band(0));
    canvas.DiscAt(16, 16, 11.5, {255, 205, 50}, {200, 130, 20}, 2.0);
    canvas.Shade({255, 240, 160},
                 [](double x, double y) { return std::hypot(x - 13, y - 12) < 3.2 ? 0.8 : 0.0; });
    canvas.Fill({200, 130, 20},
                [](int x, int y) { return x >= 15 && x <= 16 && y >= 10 && y <= 21; });
    return canvas;
}

// 32 x 32: the doubled score's badge, "x2" in white on a red star burst.
AlphaCanvas PointsMultiplier() {
    AlphaCanvas canvas(32);
    canvas.Shade({255, 220, 60}, [](double x, double y) {
        double const angle = std::atan2(y - 16, x - 16);
        double const radius = 13.0 + 2.5 * std::cos(angle * 10);
        return std::clamp(radius - std::hypot(x - 16, y - 16) + 0.5, 0.0, 1.0);
    });
    canvas.DiscAt(16, 16, 12.0, {220, 40, 50}, {160, 20, 30}, 1.5);
    canvas.TextAt(kLetterX, 8, 12, 1, kWhite);
    canvas.TextAt(kDigit2, 14, 9, 2, kWhite);
    return canvas;
}

// ---- The flight's target ----

// 64 x 64: the radar ring pulsing on a flight's target, an orange ring with a white edge inside
// it over a faint golden glow; the flight shows it at a quarter to half its size.
AlphaCanvas Radar() {
    AlphaCanvas canvas(64);
    canvas.Shade({255, 220, 80}, [](double x, double y) {
        double const d = std::hypot(x - 32, y - 32);
        return d < 27 ? 0.25 * d / 27 : 0.0;
    });
    auto const ring = [](double const radius, double const half) {
        return [=](double x, double y) {
            return std::clamp(half - std::fabs(std::hypot(x - 32, y - 32) - radius) + 0.5, 0.0,
                              1.0);
        };
    };
    canvas.Shade(kInk, ring(29.5, 2.5));
    canvas.Shade({255, 140, 30}, ring(29.5, 1.6));
    canvas.Shade(kWhite, ring(26.5, 1.0));
    return canvas;
}

// 320 x 240: the white of the flash that covers the screen when a flight's picture is taken.
AlphaCanvas WhiteScreen() {
    AlphaCanvas canvas(320, 240);
    canvas.Fill(kWhite, [](int, int) { return true; });
    return canvas;
}

bool Write(std::string const& root, char const* const path, AlphaCanvas const& canvas) {
    return WritePicture(root, path, canvas.Image());
}

}  // namespace

bool DrawLandPictures(std::string const& root) {
    struct Icon {
        char const* name;
        AlphaCanvas (*draw)(bool lit);
    };
    Icon const icons[] = {
        {"Balloon", Balloon},   {"Animal", Animal},   {"Kids", Kids},
        {"Landmark", Landmark}, {"Country", Country}, {"TreasureHunt", Treasure},
    };
    bool ok = Write(root, "Icons/Icon_Mission.png", Mission()) &&
              Write(root, "Icons/Icon_Missing.png", Missing());
    for (Icon const& icon : icons) {
        std::string const plain = std::string("Icons/Icon_") + icon.name + ".png";
        std::string const lit = std::string("Icons/Icon_") + icon.name + "_lit.png";
        ok = ok && Write(root, plain.c_str(), icon.draw(false)) &&
             Write(root, lit.c_str(), icon.draw(true));
    }
    struct Arrow {
        char const* path;
        double dx, dy;
    };
    Arrow const arrows[] = {
        {"world/2D/compass/CompassNorth.png", 0, -1},
        {"world/2D/compass/CompassSouth.png", 0, 1},
        {"world/2D/compass/CompassEast.png", 1, 0},
        {"world/2D/compass/CompassWest.png", -1, 0},
        {"world/2D/compass/CompassNorthEast.png", 1, -1},
        {"world/2D/compass/CompassNorthWest.png", -1, -1},
        {"world/2D/compass/CompassSouthEast.png", 1, 1},
        {"world/2D/compass/CompassSouthWest.png", -1, 1},
    };
    ok = ok && Write(root, "world/2D/compass/CompassSmile_01.png", CompassFace());
    for (Arrow const& arrow : arrows) {
        ok = ok && Write(root, arrow.path, CompassArrow(arrow.dx, arrow.dy));
    }
    return ok && Write(root, "world/2D/Meteo_atlas_01.png", MeteoAtlas()) &&
           Write(root, "UI/points_box.png", PointsPanel()) &&
           Write(root, "UI/points_multi.png", PointsMultiplier()) &&
           Write(root, "world/2D/Radar.png", Radar()) &&
           Write(root, "UI/background_white.png", WhiteScreen());
}

}  // namespace picgen
