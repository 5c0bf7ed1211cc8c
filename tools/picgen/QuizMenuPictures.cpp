// The quiz menu's pictures. A quiz row is a bright pill in its own colour with a white disc at
// its left holding the row's number; the name (white, or orange-red when highlighted) is the
// menu's. The rank plate is gold with a star and the word "Rank" before the rank's name.
#include "QuizMenuPictures.h"

#include "Canvas.h"
#include "Lettering.h"
#include "Shapes.h"

#include <cmath>
#include <string>

namespace picgen {

namespace {

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kNavy = {25, 45, 95};
constexpr Rgb kGold = {255, 205, 60};
constexpr Rgb kGoldDark = {200, 135, 20};

struct RowColour {
    Rgb m_face;
    Rgb m_edge;
};

// Deep enough that both the white names and the highlighted orange-red one read well.
constexpr RowColour kRowColours[] = {
    {{45, 105, 205}, {25, 60, 135}},  {{125, 75, 195}, {80, 45, 135}},
    {{25, 135, 145}, {15, 85, 95}},   {{75, 70, 185}, {45, 40, 120}},
    {{160, 60, 140}, {105, 35, 90}},
};

// 210 x 26: the pill on a darker lip with a shine along its top, the number's disc at the left.
AlphaCanvas QuizRow(Lettering& lettering, RowColour const& colour, unsigned const number) {
    AlphaCanvas canvas(210, 26);
    Draw(canvas, colour.m_edge, RoundRect(0, 2, 210, 26, 12));
    Draw(canvas, colour.m_face, RoundRect(0, 0, 210, 24, 12));
    Draw(canvas, kWhite, RoundRect(28, 3, 176, 5.5, 1.5));
    Draw(canvas, colour.m_edge, Circle(12.5, 12, 10));
    Draw(canvas, kWhite, Circle(12.5, 11.5, 9));
    std::string const digit = std::to_string(number);
    lettering.Draw(canvas, digit.c_str(), 14, 13, 17, colour.m_edge);
    return canvas;
}

// 20 x 20: a white tick on a green disc with a dark rim.
AlphaCanvas CheckMark() {
    AlphaCanvas canvas(20, 20);
    Draw(canvas, {25, 100, 40}, Circle(10, 10, 9.5));
    Draw(canvas, {80, 200, 90}, Circle(10, 9.5, 8.3));
    Draw(canvas, kWhite, [](double const x, double const y) {
        return SegmentDistance(x, y, 5, 10, 8.5, 13.5) <= 1.6 ||
               SegmentDistance(x, y, 8.5, 13.5, 15, 6) <= 1.6;
    });
    return canvas;
}

// 160 x 26: a gold plate on a darker lip, a white star at the left, "Rank" in navy after it; the
// rank's name goes on the pale band to the right.
AlphaCanvas RankPlate(Lettering& lettering) {
    AlphaCanvas canvas(160, 26);
    Draw(canvas, kGoldDark, RoundRect(0, 2, 160, 26, 9));
    Draw(canvas, kGold, RoundRect(0, 0, 160, 24, 9));
    Draw(canvas, {255, 235, 150}, RoundRect(8, 2.5, 152, 5, 1.5));
    Draw(canvas, kGoldDark, [](double const x, double const y) { return InStar(x, y, 13, 12, 10); });
    Draw(canvas, kWhite, [](double const x, double const y) { return InStar(x, y, 13, 12, 7.5); });
    lettering.Draw(canvas, "Rank", 13, 42, 17, kNavy);
    Draw(canvas, {40, 70, 140}, RoundRect(60, 4, 156, 21, 6));
    return canvas;
}

// 28 x 36: a round green page-turning button with a white arrow pointing left or right; pressed,
// the button is orange and sits lower.
AlphaCanvas PageArrow(bool const left, bool const pressed) {
    AlphaCanvas canvas(28, 36);
    Rgb const face = pressed ? Rgb{240, 120, 40} : Rgb{80, 190, 90};
    Rgb const edge = pressed ? Rgb{170, 70, 20} : Rgb{40, 120, 50};
    double const drop = pressed ? 2 : 0;
    Draw(canvas, edge, RoundRect(0, 3, 28, 36, 11));
    Draw(canvas, face, RoundRect(0, drop, 28, 33 + drop, 11));
    if (!pressed) {
        Draw(canvas, kWhite, RoundRect(7, 3, 21, 5.5, 1.2));
    }
    double const cy = 17 + drop;
    if (left) {
        Draw(canvas, kWhite, Triangle(6, cy, 20, cy - 10, 20, cy + 10));
    } else {
        Draw(canvas, kWhite, Triangle(22, cy, 8, cy - 10, 8, cy + 10));
    }
    return canvas;
}

}  // namespace

bool DrawQuizMenuPictures(std::string const& root, char const* const font) {
    Lettering lettering;
    if (!lettering.Open(font)) {
        return false;
    }
    bool ok = true;
    auto write = [&](std::string const& path, AlphaCanvas const& canvas) {
        ok = WritePicture(root, path.c_str(), canvas.Image()) && ok;
    };
    for (unsigned row = 0; row < 5; ++row) {
        write("UI/quizmenu/row" + std::to_string(row) + ".png",
              QuizRow(lettering, kRowColours[row], row + 1));
    }
    // The padlock of a locked quiz: a silver shackle over a red body.
    write("UI/quizmenu/lock.png", Padlock({{200, 205, 215}, {140, 30, 30}, {225, 60, 55}, kNavy}));
    write("UI/quizmenu/check.png", CheckMark());
    write("UI/quizmenu/rank.png", RankPlate(lettering));
    for (bool const left : {true, false}) {
        std::string const side = left ? "left" : "right";
        write("UI/quizmenu/" + side + ".png", PageArrow(left, false));
        write("UI/quizmenu/" + side + "_pressed.png", PageArrow(left, true));
    }
    return ok;
}

}  // namespace picgen
