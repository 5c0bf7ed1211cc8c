// Round 64-pixel badges seen on the globe's small planes: a white-rimmed disc of the badge's
// colour with its sign in the middle; the lit look lies on a golden halo with a lighter disc.
#include "GlobePictures.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace picgen {
namespace {

constexpr unsigned kSize = 64;
constexpr double kMiddle = kSize / 2.0;

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kInk = {45, 35, 35};
constexpr Rgb kHalo = {255, 226, 70};
constexpr Rgb kHaloRim = {255, 170, 20};

Rgb Lighter(Rgb const c) {
    auto const up = [](unsigned char const v) {
        return static_cast<unsigned char>(v + (255 - v) * 2 / 5);
    };
    return {up(c.r), up(c.g), up(c.b)};
}

AlphaCanvas Badge(Rgb const fill, bool const lit) {
    AlphaCanvas canvas(kSize);
    if (lit) {
        canvas.Disc(31.5, kHalo, kHaloRim, 3.0);
        canvas.Disc(26.0, Lighter(fill), kWhite, 3.5);
    } else {
        canvas.Disc(29.0, fill, kWhite, 4.0);
    }
    return canvas;
}

// Coverage of the pixel around (x, y) by a shape whose signed distance (negative inside) is d.
double Soft(double const d) {
    return std::clamp(0.5 - d, 0.0, 1.0);
}

// A flag on its pole, waving.
void Flag(AlphaCanvas& canvas, Rgb const cloth) {
    canvas.Shade(kInk, [](double x, double y) {
        return Soft(SegmentDistance(x, y, 22, 14, 22, 50) - 2.0);
    });
    canvas.Shade(cloth, [](double x, double y) {
        double const wave = 2.5 * std::sin((x - 24) / 20 * 2 * kCanvasPi);
        double const top = 15 + wave;
        double const bottom = 35 + wave;
        return x >= 24 && x <= 46 && y >= top && y <= bottom ? 1.0 : 0.0;
    });
}

// A padlock: its shackle and body.
void Padlock(AlphaCanvas& canvas) {
    constexpr Rgb kSteel = {70, 70, 80};
    canvas.Shade(kSteel, [](double x, double y) {
        double const ring = std::fabs(std::hypot(x - 43, y - 38) - 6.0) - 1.8;
        return y <= 39 ? Soft(ring) : 0.0;
    });
    canvas.Fill({250, 200, 40}, [](int x, int y) { return x >= 35 && x <= 51 && y >= 39 && y <= 52; });
    canvas.Fill(kInk, [](int x, int y) { return x >= 42 && x <= 44 && y >= 43 && y <= 48; });
}

// A tick in the lower right.
void Tick(AlphaCanvas& canvas) {
    canvas.Shade(kWhite, [](double x, double y) {
        double const d = std::min(SegmentDistance(x, y, 33, 44, 39, 51),
                                  SegmentDistance(x, y, 39, 51, 53, 33));
        return Soft(d - 3.5);
    });
    canvas.Shade({30, 120, 40}, [](double x, double y) {
        double const d = std::min(SegmentDistance(x, y, 33, 44, 39, 51),
                                  SegmentDistance(x, y, 39, 51, 53, 33));
        return Soft(d - 2.0);
    });
}

AlphaCanvas MissionOpen(bool const lit) {
    AlphaCanvas canvas = Badge({225, 60, 40}, lit);
    Flag(canvas, {255, 215, 40});
    return canvas;
}

AlphaCanvas MissionLocked(bool const lit) {
    AlphaCanvas canvas = Badge({140, 140, 145}, lit);
    Flag(canvas, {200, 200, 205});
    Padlock(canvas);
    return canvas;
}

AlphaCanvas MissionComplete(bool const lit) {
    AlphaCanvas canvas = Badge({40, 160, 70}, lit);
    Flag(canvas, {255, 215, 40});
    Tick(canvas);
    return canvas;
}

// A little house: walls, roof and door.
AlphaCanvas Headquarters(bool const lit) {
    AlphaCanvas canvas = Badge({40, 110, 200}, lit);
    canvas.Fill({245, 235, 210}, [](int x, int y) { return x >= 20 && x <= 44 && y >= 31 && y <= 48; });
    canvas.Shade({200, 50, 40}, [](double x, double y) {
        // The roof: a triangle from (16, 32) over (32, 15) to (48, 32).
        double const height = 32 - y;
        return y <= 32 && height >= 0 && std::fabs(x - kMiddle) <= 16 - height * 16 / 17 ? 1.0
                                                                                         : 0.0;
    });
    canvas.Fill({120, 70, 30}, [](int x, int y) { return x >= 29 && x <= 35 && y >= 38 && y <= 48; });
    return canvas;
}

AlphaCanvas Culture(Rgb const fill, bool const lit) {
    AlphaCanvas canvas = Badge(fill, lit);
    canvas.Fill({255, 215, 40}, [](int x, int y) { return InStar(x + 0.5, y + 0.5, 32, 33.5, 18); });
    return canvas;
}

// A map pin: a round head narrowing to its point, with a white dot.
AlphaCanvas Country(Rgb const fill, bool const lit) {
    AlphaCanvas canvas = Badge(fill, lit);
    canvas.Shade({230, 40, 50}, [](double x, double y) {
        double const head = std::hypot(x - 32, y - 25) - 11;
        // The point: a triangle from the head's sides down to (32, 52).
        double const t = (y - 25) / 27;
        double const point = y >= 25 && y <= 52 ? std::fabs(x - 32) - 10 * (1 - t) : 1e9;
        return Soft(std::min(head, point));
    });
    canvas.Shade(kWhite, [](double x, double y) { return Soft(std::hypot(x - 32, y - 25) - 4.5); });
    return canvas;
}

AlphaCanvas CultureBadge(bool const lit) {
    return Culture({120, 60, 170}, lit);
}
AlphaCanvas CountryBadge(bool const lit) {
    return Country({40, 150, 160}, lit);
}
// The quiz's answers: the same signs on a sky-blue badge.
AlphaCanvas QuizCultureBadge(bool const lit) {
    return Culture({90, 170, 230}, lit);
}
AlphaCanvas QuizCountryBadge(bool const lit) {
    return Country({90, 170, 230}, lit);
}

}  // namespace

bool DrawGlobePictures(std::string const& root) {
    struct Icon {
        char const* name;
        AlphaCanvas (*draw)(bool lit);
    };
    Icon const icons[] = {
        {"Mission", MissionOpen},
        {"Mission_Locked", MissionLocked},
        {"Mission_Complete", MissionComplete},
        {"HQ", Headquarters},
        {"Culture", CultureBadge},
        {"Country", CountryBadge},
        {"Quiz_Culture", QuizCultureBadge},
        {"Quiz_Country", QuizCountryBadge},
    };
    bool ok = true;
    for (Icon const& icon : icons) {
        std::string const plain = std::string("world/3D/Globe_") + icon.name + ".png";
        std::string const lit = std::string("world/3D/Globe_") + icon.name + "_Lit.png";
        ok = ok && WritePicture(root, plain.c_str(), icon.draw(false).Image()) &&
             WritePicture(root, lit.c_str(), icon.draw(true).Image());
    }
    return ok;
}

}  // namespace picgen
