// The pause dialogue's pictures: a rounded monitor in sky blue with a dark screen for the
// question, a smiling chin between two knobs and a little foot; the answers as big rounded
// buttons, green YES and red NO, darker and lower when pressed; a golden glow behind the selected
// one; white markers the dialogue tints, and the golden line they stand on.
#include "PausePictures.h"

#include "Canvas.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using picgen::AlphaCanvas;
using picgen::Circle;
using picgen::Draw;
using picgen::Rect;
using picgen::Rgb;
using picgen::RoundRect;
using picgen::Triangle;

constexpr Rgb kCasing = {90, 170, 230};
constexpr Rgb kCasingDark = {40, 100, 170};
constexpr Rgb kScreen = {20, 40, 80};
constexpr Rgb kScreenLight = {40, 80, 130};
constexpr Rgb kGold = {255, 214, 90};
constexpr Rgb kWhite = {255, 255, 255};

// 256 x 216: the casing to y 196, its screen from (14, 12) to (242, 168), the chin below it with
// the smile and the knobs, the foot under the casing.
AlphaCanvas Monitor() {
    AlphaCanvas canvas(256, 216);
    // The foot.
    Draw(canvas, kCasingDark, [](double const x, double const y) {
        double const half = 30 + (y - 192) * 1.5;
        return y >= 192 && y < 214 && std::fabs(x - 128) <= half;
    });
    Draw(canvas, kCasingDark, RoundRect(0, 2, 256, 198, 22));
    Draw(canvas, kCasing, RoundRect(2, 0, 254, 194, 20));
    // A shine along the top edge.
    Draw(canvas, {150, 210, 250}, RoundRect(16, 3, 240, 8, 3));
    // The screen: its bezel, then the glass lighter at the top.
    Draw(canvas, kCasingDark, RoundRect(10, 8, 246, 172, 14));
    canvas.Shade(kScreen, [](double const x, double const y) {
        return RoundRect(14, 12, 242, 168, 11)(x, y) ? 1.0 : 0.0;
    });
    canvas.Shade(kScreenLight, [](double const x, double const y) {
        return RoundRect(14, 12, 242, 168, 11)(x, y) ? std::max(0.0, 0.6 - (y - 12) / 160.0)
                                                    : 0.0;
    });
    // The chin: a smile between two knobs.
    Draw(canvas, kCasingDark, [](double const x, double const y) {
        double const d = std::hypot(x - 128, (y - 170) * 1.4);
        return y > 176 && d >= 17 && d <= 21;
    });
    Draw(canvas, {250, 120, 110}, Circle(48, 182, 7));
    Draw(canvas, {250, 200, 80}, Circle(208, 182, 7));
    Draw(canvas, kWhite, Circle(46, 180, 2));
    Draw(canvas, kWhite, Circle(206, 180, 2));
    return canvas;
}

// 96 x 48: a big rounded button in its colour with the word in white letters three pixels a dot;
// pressed it is darker and sits lower.
AlphaCanvas Button(bool const yes, bool const pressed) {
    AlphaCanvas canvas(96, 48);
    Rgb const face = yes ? Rgb{80, 190, 90} : Rgb{230, 90, 70};
    Rgb const edge = yes ? Rgb{40, 120, 50} : Rgb{150, 50, 36};
    picgen::ButtonBody(canvas, face, edge, pressed, 14);
    unsigned const y = pressed ? 15 : 12;
    Rgb const ink = {255, 255, 255};
    if (yes) {
        canvas.TextAt(picgen::kY, 22, y, 3, ink);
        canvas.TextAt(picgen::kE, 40, y, 3, ink);
        canvas.TextAt(picgen::kS, 58, y, 3, ink);
    } else {
        canvas.TextAt(picgen::kN, 31, y, 3, ink);
        canvas.TextAt(picgen::kO, 49, y, 3, ink);
    }
    return canvas;
}

// 112 x 64: a soft golden glow around a button's place.
AlphaCanvas Glow() {
    return picgen::ButtonGlow(112, 64, 14, 0.85, kGold);
}

// 16 x 10: a white triangle pointing up at its answer.
AlphaCanvas Marker() {
    AlphaCanvas canvas(16, 10);
    Draw(canvas, kWhite, Triangle(8, 0, 16, 10, 0, 10));
    return canvas;
}

// 212 x 4: the golden line the markers stand on.
AlphaCanvas Line() {
    AlphaCanvas canvas(212, 4);
    Draw(canvas, kGold, RoundRect(0, 0, 212, 4, 2));
    return canvas;
}

}  // namespace

bool WritePausePictures(std::string const& root) {
    picgen::NamedPicture const kPictures[] = {
        {"UI/pause/monitor.png", Monitor()},
        {"UI/pause/yes.png", Button(true, false)},
        {"UI/pause/yes_pressed.png", Button(true, true)},
        {"UI/pause/no.png", Button(false, false)},
        {"UI/pause/no_pressed.png", Button(false, true)},
        {"UI/pause/glow.png", Glow()},
        {"UI/pause/marker.png", Marker()},
        {"UI/pause/line.png", Line()},
    };
    return picgen::WritePictures(root, kPictures);
}
