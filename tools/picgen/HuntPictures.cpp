// The treasure hunt's pictures. The radar is a round green scope in a brass ring with range
// rings, a cross, a red treasure blip and an "X" for the spot; the sweep is a wedge of light
// that fades behind its leading edge, drawn on its own so that the layout can turn it. The
// plate is white with a golden rim. The big timer bar is the balloon derby's.
#include "HuntPictures.h"

#include "Canvas.h"
#include "Shapes.h"

#include <cmath>

namespace picgen {
namespace {

constexpr Rgb kBrass = {205, 160, 60};
constexpr Rgb kBrassDark = {130, 90, 30};
constexpr Rgb kScope = {20, 90, 50};
constexpr Rgb kScopeLine = {110, 220, 130};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kGold = {240, 190, 50};

// The radar and its sweep are this many pixels square; the scope's radius inside the ring.
constexpr unsigned kRadar = 64;
constexpr double kScopeRadius = 26;

AlphaCanvas Radar() {
    AlphaCanvas c(kRadar);
    double const m = kRadar / 2.0;
    Draw(c, kBrassDark, Circle(m, m + 1, 31));
    Draw(c, kBrass, Circle(m, m, 30.5));
    Draw(c, {250, 215, 120}, [m](double x, double y) {
        double const d = std::hypot(x - m, y - m);
        return d > 28 && d < 30 && y < m - 10;
    });
    Draw(c, kScope, Circle(m, m, kScopeRadius + 1));
    for (double const r : {8.0, 16.0, 24.0}) {
        Draw(c, kScopeLine, [m, r](double x, double y) {
            return std::fabs(std::hypot(x - m, y - m) - r) < 0.6;
        });
    }
    Draw(c, kScopeLine, [m](double x, double y) {
        return (std::fabs(x - m) < 0.5 || std::fabs(y - m) < 0.5) &&
               std::hypot(x - m, y - m) < kScopeRadius;
    });
    // The treasure: a red blip with a glow, and an "X" marking the spot.
    c.Shade({255, 80, 60}, [m](double x, double y) {
        double const d = std::hypot(x - (m + 11), y - (m - 9));
        return d < 6 ? 0.6 * (1 - d / 6) : 0.0;
    });
    Draw(c, {255, 70, 50}, Circle(m + 11, m - 9, 2.6));
    Draw(c, {250, 230, 90}, [m](double x, double y) {
        double const dx = x - (m - 12);
        double const dy = y - (m + 10);
        return std::fabs(dx) < 4 && std::fabs(dy) < 4 &&
               (std::fabs(dx - dy) < 1.1 || std::fabs(dx + dy) < 1.1);
    });
    return c;
}

// The sweep points up at rest: a bright edge along 12 o'clock and light fading anticlockwise
// behind it over a quarter turn, so that a clockwise turn trails it.
AlphaCanvas Sweep() {
    AlphaCanvas c(kRadar);
    double const m = kRadar / 2.0;
    c.Shade({170, 255, 170}, [m](double x, double y) {
        double const d = std::hypot(x - m, y - m);
        if (d > kScopeRadius) {
            return 0.0;
        }
        // Clockwise angle from straight up, 0 to 2 pi.
        double angle = std::atan2(x - m, m - y);
        if (angle < 0) {
            angle += 2 * kCanvasPi;
        }
        double const behind = 2 * kCanvasPi - angle;
        return behind < kCanvasPi / 2 ? 0.55 * (1 - behind / (kCanvasPi / 2)) : 0.0;
    });
    Draw(c, {220, 255, 220}, [m](double x, double y) {
        return std::fabs(x - m) < 0.7 && y <= m && y > m - kScopeRadius;
    });
    return c;
}

// 96 x 44: the plate behind the word "Found" and the count below it.
AlphaCanvas WhitePlate() {
    AlphaCanvas c(96, 44);
    Draw(c, {0, 0, 0}, RoundRect(1, 3, 96, 44, 10));
    Draw(c, kGold, RoundRect(0, 0, 95, 41, 10));
    Draw(c, kWhite, RoundRect(2.5, 2.5, 92.5, 38.5, 8));
    return c;
}

}  // namespace

bool DrawHuntPictures(std::string const& root) {
    NamedPicture const pictures[] = {
        {"UI/thunt/radar.png", Radar()},
        {"UI/thunt/sweep.png", Sweep()},
        {"UI/thunt/white.png", WhitePlate()},
    };
    return WritePictures(root, pictures);
}

}  // namespace picgen
