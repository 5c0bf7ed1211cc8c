// The options menu's pictures, in the hangar menus' style: cream row buttons with a coloured disc
// and the row's word, a big card per row for the monitor. The sound switches sit on a navy plate
// with a note and a speaker; the cheats page's rows are blue pills (the menu writes their words)
// beside a purple card with a magic wand among stars.
#include "OptionsPictures.h"

#include "FrontMenuPictures.h"
#include "Canvas.h"
#include "Lettering.h"
#include "Shapes.h"

#include <array>
#include <cmath>
#include <string>

namespace picgen {

namespace {

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kGold = {255, 205, 60};
constexpr Rgb kGoldDark = {200, 135, 20};

MenuShape Medal(double const cx, double const cy, double const s) {
    auto const left = Triangle(cx - 6 * s, cy - 10 * s, cx - 1 * s, cy - 10 * s, cx - 1 * s, cy);
    auto const right = Triangle(cx + 6 * s, cy - 10 * s, cx + 1 * s, cy - 10 * s, cx + 1 * s, cy);
    auto const disc = Circle(cx, cy + 3.5 * s, 6.5 * s);
    auto const star = StarPicture(cx, cy + 3.5 * s, 0.45 * s);
    return [=](double const x, double const y) {
        return left(x, y) || right(x, y) || (disc(x, y) && !star(x, y));
    };
}

MenuShape House(double const cx, double const cy, double const s) {
    auto const roof = Triangle(cx - 10 * s, cy - 1 * s, cx, cy - 10 * s, cx + 10 * s, cy - 1 * s);
    auto const walls = Rect(cx - 7 * s, cy - 2 * s, cx + 7 * s, cy + 9 * s);
    auto const door = Rect(cx - 2 * s, cy + 3 * s, cx + 2 * s, cy + 9 * s);
    auto const chimney = Rect(cx + 4 * s, cy - 9 * s, cx + 7 * s, cy - 4 * s);
    return [=](double const x, double const y) {
        return roof(x, y) || chimney(x, y) || (walls(x, y) && !door(x, y));
    };
}

// A clapperboard: the slate with its striped, lifted bar.
MenuShape Clapper(double const cx, double const cy, double const s) {
    auto const slate = RoundRect(cx - 9 * s, cy - 2 * s, cx + 9 * s, cy + 9 * s, 1.5 * s);
    auto const line = Rect(cx - 6 * s, cy + 3 * s, cx + 6 * s, cy + 4.5 * s);
    return [=](double const x, double const y) {
        // The bar, turned up about its left end.
        double const angle = -0.35;
        double const dx = x - (cx - 9 * s);
        double const dy = y - (cy - 4 * s);
        double const u = dx * std::cos(angle) + dy * std::sin(angle);
        double const v = -dx * std::sin(angle) + dy * std::cos(angle);
        bool const bar = u >= 0 && u <= 18 * s && v >= -2.5 * s && v <= 1 * s &&
                         std::fmod(u / s + 20, 6) > 2.5;
        return bar || (slate(x, y) && !line(x, y));
    };
}

MenuShape Wand(double const cx, double const cy, double const s) {
    auto const star = StarPicture(cx + 4 * s, cy - 4 * s, 0.6 * s);
    return [=](double const x, double const y) {
        bool const stick =
            SegmentDistance(x, y, cx - 8 * s, cy + 8 * s, cx + 2 * s, cy - 2 * s) <= 1.6 * s;
        bool const spark = Circle(cx - 6 * s, cy - 6 * s, 1.3 * s)(x, y) ||
                           Circle(cx + 8 * s, cy + 4 * s, 1.3 * s)(x, y);
        return stick || star(x, y) || spark;
    };
}

constexpr MenuRow kRows[] = {
    {"micromods", "Vehicles and themes", {60, 150, 230}, {30, 90, 160}, PlanePicture},
    {"badges", "Badges", {225, 170, 50}, {150, 105, 20}, Medal},
    {"headquarters", "Home base", {80, 180, 90}, {40, 115, 50}, House},
    {"credits", "Credits", {235, 95, 150}, {160, 50, 95}, Clapper},
    {"cheats", "Cheats", {150, 100, 210}, {95, 55, 150}, Wand},
};

// 172 x 24: the plate under the sound switches: navy, with a white note at the left and a white
// speaker past the middle, before each switch's words.
AlphaCanvas SoundPlate() {
    AlphaCanvas canvas(172, 24);
    Draw(canvas, {10, 25, 60}, RoundRect(0, 1, 172, 24, 11));
    Draw(canvas, {30, 60, 120}, RoundRect(0, 0, 172, 22, 11));
    Draw(canvas, kWhite, [](double const x, double const y) {
        bool const head = std::hypot((x - 9) / 1.3, y - 15) <= 2.6;
        bool const stem = Rect(11, 5, 12.4, 15)(x, y);
        bool const flag = SegmentDistance(x, y, 12, 5.5, 16, 9) <= 1.1;
        return head || stem || flag;
    });
    Draw(canvas, kWhite, [](double const x, double const y) {
        bool const box = Rect(98, 8, 101, 14)(x, y);
        bool const cone = Triangle(100, 11, 106, 4, 106, 18)(x, y);
        return box || cone;
    });
    return canvas;
}

// The cheats page's row positions: the console spreads eight rows from 40 to 170.
constexpr double kCheatRowStep = 130.0 / 7.0;

// 200 x 150: the eight cheat rows' blue pills (17 pixels high) with a shine along the top; the
// menu's words go over them, the arrow at their left end.
AlphaCanvas CheatPlates() {
    AlphaCanvas canvas(200, 150);
    for (int row = 0; row < 8; ++row) {
        double const top = row * kCheatRowStep;
        Draw(canvas, {20, 50, 120}, RoundRect(0, top + 1, 200, top + 17, 8));
        Draw(canvas, {55, 110, 200}, RoundRect(0, top, 200, top + 16, 8));
        Draw(canvas, {95, 150, 230}, RoundRect(24, top + 2, 186, top + 4, 1));
    }
    return canvas;
}

// 64 x 150: a purple card with a white rim, a golden-starred wand and a scatter of stars.
AlphaCanvas WandCard() {
    AlphaCanvas canvas(64, 150);
    Draw(canvas, kWhite, RoundRect(0, 0, 64, 150, 12));
    Draw(canvas, {95, 55, 150}, RoundRect(3, 3, 61, 147, 10));
    Draw(canvas, {150, 100, 210}, RoundRect(5, 5, 59, 145, 8));
    Draw(canvas, {110, 60, 40}, [](double const x, double const y) {
        return SegmentDistance(x, y, 14, 128, 40, 62) <= 3.5;
    });
    Draw(canvas, kWhite, [](double const x, double const y) {
        return SegmentDistance(x, y, 14, 128, 18, 118) <= 3.6;
    });
    Draw(canvas, kGoldDark, [](double const x, double const y) { return InStar(x, y, 42, 56, 17); });
    Draw(canvas, kGold, [](double const x, double const y) { return InStar(x, y, 42, 56, 14); });
    for (auto const& star : {std::array<double, 3>{14, 22, 5},
                             {50, 16, 4},
                             {20, 80, 4},
                             {52, 96, 5},
                             {46, 132, 3}}) {
        Draw(canvas, kWhite, [&star](double const x, double const y) {
            return InStar(x, y, star[0], star[1], star[2]);
        });
    }
    return canvas;
}

// 10 x 14: the cheats page's golden arrow, sized to its low rows.
AlphaCanvas SmallArrow() {
    AlphaCanvas canvas(10, 14);
    Draw(canvas, kGoldDark, Triangle(0.5, 0.5, 9.5, 7, 0.5, 13.5));
    Draw(canvas, kGold, Triangle(1.5, 2.5, 7.5, 7, 1.5, 11.5));
    return canvas;
}

}  // namespace

bool DrawOptionsPictures(std::string const& root, char const* const font) {
    Lettering lettering;
    if (!lettering.Open(font)) {
        return false;
    }
    bool ok = true;
    auto write = [&](std::string const& path, AlphaCanvas const& canvas) {
        ok = WritePicture(root, path.c_str(), canvas.Image()) && ok;
    };
    for (MenuRow const& row : kRows) {
        write(std::string("UI/options/") + row.m_sName + ".png", RowButton(lettering, row, 150, 30));
        write(std::string("UI/options/") + row.m_sName + "_monitor.png", MonitorCard(row));
    }
    write("UI/options/sound.png", SoundPlate());
    write("UI/options/cheat_rows.png", CheatPlates());
    write("UI/options/wand.png", WandCard());
    write("UI/options/cheat_arrow.png", SmallArrow());
    return ok;
}

}  // namespace picgen
