// The expansions menu's pictures and the islands pack's. A pack's plate is a bright pill in the
// pack's colour with a white-rimmed disc at its left holding the pack's picture and the pack's
// name lettered beside it; the right part stays plain for the row's "Pack n - On/Off", which the
// menu writes over it in white (the highlighted owned pack in orange-red). The marker is a
// golden arrow with a white star. The islands pack brings two postcards for its adventure cards
// and the volcano icon its hotspots use, plain and lit.
#include "ExpansionsPictures.h"

#include "Canvas.h"
#include "Lettering.h"
#include "Shapes.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace picgen {

namespace {

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kGold = {255, 205, 60};
constexpr Rgb kGoldDark = {200, 135, 20};

using Shape = std::function<bool(double, double)>;
// A picture around (cx, cy) at a scale (1: fits a disc of radius 11).
using Picture = Shape (*)(double cx, double cy, double s);

Shape PalmIsland(double const cx, double const cy, double const s) {
    auto const island = [=](double const x, double const y) {
        return y >= cy + 5 * s && std::hypot((x - cx) / (10 * s), (y - (cy + 9 * s)) / (4 * s)) <= 1;
    };
    return [=](double const x, double const y) {
        bool const trunk =
            SegmentDistance(x, y, cx - 1 * s, cy + 6 * s, cx + 2 * s, cy - 4 * s) <= 1.2 * s;
        bool leaves = false;
        for (double const angle : {-2.6, -1.9, -1.2, -0.5}) {
            double const ex = cx + 2 * s + 7 * s * std::cos(angle);
            double const ey = cy - 4 * s + 7 * s * std::sin(angle) + 2 * s;
            leaves = leaves || SegmentDistance(x, y, cx + 2 * s, cy - 4 * s, ex, ey) <= 1.4 * s;
        }
        return island(x, y) || trunk || leaves;
    };
}

Shape Mountains(double const cx, double const cy, double const s) {
    auto const big = Triangle(cx - 9 * s, cy + 8 * s, cx + 1 * s, cy - 8 * s, cx + 10 * s, cy + 8 * s);
    auto const small =
        Triangle(cx - 11 * s, cy + 8 * s, cx - 5 * s, cy - 2 * s, cx + 1 * s, cy + 8 * s);
    return [=](double const x, double const y) { return big(x, y) || small(x, y); };
}

Shape Parrot(double const cx, double const cy, double const s) {
    auto const body = [=](double const x, double const y) {
        return std::hypot((x - cx) / (5 * s), (y - (cy + 1 * s)) / (8 * s)) <= 1;
    };
    auto const head = Circle(cx + 1 * s, cy - 7 * s, 4 * s);
    auto const beak = Triangle(cx + 4 * s, cy - 9 * s, cx + 9 * s, cy - 6 * s, cx + 4 * s, cy - 4 * s);
    auto const tail = Triangle(cx - 3 * s, cy + 7 * s, cx + 3 * s, cy + 7 * s, cx - 2 * s, cy + 12 * s);
    auto const eye = Circle(cx + 2 * s, cy - 8 * s, 1 * s);
    return [=](double const x, double const y) {
        return (body(x, y) || head(x, y) || beak(x, y) || tail(x, y)) && !eye(x, y);
    };
}

Shape Snowflake(double const cx, double const cy, double const s) {
    return [=](double const x, double const y) {
        for (int arm = 0; arm < 6; ++arm) {
            double const angle = arm * kCanvasPi / 3;
            double const ex = cx + 10 * s * std::cos(angle);
            double const ey = cy + 10 * s * std::sin(angle);
            if (SegmentDistance(x, y, cx, cy, ex, ey) <= 1.3 * s) {
                return true;
            }
            // A little V near each arm's end.
            double const mx = cx + 6 * s * std::cos(angle);
            double const my = cy + 6 * s * std::sin(angle);
            for (double const side : {-0.6, 0.6}) {
                double const tx = mx + 3.5 * s * std::cos(angle + side);
                double const ty = my + 3.5 * s * std::sin(angle + side);
                if (SegmentDistance(x, y, mx, my, tx, ty) <= 1.1 * s) {
                    return true;
                }
            }
        }
        return false;
    };
}

struct Pack {
    char const* m_sName;
    Rgb m_face;
    Rgb m_edge;
    Picture m_pPicture;
};

constexpr Pack kPacks[] = {
    {"Islands", {30, 130, 210}, {15, 75, 140}, PalmIsland},
    {"Mountains", {50, 150, 80}, {25, 95, 45}, Mountains},
    {"Rainforest", {135, 80, 190}, {80, 40, 125}, Parrot},
    {"Polar lands", {25, 140, 160}, {10, 85, 100}, Snowflake},
};

// 264 x 28: the pack's pill with its disc and name; the right half is left for the row's text.
AlphaCanvas Plate(Lettering& lettering, Pack const& pack) {
    constexpr unsigned kWidth = 264;
    constexpr unsigned kHeight = 28;
    AlphaCanvas canvas(kWidth, kHeight);
    double const w = kWidth;
    double const h = kHeight;
    double const r = (h - 2) / 2;
    Draw(canvas, pack.m_edge, RoundRect(0, 2, w, h, r));
    Draw(canvas, pack.m_face, RoundRect(0, 0, w, h - 2, r));
    Draw(canvas, kWhite, [&](double const x, double const y) {
        return RoundRect(r, 2, w - r, 4.5, 1.2)(x, y);
    });
    double const cx = r;
    double const cy = r;
    Draw(canvas, kWhite, Circle(cx, cy, r - 0.5));
    Draw(canvas, pack.m_edge, Circle(cx, cy, r - 2.5));
    Draw(canvas, kWhite, pack.m_pPicture(cx, cy, (r - 4) / 11));
    lettering.Draw(canvas, pack.m_sName, 14, 78, 19, kWhite, 1, pack.m_edge);
    return canvas;
}

// 20 x 24: the golden arrow at the highlighted row, a white star on it.
AlphaCanvas Marker() {
    AlphaCanvas canvas(20, 24);
    Draw(canvas, kGoldDark, Triangle(1, 1, 19, 12, 1, 23));
    Draw(canvas, kGold, Triangle(2, 4, 15, 12, 2, 20));
    Draw(canvas, kWhite,
         [](double const x, double const y) { return InStar(x, y, 7, 12, 4.5); });
    return canvas;
}

// 96 x 64 postcards of the islands pack, in the frame and stamp of the title's cards.
AlphaCanvas Postcard(Rgb const sky, Rgb const sea, bool const volcano) {
    AlphaCanvas canvas(96, 64);
    Draw(canvas, {250, 248, 240}, RoundRect(0, 0, 96, 64, 4));
    Draw(canvas, sky, Rect(4, 4, 92, 40));
    Draw(canvas, sea, Rect(4, 40, 92, 60));
    for (double y = 44; y < 60; y += 5) {
        Draw(canvas, {230, 245, 255}, RoundRect(10 + (y - 44) * 2, y, 30 + (y - 44) * 2, y + 1, 0.5));
    }
    if (volcano) {
        Draw(canvas, {120, 85, 60}, Triangle(16, 42, 42, 12, 68, 42));
        Draw(canvas, {240, 90, 30}, Triangle(36, 18, 42, 12, 48, 18));
        for (auto const& puff : {std::array<double, 3>{44, 9, 4}, {50, 6, 3}, {38, 7, 3}}) {
            Draw(canvas, {220, 220, 225}, Circle(puff[0], puff[1], puff[2]));
        }
        Draw(canvas, {240, 220, 150}, [](double const x, double const y) {
            return y >= 40 && std::hypot((x - 42) / 30, (y - 42) / 4) <= 1;
        });
    } else {
        // A lagoon: a ring of sand around turquoise water, with a palm.
        Draw(canvas, {240, 220, 150}, [](double const x, double const y) {
            return std::hypot((x - 44) / 30, (y - 48) / 9) <= 1;
        });
        Draw(canvas, {80, 210, 200}, [](double const x, double const y) {
            return std::hypot((x - 44) / 22, (y - 48) / 5.5) <= 1;
        });
        Draw(canvas, {40, 140, 60}, PalmIsland(24, 30, 1.3));
    }
    Draw(canvas, {250, 248, 240}, Rect(76, 6, 90, 22));
    Draw(canvas, {30, 130, 210}, Rect(78, 8, 88, 20));
    Draw(canvas, {250, 248, 240}, Circle(83, 14, 3));
    return canvas;
}

// 32 x 32: the volcano hotspot icon: a smoking volcano in a round badge; lit, the badge glows
// gold and the lava runs brighter.
AlphaCanvas VolcanoIcon(bool const lit) {
    AlphaCanvas canvas(32);
    canvas.Disc(15, lit ? Rgb{255, 225, 110} : Rgb{250, 244, 230}, lit ? kGoldDark : Rgb{120, 85, 60},
                2);
    Draw(canvas, {120, 85, 60}, Triangle(6, 25, 16, 9, 26, 25));
    Draw(canvas, lit ? Rgb{255, 120, 20} : Rgb{220, 80, 30},
         Triangle(13, 13, 16, 9, 19, 13));
    Draw(canvas, lit ? Rgb{255, 120, 20} : Rgb{220, 80, 30}, [](double const x, double const y) {
        return SegmentDistance(x, y, 16, 12, 13, 22) <= 1.2;
    });
    Draw(canvas, {200, 200, 205}, Circle(18, 6, 2.5));
    Draw(canvas, {200, 200, 205}, Circle(21, 4.5, 2));
    return canvas;
}

}  // namespace

bool DrawExpansionsPictures(std::string const& root, char const* const font) {
    Lettering lettering;
    if (!lettering.Open(font)) {
        return false;
    }
    bool ok = true;
    auto write = [&](std::string const& path, AlphaCanvas const& canvas) {
        ok = WritePicture(root, path.c_str(), canvas.Image()) && ok;
    };
    int number = 1;
    for (Pack const& pack : kPacks) {
        write("UI/expansions/pack" + std::to_string(number++) + ".png", Plate(lettering, pack));
    }
    write("UI/expansions/marker.png", Marker());
    std::string const islands = "downloads/pack-islands/";
    write(islands + "stock/card_islands_volcano.png",
          Postcard({160, 205, 240}, {40, 120, 200}, true));
    write(islands + "stock/card_islands_lagoon.png",
          Postcard({150, 215, 245}, {30, 140, 210}, false));
    write(islands + "icons/volcano.png", VolcanoIcon(false));
    write(islands + "icons/volcano_lit.png", VolcanoIcon(true));
    return ok;
}

}  // namespace picgen
