// The sample menu's buttons in the pause dialogue's style: rounded faces on a darker lip with a
// white shine. A game mode's button, 148 x 44, shows its picture in its lip's colour in a white
// disc at the left (a plane for the adventure, a magnifying glass for the explorer, a question
// mark for the quiz, a star for training, a balloon for the derby, a house for the
// headquarters); the space to its right is for the word. A zone's button, 96 x 32, has a little
// white house at the left.
#include "MenuPictures.h"

#include "Canvas.h"
#include "Shapes.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

using picgen::AlphaCanvas;
using picgen::Circle;
using picgen::Draw;
using picgen::Rect;
using picgen::Rgb;
using picgen::Triangle;

constexpr Rgb kWhite = {255, 255, 255};

using Shape = std::function<bool(double, double)>;
// A mode's picture around the disc's centre (cx, cy).
using Picture = Shape (*)(double cx, double cy);

Shape Plane(double const cx, double const cy) {
    auto const body = picgen::RoundRect(cx - 13, cy - 2.5, cx + 13, cy + 2.5, 2.5);
    auto const wings = Triangle(cx - 4, cy - 13, cx + 5, cy, cx - 4, cy + 13);
    auto const tail = Triangle(cx - 13, cy - 7, cx - 8, cy, cx - 13, cy + 7);
    return [=](double const x, double const y) { return body(x, y) || wings(x, y) || tail(x, y); };
}

Shape Magnifier(double const cx, double const cy) {
    return [=](double const x, double const y) {
        double const d = std::hypot(x - (cx - 3), y - (cy - 3));
        bool const ring = d <= 8 && d >= 5;
        bool const handle = picgen::SegmentDistance(x, y, cx + 3, cy + 3, cx + 10, cy + 10) <= 2.5;
        return ring || handle;
    };
}

Shape Star(double const cx, double const cy) {
    return [=](double const x, double const y) { return picgen::InStar(x, y, cx, cy, 13); };
}

Shape Balloon(double const cx, double const cy) {
    auto const envelope = Circle(cx, cy - 4, 9);
    auto const neck = Triangle(cx - 6, cy + 1, cx + 6, cy + 1, cx, cy + 8);
    auto const basket = Rect(cx - 3, cy + 9, cx + 3, cy + 13);
    return [=](double const x, double const y) {
        bool const ropes = picgen::SegmentDistance(x, y, cx - 2, cy + 6, cx - 2, cy + 9) <= 0.7 ||
                           picgen::SegmentDistance(x, y, cx + 2, cy + 6, cx + 2, cy + 9) <= 0.7;
        return envelope(x, y) || neck(x, y) || basket(x, y) || ropes;
    };
}

Shape House(double const cx, double const cy) {
    auto const roof = Triangle(cx - 12, cy - 1, cx, cy - 12, cx + 12, cy - 1);
    auto const walls = Rect(cx - 8, cy - 2, cx + 8, cy + 11);
    auto const door = Rect(cx - 2, cy + 4, cx + 2, cy + 11);
    return [=](double const x, double const y) {
        return roof(x, y) || (walls(x, y) && !door(x, y));
    };
}

// The quiz's question mark is a glyph, not a shape.
Shape Nothing(double, double) {
    return [](double, double) { return false; };
}

AlphaCanvas ModeButton(Rgb const face, Rgb const edge, Picture const picture) {
    AlphaCanvas canvas(148, 44);
    picgen::ButtonBody(canvas, face, edge, false, 14);
    double const cx = 24;
    double const cy = 20;
    Draw(canvas, kWhite, Circle(cx, cy, 16));
    Draw(canvas, edge, picture(cx, cy));
    if (picture == Nothing) {
        canvas.TextAt(picgen::kQuestion, 17, 10, 3, edge);
    }
    return canvas;
}

AlphaCanvas ZoneButton(Rgb const face, Rgb const edge) {
    AlphaCanvas canvas(96, 32);
    picgen::ButtonBody(canvas, face, edge, false, 10);
    // The house at two thirds of the mode button's size.
    Draw(canvas, kWhite, [](double const x, double const y) {
        return House(16, 15)(16 + (x - 16) * 1.5, 15 + (y - 15) * 1.5);
    });
    return canvas;
}

}  // namespace

bool WriteMenuPictures(std::string const& root) {
    picgen::NamedPicture const kPictures[] = {
        {"UI/menu/mission.png", ModeButton({240, 120, 60}, {170, 70, 30}, Plane)},
        {"UI/menu/explorer.png", ModeButton({80, 180, 90}, {40, 115, 50}, Magnifier)},
        {"UI/menu/quiz.png", ModeButton({160, 100, 210}, {100, 55, 150}, Nothing)},
        {"UI/menu/training.png", ModeButton({60, 150, 230}, {30, 90, 160}, Star)},
        {"UI/menu/derby.png", ModeButton({235, 95, 150}, {160, 50, 95}, Balloon)},
        {"UI/menu/headquarters.png", ModeButton({225, 175, 50}, {150, 105, 20}, House)},
        {"UI/menu/europe.png", ZoneButton({80, 160, 90}, {40, 105, 50})},
        {"UI/menu/asia.png", ZoneButton({210, 150, 60}, {145, 95, 30})},
        {"UI/menu/africa.png", ZoneButton({170, 80, 150}, {110, 45, 95})},
    };
    return picgen::WritePictures(root, kPictures);
}
