// Scratch and match's pictures. A hidden scene is 250 x 240, the scratch area left of the icons:
// a backdrop of its land (desert, savanna, ice, rainforest, mountains, city, meadow, forest), a
// river for the river quiz, its subject large (a landmark or an animal, drawn in a 100 x 100 box
// of units) and a banner naming the place. The covers are the same size, opaque, so that
// nothing shows before it is scratched. An icon is 64 x 64: the same subject small on a card
// with its name, or a river's name on water; the icon frame is the white ring the game tints
// green or red.
#include "ScratchMatchPictures.h"

#include "Canvas.h"
#include "Lettering.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace picgen {

namespace {

// A hidden scene and its cover share this 250 x 240 size; the Banner's middle, x 125, is half this
// width. Panel takes its height from here but still spells out 240 in its gradient and stripe.
constexpr unsigned kSceneWidth = 250;
constexpr unsigned kSceneHeight = 240;
constexpr unsigned kIconSize = 64;
// The folder under root for every picture here; Write appends the stem and ".png" to it, so
// "panel" becomes "minigames/scratch_match/panel.png".
constexpr char kDir[] = "minigames/scratch_match/";

// Linear blend from a to b with t clamped to [0, 1], each channel rounded to the nearest integer.
// The channels are promoted to int before subtracting, so y - x may be negative: mixing 40 towards
// 110 at 0.5 gives 40 + 70 * 0.5 = 75.
Rgb Mix(Rgb const a, Rgb const b, double const t) {
    auto channel = [t](unsigned char const x, unsigned char const y) {
        return static_cast<unsigned char>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0)));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Shapes in a subject's box of 100 x 100 units, placed at (x0, y0) with s pixels per unit.
struct Pen {
    // Held by reference, so a Pen must not outlive the canvas it draws on; each one here lives
    // only for a single drawing call.
    AlphaCanvas& canvas;
    double x0;
    double y0;
    // Pixels per unit. Scene passes size / 100, so a subject's 100-unit box becomes size pixels
    // wide; Backdrop and Cloud pass 1, which makes units plain pixels.
    double s;

    // Maps units to pixels. With the icon's Pen{canvas, 13, 5, 0.38}, u = 100 gives 13 + 38 = 51,
    // so the box spans x 13 to 51 and y 5 to 43.
    double X(double const u) const { return x0 + s * u; }
    double Y(double const v) const { return y0 + s * v; }

    void Disc(Rgb const c, double const u, double const v, double const r) const {
        Draw(canvas, c, Circle(X(u), Y(v), s * r));
    }
    // The radii are scaled like the centre and divide the offsets, so each must be nonzero; the
    // point is inside when the normalised distance is at most 1.
    void Oval(Rgb const c, double const u, double const v, double const rx, double const ry) const {
        double const cx = X(u);
        double const cy = Y(v);
        double const ax = s * rx;
        double const ay = s * ry;
        Draw(canvas, c, [=](double const x, double const y) {
            double const dx = (x - cx) / ax;
            double const dy = (y - cy) / ay;
            return dx * dx + dy * dy <= 1;
        });
    }
    void Box(Rgb const c, double const l, double const t, double const r, double const b) const {
        Draw(canvas, c, Rect(X(l), Y(t), X(r), Y(b)));
    }
    void Rounded(Rgb const c, double const l, double const t, double const r, double const b,
                 double const radius) const {
        Draw(canvas, c, RoundRect(X(l), Y(t), X(r), Y(b), s * radius));
    }
    void Tri(Rgb const c, double const au, double const av, double const bu, double const bv,
             double const cu, double const cv) const {
        Draw(canvas, c, Triangle(X(au), Y(av), X(bu), Y(bv), X(cu), Y(cv)));
    }
    // Width is the line's full thickness in units; points within half of it (scaled) of the
    // segment, by SegmentDistance, are drawn, which gives the line rounded ends.
    void Line(Rgb const c, double const au, double const av, double const bu, double const bv,
              double const width) const {
        double const ax = X(au);
        double const ay = Y(av);
        double const bx = X(bu);
        double const by = Y(bv);
        double const half = s * width / 2;
        Draw(canvas, c, [=](double const x, double const y) {
            return SegmentDistance(x, y, ax, ay, bx, by) <= half;
        });
    }
    // The band between two radii above the centre's height: one colour of a rainbow.
    void Arc(Rgb const c, double const u, double const v, double const inner,
             double const outer) const {
        // Only rows at or above the centre are kept (y <= cy), so the band is the upper half of a
        // ring, like a rainbow standing on the centre's row.
        double const cx = X(u);
        double const cy = Y(v);
        double const r0 = s * inner;
        double const r1 = s * outer;
        Draw(canvas, c, [=](double const x, double const y) {
            double const d = std::hypot(x - cx, y - cy);
            return y <= cy && d >= r0 && d <= r1;
        });
    }
};

// ---- Subjects ----

constexpr Rgb kInk = {30, 26, 30};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kBeakYellow = {250, 196, 40};
constexpr Rgb kOrange = {246, 130, 30};

// Every subject draws in its 100 x 100 unit box with v growing downwards, and each later shape is
// drawn after the ones it lies on. The eagle starts with the branch along the bottom and ends with
// the yellow feet over it.
void Eagle(Pen const& p) {
    p.Box({120, 80, 40}, 4, 90, 96, 96);
    p.Tri(kWhite, 30, 80, 46, 82, 24, 98);
    p.Oval({104, 62, 32}, 46, 60, 22, 28);
    p.Oval({78, 44, 22}, 40, 62, 15, 24);
    p.Disc(kWhite, 60, 30, 14);
    p.Tri(kBeakYellow, 69, 24, 86, 31, 69, 37);
    p.Disc(kInk, 64, 27, 2.2);
    p.Box(kBeakYellow, 40, 85, 46, 93);
    p.Box(kBeakYellow, 52, 85, 58, 93);
}

// The tail is a thick line sloping to the box's lower left, drawn first so the body and feet cover
// its root.
void Kangaroo(Pen const& p) {
    Rgb const fur = {196, 120, 64};
    Rgb const light = {232, 180, 130};
    p.Line(fur, 38, 78, 6, 96, 9);
    p.Oval(fur, 44, 84, 18, 9);
    p.Box(fur, 40, 88, 70, 95);
    p.Oval(fur, 46, 60, 18, 25);
    p.Oval(light, 52, 66, 9, 12);
    p.Line(fur, 56, 50, 68, 62, 5);
    p.Tri(fur, 55, 24, 58, 6, 63, 22);
    p.Tri(fur, 61, 22, 67, 7, 68, 24);
    p.Oval(fur, 62, 30, 11, 9);
    p.Oval(fur, 71, 34, 9, 5.5);
    p.Disc(kInk, 65, 28, 1.8);
    p.Disc(kInk, 79, 33, 2.2);
}

void Penguin(Pen const& p) {
    p.Oval(kOrange, 41, 95, 9, 4);
    p.Oval(kOrange, 59, 95, 9, 4);
    p.Oval(kInk, 25, 60, 7, 20);
    p.Oval(kInk, 75, 60, 7, 20);
    p.Oval(kInk, 50, 58, 24, 36);
    p.Oval(kWhite, 51, 64, 16, 28);
    p.Oval({252, 210, 60}, 51, 44, 12, 5);
    p.Disc(kInk, 50, 27, 16);
    p.Oval({250, 180, 40}, 38, 34, 4, 6);
    p.Oval({250, 180, 40}, 62, 34, 4, 6);
    p.Disc(kWhite, 44, 23, 4);
    p.Disc(kWhite, 56, 23, 4);
    p.Disc(kInk, 45, 24, 2);
    p.Disc(kInk, 55, 24, 2);
    p.Tri(kOrange, 45, 31, 55, 31, 50, 40);
}

// The four legs come first, in the darker wool, so the body's oval covers their tops; the red and
// yellow blanket lies on the back.
void Llama(Pen const& p) {
    Rgb const wool = {240, 228, 200};
    Rgb const shade = {214, 196, 160};
    for (double const leg : {22.0, 32.0, 48.0, 58.0}) {
        p.Box(shade, leg, 62, leg + 6, 95);
    }
    p.Disc(wool, 16, 52, 6);
    p.Oval(wool, 42, 58, 27, 15);
    p.Rounded({220, 40, 60}, 30, 44, 54, 56, 3);
    p.Box({250, 200, 40}, 30, 48, 54, 51);
    p.Box(wool, 58, 18, 71, 58);
    p.Tri(wool, 59, 15, 61, 1, 66, 14);
    p.Tri(wool, 66, 14, 71, 2, 73, 15);
    p.Oval(wool, 69, 20, 12, 8);
    p.Disc(kInk, 71, 17, 1.8);
    p.Disc(kInk, 79, 22, 1.5);
}

// The hump is a second oval over the body; the neck is a 10-unit line up to the head at the right.
void Camel(Pen const& p) {
    Rgb const hide = {212, 164, 96};
    Rgb const shade = {180, 130, 70};
    for (double const leg : {24.0, 33.0, 54.0, 63.0}) {
        p.Box(shade, leg, 62, leg + 5, 96);
    }
    p.Line(shade, 20, 54, 14, 72, 3);
    p.Oval(hide, 45, 56, 27, 14);
    p.Oval(hide, 45, 42, 15, 15);
    p.Line(hide, 66, 56, 82, 30, 10);
    p.Oval(hide, 85, 26, 11, 7);
    p.Disc(kInk, 86, 23, 1.8);
    p.Line({150, 40, 40}, 36, 44, 54, 44, 3);
}

// The branch and the black tail hang under the body, and the big orange beak reaches right to
// about u 91, with its green band drawn over it.
void Toucan(Pen const& p) {
    p.Box({120, 80, 40}, 4, 80, 96, 86);
    p.Box(kInk, 28, 74, 38, 97);
    p.Oval(kInk, 38, 56, 18, 26);
    p.Oval({230, 40, 40}, 44, 76, 6, 4);
    p.Oval({252, 220, 60}, 46, 42, 11, 11);
    p.Disc(kInk, 44, 29, 12);
    p.Oval(kOrange, 70, 34, 21, 8);
    p.Box({80, 180, 70}, 54, 27, 60, 41);
    p.Disc(kInk, 90, 35, 2);
    p.Disc({60, 140, 230}, 46, 27, 4.5);
    p.Disc(kInk, 46, 27, 2);
}

// The trunk is drawn after the body and before the head, so the head covers the trunk's root, and
// the white tusk goes over both.
void Elephant(Pen const& p) {
    Rgb const skin = {150, 156, 168};
    Rgb const shade = {118, 124, 138};
    p.Line(shade, 10, 50, 6, 66, 2.5);
    for (double const leg : {16.0, 30.0, 46.0, 58.0}) {
        p.Box(shade, leg, 64, leg + 10, 95);
    }
    p.Oval(skin, 40, 54, 30, 22);
    p.Line(skin, 82, 48, 90, 86, 8);
    p.Disc(skin, 72, 42, 16);
    p.Oval(shade, 63, 44, 12, 17);
    p.Line(kWhite, 78, 56, 90, 62, 3.5);
    p.Disc(kInk, 77, 38, 2.2);
}

// A stone plinth with a wider base; the copper robe is a triangle over a box, the torch's flame at
// the top right, and five small triangles from u 42 to 58 make the crown.
void Liberty(Pen const& p) {
    Rgb const copper = {96, 178, 150};
    Rgb const dark = {64, 140, 116};
    Rgb const stone = {200, 184, 150};
    p.Box(stone, 32, 70, 68, 100);
    p.Box({176, 160, 126}, 26, 92, 74, 100);
    p.Tri(copper, 36, 72, 64, 72, 50, 30);
    p.Box(copper, 42, 36, 58, 72);
    p.Box(dark, 37, 44, 44, 58);
    p.Line(copper, 55, 34, 66, 12, 5);
    p.Oval({252, 200, 50}, 67, 7, 4, 6);
    p.Box(dark, 64, 12, 70, 15);
    p.Disc(copper, 50, 26, 7);
    for (double const spike : {42.0, 46.0, 50.0, 54.0, 58.0}) {
        p.Tri(copper, spike - 1.5, 22, spike + 1.5, 22, spike, 14);
    }
}

// The two legs lean together to meet under the top at v 22; two thin crossing lines brace them
// between the platforms at v 60 and v 38.
void Eiffel(Pen const& p) {
    Rgb const iron = {120, 84, 60};
    p.Line(iron, 22, 99, 46, 22, 7);
    p.Line(iron, 78, 99, 54, 22, 7);
    p.Line(iron, 28, 84, 72, 84, 2);
    p.Line(iron, 32, 70, 62, 44, 1.5);
    p.Line(iron, 68, 70, 38, 44, 1.5);
    p.Box(iron, 25, 60, 75, 66);
    p.Box(iron, 36, 38, 64, 42);
    p.Tri(iron, 45, 24, 55, 24, 50, 0);
    p.Box(iron, 47, 22, 53, 40);
}

// Each pyramid is a sand triangle and then a shade triangle sharing its apex, which darkens its
// right face; the biggest, the left one and the small one share the base line v 90.
void Pyramids(Pen const& p) {
    Rgb const sand = {236, 196, 120};
    Rgb const shade = {200, 152, 84};
    p.Tri(sand, 44, 90, 96, 90, 70, 32);
    p.Tri(shade, 70, 32, 96, 90, 74, 90);
    p.Tri(sand, 6, 90, 62, 90, 34, 40);
    p.Tri(shade, 34, 40, 62, 90, 40, 90);
    p.Tri(sand, 70, 90, 92, 90, 81, 72);
    p.Tri(shade, 81, 72, 92, 90, 83, 90);
}

void GreatWall(Pen const& p) {
    Rgb const stone = {176, 160, 140};
    Rgb const dark = {130, 116, 100};
    double const path[][2] = {{0, 74}, {30, 54}, {60, 66}, {100, 40}};
    for (int i = 0; i < 3; ++i) {
        p.Line(dark, path[i][0], path[i][1] + 3, path[i + 1][0], path[i + 1][1] + 3, 10);
        p.Line(stone, path[i][0], path[i][1], path[i + 1][0], path[i + 1][1], 9);
        // Steps of 0.2 from 0.1 give five merlons per segment (t near 0.1, 0.3, 0.5, 0.7, 0.9).
        // Each sits 3 to 8 units above the line's middle, and the 9-unit line reaches 4.5 above
        // it, so the merlons touch the wall.
        for (double t = 0.1; t < 1; t += 0.2) {
            double const u = path[i][0] + (path[i + 1][0] - path[i][0]) * t;
            double const v = path[i][1] + (path[i + 1][1] - path[i][1]) * t;
            p.Box(stone, u - 2, v - 8, u + 2, v - 3);
        }
    }
    p.Box(stone, 24, 38, 37, 56);
    p.Box(dark, 28, 44, 33, 52);
    p.Box(stone, 84, 26, 98, 44);
    p.Box(dark, 89, 32, 94, 40);
}

// Three thin shade strips mark the tower's lower half; the clock's two hands run from its centre,
// one straight up to v 29 and one to the right, to (55, 37).
void BigBen(Pen const& p) {
    Rgb const stone = {222, 190, 120};
    Rgb const shade = {186, 150, 86};
    p.Box(shade, 30, 90, 70, 100);
    p.Box(stone, 38, 20, 62, 92);
    for (double const line : {44.0, 50.0, 56.0}) {
        p.Box(shade, line - 0.8, 50, line + 0.8, 90);
    }
    p.Tri({60, 80, 70}, 36, 21, 64, 21, 50, 0);
    p.Disc(shade, 50, 35, 10);
    p.Disc(kWhite, 50, 35, 8);
    p.Line(kInk, 50, 35, 50, 29, 1.4);
    p.Line(kInk, 50, 35, 55, 37, 1.4);
}

// The brick tower is two triangles meeting at a slanted top, under a dark cap.
void Windmill(Pen const& p) {
    Rgb const brick = {170, 70, 50};
    Rgb const wood = {236, 220, 190};
    p.Tri(brick, 32, 100, 68, 100, 58, 36);
    p.Tri(brick, 32, 100, 58, 36, 42, 36);
    p.Tri({60, 60, 70}, 38, 38, 62, 38, 50, 24);
    p.Rounded({90, 50, 30}, 45, 82, 55, 100, 4);
    p.Disc(wood, 50, 60, 4);
    // The four sail angles are about a quarter turn apart. v subtracts the sine because v grows
    // downwards: a = 0.6 gives u = 50 + 40 * 0.825 = 83 and v = 34 - 40 * 0.565 = 11.4, up and to
    // the right. Each sail is a wide pale line with a thin brown spar along it.
    for (double const a : {0.6, 2.17, 3.74, 5.31}) {
        double const u = 50 + 40 * std::cos(a);
        double const v = 34 - 40 * std::sin(a);
        p.Line(wood, 50, 34, u, v, 8);
        p.Line({150, 110, 80}, 50, 34, u, v, 1.5);
    }
    p.Disc({90, 60, 40}, 50, 34, 4);
}

// A rock cliff with grass on top, the falling water between u 18 and 82 with five slanting white
// streaks, a blue pool with foam, and a rainbow in front.
void Waterfall(Pen const& p) {
    Rgb const rock = {122, 96, 70};
    p.Box(rock, 0, 18, 100, 46);
    p.Box({80, 160, 70}, 0, 14, 100, 20);
    p.Box({150, 210, 250}, 18, 20, 82, 82);
    for (double const streak : {24.0, 34.0, 46.0, 58.0, 70.0}) {
        p.Line(kWhite, streak, 24, streak + 2, 80, 2.5);
    }
    p.Oval({70, 140, 220}, 50, 88, 52, 12);
    p.Oval(kWhite, 50, 82, 36, 6);
    Rgb const bands[] = {{230, 60, 60}, {250, 200, 50}, {80, 190, 80}, {70, 120, 230}};
    // Bands i = 0 to 3 span radii 26 to 29, 23 to 26, 20 to 23 and 17 to 20, so neighbours share a
    // boundary and leave no gap, with red outermost.
    for (int i = 0; i < 4; ++i) {
        p.Arc(bands[i], 70, 80, 26 - 3 * i, 29 - 3 * i);
    }
}

// Three tiers from the bottom up, each narrower wall box under its own roof triangle; a gold spire
// on top and a gold door at the bottom.
void Pagoda(Pen const& p) {
    Rgb const wall = {200, 60, 50};
    Rgb const roof = {40, 110, 90};
    p.Box(wall, 34, 70, 66, 100);
    p.Tri(roof, 22, 72, 78, 72, 50, 58);
    p.Box(wall, 38, 46, 62, 64);
    p.Tri(roof, 26, 48, 74, 48, 50, 34);
    p.Box(wall, 42, 24, 58, 40);
    p.Tri(roof, 30, 26, 70, 26, 50, 10);
    p.Line({250, 200, 60}, 50, 10, 50, 0, 2);
    p.Rounded({250, 200, 60}, 45, 84, 55, 100, 4);
}

// The red paddle wheel at the left is drawn first so the white hull covers part of it; the two
// black funnels stand on the top deck.
void Steamboat(Pen const& p) {
    p.Disc({200, 40, 40}, 18, 66, 16);
    p.Disc({240, 220, 200}, 18, 66, 5);
    // Each spoke is a whole diameter through the wheel's centre, so four angles give eight spoke
    // ends; their length, 15, stays inside the wheel's radius of 16.
    for (double const a : {0.0, 0.8, 1.6, 2.4}) {
        p.Line({240, 220, 200}, 18 - 15 * std::cos(a), 66 - 15 * std::sin(a), 18 + 15 * std::cos(a),
               66 + 15 * std::sin(a), 2);
    }
    p.Tri(kWhite, 24, 62, 98, 62, 90, 78);
    p.Box(kWhite, 24, 62, 92, 78);
    p.Box({200, 40, 40}, 24, 74, 92, 78);
    p.Box(kWhite, 34, 46, 84, 62);
    p.Box({250, 220, 120}, 38, 50, 80, 56);
    p.Box(kWhite, 44, 36, 74, 46);
    p.Box(kInk, 50, 10, 56, 36);
    p.Box(kInk, 62, 10, 68, 36);
}

using Subject = void (*)(Pen const&);

// ---- Scenes ----

enum class Land { Desert, Savanna, Ice, Rainforest, Mountains, City, Meadow, Forest };

// Two gradients: the sky from skyTop at the top down to skyLow at the horizon, and the ground from
// ground at the horizon down to groundLow at the bottom edge.
struct Look {
    Rgb skyTop;
    Rgb skyLow;
    Rgb ground;
    Rgb groundLow;
};

Look LookOf(Land const land) {
    switch (land) {
        case Land::Desert:
            return {{90, 170, 240}, {200, 230, 250}, {240, 206, 140}, {222, 176, 100}};
        case Land::Savanna:
            return {{250, 150, 70}, {252, 220, 130}, {210, 170, 70}, {170, 130, 50}};
        case Land::Ice:
            return {{120, 180, 240}, {220, 240, 252}, {236, 246, 252}, {190, 220, 240}};
        case Land::Rainforest:
            return {{110, 190, 240}, {210, 240, 220}, {60, 150, 60}, {30, 100, 40}};
        case Land::Mountains:
            return {{70, 140, 230}, {190, 220, 250}, {110, 180, 80}, {70, 140, 60}};
        case Land::City:
            return {{100, 170, 240}, {210, 230, 250}, {120, 190, 100}, {90, 150, 80}};
        case Land::Meadow:
            return {{80, 160, 240}, {200, 230, 250}, {110, 200, 90}, {70, 160, 60}};
        case Land::Forest:
            return {{80, 150, 230}, {200, 226, 250}, {90, 160, 80}, {50, 120, 60}};
    }
    // Reached only for a value outside the enumerators, since every Land returns from the switch.
    return {};
}

// The row where sky ends and ground begins: rows 0 to 149 are sky and 150 to 239 are ground.
constexpr double kHorizon = 150;

// Fills each row at full coverage. In the sky t = y / 150; on the ground t = (y - 150) / (240 -
// 150), so row 195 is halfway to groundLow and row 239 is almost there.
void Sky(AlphaCanvas& canvas, Look const& look) {
    for (unsigned y = 0; y < canvas.Height(); ++y) {
        bool const sky = y < kHorizon;
        Rgb const c =
            sky ? Mix(look.skyTop, look.skyLow, y / kHorizon)
                : Mix(look.ground, look.groundLow, (y - kHorizon) / (canvas.Height() - kHorizon));
        for (unsigned x = 0; x < canvas.Width(); ++x) {
            canvas.Blend(x, y, c, 1);
        }
    }
}

// Three white ovals at scale 1 about (x, y), the middle one raised 5 pixels; together they reach
// from x - 16 to x + 43.
void Cloud(AlphaCanvas& canvas, double const x, double const y) {
    Pen const p{canvas, x, y, 1};
    p.Oval(kWhite, 0, 0, 16, 9);
    p.Oval(kWhite, 14, -5, 14, 11);
    p.Oval(kWhite, 28, 0, 15, 8);
}

// The land's own features behind the subject.
void Backdrop(AlphaCanvas& canvas, Land const land) {
    Look const look = LookOf(land);
    Sky(canvas, look);
    // Scale 1 from the corner, so the features below are in scene pixels, drawn over the gradient
    // that Sky has just filled.
    Pen const whole{canvas, 0, 0, 1};
    switch (land) {
        case Land::Desert:
            whole.Disc({255, 236, 120}, 206, 36, 18);
            whole.Oval({232, 192, 120}, 60, 156, 90, 14);
            whole.Oval({230, 188, 110}, 200, 160, 80, 12);
            break;
        case Land::Savanna:
            whole.Disc({255, 230, 140}, 60, 120, 30);
            whole.Box({110, 80, 40}, 196, 110, 202, 156);
            whole.Oval({70, 120, 40}, 199, 106, 30, 9);
            // The savanna's mountain stands on the horizon, its apex at y 96, and a white triangle
            // under the apex caps it with snow.
            whole.Tri({150, 120, 110}, 20, 151, 110, 151, 70, 96);
            whole.Tri(kWhite, 60, 106, 80, 106, 70, 96);
            break;
        case Land::Ice:
            whole.Oval({250, 252, 255}, 40, 156, 80, 24);
            whole.Oval({226, 240, 250}, 210, 160, 70, 20);
            whole.Tri({200, 225, 245}, 150, 151, 230, 151, 190, 90);
            whole.Tri(kWhite, 176, 106, 204, 106, 190, 90);
            break;
        case Land::Rainforest:
            for (int i = 0; i < 9; ++i) {
                // Nine canopy discs 29 pixels apart, alternating two greens; their centres rise by
                // 37 * i mod 30, giving y 140, 133, 126, 119, 112 for i = 0 to 4.
                whole.Disc(i % 2 == 0 ? Rgb{40, 130, 50} : Rgb{70, 160, 60}, 14 + i * 29,
                           140 - (i * 37) % 30, 30);
            }
            whole.Oval({240, 90, 120}, 40, 190, 6, 4);
            whole.Oval({250, 200, 60}, 214, 200, 6, 4);
            break;
        case Land::Mountains:
            // The bases run past both edges (-20 and 270) and sit at y 152, just below the
            // horizon, so no sky shows under the mountains; a white cap tops each apex.
            whole.Tri({120, 110, 120}, -20, 152, 110, 152, 46, 50);
            whole.Tri({140, 130, 140}, 80, 152, 270, 152, 180, 36);
            whole.Tri(kWhite, 30, 72, 62, 72, 46, 50);
            whole.Tri(kWhite, 160, 62, 200, 62, 180, 36);
            Cloud(canvas, 96, 34);
            break;
        case Land::City:
            for (int i = 0; i < 8; ++i) {
                // Eight grey blocks, 24 pixels wide on a 31-pixel step, which leaves 7-pixel gaps;
                // their tops vary as 104 + 23 * i mod 36, giving 104, 127, 114, 137 for i = 0 to
                // 3.
                double const top = 104 + (i * 23) % 36;
                whole.Box({150, 160, 190}, 6 + i * 31, top, 30 + i * 31, 152);
            }
            Cloud(canvas, 30, 30);
            Cloud(canvas, 170, 50);
            break;
        case Land::Meadow:
            Cloud(canvas, 40, 40);
            Cloud(canvas, 180, 26);
            // Four rows of 13 tulips, alternately red and yellow, each row 16 pixels lower and 5
            // pixels further right than the one above.
            for (int row = 0; row < 4; ++row) {
                Rgb const tulip = row % 2 == 0 ? Rgb{230, 50, 60} : Rgb{250, 200, 40};
                for (int x = 0; x < 13; ++x) {
                    whole.Oval(tulip, 8 + x * 20 + row * 5, 168 + row * 16, 4, 5);
                }
            }
            break;
        case Land::Forest:
            for (int i = 0; i < 10; ++i) {
                double const x = 12 + i * 26;
                // Ten trees 26 pixels apart; their apexes vary as 100 + 13 * i mod 20, giving 100,
                // 113, 106, 119 for i = 0 to 3.
                whole.Tri({40, 110, 60}, x - 14, 156, x + 14, 156, x, 100 + (i * 13) % 20);
            }
            Cloud(canvas, 150, 30);
            break;
    }
}

// A river from the horizon to the bottom edge, widening as it comes near.
void River(AlphaCanvas& canvas) {
    // The middle swings 40 pixels either side of x 120; the half width grows from 6 at the horizon
    // to about 46 at row 239, so the water widens towards the viewer.
    auto centre = [](double const y) { return 120 + 40 * std::sin(y / 30.0); };
    auto half = [](double const y) { return 6 + (y - kHorizon) * 0.45; };
    Draw(canvas, {60, 130, 220}, [&](double const x, double const y) {
        return y >= kHorizon && std::fabs(x - centre(y)) <= half(y);
    });
    // Ripples are thin slanting lines where y + 0.3 x wraps every 14 pixels, drawn only from 8
    // rows below the horizon and within 70% of the half width, so the river's edges stay plain.
    Draw(canvas, {170, 220, 250}, [&](double const x, double const y) {
        double const along = std::fmod(y + x * 0.3, 14.0);
        return y >= kHorizon + 8 && std::fabs(x - centre(y)) <= half(y) * 0.7 && along < 1.5;
    });
}

// The place's banner along the bottom.
void Banner(AlphaCanvas& canvas, Lettering& lettering, char const* const text) {
    // A dark rim with a cream face inset 2 pixels; the name, at size 15, is centred on x 125, the
    // scene's middle, on baseline 227.
    Draw(canvas, {90, 50, 20}, RoundRect(38, 206, 212, 236, 10));
    Draw(canvas, {255, 244, 210}, RoundRect(40, 208, 210, 234, 9));
    lettering.Draw(canvas, text, 15, 125, 227, Rgb{120, 40, 20});
}

// The order matters: backdrop, then the optional river, then the subject over them, and the banner
// last, over the subject's foot. x and y are in pixels; size is the width in pixels of the
// subject's 100-unit box.
AlphaCanvas Scene(Lettering& lettering, Land const land, bool const river, Subject const subject,
                  double const x, double const y, double const size, char const* const place) {
    AlphaCanvas canvas(kSceneWidth, kSceneHeight);
    Backdrop(canvas, land);
    if (river) {
        River(canvas);
    }
    subject(Pen{canvas, x, y, size / 100});
    Banner(canvas, lettering, place);
    return canvas;
}

// A scratch card: stripes of two colours, sparkles, a big question mark and the call to scratch.
AlphaCanvas Cover(Lettering& lettering, Rgb const a, Rgb const b, Rgb const ink) {
    AlphaCanvas canvas(kSceneWidth, kSceneHeight);
    for (unsigned y = 0; y < canvas.Height(); ++y) {
        for (unsigned x = 0; x < canvas.Width(); ++x) {
            // Integer division of x + y by 18 makes diagonal bands 18 pixels wide, alternating a
            // and b by their parity.
            bool const stripe = static_cast<int>((x + y) / 18) % 2 == 0;
            double const shine = 0.25 * std::sin((x + 2.0 * y) / 40.0);
            // Only the positive half of the sine lightens, by up to 25% towards white; every pixel
            // is blended at full coverage, so the cover is opaque everywhere.
            canvas.Blend(x, y, Mix(stripe ? a : b, kWhite, std::max(0.0, shine)), 1);
        }
    }
    Pen const whole{canvas, 0, 0, 1};
    // Each entry is a star's centre x, its centre y and its size, the last three values InStar
    // takes.
    double const stars[][3] = {{30, 30, 9},    {214, 40, 11}, {40, 190, 8},
                               {210, 180, 10}, {120, 24, 6},  {100, 200, 6}};
    for (auto const& star : stars) {
        Draw(canvas, kWhite, [&](double const x, double const y) {
            return InStar(x, y, star[0], star[1], star[2]);
        });
    }
    whole.Disc(Mix(a, kWhite, 0.5), 125, 104, 56);
    // A white outline of width 3 keeps the dark question mark readable on the pale disc behind it;
    // "Scratch me!" is the reverse, white letters outlined in ink.
    lettering.Draw(canvas, "?", 96, 125, 140, ink, 3, kWhite);
    lettering.Draw(canvas, "Scratch me!", 24, 125, 214, kWhite, 2, ink);
    return canvas;
}

// ---- Icons ----

void FitLabel(AlphaCanvas& canvas, Lettering& lettering, char const* const text,
              unsigned const start, int const baseline, Rgb const ink, int const outline,
              Rgb const outlineInk) {
    // The size drops one step at a time until the label fits within 58 pixels, the icon less 3 on
    // each side, or until it reaches 7; at 7 it is drawn whatever its width. It is always centred
    // on x 32.
    unsigned size = start;
    while (size > 7 && lettering.Width(text, size) > static_cast<int>(kIconSize) - 6) {
        --size;
    }
    lettering.Draw(canvas, text, size, static_cast<int>(kIconSize) / 2, baseline, ink, outline,
                   outlineInk);
}

AlphaCanvas SubjectIcon(Lettering& lettering, Subject const subject, Rgb const rim,
                        char const* const name) {
    AlphaCanvas canvas(kIconSize);
    Draw(canvas, rim, RoundRect(1, 1, 63, 63, 10));
    Draw(canvas, {255, 250, 236}, RoundRect(4, 4, 60, 60, 8));
    // A 0.38 scale makes the subject's box 38 pixels, from (13, 5) to (51, 43), which leaves the
    // rows below it for the name on baseline 57.
    subject(Pen{canvas, 13, 5, 0.38});
    // Starts at size 11 with an outline width of 0, so the Rgb{} outline colour is passed only to
    // fill the argument.
    FitLabel(canvas, lettering, name, 11, 57, Rgb{60, 30, 20}, 0, Rgb{});
    return canvas;
}

AlphaCanvas RiverIcon(Lettering& lettering, char const* const name) {
    AlphaCanvas canvas(kIconSize);
    Draw(canvas, {20, 70, 150}, RoundRect(1, 1, 63, 63, 10));
    Draw(canvas, {70, 150, 230}, RoundRect(4, 4, 60, 60, 8));
    // Three waves at y 14, 30 and 46, each 3 pixels high with a period of about 31 pixels (2 pi *
    // 5), kept between x 5 and 59, inside the face.
    for (int wave = 0; wave < 3; ++wave) {
        double const base = 14 + wave * 16;
        Draw(canvas, {170, 220, 252}, [=](double const x, double const y) {
            return x > 5 && x < 59 && std::fabs(y - base - 3 * std::sin(x / 5.0)) < 1.4;
        });
    }
    // Drawn after the waves, so the name lies over the middle one; the dark outline of width 2
    // keeps the white letters clear of the water.
    FitLabel(canvas, lettering, name, 14, 38, kWhite, 2, Rgb{20, 50, 110});
    return canvas;
}

// The ring over an icon that the game tints: white, so that its tint shows as it is.
AlphaCanvas IconFrame() {
    AlphaCanvas canvas(kIconSize);
    auto const outer = RoundRect(0, 0, 64, 64, 11);
    // The same rounded rectangle as the icons' cream or water faces, so the ring covers the icons'
    // rims and leaves their faces showing.
    auto const inner = RoundRect(4, 4, 60, 60, 8);
    Draw(canvas, kWhite,
         [&](double const x, double const y) { return outer(x, y) && !inner(x, y); });
    return canvas;
}

// The strip right of the scratch area that holds the timer and the icons.
AlphaCanvas Panel() {
    AlphaCanvas canvas(70, kSceneHeight);
    for (unsigned y = 0; y < canvas.Height(); ++y) {
        for (unsigned x = 0; x < canvas.Width(); ++x) {
            canvas.Blend(x, y, Mix({40, 90, 170}, {110, 60, 160}, y / 240.0), 1);
        }
    }
    Draw(canvas, {250, 200, 60}, Rect(0, 0, 3, 240));
    for (int i = 0; i < 8; ++i) {
        // Eight small stars; x cycles as 10 + 23 * i mod 52, giving 10, 33, 56, 27, and y steps 29
        // pixels from 14 to 217.
        double const x = 10 + (i * 23) % 52;
        double const y = 14 + i * 29;
        Draw(canvas, {255, 240, 170},
             [=](double const px, double const py) { return InStar(px, py, x, y, 3); });
    }
    return canvas;
}

AlphaCanvas TimerFrame() {
    AlphaCanvas canvas(64, 16);
    Draw(canvas, {30, 30, 60}, RoundRect(0, 0, 64, 16, 6));
    Draw(canvas, {250, 240, 220}, RoundRect(2, 2, 62, 14, 5));
    // The dark groove spans 58 x 10 pixels, from (3, 3) to (61, 13), the same size as TimerFluid.
    Draw(canvas, {90, 80, 90}, RoundRect(3, 3, 61, 13, 4));
    return canvas;
}

AlphaCanvas TimerFluid() {
    AlphaCanvas canvas(58, 10);
    for (unsigned y = 0; y < canvas.Height(); ++y) {
        for (unsigned x = 0; x < canvas.Width(); ++x) {
            // Yellow to green over the first 40 columns; t is clamped, so columns 40 to 57 are
            // fully green. The top 3 rows are mixed 40% towards white as a shine.
            Rgb const c = Mix({250, 210, 40}, {80, 200, 70}, x / 40.0);
            canvas.Blend(x, y, Mix(c, kWhite, y < 3 ? 0.4 : 0.0), 1);
        }
    }
    return canvas;
}

struct SceneSpec {
    char const* file;
    Land land;
    bool river;
    Subject subject;
    double x;
    double y;
    double size;
    char const* place;
};

// Scene files are named with a bg_ stem. The six with river true belong to the river quiz and draw
// their subject smaller, 95 to 120 pixels, against 160 to 250 for the rest.
constexpr SceneSpec kScenes[] = {
    {"bg_eagle", Land::Forest, false, Eagle, 45, 30, 160, "North America"},
    {"bg_llama", Land::Mountains, false, Llama, 40, 40, 160, "The Andes, South America"},
    {"bg_toucan", Land::Rainforest, false, Toucan, 40, 30, 160, "Amazon rainforest"},
    {"bg_pyramids", Land::Desert, false, Pyramids, 15, 20, 200, "Giza, Egypt"},
    {"bg_elephant", Land::Savanna, false, Elephant, 35, 40, 170, "The savanna, Africa"},
    {"bg_penguin", Land::Ice, false, Penguin, 50, 30, 165, "Antarctica"},
    {"bg_eiffel", Land::City, false, Eiffel, 45, 10, 190, "Paris, France"},
    {"bg_bigben", Land::City, false, BigBen, 45, 10, 190, "London, England"},
    {"bg_greatwall", Land::Mountains, false, GreatWall, 0, 40, 250, "China, Asia"},
    {"bg_windmill", Land::Meadow, false, Windmill, 55, 10, 175, "The Netherlands"},
    {"bg_waterfall", Land::Savanna, false, Waterfall, 15, 30, 220, "Victoria Falls, Africa"},
    {"bg_nile", Land::Desert, true, Pyramids, 120, 80, 110, "Egypt"},
    {"bg_amazon", Land::Rainforest, true, Toucan, 150, 40, 95, "Brazil"},
    {"bg_thames", Land::City, true, BigBen, 10, 40, 120, "London, England"},
    {"bg_seine", Land::City, true, Eiffel, 150, 30, 120, "Paris, France"},
    {"bg_mississippi", Land::Meadow, true, Steamboat, 110, 130, 110, "New Orleans, USA"},
    {"bg_yangtze", Land::Mountains, true, Pagoda, 10, 70, 100, "China"},
};

struct IconSpec {
    char const* file;
    Subject subject;
    Rgb rim;
    char const* name;
};

// The same subject functions as the scenes, at icon scale; rim is the card's outer colour.
// Kangaroo, Camel and Liberty appear only as icons, with no scene in kScenes.
constexpr IconSpec kIcons[] = {
    {"icon_eagle", Eagle, {120, 80, 40}, "Eagle"},
    {"icon_kangaroo", Kangaroo, {200, 110, 50}, "Kangaroo"},
    {"icon_penguin", Penguin, {70, 130, 210}, "Penguin"},
    {"icon_llama", Llama, {200, 50, 70}, "Llama"},
    {"icon_camel", Camel, {210, 160, 80}, "Camel"},
    {"icon_toucan", Toucan, {240, 140, 30}, "Toucan"},
    {"icon_elephant", Elephant, {110, 120, 140}, "Elephant"},
    {"icon_liberty", Liberty, {60, 150, 120}, "Liberty"},
    {"icon_eiffel", Eiffel, {120, 84, 60}, "Eiffel"},
    {"icon_pyramids", Pyramids, {220, 170, 90}, "Pyramids"},
    {"icon_greatwall", GreatWall, {130, 116, 100}, "Great Wall"},
    {"icon_bigben", BigBen, {190, 150, 80}, "Big Ben"},
    {"icon_windmill", Windmill, {170, 70, 50}, "Windmill"},
    {"icon_waterfall", Waterfall, {70, 140, 220}, "Waterfall"},
};

// Pairs of file stem and the name lettered on the water; the stems follow the six river scenes,
// bg_nile to bg_yangtze.
constexpr char const* kRivers[][2] = {
    {"icon_nile", "Nile"},   {"icon_amazon", "Amazon"},           {"icon_thames", "Thames"},
    {"icon_seine", "Seine"}, {"icon_mississippi", "Mississippi"}, {"icon_yangtze", "Yangtze"},
};

bool Write(std::string const& root, std::string const& stem, AlphaCanvas const& canvas) {
    // kDir is a char array, so the concatenation works because stem is a std::string; the path is
    // handed to WritePicture relative to root.
    return WritePicture(root, (kDir + stem + ".png").c_str(), canvas.Image());
}

}  // namespace

bool DrawScratchMatchPictures(std::string const& root, char const* const font) {
    Lettering lettering;
    // Failing to open the font is the only early return; no picture is written then.
    if (!lettering.Open(font)) {
        return false;
    }
    bool ok = true;
    for (SceneSpec const& scene : kScenes) {
        // Write comes before && ok, so every remaining picture is still written after a failure;
        // ok ends false if any of the 43 writes failed.
        ok = Write(root, scene.file,
                   Scene(lettering, scene.land, scene.river, scene.subject, scene.x, scene.y,
                         scene.size, scene.place)) &&
             ok;
    }
    for (IconSpec const& icon : kIcons) {
        ok =
            Write(root, icon.file, SubjectIcon(lettering, icon.subject, icon.rim, icon.name)) && ok;
    }
    for (auto const& river : kRivers) {
        ok = Write(root, river[0], RiverIcon(lettering, river[1])) && ok;
    }
    ok = Write(root, "cover_gold",
               Cover(lettering, {240, 190, 50}, {226, 160, 30}, {150, 70, 10})) &&
         ok;
    ok = Write(root, "cover_river",
               Cover(lettering, {60, 170, 200}, {40, 140, 180}, {10, 60, 110})) &&
         ok;
    ok = Write(root, "icon_frame", IconFrame()) && ok;
    ok = Write(root, "panel", Panel()) && ok;
    ok = Write(root, "timer_frame", TimerFrame()) && ok;
    ok = Write(root, "timer_fluid", TimerFluid()) && ok;
    return ok;
}

}  // namespace picgen
