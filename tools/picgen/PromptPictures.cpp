// The pictures of the button prompt (a disc per button with its letter or sign, a brighter
// flash of each, the d-pad plain and lit) and the sparkle of the bursts.
#include "PromptPictures.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using picgen::Glyph;
using Colour = picgen::Rgb;
using Canvas = picgen::AlphaCanvas;

constexpr Glyph kLetterA = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
constexpr Glyph kLetterB = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
constexpr Glyph kQuestion = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};

constexpr Colour kWhite = {255, 255, 255};
constexpr Colour kDark = {30, 30, 40};
constexpr Colour kFlashFill = {255, 250, 200};

// Every prompt picture has the d-pad's size: the prompt swaps textures under one quad, which
// keeps the first picture's size and texture rectangle.
constexpr unsigned kPromptSize = 40;

// A button disc: plain, or flashing (pale, the sign in the button's colour).
Canvas Button(Colour const fill, Colour const rim, bool const flash) {
    Canvas canvas(kPromptSize);
    canvas.Disc(18.5, flash ? kFlashFill : fill, rim, 2.5);
    return canvas;
}

Canvas Letter(Colour const fill, Colour const rim, Glyph const& glyph, bool const flash) {
    Canvas canvas = Button(fill, rim, flash);
    canvas.Text(glyph, 4, flash ? rim : kWhite);
    return canvas;
}

Canvas Home(bool const flash) {
    Colour const fill = {40, 110, 220};
    Colour const rim = {15, 50, 120};
    Canvas canvas = Button(fill, rim, flash);
    Colour const sign = flash ? rim : kWhite;
    // A roof over a house with a door, drawn on a 32-pixel grid centred in the disc.
    canvas.Fill(sign, [](int x, int y) {
        x = x * 4 / 5;
        y = y * 4 / 5;
        bool const roof = y >= 7 && y <= 15 && std::abs(x - 16) <= y - 6;
        bool const body = y >= 15 && y <= 24 && x >= 10 && x <= 22;
        bool const door = y >= 19 && x >= 14 && x <= 18;
        return roof || (body && !door);
    });
    return canvas;
}

// The d-pad: a grey cross with arrow marks; lit, its arms turn yellow.
Canvas Dpad(bool const lit) {
    Canvas canvas(40);
    Colour const rim = {40, 40, 50};
    Colour const arm = lit ? Colour{255, 210, 40} : Colour{150, 150, 165};
    canvas.Fill(rim, [](int x, int y) {
        return (x >= 13 && x <= 26 && y >= 1 && y <= 38) ||
               (y >= 13 && y <= 26 && x >= 1 && x <= 38);
    });
    canvas.Fill(arm, [](int x, int y) {
        return (x >= 15 && x <= 24 && y >= 3 && y <= 36) ||
               (y >= 15 && y <= 24 && x >= 3 && x <= 36);
    });
    canvas.Fill(kDark, [](int x, int y) {
        int const cx = std::abs(x - 19) + std::abs(x - 20);
        int const cy = std::abs(y - 19) + std::abs(y - 20);
        bool const up = y >= 5 && y <= 9 && cx <= 2 * (y - 5) + 1;
        bool const down = y >= 30 && y <= 34 && cx <= 2 * (34 - y) + 1;
        bool const left = x >= 5 && x <= 9 && cy <= 2 * (x - 5) + 1;
        bool const right = x >= 30 && x <= 34 && cy <= 2 * (34 - x) + 1;
        return up || down || left || right;
    });
    return canvas;
}

// A four-pointed white star with a warm glow, fading out to its tips.
Canvas Sparkle() {
    Canvas canvas(16);
    for (unsigned y = 0; y < 16; ++y) {
        for (unsigned x = 0; x < 16; ++x) {
            double const dx = std::fabs(x + 0.5 - 8.0);
            double const dy = std::fabs(y + 0.5 - 8.0);
            double const star = std::max(1.0 - (dx * dy) / 2.5 - std::hypot(dx, dy) / 8.0, 0.0);
            double const glow = std::max(0.6 - std::hypot(dx, dy) / 6.0, 0.0);
            canvas.Blend(x, y, {255, 220, 120}, glow);
            canvas.Blend(x, y, kWhite, star);
        }
    }
    return canvas;
}

bool Write(std::string const& root, char const* const path, Canvas const& canvas) {
    return picgen::WritePicture(root, path, canvas.Image());
}

}  // namespace

bool WritePromptPictures(std::string const& root) {
    Colour const green = {40, 170, 70};
    Colour const greenRim = {15, 80, 30};
    Colour const red = {220, 50, 50};
    Colour const redRim = {110, 20, 20};
    Colour const yellow = {240, 180, 20};
    Colour const yellowRim = {130, 90, 10};
    return Write(root, "UI/A.png", Letter(green, greenRim, kLetterA, false)) &&
           Write(root, "UI/A_flash.png", Letter(green, greenRim, kLetterA, true)) &&
           Write(root, "UI/B.png", Letter(red, redRim, kLetterB, false)) &&
           Write(root, "UI/B_flash.png", Letter(red, redRim, kLetterB, true)) &&
           Write(root, "UI/Hint.png", Letter(yellow, yellowRim, kQuestion, false)) &&
           Write(root, "UI/Hint_flash.png", Letter(yellow, yellowRim, kQuestion, true)) &&
           Write(root, "UI/Home.png", Home(false)) &&
           Write(root, "UI/Home_flash.png", Home(true)) &&
           Write(root, "UI/dpad.png", Dpad(false)) && Write(root, "UI/dpad_lit.png", Dpad(true)) &&
           Write(root, "UI/Common/Sparkle.png", Sparkle());
}
