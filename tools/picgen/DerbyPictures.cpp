#include "DerbyPictures.h"

#include "Canvas.h"
#include "Shapes.h"

#include <cmath>

namespace picgen {
namespace {

constexpr Rgb kInk{45, 30, 15};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGold{245, 185, 50};
constexpr Rgb kGoldLight{255, 225, 120};
constexpr Rgb kRed{220, 50, 50};

// The derby places the frame at (2, 200) and the fill at (36, 220) on the screen, and draws the
// fill first: the fill's 274 x 12 pixels lie at (34, 20) in the frame, under a window a pixel
// smaller all round, so that the frame hides the fill's ends.
constexpr unsigned kFrameWidth = 316;
constexpr unsigned kFrameHeight = 38;
constexpr unsigned kFluidWidth = 274;
constexpr unsigned kFluidHeight = 12;
constexpr double kWindowLeft = 35;
constexpr double kWindowTop = 21;
constexpr double kWindowRight = 307;
constexpr double kWindowBottom = 31;

// A stopwatch centred on (cx, cy): a crown on top, a red case, a white face with twelve marks,
// and hands at twelve and two o'clock.
void Stopwatch(AlphaCanvas& c, double const cx, double const cy, double const r) {
    Draw(c, kInk, RoundRect(cx - 4, cy - r - 4, cx + 4, cy - r + 2, 1.5));
    Draw(c, kGold, RoundRect(cx - 2.5, cy - r - 2.5, cx + 2.5, cy - r + 2, 1));
    Draw(c, kInk, Circle(cx, cy, r));
    Draw(c, kRed, Circle(cx, cy, r - 1.5));
    Draw(c, kWhite, Circle(cx, cy, r - 4.5));
    for (int mark = 0; mark < 12; ++mark) {
        double const a = mark * 2 * kCanvasPi / 12;
        double const inner = mark % 3 == 0 ? r - 9 : r - 7.5;
        double const ax = cx + std::sin(a) * inner;
        double const ay = cy - std::cos(a) * inner;
        double const bx = cx + std::sin(a) * (r - 5.5);
        double const by = cy - std::cos(a) * (r - 5.5);
        Draw(c, kInk,
             [=](double x, double y) { return SegmentDistance(x, y, ax, ay, bx, by) < 0.6; });
    }
    double const hand = 2 * kCanvasPi / 6;
    Draw(c, kInk, [=](double x, double y) {
        return SegmentDistance(x, y, cx, cy, cx, cy - (r - 7)) < 1.0 ||
               SegmentDistance(x, y, cx, cy, cx + std::sin(hand) * (r - 9),
                               cy - std::cos(hand) * (r - 9)) < 1.0;
    });
    Draw(c, kRed, Circle(cx, cy, 1.8));
}

// The bar's frame: a golden tube with a dark edge whose window is left clear for the fill below
// it, a glint of glass along the window's top, and the stopwatch at its left end.
AlphaCanvas TimerFrame() {
    AlphaCanvas c(kFrameWidth, kFrameHeight);
    auto const window = RoundRect(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom, 4);
    auto const outside = [window](auto const& shape) {
        return [=](double x, double y) { return shape(x, y) && !window(x, y); };
    };
    Draw(c, kInk, outside(RoundRect(26, 14, 314, 38, 9)));
    Draw(c, kGold, outside(RoundRect(28, 16, 312, 36, 7)));
    Draw(c, kGoldLight, outside(RoundRect(32, 17, 308, 20, 1.5)));
    Draw(c, {200, 140, 30}, outside(RoundRect(32, 32, 308, 35, 1.5)));
    Draw(c, kInk, [window](double x, double y) {
        return !window(x, y) && RoundRect(kWindowLeft - 1, kWindowTop - 1, kWindowRight + 1,
                                          kWindowBottom + 1, 5)(x, y);
    });
    c.Shade(kWhite, [](double x, double y) {
        return x > kWindowLeft + 4 && x < kWindowRight - 4 && y > kWindowTop + 1 &&
                       y < kWindowTop + 2.5
                   ? 0.45
                   : 0.0;
    });
    Stopwatch(c, 19, 20, 17);
    return c;
}

// The fill: a green fluid, lighter at the top and darker at the bottom. The derby squeezes the
// whole picture as the time runs out, so it changes only from top to bottom.
AlphaCanvas TimerFluid() {
    AlphaCanvas c(kFluidWidth, kFluidHeight);
    for (unsigned y = 0; y < kFluidHeight; ++y) {
        double const t = y / double(kFluidHeight - 1);
        Rgb const colour = y < 3 ? Rgb{185, 245, 120}
                                 : Rgb{static_cast<unsigned char>(110 - 50 * t),
                                       static_cast<unsigned char>(210 - 60 * t),
                                       static_cast<unsigned char>(55 - 20 * t)};
        for (unsigned x = 0; x < kFluidWidth; ++x) {
            c.Blend(x, y, colour, 1);
        }
    }
    return c;
}

// The count panel behind "popped / total" at the top of the screen: a rounded dark-blue card
// with a white rim, see-through enough to show the map, and a red balloon on its left.
AlphaCanvas CountPanel() {
    AlphaCanvas c(112, 34);
    Draw(c, kWhite, RoundRect(0, 0, 112, 34, 10));
    c.Shade({25, 60, 130},
            [](double x, double y) { return RoundRect(2, 2, 110, 32, 8)(x, y) ? 1.0 : 0.0; });
    double const cx = 17;
    double const cy = 13;
    Draw(c, kInk, [=](double x, double y) {
        double const dx = x - cx;
        double const along = (y - (cy + 12)) / 8;
        return along >= 0 && along <= 1 && std::fabs(dx - 1.5 * std::sin(along * kCanvasPi)) < 0.6;
    });
    Draw(c, kInk, Triangle(cx - 2.5, cy + 12.5, cx + 2.5, cy + 12.5, cx, cy + 9));
    Draw(c, kInk,
         [=](double x, double y) { return std::hypot((x - cx) / 8.5, (y - cy) / 10.5) <= 1; });
    Draw(c, kRed,
         [=](double x, double y) { return std::hypot((x - cx) / 7.5, (y - cy) / 9.5) <= 1; });
    Draw(c, {255, 170, 170}, Circle(cx - 3, cy - 4, 2));
    return c;
}

}  // namespace

bool DrawDerbyPictures(std::string const& root) {
    NamedPicture const pictures[] = {
        {"UI/Common/timer_frame_big.png", TimerFrame()},
        {"UI/Common/timer_fluid_big.png", TimerFluid()},
        {"UI/derby/count_panel.png", CountPanel()},
    };
    return WritePictures(root, pictures);
}

}  // namespace picgen
