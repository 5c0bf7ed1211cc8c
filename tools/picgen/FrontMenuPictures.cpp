// The hangar menus' pictures. A row button is a cream pill with a coloured disc holding a white
// picture at its left and the row's word in navy (the menu tints the highlighted row orange-red);
// the monitor shows a big card in the row's colour with the same picture, large. The quit
// question's buttons are big green and red pills with "Yes" and "No"; the stand-ins show a
// cheerful road-works sign on a sky card. Words are the text table's English ones.
#include "FrontMenuPictures.h"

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
constexpr Rgb kNavy = {25, 45, 95};
constexpr Rgb kCream = {252, 248, 236};
constexpr Rgb kCreamEdge = {190, 180, 160};
constexpr Rgb kGold = {255, 205, 60};
constexpr Rgb kGoldDark = {200, 135, 20};

using Shape = MenuShape;

Shape Plane(double const cx, double const cy, double const s) {
    auto const body = RoundRect(cx - 9 * s, cy - 2 * s, cx + 9 * s, cy + 2 * s, 2 * s);
    auto const wings = Triangle(cx - 3 * s, cy - 9 * s, cx + 4 * s, cy, cx - 3 * s, cy + 9 * s);
    auto const tail = Triangle(cx - 9 * s, cy - 5 * s, cx - 5 * s, cy, cx - 9 * s, cy + 5 * s);
    return [=](double const x, double const y) { return body(x, y) || wings(x, y) || tail(x, y); };
}

Shape Book(double const cx, double const cy, double const s) {
    auto const left =
        Triangle(cx - 9 * s, cy - 6 * s, cx - 0.8 * s, cy - 4 * s, cx - 9 * s, cy + 7 * s);
    auto const leftLow =
        Triangle(cx - 0.8 * s, cy - 4 * s, cx - 0.8 * s, cy + 8 * s, cx - 9 * s, cy + 7 * s);
    auto const right =
        Triangle(cx + 9 * s, cy - 6 * s, cx + 0.8 * s, cy - 4 * s, cx + 9 * s, cy + 7 * s);
    auto const rightLow =
        Triangle(cx + 0.8 * s, cy - 4 * s, cx + 0.8 * s, cy + 8 * s, cx + 9 * s, cy + 7 * s);
    return [=](double const x, double const y) {
        return left(x, y) || leftLow(x, y) || right(x, y) || rightLow(x, y);
    };
}

Shape Gear(double const cx, double const cy, double const s) {
    return [=](double const x, double const y) {
        double const d = std::hypot(x - cx, y - cy);
        double const angle = std::atan2(y - cy, x - cx);
        double const rim = std::cos(angle * 8) > 0.2 ? 9.5 * s : 7 * s;
        return d <= rim && d >= 3 * s;
    };
}

Shape Gift(double const cx, double const cy, double const s) {
    auto const box = Rect(cx - 8 * s, cy - 2 * s, cx + 8 * s, cy + 9 * s);
    auto const lid = Rect(cx - 9 * s, cy - 5 * s, cx + 9 * s, cy - 1 * s);
    auto const bowLeft = Circle(cx - 3.5 * s, cy - 7.5 * s, 3 * s);
    auto const bowRight = Circle(cx + 3.5 * s, cy - 7.5 * s, 3 * s);
    auto const ribbon = Rect(cx - 1.2 * s, cy - 5 * s, cx + 1.2 * s, cy + 9 * s);
    return [=](double const x, double const y) {
        return ((box(x, y) || lid(x, y)) && !ribbon(x, y)) || bowLeft(x, y) || bowRight(x, y);
    };
}

Shape Magnifier(double const cx, double const cy, double const s) {
    return [=](double const x, double const y) {
        double const d = std::hypot(x - (cx - 2 * s), y - (cy - 2 * s));
        bool const ring = d <= 6.5 * s && d >= 4 * s;
        bool const handle =
            SegmentDistance(x, y, cx + 2.5 * s, cy + 2.5 * s, cx + 8 * s, cy + 8 * s) <= 2 * s;
        return ring || handle;
    };
}

Shape Question(double const cx, double const cy, double const s) {
    return [=](double const x, double const y) {
        double const d = std::hypot(x - cx, y - (cy - 3 * s));
        bool const hook = d <= 6.5 * s && d >= 3.5 * s && !(y > cy - 3 * s && x < cx);
        bool const stem = Rect(cx - 1.5 * s, cy + 1 * s, cx + 1.5 * s, cy + 4.5 * s)(x, y);
        bool const dot = Circle(cx, cy + 8 * s, 1.8 * s)(x, y);
        return hook || stem || dot;
    };
}

Shape Star(double const cx, double const cy, double const s) {
    return [=](double const x, double const y) { return InStar(x, y, cx, cy, 10 * s); };
}

Shape Truck(double const cx, double const cy, double const s) {
    auto const load = RoundRect(cx - 10 * s, cy - 7 * s, cx + 2 * s, cy + 4 * s, 1 * s);
    auto const cab = RoundRect(cx + 3 * s, cy - 3 * s, cx + 10 * s, cy + 4 * s, 1.5 * s);
    auto const window = Rect(cx + 5 * s, cy - 1.5 * s, cx + 8.5 * s, cy + 1 * s);
    return [=](double const x, double const y) {
        double const back = std::hypot(x - (cx - 6 * s), y - (cy + 6 * s));
        double const front = std::hypot(x - (cx + 6 * s), y - (cy + 6 * s));
        bool const wheels =
            (back <= 3 * s && back >= 1.2 * s) || (front <= 3 * s && front >= 1.2 * s);
        return load(x, y) || (cab(x, y) && !window(x, y)) || wheels;
    };
}

Shape Balloon(double const cx, double const cy, double const s) {
    auto const envelope = Circle(cx, cy - 3 * s, 7 * s);
    auto const neck = Triangle(cx - 5 * s, cy + 1 * s, cx + 5 * s, cy + 1 * s, cx, cy + 6 * s);
    auto const basket = Rect(cx - 2.5 * s, cy + 7 * s, cx + 2.5 * s, cy + 10 * s);
    return [=](double const x, double const y) {
        return envelope(x, y) || neck(x, y) || basket(x, y);
    };
}

using Row = MenuRow;

constexpr Row kMainRows[] = {
    {"play", "Play", {240, 120, 60}, {170, 70, 30}, Plane},
    {"journal", "Journal", {80, 180, 90}, {40, 115, 50}, Book},
    {"options", "Options", {150, 100, 210}, {95, 55, 150}, Gear},
    {"expansions", "Expansions", {235, 95, 150}, {160, 50, 95}, Gift},
};

constexpr Row kGameRows[] = {
    {"adventure", "Adventure", {240, 120, 60}, {170, 70, 30}, Plane},
    {"explorer", "Explorer", {80, 180, 90}, {40, 115, 50}, Magnifier},
    {"quiz", "Quiz", {150, 100, 210}, {95, 55, 150}, Question},
    {"scratch", "Scratch and match", {60, 150, 230}, {30, 90, 160}, Star},
    {"supply", "Supply delivery", {225, 170, 50}, {150, 105, 20}, Truck},
    {"derby", "Balloon race", {235, 95, 150}, {160, 50, 95}, Balloon},
};

// 304 x 232: the monitor's glass: deep blue, lighter at the top, inside a sky-blue rim.
AlphaCanvas Screen() {
    AlphaCanvas canvas(304, 232);
    Draw(canvas, {150, 210, 250}, RoundRect(0, 0, 304, 232, 18));
    Draw(canvas, {40, 100, 170}, RoundRect(3, 3, 301, 229, 16));
    canvas.Shade({20, 40, 85}, [](double const x, double const y) {
        return RoundRect(6, 6, 298, 226, 14)(x, y) ? 1.0 : 0.0;
    });
    canvas.Shade({60, 110, 170}, [](double const x, double const y) {
        return RoundRect(6, 6, 298, 226, 14)(x, y) ? std::max(0.0, 0.55 - (y - 6) / 200.0) : 0.0;
    });
    return canvas;
}

// 16 x 24: the golden arrow that points at the highlighted row.
AlphaCanvas Arrow() {
    AlphaCanvas canvas(16, 24);
    Draw(canvas, kGoldDark, Triangle(1, 1, 15, 12, 1, 23));
    Draw(canvas, kGold, Triangle(2, 4, 12, 12, 2, 20));
    return canvas;
}

// 248 x 150: the quit question's panel: a sunny rim around a sky-blue face.
AlphaCanvas QuestionPanel() {
    AlphaCanvas canvas(248, 150);
    Draw(canvas, kGoldDark, RoundRect(0, 3, 248, 150, 20));
    Draw(canvas, kGold, RoundRect(0, 0, 248, 146, 20));
    Draw(canvas, {70, 150, 225}, RoundRect(6, 6, 242, 140, 15));
    Draw(canvas, {110, 180, 240}, RoundRect(12, 9, 236, 16, 3));
    return canvas;
}

// 96 x 44: a big answer button with its word; pressed it is darker and lower.
AlphaCanvas AnswerButton(Lettering& lettering, char const* const word, Rgb const face,
                         Rgb const edge, bool const pressed) {
    AlphaCanvas canvas(96, 44);
    ButtonBody(canvas, face, edge, pressed, 14);
    int const baseline = pressed ? 31 : 28;
    lettering.Draw(canvas, word, 22, 48, baseline, kWhite, 2, edge);
    return canvas;
}

// 96 x 30: the way back: a red pill with a white "B" disc and the word.
AlphaCanvas BackButton(Lettering& lettering) {
    AlphaCanvas canvas(96, 30);
    Rgb const face = {230, 90, 70};
    Rgb const edge = {150, 50, 36};
    ButtonBody(canvas, face, edge, false, 12);
    Draw(canvas, kWhite, Circle(15, 13, 9));
    lettering.Draw(canvas, "B", 13, 15, 18, edge);
    lettering.Draw(canvas, "Back", 16, 57, 19, kWhite, 1, edge);
    return canvas;
}

// 200 x 24: a badge's row in the badges menu, a blue pill on which the name shows in white (the
// highlighted earned badge in orange-red).
AlphaCanvas BadgeRow() {
    AlphaCanvas canvas(200, 24);
    Draw(canvas, {20, 50, 120}, RoundRect(0, 1, 200, 24, 11));
    Draw(canvas, {55, 110, 200}, RoundRect(0, 0, 200, 22, 11));
    Draw(canvas, {95, 150, 230}, RoundRect(14, 3, 186, 6, 2));
    return canvas;
}

// 28 x 20: the badges menu's scroll arrows, a gold triangle on a round button; pressed, the
// button is orange and the arrow sits lower.
AlphaCanvas ScrollArrow(bool const up, bool const pressed) {
    AlphaCanvas canvas(28, 20);
    Rgb const face = pressed ? Rgb{240, 120, 40} : Rgb{55, 110, 200};
    Draw(canvas, kNavy, RoundRect(0, 1, 28, 20, 8));
    Draw(canvas, face, RoundRect(0, 0, 28, 18, 8));
    double const drop = pressed ? 1 : 0;
    if (up) {
        Draw(canvas, kGold, Triangle(6, 14 + drop, 14, 4 + drop, 22, 14 + drop));
    } else {
        Draw(canvas, kGold, Triangle(6, 4 + drop, 22, 4 + drop, 14, 14 + drop));
    }
    return canvas;
}

}  // namespace

// width x height: a cream pill on a darker lip, the row's disc at the left with its picture in
// white, the word in navy in the space to the right, as large as fits.
AlphaCanvas RowButton(Lettering& lettering, MenuRow const& row, unsigned const width,
                      unsigned const height) {
    AlphaCanvas canvas(width, height);
    double const w = width;
    double const h = height;
    double const r = (h - 3) / 2;
    Draw(canvas, kCreamEdge, RoundRect(0, 2, w, h, r));
    Draw(canvas, kCream, RoundRect(0, 0, w, h - 2, r));
    double const cx = r + 1;
    double const cy = (h - 2) / 2;
    Draw(canvas, row.m_edge, Circle(cx, cy, r - 1));
    Draw(canvas, row.m_face, Circle(cx, cy - 0.8, r - 2));
    double const scale = (r - 3) / 10.5;
    Draw(canvas, kWhite, row.m_pPicture(cx, cy, scale));
    int const left = static_cast<int>(2 * r + 4);
    int const room = static_cast<int>(w) - left - 6;
    unsigned size = static_cast<unsigned>(h * 0.62);
    while (size > 8 && lettering.Width(row.m_sWord, size) > room) {
        --size;
    }
    int const baseline = static_cast<int>(cy + size * 0.36);
    lettering.Draw(canvas, row.m_sWord, size, left + room / 2, baseline, kNavy);
    return canvas;
}

// 120 x 150: a card in the row's colour, lighter at the top, with a white rim, the row's picture
// large in white on a darker disc, and a scatter of little stars.
AlphaCanvas MonitorCard(MenuRow const& row) {
    AlphaCanvas canvas(120, 150);
    Draw(canvas, kWhite, RoundRect(0, 0, 120, 150, 16));
    Draw(canvas, row.m_edge, RoundRect(3, 3, 117, 147, 13));
    canvas.Shade(row.m_face, [](double const x, double const y) {
        return RoundRect(5, 5, 115, 145, 11)(x, y) ? 1.0 : 0.0;
    });
    canvas.Shade(kWhite, [](double const x, double const y) {
        return RoundRect(5, 5, 115, 145, 11)(x, y) ? std::max(0.0, 0.35 - (y - 5) / 300.0) : 0.0;
    });
    Draw(canvas, row.m_edge, Circle(60, 78, 44));
    Draw(canvas, kWhite, row.m_pPicture(60, 78, 3.6));
    for (auto const& star : {std::array<double, 3>{18, 20, 5},
                             {101, 26, 4},
                             {20, 128, 4},
                             {98, 126, 5},
                             {84, 12, 3}}) {
        Draw(canvas, kGold, [&](double const x, double const y) {
            return InStar(x, y, star[0], star[1], star[2]);
        });
    }
    return canvas;
}

MenuShape PlanePicture(double const cx, double const cy, double const s) {
    return Plane(cx, cy, s);
}

MenuShape StarPicture(double const cx, double const cy, double const s) {
    return Star(cx, cy, s);
}

bool DrawFrontMenuPictures(std::string const& root, char const* const font) {
    Lettering lettering;
    if (!lettering.Open(font)) {
        return false;
    }
    bool ok = true;
    auto write = [&](std::string const& path, AlphaCanvas const& canvas) {
        ok = WritePicture(root, path.c_str(), canvas.Image()) && ok;
    };
    for (Row const& row : kMainRows) {
        write(std::string("UI/frontmenu/main_") + row.m_sName + ".png",
              RowButton(lettering, row, 150, 30));
        write(std::string("UI/frontmenu/main_") + row.m_sName + "_monitor.png", MonitorCard(row));
    }
    for (Row const& row : kGameRows) {
        write(std::string("UI/frontmenu/game_") + row.m_sName + ".png",
              RowButton(lettering, row, 150, 24));
        write(std::string("UI/frontmenu/game_") + row.m_sName + "_monitor.png", MonitorCard(row));
    }
    write("UI/frontmenu/screen.png", Screen());
    write("UI/frontmenu/arrow.png", Arrow());
    write("UI/badgesmenu/row.png", BadgeRow());
    // The padlock of a badge not yet earned: a grey shackle over a gold body.
    write("UI/badgesmenu/lock.png", Padlock({{120, 125, 135}, kGoldDark, kGold, kNavy}));
    for (bool const up : {true, false}) {
        std::string const side = up ? "up" : "down";
        write("UI/badgesmenu/" + side + ".png", ScrollArrow(up, false));
        write("UI/badgesmenu/" + side + "_pressed.png", ScrollArrow(up, true));
    }
    write("UI/quitmenu/panel.png", QuestionPanel());
    Rgb const green = {80, 190, 90};
    Rgb const greenEdge = {40, 120, 50};
    Rgb const red = {230, 90, 70};
    Rgb const redEdge = {150, 50, 36};
    write("UI/quitmenu/yes.png", AnswerButton(lettering, "Yes", green, greenEdge, false));
    write("UI/quitmenu/yes_pressed.png", AnswerButton(lettering, "Yes", green, greenEdge, true));
    write("UI/quitmenu/no.png", AnswerButton(lettering, "No", red, redEdge, false));
    write("UI/quitmenu/no_pressed.png", AnswerButton(lettering, "No", red, redEdge, true));
    write("UI/quitmenu/glow.png", ButtonGlow(112, 60, 12, 0.85, kGold));
    write("UI/frontmenu/back.png", BackButton(lettering));
    return ok;
}

}  // namespace picgen
