// The stats screen's pictures: the steamer trunk opening in six frames, the coin and balloon
// signs beside the count, the play-again buttons with their pressed looks and the glow of the
// armed one, and one adventure card per card of the sample title, each a postcard of its place.
#include "StatsPictures.h"

#include "Canvas.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using picgen::AlphaCanvas;
using picgen::Glyph;
using picgen::Rgb;
using picgen::Circle;
using picgen::Draw;
using picgen::Rect;
using picgen::RoundRect;
using picgen::Triangle;
using picgen::kE;
using picgen::kN;
using picgen::kO;
using picgen::kS;
using picgen::kY;

// ---- The trunk ----

constexpr Rgb kWood = {150, 92, 48};
// The trunk's palette; the brass serves for the bands, the clasp and the coins inside, and kGlow
// also tints the play-again button's glow.
constexpr Rgb kWoodDark = {104, 60, 30};
constexpr Rgb kBrass = {236, 190, 70};
constexpr Rgb kInside = {70, 36, 24};
constexpr Rgb kGlow = {255, 236, 140};

// 96 x 80. Frame 1 is shut; each later frame lifts the lid further back (it rises and, seen
// from the front, grows thinner) and shows more of the glowing inside.
AlphaCanvas Trunk(int const frame) {
    AlphaCanvas canvas(96, 80);
    // Opening runs in fifths from 0 at frame 1 to 1 at frame 6; frame 4, for example, gives 0.6.
    double const open = (frame - 1) / 5.0;
    // The body.
    Draw(canvas, kWoodDark, RoundRect(6, 38, 90, 76, 5));
    Draw(canvas, kWood, RoundRect(8, 40, 88, 74, 4));
    Draw(canvas, kWoodDark, Rect(26, 40, 30, 74));
    Draw(canvas, kWoodDark, Rect(66, 40, 70, 74));
    Draw(canvas, kBrass, Rect(8, 64, 88, 67));
    // The inside and its treasure, seen once the lid lifts.
    if (frame > 1) {
        // The mouth's top climbs from 38 towards 28 as the lid lifts (frame 2 puts it at 36); it
        // is drawn before the lid so the lid hides whatever it still covers.
        double const mouth = 38 - 10 * open;
        Draw(canvas, kInside, Rect(10, mouth, 86, 40));
        // The treasure shows only from frame 4; the glow's radius grows with opening, 10.8 at
        // frame 4 and 14 at frame 6.
        if (frame >= 4) {
            Draw(canvas, kGlow, Circle(48, 38, 6 + 8 * open));
            Draw(canvas, kBrass, Circle(40, 37, 4));
            Draw(canvas, kBrass, Circle(55, 36, 4));
        }
    }
    // The lid: shut it sits on the body; open it rises and thins.
    double const bottom = 40 - 14 * open;
    // The lid's bottom rises from 40 to 26 and its height falls from 14 to 5, so at frame 1 it
    // spans 26 to 40 and sits right on the body's top.
    double const height = 14 - 9 * open;
    // Drawn after the inside so that, shut, it covers the mouth entirely.
    Draw(canvas, kWoodDark, RoundRect(6, bottom - height, 90, bottom, 5));
    Draw(canvas, kWood, RoundRect(8, bottom - height + 2, 88, bottom - 1, 4));
    // The clasp, on the body below the lid.
    Draw(canvas, kBrass, RoundRect(42, 38, 54, 50, 2));
    Draw(canvas, kWoodDark, Circle(48, 45, 2));
    return canvas;
}

// ---- The count's signs ----

// 48 x 48: a gold coin with a star.
AlphaCanvas Coins() {
    AlphaCanvas canvas(48);
    canvas.Disc(20, {250, 204, 60}, {196, 140, 30}, 3);
    // The star is five triangles, each joining a tip on a circle of radius 11 around the centre
    // (24, 24) to the centre and to the tip two steps on (144 degrees further); angles start
    // straight up, hence sin for x and minus cos for y.
    double const kPi = 3.14159265358979323846;
    for (int i = 0; i < 5; ++i) {
        double const a = i * 2 * kPi / 5;
        double const b = a + 2 * kPi / 5 * 2;
        Draw(canvas, {255, 246, 200},
             Triangle(24 + 11 * std::sin(a), 24 - 11 * std::cos(a), 24, 24, 24 + 11 * std::sin(b),
                      24 - 11 * std::cos(b)));
    }
    return canvas;
}

// 48 x 48: three balloons on strings.
AlphaCanvas Balloons() {
    AlphaCanvas canvas(48);
    struct Balloon {
        double x, y;
        Rgb c;
    };
    for (Balloon const& b : {Balloon{14, 16, {230, 60, 60}}, Balloon{34, 14, {60, 140, 230}},
                             Balloon{24, 22, {250, 200, 40}}}) {
        // The string starts 9 below the balloon's centre, just inside its lower edge of radius 10,
        // and runs to y 46, drifting towards x 24 by (24 - x) / 40 per pixel so all three strings
        // gather; it is 1.2 pixels wide.
        Draw(canvas, {90, 90, 90}, [&b](double const x, double const y) {
            return y > b.y + 9 && y < 46 &&
                   std::fabs(x - (b.x + (24 - b.x) * (y - b.y) / 40)) < 0.6;
        });
        // An ellipse 8 wide and 10 tall in radius, drawn over its string's top; the yellow balloon
        // comes last and so lies over the other two.
        Draw(canvas, b.c, [&b](double const x, double const y) {
            return std::hypot((x - b.x) / 8, (y - b.y) / 10) <= 1;
        });
        // A small white shine up and left of the balloon's centre.
        Draw(canvas, {255, 255, 255}, Circle(b.x - 3, b.y - 4, 2));
    }
    return canvas;
}

// ---- The buttons ----

// 64 x 32: a rounded button in its colour with the word; pressed it is darker and sits lower.
AlphaCanvas Button(bool const yes, bool const pressed) {
    AlphaCanvas canvas(64, 32);
    Rgb const face = yes ? Rgb{70, 170, 80} : Rgb{210, 80, 60};
    Rgb const edge = yes ? Rgb{40, 110, 50} : Rgb{140, 50, 36};
    // The edge starts at y 2 and runs to 31, so it shows as a lip below a face that ends at 28;
    // pressed, the face drops two pixels to end at 30.
    double const drop = pressed ? 2 : 0;
    Draw(canvas, edge, RoundRect(1, 2, 63, 31, 8));
    Rgb const top = pressed ? edge : face;
    Draw(canvas, top, RoundRect(1, 1 + drop, 63, 28 + drop, 8));
    // The word moves down with the face, from y 8 to 10.
    unsigned const y = 8 + static_cast<unsigned>(drop);
    if (yes) {
        canvas.TextAt(kY, 17, y, 2, {255, 255, 255});
        canvas.TextAt(kE, 29, y, 2, {255, 255, 255});
        canvas.TextAt(kS, 41, y, 2, {255, 255, 255});
    } else {
        canvas.TextAt(kN, 22, y, 2, {255, 255, 255});
        canvas.TextAt(kO, 34, y, 2, {255, 255, 255});
    }
    return canvas;
}

// 72 x 40: a soft golden glow around a button's place.
AlphaCanvas ButtonGlow() {
    // The middle 48 x 16 holds strength 0.8, fading to nothing over 12 pixels out to the picture's
    // edges.
    return picgen::ButtonGlow(72, 40, 12, 0.8, kGlow);
}

// ---- The adventure cards ----

// 96 x 64 postcards: a white border, the sky over the ground, the place, a stamp.
struct Scene {
    // Card fills the sky from y 4 to 44 and the ground from 44 to 60 before the place is drawn.
    Rgb m_sky;
    Rgb m_ground;
    // Draws the place on the card.
    void (*m_pPlace)(AlphaCanvas& canvas);
};

void Castle(AlphaCanvas& canvas) {
    Rgb const stone = {170, 160, 150};
    Draw(canvas, stone, Rect(30, 26, 66, 50));
    Draw(canvas, stone, Rect(24, 18, 34, 50));
    Draw(canvas, stone, Rect(62, 18, 72, 50));
    // Merlons every 6 pixels from x 24 to 66; those in the towers (x below 34 or from 62) start 8
    // higher, at 14, crowning the towers that rise from 18.
    for (double x = 24; x < 72; x += 6) {
        Draw(canvas, stone, Rect(x, 22 - (x < 34 || x >= 62 ? 8 : 0), x + 3, 27));
    }
    Draw(canvas, {90, 60, 40}, RoundRect(43, 38, 53, 50, 4));
    // The flag hangs from a pole at x 28 to 29.5 that stands on the left tower from y 6 to 18.
    Draw(canvas, {220, 50, 50}, Triangle(29, 6, 29, 12, 37, 9));
    Draw(canvas, {80, 80, 80}, Rect(28, 6, 29.5, 18));
}

void Pyramids(AlphaCanvas& canvas) {
    Draw(canvas, {214, 170, 90}, Triangle(14, 50, 40, 20, 66, 50));
    // A darker shadow on the big pyramid's right face, sharing its apex and right foot and meeting
    // the base at x 52.
    Draw(canvas, {190, 146, 70}, Triangle(40, 20, 66, 50, 52, 50));
    Draw(canvas, {224, 184, 104}, Triangle(50, 50, 66, 32, 82, 50));
    Draw(canvas, {255, 220, 80}, Circle(78, 14, 5));
}

void GreatWall(AlphaCanvas& canvas) {
    Draw(canvas, {90, 140, 80}, Triangle(6, 50, 36, 22, 70, 50));
    Draw(canvas, {110, 160, 90}, Triangle(40, 50, 70, 26, 92, 50));
    Draw(canvas, {180, 160, 130}, [](double const x, double const y) {
        // The wall's top follows a half sine arch across x 6 to 90, rising 12 in the middle, plus
        // a ripple of height 4; the band is 6 thick.
        double const top = 40 - 12 * std::sin((x - 6) / 84 * 3.14159) - 4 * std::sin(x / 9);
        return x >= 6 && x < 90 && y >= top && y < top + 6;
    });
    for (double x = 20; x < 90; x += 24) {
        // The same formula as the wall's top, so the towers at x 20, 44 and 68 sit on it; both
        // must change together.
        double const top = 40 - 12 * std::sin((x - 6) / 84 * 3.14159) - 4 * std::sin(x / 9);
        Draw(canvas, {160, 140, 112}, Rect(x - 4, top - 7, x + 4, top + 2));
    }
}

void Windmill(AlphaCanvas& canvas) {
    Draw(canvas, {200, 120, 80}, Triangle(40, 50, 46, 20, 56, 50));
    Draw(canvas, {200, 120, 80}, Rect(42, 28, 54, 50));
    Draw(canvas, {100, 60, 50}, Triangle(40, 22, 48, 12, 56, 22));
    Rgb const sail = {245, 240, 225};
    // Two diagonal bars through the hub (48, 20): a and b are the distances to the lines u + v = 0
    // and u - v = 0, so the sails form an X 5 wide and 20 in radius.
    Draw(canvas, sail, [](double const x, double const y) {
        double const u = x - 48;
        double const v = y - 20;
        double const a = std::fabs(u + v) / std::sqrt(2.0);
        double const b = std::fabs(u - v) / std::sqrt(2.0);
        double const r = std::hypot(u, v);
        return r < 20 && (a < 2.5 || b < 2.5);
    });
    // A row of flowers along y 54, at x 8 to 88 every 10.
    for (double x = 8; x < 90; x += 10) {
        Draw(canvas, {230, 70, 110}, Circle(x, 54, 2.5));
    }
}

void Temple(AlphaCanvas& canvas) {
    Rgb const roof = {200, 60, 50};
    Rgb const gold = {236, 190, 70};
    // Two tiers, each a gold body under a red roof, drawn bottom up so each roof overlaps the body
    // below, then a gold spire.
    Draw(canvas, gold, Rect(36, 34, 60, 50));
    Draw(canvas, roof, Triangle(28, 36, 48, 24, 68, 36));
    Draw(canvas, gold, Rect(40, 18, 56, 28));
    Draw(canvas, roof, Triangle(34, 22, 48, 12, 62, 22));
    Draw(canvas, gold, Triangle(46, 12, 48, 4, 50, 12));
    // Lanterns at x 14, 30, 46, 62 and 78, each hanging on a cord from y 8 to 14.
    for (double x = 14; x < 90; x += 16) {
        Draw(canvas, {250, 140, 40}, RoundRect(x - 3, 14, x + 3, 22, 3));
        Draw(canvas, {80, 60, 50}, Rect(x - 0.5, 8, x + 0.5, 14));
    }
}

void Waterfall(AlphaCanvas& canvas) {
    Draw(canvas, {110, 90, 70}, Rect(4, 18, 34, 50));
    Draw(canvas, {110, 90, 70}, Rect(62, 18, 92, 50));
    Draw(canvas, {120, 180, 230}, Rect(34, 18, 62, 50));
    // Light streaks 1.5 wide every 5 pixels over the water, from x 36 to 61.
    for (double x = 36; x < 62; x += 5) {
        Draw(canvas, {235, 245, 255}, Rect(x, 18, x + 1.5, 50));
    }
    // Mist at the fall's foot: an ellipse 20 wide and 6 tall in radius, centred where the water
    // meets the ground.
    Draw(canvas, {245, 250, 255}, [](double const x, double const y) {
        return std::hypot((x - 48) / 20, (y - 50) / 6) <= 1;
    });
    Draw(canvas, {60, 140, 60}, Circle(14, 18, 7));
    Draw(canvas, {60, 140, 60}, Circle(80, 16, 8));
}

AlphaCanvas Card(Scene const& scene) {
    AlphaCanvas canvas(96, 64);
    // The card's white border is left by the 4 pixel margin around the sky and ground.
    Draw(canvas, {250, 248, 240}, RoundRect(0, 0, 96, 64, 4));
    Draw(canvas, scene.m_sky, Rect(4, 4, 92, 44));
    Draw(canvas, scene.m_ground, Rect(4, 44, 92, 60));
    scene.m_pPlace(canvas);
    // The stamp.
    Draw(canvas, {250, 248, 240}, Rect(76, 6, 90, 22));
    Draw(canvas, {220, 70, 70}, Rect(78, 8, 88, 20));
    Draw(canvas, {250, 248, 240}, Circle(83, 14, 3));
    return canvas;
}

}  // namespace

bool WriteStatsPictures(std::string const& root) {
    // Each write comes before "&& ok", so every picture is still written after a failure, and the
    // result is false if any write failed.
    bool ok = true;
    for (int frame = 1; frame <= 6; ++frame) {
        std::string const path = "nis/steamer_trunk_" + std::to_string(frame) + ".png";
        ok = picgen::WritePicture(root, path.c_str(), Trunk(frame).Image()) && ok;
    }
    ok = picgen::WritePicture(root, "nis/stats_coins.png", Coins().Image()) && ok;
    ok = picgen::WritePicture(root, "nis/stats_balloons.png", Balloons().Image()) && ok;
    ok = picgen::WritePicture(root, "nis/stats_yes.png", Button(true, false).Image()) && ok;
    ok = picgen::WritePicture(root, "nis/stats_yes_pressed.png", Button(true, true).Image()) && ok;
    ok = picgen::WritePicture(root, "nis/stats_no.png", Button(false, false).Image()) && ok;
    ok = picgen::WritePicture(root, "nis/stats_no_pressed.png", Button(false, true).Image()) && ok;
    ok = picgen::WritePicture(root, "nis/stats_button_glow.png", ButtonGlow().Image()) && ok;
    struct Named {
        char const* m_sPath;
        Scene m_scene;
    };
    // Each card pairs its path with a sky, a ground and the function that draws its place.
    Named const kCards[] = {
        {"stock/card_europe_castle.png", {{150, 200, 240}, {100, 170, 80}, Castle}},
        {"stock/card_africa_pyramids.png", {{250, 200, 130}, {230, 196, 120}, Pyramids}},
        {"stock/card_asia_great_wall.png", {{170, 210, 240}, {90, 150, 80}, GreatWall}},
        {"stock/card_europe_windmill.png", {{140, 196, 245}, {120, 190, 90}, Windmill}},
        {"stock/card_asia_temple.png", {{250, 170, 110}, {150, 120, 90}, Temple}},
        {"stock/card_africa_waterfall.png", {{160, 210, 235}, {70, 150, 70}, Waterfall}},
    };
    for (Named const& card : kCards) {
        ok = picgen::WritePicture(root, card.m_sPath, Card(card.m_scene).Image()) && ok;
    }
    return ok;
}
