// Supply delivery's pictures. The screen is a grid of 40-pixel squares whose first row starts 16
// pixels down; the tray lies under it from y 196. Every sample map has the same road: from the
// depot at the top left along the second row, five missing squares (a straight piece, a
// crossing, a bend down, a bridge over the river and a junction turning right) and on along the
// fourth row to the place the goods go. Each road tile is a transparent 40-pixel square with its
// road drawn as it lies when it is upright, so the ground and the river of the map show round
// it; the white arrows on the straight piece, the crossing and the bridge show the way the truck
// drives, so that no tile looks upright while it is turned. The maps differ in their land, their
// trees and the place, its name and its goods.
#include "SupplyDeliverPictures.h"

#include "Canvas.h"
#include "Lettering.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace picgen {

namespace {

constexpr unsigned kWidth = 320;
constexpr unsigned kHeight = 240;
constexpr unsigned kTile = 40;
constexpr double kRoadHalf = 9;
constexpr double kAsphaltHalf = 7.5;
constexpr unsigned kTrayTop = 196;
constexpr unsigned kTruckFrame = 32;
constexpr int kDirections = 16;
constexpr char kDir[] = "minigames/supply_deliver/";

constexpr Rgb kKerb = {70, 70, 78};
constexpr Rgb kAsphalt = {96, 96, 106};
constexpr Rgb kPaint = {245, 245, 235};
constexpr Rgb kInk = {40, 30, 30};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kWater = {70, 150, 225};
constexpr Rgb kWave = {150, 205, 245};
constexpr Rgb kBank = {205, 180, 120};
constexpr Rgb kWood = {160, 110, 60};
constexpr Rgb kDarkWood = {105, 68, 35};

// The shape drawn with 4 x 4 samples a pixel, only over the pixels of its box.
template <typename Inside>
void Fill(AlphaCanvas& canvas, Rgb const c, double const l, double const t, double const r,
          double const b, Inside const& inside, double const alpha = 1) {
    int const x0 = std::max(0, static_cast<int>(std::floor(l)));
    int const y0 = std::max(0, static_cast<int>(std::floor(t)));
    int const x1 = std::min(static_cast<int>(canvas.Width()), static_cast<int>(std::ceil(r)) + 1);
    int const y1 = std::min(static_cast<int>(canvas.Height()), static_cast<int>(std::ceil(b)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int i = 0; i < kSamples; ++i) {
                for (int j = 0; j < kSamples; ++j) {
                    hits += inside(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples) ? 1 : 0;
                }
            }
            canvas.Blend(static_cast<unsigned>(x), static_cast<unsigned>(y), c,
                         alpha * hits / double(kSamples * kSamples));
        }
    }
}

void Box(AlphaCanvas& canvas, Rgb const c, double const l, double const t, double const r,
         double const b) {
    Fill(canvas, c, l, t, r, b, Rect(l, t, r, b));
}

void Rounded(AlphaCanvas& canvas, Rgb const c, double const l, double const t, double const r,
             double const b, double const radius) {
    Fill(canvas, c, l, t, r, b, RoundRect(l, t, r, b, radius));
}

void Disc(AlphaCanvas& canvas, Rgb const c, double const x, double const y, double const radius,
          double const alpha = 1) {
    Fill(canvas, c, x - radius, y - radius, x + radius, y + radius, Circle(x, y, radius), alpha);
}

void Oval(AlphaCanvas& canvas, Rgb const c, double const x, double const y, double const rx,
          double const ry, double const alpha = 1) {
    Fill(
        canvas, c, x - rx, y - ry, x + rx, y + ry,
        [=](double const px, double const py) {
            double const dx = (px - x) / rx;
            double const dy = (py - y) / ry;
            return dx * dx + dy * dy <= 1;
        },
        alpha);
}

void Tri(AlphaCanvas& canvas, Rgb const c, double const ax, double const ay, double const bx,
         double const by, double const cx, double const cy) {
    Fill(canvas, c, std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}),
         std::max({ay, by, cy}), Triangle(ax, ay, bx, by, cx, cy));
}

void Line(AlphaCanvas& canvas, Rgb const c, double const ax, double const ay, double const bx,
          double const by, double const width) {
    double const half = width / 2;
    Fill(canvas, c, std::min(ax, bx) - half, std::min(ay, by) - half, std::max(ax, bx) + half,
         std::max(ay, by) + half, [=](double const x, double const y) {
             return SegmentDistance(x, y, ax, ay, bx, by) <= half;
         });
}

// ---- Roads ----

// A piece of road: a straight stretch from a to b along an axis, or a quarter circle of radius
// 20 round (cx, cy) from angle a0 to a1 (radians, y down).
struct Piece {
    bool m_bArc;
    double m_a[4];
};

Piece Straight(double const ax, double const ay, double const bx, double const by) {
    return {false, {ax, ay, bx, by}};
}

Piece Bend(double const cx, double const cy, double const a0, double const a1) {
    return {true, {cx, cy, a0, a1}};
}

// The distance across the road's middle line and the distance along it, for a point beside the
// piece; false when the point is not beside it.
bool Across(Piece const& p, double const x, double const y, double& across, double& along) {
    if (!p.m_bArc) {
        double const ax = p.m_a[0];
        double const ay = p.m_a[1];
        double const bx = p.m_a[2];
        double const by = p.m_a[3];
        if (ay == by) {
            if (x < std::min(ax, bx) || x > std::max(ax, bx)) {
                return false;
            }
            across = std::fabs(y - ay);
            along = x - std::min(ax, bx);
            return true;
        }
        if (y < std::min(ay, by) || y > std::max(ay, by)) {
            return false;
        }
        across = std::fabs(x - ax);
        along = y - std::min(ay, by);
        return true;
    }
    double const angle = std::atan2(y - p.m_a[1], x - p.m_a[0]);
    double lo = std::min(p.m_a[2], p.m_a[3]);
    double hi = std::max(p.m_a[2], p.m_a[3]);
    if (angle < lo - 1e-9 || angle > hi + 1e-9) {
        return false;
    }
    across = std::fabs(std::hypot(x - p.m_a[0], y - p.m_a[1]) - 20);
    along = (angle - lo) * 20;
    return true;
}

// The road of the pieces: the kerb, the asphalt over it, and a dashed middle line on straight
// pieces that are not part of a junction (dashed).
void Road(AlphaCanvas& canvas, std::vector<Piece> const& pieces, std::vector<bool> const& dashed) {
    auto within = [&pieces](double const half) {
        return [&pieces, half](double const x, double const y) {
            for (Piece const& p : pieces) {
                double across = 0;
                double along = 0;
                if (Across(p, x, y, across, along) && across <= half) {
                    return true;
                }
            }
            return false;
        };
    };
    double const w = canvas.Width();
    double const h = canvas.Height();
    Fill(canvas, kKerb, 0, 0, w, h, within(kRoadHalf));
    Fill(canvas, kAsphalt, 0, 0, w, h, within(kAsphaltHalf));
    Fill(canvas, kPaint, 0, 0, w, h, [&](double const x, double const y) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            double across = 0;
            double along = 0;
            if (dashed[i] && !pieces[i].m_bArc && Across(pieces[i], x, y, across, along) &&
                across <= 1 && std::fmod(along + 3, 12) < 6) {
                return true;
            }
        }
        return false;
    });
}

// A white arrow painted on the road at (x, y) pointing along (dx, dy), 12 pixels long.
void Arrow(AlphaCanvas& canvas, double const x, double const y, double const dx,
           double const dy) {
    double const px = -dy;
    double const py = dx;
    Line(canvas, kPaint, x - 6 * dx, y - 6 * dy, x + 1 * dx, y + 1 * dy, 2.5);
    Tri(canvas, kPaint, x + 6 * dx, y + 6 * dy, x + 1 * dx + 4 * px, y + 1 * dy + 4 * py,
        x + 1 * dx - 4 * px, y + 1 * dy - 4 * py);
}

constexpr double kHalfPi = kCanvasPi / 2;

AlphaCanvas StraightTile() {
    AlphaCanvas tile(kTile);
    Road(tile, {Straight(0, 20, 40, 20)}, {true});
    Arrow(tile, 20, 20, 1, 0);
    return tile;
}

AlphaCanvas CrossingTile() {
    AlphaCanvas tile(kTile);
    Road(tile, {Straight(0, 20, 40, 20), Straight(20, 0, 20, 40)}, {false, false});
    // Zebra stripes on the side road, and the way on.
    for (int i = 0; i < 4; ++i) {
        Box(tile, kPaint, 14 + 3.5 * i, 3, 15.5 + 3.5 * i, 9);
        Box(tile, kPaint, 14 + 3.5 * i, 31, 15.5 + 3.5 * i, 37);
    }
    Arrow(tile, 20, 20, 1, 0);
    return tile;
}

AlphaCanvas BendTile() {
    AlphaCanvas tile(kTile);
    Road(tile, {Bend(0, 40, -kHalfPi, 0)}, {false});
    // A dashed middle line round the bend.
    Fill(tile, kPaint, 0, 0, 40, 40, [](double const x, double const y) {
        double const d = std::hypot(x, y - 40);
        double const angle = std::atan2(y - 40, x);
        return std::fabs(d - 20) <= 1 && angle < 0 && std::fmod((angle + kHalfPi) * 20 + 3, 12) < 6;
    });
    return tile;
}

AlphaCanvas BridgeTile() {
    AlphaCanvas tile(kTile);
    // A shadow on the water, the wooden deck with its planks, the rails and their posts.
    Box(tile, {30, 80, 140}, 9, 0, 33, 40);
    Box(tile, kWood, 10, 0, 30, 40);
    for (int plank = 0; plank < 10; ++plank) {
        Box(tile, kDarkWood, 10, plank * 4.0, 30, plank * 4.0 + 0.8);
    }
    for (double const rail : {10.0, 30.0}) {
        Box(tile, kDarkWood, rail - 1.5, 0, rail + 1.5, 40);
        for (double const post : {4.0, 20.0, 36.0}) {
            Box(tile, kInk, rail - 2, post - 1.5, rail + 2, post + 1.5);
        }
    }
    Arrow(tile, 20, 20, 0, 1);
    return tile;
}

AlphaCanvas JunctionTile() {
    AlphaCanvas tile(kTile);
    Road(tile, {Straight(0, 20, 40, 20), Straight(20, 0, 20, 20)}, {false, false});
    Arrow(tile, 30, 20, 1, 0);
    return tile;
}

// ---- Goods ----

enum class Goods { kFood, kMedicine, kBooks, kWater, kTools };

// The goods' picture, about 16 pixels across, centred on (x, y).
void DrawGoods(AlphaCanvas& canvas, Goods const goods, double const x, double const y) {
    switch (goods) {
    case Goods::kFood:
        Disc(canvas, {220, 40, 40}, x - 3.5, y - 2, 3.5);
        Disc(canvas, {120, 200, 60}, x + 3.5, y - 2.5, 3.5);
        Disc(canvas, {250, 150, 30}, x, y - 4.5, 3.5);
        Fill(canvas, {180, 120, 60}, x - 8, y - 1, x + 8, y + 7,
             Triangle(x - 8, y - 1, x + 8, y - 1, x, y + 14));
        Rounded(canvas, {160, 100, 50}, x - 7, y - 1, x + 7, y + 7, 2);
        Line(canvas, {120, 70, 30}, x - 6, y + 3, x + 6, y + 3, 1);
        break;
    case Goods::kMedicine:
        Rounded(canvas, kInk, x - 8, y - 7, x + 8, y + 7, 2.5);
        Rounded(canvas, kWhite, x - 7, y - 6, x + 7, y + 6, 2);
        Box(canvas, {220, 30, 40}, x - 1.8, y - 4.5, x + 1.8, y + 4.5);
        Box(canvas, {220, 30, 40}, x - 4.5, y - 1.8, x + 4.5, y + 1.8);
        break;
    case Goods::kBooks:
        Rounded(canvas, {40, 110, 200}, x - 8, y + 2, x + 8, y + 7, 1);
        Rounded(canvas, {230, 70, 60}, x - 6, y - 3, x + 7, y + 2, 1);
        Rounded(canvas, {60, 170, 80}, x - 7, y - 8, x + 6, y - 3, 1);
        for (double const page : {y + 4.5, y - 0.5, y - 5.5}) {
            Line(canvas, kWhite, x - 4, page, x + 4, page, 0.8);
        }
        break;
    case Goods::kWater:
        Fill(canvas, kInk, x - 7, y - 10, x + 7, y + 8, [=](double const px, double const py) {
            return std::hypot(px - x, py - (y + 2)) <= 6.5 ||
                   Triangle(x, y - 9.5, x - 6, y + 0.5, x + 6, y + 0.5)(px, py);
        });
        Fill(canvas, {60, 150, 240}, x - 6, y - 9, x + 6, y + 7, [=](double const px, double const py) {
            return std::hypot(px - x, py - (y + 2)) <= 5.5 ||
                   Triangle(x, y - 8, x - 5, y + 1, x + 5, y + 1)(px, py);
        });
        Disc(canvas, kWhite, x - 2, y + 1, 1.5);
        break;
    case Goods::kTools:
        Line(canvas, {140, 90, 50}, x - 6, y + 7, x + 5, y - 4, 2.5);
        Box(canvas, {120, 125, 135}, x + 1, y - 8, x + 9, y - 3);
        Line(canvas, {150, 155, 165}, x + 6, y + 7, x - 4, y - 3, 2.5);
        Disc(canvas, {150, 155, 165}, x - 5, y - 5, 3.5);
        Disc(canvas, {60, 60, 70}, x - 5, y - 5, 1.5);
        break;
    }
}

// ---- Maps ----

enum class Land { kMeadow, kJungle, kHighland, kSavanna, kDesert, kSnow, kOutback, kSteppe };

struct Game {
    char const* m_sFile;
    Land m_eLand;
    char const* m_sPlace;
    Goods m_eGoods;
    Rgb m_roof;
    // The Great Wall along the top of the map.
    bool m_bWall = false;
};

Game const kGames[] = {
    {"bg_nam_2_02.png", Land::kMeadow, "Lake Camp", Goods::kFood, {200, 60, 50}},
    {"bg_sam_1_04.png", Land::kJungle, "River Village", Goods::kMedicine, {210, 150, 60}},
    {"bg_sam_2_01.png", Land::kHighland, "Andes Farm", Goods::kTools, {180, 70, 40}},
    {"bg_sam_3_03.png", Land::kJungle, "Rainforest Lab", Goods::kWater, {60, 120, 190}},
    {"bg_afr_1_03.png", Land::kSavanna, "Safari Camp", Goods::kWater, {150, 100, 50}},
    {"bg_afr_3_05.png", Land::kDesert, "Oasis Town", Goods::kFood, {60, 140, 170}},
    {"bg_ant_3_02.png", Land::kSnow, "Research Base", Goods::kFood, {230, 90, 40}},
    {"bg_eur_1_03.png", Land::kMeadow, "Alpine School", Goods::kBooks, {170, 50, 60}},
    {"bg_asi_1_01.png", Land::kJungle, "Village School", Goods::kBooks, {190, 60, 50}},
    {"bg_asi_3_01.png", Land::kSteppe, "Yurt Camp", Goods::kMedicine, {200, 80, 60}},
    {"bg_aus_2_03.png", Land::kOutback, "Cattle Station", Goods::kTools, {120, 130, 140}},
    {"bg_aus_3_01.png", Land::kOutback, "Outback Clinic", Goods::kMedicine, {220, 220, 225}},
    {"bg_asia_wall.png", Land::kSteppe, "Great Wall", Goods::kTools, {160, 60, 40}, true},
};

struct Ground {
    Rgb m_base;
    Rgb m_speck;
};

Ground GroundOf(Land const land) {
    switch (land) {
    case Land::kMeadow:
        return {{124, 196, 90}, {150, 214, 110}};
    case Land::kJungle:
        return {{64, 150, 72}, {90, 176, 84}};
    case Land::kHighland:
        return {{150, 172, 100}, {176, 190, 120}};
    case Land::kSavanna:
        return {{214, 192, 110}, {196, 172, 90}};
    case Land::kDesert:
        return {{236, 208, 140}, {222, 190, 120}};
    case Land::kSnow:
        return {{232, 242, 250}, {208, 224, 240}};
    case Land::kOutback:
        return {{212, 132, 80}, {196, 112, 66}};
    case Land::kSteppe:
        return {{170, 190, 110}, {190, 204, 130}};
    }
    return {{124, 196, 90}, {150, 214, 110}};
}

// Where nothing is drawn over the ground: the roads, the missing squares, the river, the
// buildings, the name plate, the timer and the tray keep clear of trees.
bool Clear(double const x, double const y, double const r) {
    struct Area {
        double l, t, right, b;
    };
    static Area const kTaken[] = {
        {0, 58, 200, 94},    {80, 56, 200, 176},  {126, 0, 154, 56},  {0, 92, 320, 140},
        {60, 142, 282, 170}, {0, 10, 70, 62},     {266, 116, 320, 196}, {206, 168, 320, 196},
        {14, 130, 86, 192},  {232, 0, 320, 22},   {0, 190, 320, 240},
    };
    for (Area const& a : kTaken) {
        if (x + r > a.l && x - r < a.right && y + r > a.t && y - r < a.b) {
            return false;
        }
    }
    return x - r > 0 && x + r < kWidth;
}

void Decoration(AlphaCanvas& canvas, Land const land, double const x, double const y, int const n) {
    Rgb const shade = {0, 0, 0};
    Oval(canvas, shade, x + 2, y + 7, 8, 3, 0.18);
    switch (land) {
    case Land::kMeadow:
    case Land::kSteppe:
        if (n % 3 == 2) {
            Disc(canvas, {90, 150, 60}, x, y + 2, 6);
            Disc(canvas, {240, 240, 80}, x - 2, y, 1.5);
            Disc(canvas, {240, 120, 180}, x + 3, y + 3, 1.5);
            break;
        }
        Box(canvas, {120, 80, 40}, x - 1.5, y, x + 1.5, y + 8);
        Disc(canvas, land == Land::kSteppe ? Rgb{100, 150, 70} : Rgb{50, 140, 60}, x, y - 3, 7);
        Disc(canvas, {90, 180, 80}, x - 2, y - 5, 3);
        break;
    case Land::kJungle:
        Box(canvas, {110, 75, 40}, x - 1.5, y - 4, x + 1.5, y + 8);
        for (double const a : {-2.6, -1.9, -1.2, -0.5}) {
            Line(canvas, {30, 120, 50}, x, y - 5, x + 9 * std::cos(a), y - 5 + 7 * std::sin(a) + 4, 3);
        }
        Disc(canvas, {40, 110, 50}, x, y - 6, 4);
        break;
    case Land::kHighland:
        Tri(canvas, {130, 120, 110}, x - 12, y + 8, x, y - 10, x + 12, y + 8);
        Tri(canvas, kWhite, x - 4, y - 4, x, y - 10, x + 4, y - 4);
        break;
    case Land::kSavanna:
        Line(canvas, {110, 75, 40}, x, y + 8, x + 1, y - 4, 2);
        Oval(canvas, {110, 150, 60}, x + 1, y - 6, 10, 3.5);
        break;
    case Land::kDesert:
        if (n % 2 == 0) {
            Rounded(canvas, {70, 150, 70}, x - 2.5, y - 8, x + 2.5, y + 8, 2.5);
            Rounded(canvas, {70, 150, 70}, x - 8, y - 3, x - 5, y + 2, 1.5);
            Line(canvas, {70, 150, 70}, x - 6.5, y + 2, x - 2, y + 2, 2.5);
            Rounded(canvas, {70, 150, 70}, x + 5, y - 5, x + 8, y + 0, 1.5);
            Line(canvas, {70, 150, 70}, x + 6.5, y, x + 2, y, 2.5);
        } else {
            Oval(canvas, {200, 170, 110}, x, y + 3, 11, 5);
        }
        break;
    case Land::kSnow:
        if (n % 2 == 0) {
            Oval(canvas, {190, 210, 230}, x, y + 3, 10, 5);
            Oval(canvas, kWhite, x - 1, y + 2, 8, 3.5);
        } else {
            Oval(canvas, kInk, x, y, 4, 6);
            Oval(canvas, kWhite, x, y + 1, 2.5, 4.5);
            Disc(canvas, kInk, x, y - 6, 3);
            Tri(canvas, {250, 170, 40}, x - 1, y - 6, x + 1, y - 6, x, y - 3.5);
        }
        break;
    case Land::kOutback:
        if (n % 2 == 0) {
            Disc(canvas, {140, 150, 80}, x - 3, y + 2, 4);
            Disc(canvas, {150, 160, 90}, x + 3, y + 2, 4.5);
            Disc(canvas, {130, 140, 70}, x, y - 1, 4);
        } else {
            Oval(canvas, {150, 80, 50}, x, y + 2, 10, 6);
            Oval(canvas, {180, 100, 60}, x - 2, y, 6, 3);
        }
        break;
    }
}

void GreatWall(AlphaCanvas& canvas) {
    Rgb const stone = {170, 150, 120};
    Rgb const dark = {120, 100, 80};
    auto top = [](double const x) { return 6 + 5 * std::sin(x / 28.0); };
    Fill(canvas, stone, 70, 0, 320, 18, [&](double const x, double const y) {
        return x >= 70 && (x < 124 || x > 156) && y > top(x) && y < top(x) + 8;
    });
    for (double x = 72; x < 318; x += 6) {
        if (x > 120 && x < 160) {
            continue;
        }
        Box(canvas, dark, x, top(x) - 2, x + 3, top(x) + 0.5);
    }
    for (double const tower : {96.0, 190.0, 226.0}) {
        Box(canvas, dark, tower - 7, top(tower) - 7, tower + 7, top(tower) + 9);
        Box(canvas, stone, tower - 6, top(tower) - 6, tower + 6, top(tower) + 8);
        Box(canvas, kInk, tower - 2, top(tower) + 2, tower + 2, top(tower) + 8);
    }
}

void Depot(AlphaCanvas& canvas, Goods const goods) {
    Box(canvas, {90, 110, 140}, 4, 18, 62, 54);
    Tri(canvas, {60, 80, 110}, 2, 20, 33, 10, 64, 20);
    for (double x = 8; x < 60; x += 6) {
        Line(canvas, {110, 130, 160}, x, 22, x, 52, 1);
    }
    Box(canvas, {60, 60, 70}, 10, 34, 34, 54);
    for (double y = 37; y < 54; y += 4) {
        Line(canvas, {90, 90, 100}, 10, y, 34, y, 1);
    }
    Rounded(canvas, kWhite, 40, 26, 58, 44, 3);
    DrawGoods(canvas, goods, 49, 35);
    // Crates waiting by the door.
    for (double const x : {64.0, 72.0}) {
        Box(canvas, kDarkWood, x - 0.5, 45.5, x + 7.5, 53.5);
        Box(canvas, kWood, x, 46, x + 7, 53);
        Line(canvas, kDarkWood, x, 46, x + 7, 53, 1);
    }
}

void Village(AlphaCanvas& canvas, Land const land) {
    Rgb const wall = land == Land::kSnow ? Rgb{200, 80, 60} : Rgb{245, 230, 200};
    for (double const x : {24.0, 56.0}) {
        double const y = x < 40 ? 140 : 170;
        Box(canvas, wall, x - 10, y - 6, x + 10, y + 10);
        Tri(canvas, {150, 90, 60}, x - 13, y - 5, x, y - 16, x + 13, y - 5);
        Box(canvas, {110, 70, 40}, x - 3, y + 2, x + 3, y + 10);
        Box(canvas, {150, 210, 240}, x + 4, y - 2, x + 8, y + 2);
    }
}

void Destination(AlphaCanvas& canvas, Game const& game, Lettering& lettering) {
    Rgb const wall = game.m_eLand == Land::kSnow ? Rgb{240, 140, 40} : Rgb{250, 240, 215};
    Box(canvas, kInk, 273, 139, 317, 178);
    Box(canvas, wall, 274, 140, 316, 177);
    Tri(canvas, kInk, 269, 141, 295, 119, 321, 141);
    Tri(canvas, game.m_roof, 271, 140, 295, 121, 319, 140);
    Box(canvas, {110, 70, 40}, 276, 147, 290, 168);
    Box(canvas, {150, 210, 240}, 302, 146, 312, 156);
    Line(canvas, kWhite, 307, 146, 307, 156, 1);
    Disc(canvas, kInk, 296, 128, 9.5);
    Disc(canvas, kWhite, 296, 128, 8.5);
    DrawGoods(canvas, game.m_eGoods, 296, 128);
    // The name plate below the road's end.
    Rounded(canvas, kDarkWood, 208, 174, 318, 194, 4);
    Rounded(canvas, kWood, 210, 176, 316, 192, 3);
    lettering.Draw(canvas, game.m_sPlace, 12, 263, 188, kWhite, 1, kDarkWood);
}

AlphaCanvas Map(Game const& game, Lettering& lettering) {
    AlphaCanvas canvas(kWidth, kHeight);
    Ground const ground = GroundOf(game.m_eLand);
    // The ground, with soft specks so it does not look flat.
    canvas.Fill(ground.m_base, [](int, int) { return true; });
    for (unsigned i = 0; i < 90; ++i) {
        double const x = (i * 97u + 13u) % kWidth;
        double const y = (i * 61u + 29u) % kTrayTop;
        Oval(canvas, ground.m_speck, x, y, 5 + i % 4, 2 + i % 2, 0.7);
    }
    if (game.m_bWall) {
        GreatWall(canvas);
    }
    // The river along the third row, under the bridge's square.
    Box(canvas, kBank, 0, 98, kWidth, 134);
    Fill(canvas, kWater, 0, 100, kWidth, 132, [](double const x, double const y) {
        return y > 101 + std::sin(x / 9.0) && y < 131 + std::sin(x / 11.0);
    });
    for (unsigned i = 0; i < 14; ++i) {
        double const x = 8 + i * 23.0;
        double const y = i % 2 == 0 ? 110 : 121;
        Line(canvas, kWave, x, y, x + 7, y, 1.5);
    }
    // The roads outside the missing squares: the depot's road, the side road's ends at the
    // crossing (to the top and down to the jetty), the village lane and the road to the place.
    Road(canvas,
         {Straight(0, 76, 80, 76), Straight(140, 0, 140, 56), Straight(140, 96, 140, 104),
          Straight(64, 156, 160, 156), Straight(200, 156, 274, 156)},
         {true, true, false, true, true});
    Box(canvas, kDarkWood, 131, 103, 149, 117);
    Box(canvas, kWood, 132, 104, 148, 116);
    Oval(canvas, {230, 90, 60}, 160 - 38, 112, 8, 4);
    Depot(canvas, game.m_eGoods);
    Village(canvas, game.m_eLand);
    Destination(canvas, game, lettering);
    int n = 0;
    for (unsigned i = 0; i < 60; ++i) {
        double const x = 8 + (i * 53u) % 304u;
        double const y = 10 + (i * 37u + 11u) % 180u;
        if (Clear(x, y, 11)) {
            Decoration(canvas, game.m_eLand, x, y, n++);
        }
    }
    return canvas;
}

// ---- The screen's parts ----

// The mark of a missing square: a dashed yellow frame over a pale wash.
AlphaCanvas CellMark() {
    AlphaCanvas cell(kTile);
    Fill(cell, kWhite, 0, 0, 40, 40, RoundRect(1, 1, 39, 39, 4), 0.35);
    Fill(cell, {255, 210, 40}, 0, 0, 40, 40, [](double const x, double const y) {
        bool const edge = RoundRect(0, 0, 40, 40, 5)(x, y) && !RoundRect(3, 3, 37, 37, 3)(x, y);
        double const along = y < 3 || y > 37 ? x : y;
        return edge && std::fmod(along + 2, 8) < 5;
    });
    return cell;
}

// The wooden tray under the map: five hollows where the tiles lie.
AlphaCanvas Tray() {
    AlphaCanvas tray(kWidth, kHeight - kTrayTop);
    tray.Fill(kDarkWood, [](int, int) { return true; });
    Box(tray, kWood, 0, 3, kWidth, 44);
    for (unsigned i = 0; i < 8; ++i) {
        Line(tray, {145, 98, 52}, 0, 8 + i * 5.0, kWidth, 8 + i * 5.0 + (i % 2), 1);
    }
    for (int k = 0; k < 5; ++k) {
        double const x = 24 + 60 * k;
        Rounded(tray, {120, 78, 40}, x - 2, 1, x + 42, 43, 4);
        Rounded(tray, {185, 135, 80}, x - 1, 2, x + 41, 42, 3);
    }
    return tray;
}

AlphaCanvas TimerFrame() {
    AlphaCanvas frame(76, 14);
    Rounded(frame, {60, 40, 25}, 0, 0, 76, 14, 5);
    Rounded(frame, {30, 25, 20}, 2, 2, 74, 12, 4);
    return frame;
}

AlphaCanvas TimerFluid() {
    AlphaCanvas fluid(70, 8);
    Rounded(fluid, {90, 200, 70}, 0, 0, 70, 8, 3);
    Box(fluid, {160, 235, 130}, 3, 1.5, 67, 3);
    return fluid;
}

// ---- The truck ----

// The truck facing along heading (radians, counter-clockwise on the screen from the right): a
// red cab with its windscreen in front, a yellow load box behind, four wheels.
AlphaCanvas Truck(double const heading) {
    AlphaCanvas frame(kTruckFrame);
    double const c = std::cos(heading);
    double const s = std::sin(heading);
    double const mid = kTruckFrame / 2.0;
    // The point's place along the truck (forwards) and across it.
    auto local = [=](double const x, double const y, double& u, double& v) {
        double const dx = x - mid;
        double const dy = y - mid;
        u = dx * c - dy * s;
        v = dx * s + dy * c;
    };
    auto part = [&](Rgb const colour, double const u0, double const v0, double const u1,
                    double const v1, double const radius) {
        auto const inside = RoundRect(u0, v0, u1, v1, radius);
        Fill(frame, colour, 0, 0, kTruckFrame, kTruckFrame, [&](double const x, double const y) {
            double u = 0;
            double v = 0;
            local(x, y, u, v);
            return inside(u, v);
        });
    };
    // The shadow, a little down and right whatever the heading.
    Fill(
        frame, {0, 0, 0}, 0, 0, kTruckFrame, kTruckFrame,
        [&](double const x, double const y) {
            double u = 0;
            double v = 0;
            local(x - 1.5, y - 2, u, v);
            return RoundRect(-13, -7, 13, 7, 3)(u, v);
        },
        0.3);
    for (double const wu : {-8.0, 8.0}) {
        part({25, 25, 30}, wu - 3, -8.5, wu + 3, 8.5, 1.5);
    }
    part(kInk, -13, -6.8, 13, 6.8, 2.5);
    part({250, 210, 60}, -12.2, -6, 3.5, 6, 1.5);
    part({235, 180, 40}, -12.2, -1, 3.5, 1, 0);
    part({210, 45, 40}, 4.8, -6, 12.2, 6, 2);
    part({150, 215, 245}, 8, -4.8, 10.5, 4.8, 1);
    part({255, 240, 130}, 11, -5.5, 12.5, -3.5, 0.5);
    part({255, 240, 130}, 11, 3.5, 12.5, 5.5, 0.5);
    return frame;
}

bool WriteText(std::string const& root, std::string const& path, std::string const& text) {
    std::string const file = root + path;
    FILE* const out = std::fopen(file.c_str(), "wb");
    bool ok = out != nullptr && std::fputs(text.c_str(), out) >= 0;
    if (out != nullptr) {
        ok = std::fclose(out) == 0 && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "picgen: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

// Frame k of the truck faces k x 22.5 degrees; anim "Truck_<k>" shows it. The pivot is the
// truck's middle, which the game puts on the road's middle line.
bool DrawTruck(std::string const& root) {
    std::string const folder = std::string(kDir) + "truck/";
    std::string description =
        "# Supply delivery's truck in sixteen directions, written by picgen.\n"
        "pack minigames/supply_deliver/truck.anim\n"
        "source minigames/supply_deliver/truck\n"
        "page 256\n"
        "default Truck_0\n"
        "pivot 16 16\n";
    bool ok = true;
    for (int k = 0; k < kDirections; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "truck_%02d.png", k);
        ok = WritePicture(root, (folder + name).c_str(),
                          Truck(k * 2 * kCanvasPi / kDirections).Image()) &&
             ok;
        description += "anim Truck_" + std::to_string(k) + " duration=1 loop=0\nframe " + name +
                       "\n";
    }
    return WriteText(root, folder + "truck.sprite", description) && ok;
}

}  // namespace

bool DrawSupplyDeliverPictures(std::string const& root, char const* const font) {
    Lettering lettering;
    if (!lettering.Open(font)) {
        return false;
    }
    std::string const dir = kDir;
    NamedPicture const parts[] = {
        {"minigames/supply_deliver/tile_straight.png", StraightTile()},
        {"minigames/supply_deliver/tile_crossing.png", CrossingTile()},
        {"minigames/supply_deliver/tile_bend.png", BendTile()},
        {"minigames/supply_deliver/tile_bridge.png", BridgeTile()},
        {"minigames/supply_deliver/tile_junction.png", JunctionTile()},
        {"minigames/supply_deliver/cell.png", CellMark()},
        {"minigames/supply_deliver/tray.png", Tray()},
        {"minigames/supply_deliver/timer_frame.png", TimerFrame()},
        {"minigames/supply_deliver/timer_fluid.png", TimerFluid()},
    };
    bool ok = WritePictures(root, parts);
    for (Game const& game : kGames) {
        ok = WritePicture(root, (dir + game.m_sFile).c_str(), Map(game, lettering).Image()) && ok;
    }
    return DrawTruck(root) && ok;
}

}  // namespace picgen
