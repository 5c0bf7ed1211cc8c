// The journal's pictures. The book is a brown leather cover holding two cream pages with faint
// blue rules and a red ribbon; the ranking page has a golden star medal for the score and a green
// ribbon per rank; each continent has a name tag in its own colour with a small globe; a found
// card sits in a golden frame, a card still to find shows a dashed place with a question mark.
// Words are the text table's English ones.
#include "JournalPictures.h"

#include "Canvas.h"
#include "Lettering.h"
#include "Shapes.h"

#include <cmath>
#include <string>

namespace picgen {

namespace {

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kNavy = {25, 45, 95};
constexpr Rgb kPaper = {252, 246, 226};
constexpr Rgb kPaperShade = {230, 218, 190};
constexpr Rgb kRule = {190, 210, 235};
constexpr Rgb kLeather = {150, 82, 40};
constexpr Rgb kLeatherDark = {100, 52, 24};
constexpr Rgb kGold = {255, 205, 60};
constexpr Rgb kGoldDark = {200, 135, 20};

// 312 x 228: the open book, its pages from x 12 to 154 and 158 to 300, y 8 to 214.
AlphaCanvas Book() {
    AlphaCanvas canvas(312, 228);
    Draw(canvas, kLeatherDark, RoundRect(0, 2, 312, 228, 14));
    Draw(canvas, kLeather, RoundRect(0, 0, 312, 224, 14));
    // Stitches along the cover's edge.
    canvas.Shade(kGold, [](double const x, double const y) {
        bool const band = (x > 4 && x < 6) || (x > 306 && x < 308);
        return band && std::fmod(y, 8) < 4 && y > 6 && y < 218 ? 0.7 : 0.0;
    });
    Draw(canvas, kPaperShade, RoundRect(10, 7, 156, 217, 6));
    Draw(canvas, kPaperShade, RoundRect(156, 7, 302, 217, 6));
    Draw(canvas, kPaper, RoundRect(12, 8, 154, 214, 5));
    Draw(canvas, kPaper, RoundRect(158, 8, 300, 214, 5));
    // The rules of the pages, and the spine's shadow between them.
    canvas.Shade(kRule, [](double const x, double const y) {
        bool const page = (x > 20 && x < 146) || (x > 166 && x < 292);
        return page && y > 40 && y < 206 && std::fmod(y - 40, 18) < 1 ? 0.8 : 0.0;
    });
    canvas.Shade({120, 90, 60}, [](double const x, double const) {
        double const d = std::fabs(x - 156);
        return d < 6 ? 0.45 * (1 - d / 6) : 0.0;
    });
    // The red ribbon hanging from the top of the right page.
    Draw(canvas, {200, 40, 50}, Rect(276, 0, 284, 40));
    Draw(canvas, {200, 40, 50}, Triangle(276, 40, 284, 40, 276, 46));
    Draw(canvas, {200, 40, 50}, Triangle(284, 40, 284, 46, 280, 40));
    return canvas;
}

// 44 x 44: the explorer-point medal, a gold star on a blue disc with a gold rim.
AlphaCanvas StarMedal() {
    AlphaCanvas canvas(44);
    canvas.Disc(21, {55, 110, 200}, kGoldDark, 3);
    Draw(canvas, kGold, [](double const x, double const y) { return InStar(x, y, 22, 23, 15); });
    Draw(canvas, kWhite, Circle(17, 16, 2));
    return canvas;
}

// 128 x 20: a rank's green ribbon with notched ends; the rank's name shows on it.
AlphaCanvas RankRibbon() {
    AlphaCanvas canvas(128, 20);
    Rgb const face = {80, 180, 90};
    Rgb const edge = {40, 115, 50};
    auto const body = RoundRect(6, 1, 122, 19, 3);
    auto const notchLeft = Triangle(0, 2, 8, 10, 0, 18);
    auto const notchRight = Triangle(128, 2, 120, 10, 128, 18);
    Draw(canvas, edge, [=](double const x, double const y) {
        return (x < 10 && y > 2 && y < 18 && !notchLeft(x, y)) ||
               (x > 118 && y > 2 && y < 18 && !notchRight(x, y));
    });
    Draw(canvas, face, body);
    Draw(canvas, {130, 210, 140}, RoundRect(10, 3, 118, 6, 1.5));
    return canvas;
}

struct Continent {
    char const* m_sFile;
    char const* m_sWord;
    Rgb m_face;
    Rgb m_edge;
};

// In the order of the journal's tags (and the derby's regions).
constexpr Continent kContinents[] = {
    {"africa", "Africa", {240, 150, 40}, {170, 95, 20}},
    {"north_america", "North America", {230, 80, 70}, {150, 45, 36}},
    {"south_america", "South America", {60, 170, 90}, {30, 110, 50}},
    {"antarctica", "Antarctica", {90, 170, 220}, {40, 110, 160}},
    {"asia", "Asia", {235, 95, 150}, {160, 50, 95}},
    {"australia", "Australia", {200, 120, 60}, {140, 75, 30}},
    {"europe", "Europe", {120, 100, 210}, {75, 55, 150}},
};

// 128 x 30: a continent's name tag, a pill in its colour with a small globe at the left.
AlphaCanvas ContinentTag(Lettering& lettering, Continent const& continent) {
    AlphaCanvas canvas(128, 30);
    Draw(canvas, continent.m_edge, RoundRect(0, 2, 128, 30, 13));
    Draw(canvas, continent.m_face, RoundRect(0, 0, 128, 27, 13));
    Draw(canvas, {60, 130, 220}, Circle(15, 13.5, 9));
    // The globe's land, a few green blobs, and its meridian.
    auto const globe = Circle(15, 13.5, 9);
    auto const land = [](double const x, double const y) {
        return std::hypot(x - 12, y - 10) < 4 || std::hypot(x - 19, y - 17) < 3.5 ||
               std::hypot(x - 10, y - 18) < 2.5;
    };
    Draw(canvas, {90, 190, 90}, [=](double const x, double const y) {
        return globe(x, y) && land(x, y);
    });
    Draw(canvas, kWhite, [=](double const x, double const y) {
        double const d = std::hypot(x - 15, y - 13.5);
        return d > 8 && d <= 9.5;
    });
    // The longer names in smaller letters, so that each fits beside the globe.
    std::size_t const length = std::string(continent.m_sWord).size();
    unsigned const size = length > 10 ? 11 : length > 8 ? 13 : 16;
    lettering.Draw(canvas, continent.m_sWord, size, 75, 18, kWhite, 1, continent.m_edge);
    return canvas;
}

// 112 x 80: the golden frame a found card's 96 x 64 picture sits in, with corner studs.
AlphaCanvas CardFrame() {
    AlphaCanvas canvas(112, 80);
    auto const outer = RoundRect(0, 0, 112, 80, 6);
    auto const inner = Rect(8, 8, 104, 72);
    Draw(canvas, kGoldDark, [=](double const x, double const y) {
        return outer(x, y) && !inner(x, y);
    });
    auto const face = RoundRect(1, 1, 111, 78, 5);
    auto const hole = Rect(7, 7, 105, 73);
    Draw(canvas, kGold, [=](double const x, double const y) { return face(x, y) && !hole(x, y); });
    for (double const cx : {4.0, 108.0}) {
        for (double const cy : {4.0, 76.0}) {
            Draw(canvas, kWhite, Circle(cx, cy, 2));
        }
    }
    return canvas;
}

// 112 x 80: the place of a card still to find, a pale card with a dashed edge and a big
// question mark.
AlphaCanvas EmptyCardPlace(Lettering& lettering) {
    AlphaCanvas canvas(112, 80);
    Draw(canvas, {235, 225, 200}, RoundRect(0, 0, 112, 80, 6));
    canvas.Shade({150, 140, 120}, [](double const x, double const y) {
        bool const edge = x < 3 || x > 109 || y < 3 || y > 77;
        bool const inside = x > 1 && x < 111 && y > 1 && y < 79;
        bool const dash = std::fmod(x + y, 10) < 5;
        return edge && inside && dash ? 1.0 : 0.0;
    });
    lettering.Draw(canvas, "?", 48, 56, 58, Rgb{120, 160, 220}, 2, kWhite);
    return canvas;
}

// 36 x 28: a page-turn arrow on a round blue button; pressed, the button is orange and sits
// lower.
AlphaCanvas PageArrow(bool const right, bool const pressed) {
    AlphaCanvas canvas(36, 28);
    Rgb const face = pressed ? Rgb{240, 120, 40} : Rgb{55, 110, 200};
    double const drop = pressed ? 2 : 0;
    Draw(canvas, kNavy, RoundRect(0, 2, 36, 28, 11));
    Draw(canvas, face, RoundRect(0, drop, 36, 25 + drop, 11));
    // The head and the shaft, pointing the way the page turns.
    double const head = right ? 12 : 24;
    double const tip = right ? 29 : 7;
    Draw(canvas, kWhite, Triangle(head, 5 + drop, tip, 12.5 + drop, head, 20 + drop));
    double const shaft = right ? 6 : 22;
    Draw(canvas, kWhite, Rect(shaft, 10 + drop, shaft + 8, 15 + drop));
    return canvas;
}

// 84 x 30: the red back button with its B; pressed, it sits lower in its edge's colour.
AlphaCanvas BackButton(Lettering& lettering, bool const pressed) {
    AlphaCanvas canvas(84, 30);
    Rgb const face = {230, 90, 70};
    Rgb const edge = {150, 50, 36};
    ButtonBody(canvas, face, edge, pressed, 12);
    double const drop = pressed ? 3 : 0;
    Draw(canvas, kWhite, Circle(15, 13 + drop, 9));
    int const y = pressed ? 3 : 0;
    lettering.Draw(canvas, "B", 13, 15, 18 + y, edge);
    lettering.Draw(canvas, "Back", 16, 52, 19 + y, kWhite, 1, edge);
    return canvas;
}

}  // namespace

bool DrawJournalPictures(std::string const& root, char const* const font) {
    Lettering lettering;
    if (!lettering.Open(font)) {
        return false;
    }
    bool ok = true;
    auto write = [&](std::string const& path, AlphaCanvas const& canvas) {
        ok = WritePicture(root, ("UI/journal/" + path).c_str(), canvas.Image()) && ok;
    };
    write("book.png", Book());
    write("medal.png", StarMedal());
    write("rank.png", RankRibbon());
    for (Continent const& continent : kContinents) {
        write(std::string("continent_") + continent.m_sFile + ".png",
              ContinentTag(lettering, continent));
    }
    write("frame.png", CardFrame());
    write("noframe.png", EmptyCardPlace(lettering));
    for (bool const right : {false, true}) {
        std::string const side = right ? "right" : "left";
        write("page_" + side + ".png", PageArrow(right, false));
        write("page_" + side + "_pressed.png", PageArrow(right, true));
    }
    write("back.png", BackButton(lettering, false));
    write("back_pressed.png", BackButton(lettering, true));
    return ok;
}

}  // namespace picgen
