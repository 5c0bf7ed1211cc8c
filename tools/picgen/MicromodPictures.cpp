// The vehicles-and-themes menu's pictures and the micromods' hangar pictures. The menu sits on
// the console's monitor, so a theme shows around it at once: each theme has its own hangar
// (the console's hangar in the theme's colours with its own things on the roof and floor) and its
// own monitor casing with the theme's things on the casing and its name on the chin.
#include "MicromodPictures.h"

#include "Canvas.h"
#include "ConsolePictures.h"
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

// ---- The menu ----

// 200 x 20: a micromod's row, a bright teal pill on which the name shows in white.
AlphaCanvas Row() {
    AlphaCanvas canvas(200, 20);
    Draw(canvas, {10, 95, 100}, RoundRect(0, 1, 200, 20, 9));
    Draw(canvas, {30, 170, 170}, RoundRect(0, 0, 200, 18, 9));
    Draw(canvas, {110, 215, 210}, RoundRect(12, 2, 188, 5, 1.5));
    return canvas;
}

// 18 x 18: the tick of a micromod that is switched on, white on a green disc.
AlphaCanvas Tick() {
    AlphaCanvas canvas(18);
    Draw(canvas, {30, 110, 40}, Circle(9, 9, 8.8));
    Draw(canvas, {90, 200, 80}, Circle(9, 8.5, 7.6));
    Draw(canvas, kWhite, [](double const x, double const y) {
        return SegmentDistance(x, y, 4.8, 9, 8, 12.4) <= 1.5 ||
               SegmentDistance(x, y, 8, 12.4, 13.4, 5.6) <= 1.5;
    });
    return canvas;
}

// 16 x 18: the padlock of a micromod not owned: a silver shackle over a red body.
AlphaCanvas Lock() {
    AlphaCanvas canvas(16, 18);
    Draw(canvas, {200, 205, 215}, [](double const x, double const y) {
        double const d = std::hypot(x - 8, y - 7);
        return y < 9 && d <= 5.8 && d >= 3.4;
    });
    Draw(canvas, {150, 30, 40}, RoundRect(1, 7, 15, 18, 3));
    Draw(canvas, {235, 70, 70}, RoundRect(2, 8, 14, 16.5, 2));
    Draw(canvas, kNavy, Circle(8, 11, 1.7));
    Draw(canvas, kNavy, Rect(7.3, 11.5, 8.7, 14.5));
    return canvas;
}

// 18 x 18: a little yellow plane flying at the highlighted row.
AlphaCanvas Selection() {
    AlphaCanvas canvas(18);
    Draw(canvas, kGoldDark, [](double const x, double const y) {
        return RoundRect(1, 7.2, 17, 11.2, 2)(x, y) || Triangle(9, 1, 13, 9, 6, 9)(x, y) ||
               Triangle(9, 17, 13, 9, 6, 9)(x, y) || Triangle(1, 4, 4, 9, 1, 14)(x, y);
    });
    Draw(canvas, kGold, [](double const x, double const y) {
        return RoundRect(2, 8, 16, 10.4, 1.2)(x, y) || Triangle(9, 2.5, 12, 9, 7, 9)(x, y) ||
               Triangle(9, 15.5, 12, 9, 7, 9)(x, y);
    });
    Draw(canvas, {230, 70, 60}, Circle(16, 9.2, 1.6));
    return canvas;
}

// 28 x 20: a scroll arrow, a white chevron on a round green button; pressed, the button is
// orange and the chevron sits lower.
AlphaCanvas ScrollButton(bool const up, bool const pressed) {
    AlphaCanvas canvas(28, 20);
    Rgb const face = pressed ? Rgb{245, 140, 40} : Rgb{70, 185, 90};
    Rgb const edge = pressed ? Rgb{170, 85, 20} : Rgb{30, 115, 50};
    Draw(canvas, edge, RoundRect(0, 1, 28, 20, 9));
    Draw(canvas, face, RoundRect(0, 0, 28, 18, 9));
    double const drop = pressed ? 1 : 0;
    double const tip = up ? 5 : 13;
    double const base = up ? 12 : 6;
    Draw(canvas, kWhite, [=](double const x, double const y) {
        return SegmentDistance(x, y, 8, base + drop, 14, tip + drop) <= 1.8 ||
               SegmentDistance(x, y, 14, tip + drop, 20, base + drop) <= 1.8;
    });
    return canvas;
}

// ---- The vehicles ----

// 128 x 88: the striped balloon with its basket, floating over the hangar's circle.
AlphaCanvas Balloon() {
    AlphaCanvas canvas(128, 88);
    Rgb const stripes[] = {{235, 80, 70}, {250, 205, 60}, {80, 170, 230}, {250, 205, 60}};
    auto const envelope = [](double const x, double const y) {
        double const u = (x - 64) / 30;
        double const v = (y - 30) / 28;
        return (u * u + v * v <= 1) || Triangle(38, 40, 90, 40, 64, 66)(x, y);
    };
    Draw(canvas, {150, 40, 40}, envelope);
    Draw(canvas, stripes[0], [&](double const x, double const y) {
        return envelope(x, y) && std::fabs(x - 64) < (29 - std::fabs(y - 30) * 0.3);
    });
    for (int stripe = 1; stripe < 4; ++stripe) {
        double const half = 22 - stripe * 6;
        Draw(canvas, stripes[stripe], [&](double const x, double const y) {
            return envelope(x, y) && std::fabs(x - 64) < half * (1 - std::fabs(y - 30) / 70);
        });
    }
    Draw(canvas, kWhite, [](double const x, double const y) {
        double const u = (x - 52) / 5;
        double const v = (y - 16) / 8;
        return u * u + v * v <= 1;
    });
    Draw(canvas, {90, 60, 40}, [](double const x, double const y) {
        return SegmentDistance(x, y, 56, 64, 56, 74) <= 0.7 ||
               SegmentDistance(x, y, 72, 64, 72, 74) <= 0.7;
    });
    Draw(canvas, {150, 100, 50}, RoundRect(53, 73, 75, 86, 2));
    Draw(canvas, {190, 140, 80}, Rect(55, 75, 73, 78));
    return canvas;
}

// ---- The themes ----

// The things a theme adds on the hangar's roof band and floor, and on its monitor's casing.
using Decoration = void (*)(AlphaCanvas& canvas, bool monitor);

void Stars(AlphaCanvas& canvas, double const top, double const bottom, Rgb const colour,
           int const count) {
    for (int i = 0; i < count; ++i) {
        double const x = 8 + std::fmod(i * 83.7, canvas.Width() - 16);
        double const y = top + std::fmod(i * 37.3, bottom - top);
        double const r = 2.2 + (i % 3);
        Draw(canvas, colour,
             [=](double const px, double const py) { return InStar(px, py, x, y, r); });
    }
}

void MoonGarden(AlphaCanvas& canvas, bool const monitor) {
    if (monitor) {
        Stars(canvas, 1, 8, {255, 240, 170}, 9);
        Draw(canvas, {255, 240, 170}, [](double const x, double const y) {
            return Circle(276, 180, 7)(x, y) && !Circle(279, 177, 6)(x, y);
        });
        return;
    }
    Stars(canvas, 4, 26, {255, 240, 170}, 14);
    Draw(canvas, {255, 240, 170}, [](double const x, double const y) {
        return Circle(300, 14, 10)(x, y) && !Circle(305, 10, 9)(x, y);
    });
    // Flowers along the floor's edge.
    Rgb const petals[] = {{240, 130, 200}, {250, 220, 90}, {170, 140, 250}};
    for (int flower = 0; flower < 16; ++flower) {
        double const x = 10 + flower * 20;
        double const y = 232 - (flower % 2) * 4;
        Draw(canvas, {70, 150, 80}, Rect(x - 0.7, y - 4, x + 0.7, 240));
        Draw(canvas, petals[flower % 3], Circle(x, y - 6, 4));
        Draw(canvas, {255, 250, 220}, Circle(x, y - 6, 1.6));
    }
}

void CoralReef(AlphaCanvas& canvas, bool const monitor) {
    double const bottom = monitor ? 8 : 28;
    for (int bubble = 0; bubble < (monitor ? 10 : 16); ++bubble) {
        double const x = 12 + bubble * (monitor ? 28.5 : 19.7);
        double const y = 2 + std::fmod(bubble * 7.3, bottom - 4);
        double const r = monitor ? 1.6 : 2 + bubble % 3;
        Draw(canvas, {230, 250, 255}, [=](double const px, double const py) {
            double const d = std::hypot(px - x, py - y);
            return d <= r + 1 && d >= r - 0.2;
        });
    }
    if (monitor) {
        return;
    }
    // Coral and a starfish on the sandy floor.
    Rgb const corals[] = {{250, 110, 110}, {250, 160, 70}, {240, 100, 170}};
    for (int coral = 0; coral < 8; ++coral) {
        double const x = 14 + coral * 41;
        Rgb const colour = corals[coral % 3];
        Draw(canvas, colour, [=](double const px, double const py) {
            return SegmentDistance(px, py, x, 240, x, 222) <= 2 ||
                   SegmentDistance(px, py, x, 230, x - 7, 220) <= 1.6 ||
                   SegmentDistance(px, py, x, 227, x + 6, 217) <= 1.6;
        });
    }
    Draw(canvas, {250, 170, 60},
         [](double const x, double const y) { return InStar(x, y, 160, 228, 8); });
}

void StarryNight(AlphaCanvas& canvas, bool const monitor) {
    Stars(canvas, monitor ? 1 : 3, monitor ? 8 : 27, {255, 230, 110}, monitor ? 12 : 20);
    if (monitor) {
        return;
    }
    // A swirl of the night sky on the floor.
    Draw(canvas, {120, 150, 240}, [](double const x, double const y) {
        double const dx = (x - 160) / 3.5;
        double const dy = y - 222;
        double const d = std::hypot(dx, dy);
        double const angle = std::atan2(dy, dx);
        return d > 3 && d < 16 && std::fabs(std::fmod(d - angle * 2.5 + 60, 6) - 3) < 1;
    });
}

void SnowyPeaks(AlphaCanvas& canvas, bool const monitor) {
    double const base = monitor ? 8 : 29;
    double const height = monitor ? 6 : 20;
    for (int peak = 0; peak < 8; ++peak) {
        double const x = 20 + peak * 40;
        Draw(canvas, {120, 140, 170},
             Triangle(x - height * 1.4, base, x, base - height, x + height * 1.4, base));
        Draw(canvas, kWhite,
             Triangle(x - height * 0.5, base - height * 0.64, x, base - height, x + height * 0.5,
                      base - height * 0.64));
    }
    if (!monitor) {
        for (int flake = 0; flake < 30; ++flake) {
            double const x = 6 + std::fmod(flake * 61.3, 308);
            double const y = 200 + std::fmod(flake * 13.7, 38);
            Draw(canvas, kWhite, Circle(x, y, 1.5));
        }
    }
}

struct Theme {
    char const* m_sStem;
    // The theme's name, as the micromod list gives it.
    char const* m_sName;
    HangarLook m_hangar;
    MonitorLook m_monitor;
    Decoration m_pDecoration;
};

Theme const kThemes[] = {
    {"moon",
     "Moon Garden",
     {{70, 70, 140},
      {58, 58, 120},
      {25, 30, 75},
      {200, 170, 250},
      {30, 40, 100},
      {80, 90, 160},
      {50, 110, 80},
      {70, 130, 100},
      {110, 110, 140},
      {90, 95, 130},
      {75, 80, 115},
      {240, 230, 160},
      {150, 120, 210}},
     {{140, 110, 220}, {80, 55, 150}, {200, 180, 255}},
     MoonGarden},
    {"reef",
     "Coral Reef",
     {{120, 215, 220},
      {100, 195, 205},
      {20, 120, 170},
      {250, 120, 110},
      {40, 140, 210},
      {110, 200, 235},
      {250, 140, 120},
      {250, 180, 150},
      {230, 210, 160},
      {240, 222, 170},
      {220, 200, 150},
      {250, 120, 110},
      {250, 140, 90}},
     {{250, 130, 120}, {190, 70, 70}, {255, 200, 190}},
     CoralReef},
    {"starry",
     "Starry Night",
     {{60, 50, 120},
      {50, 40, 105},
      {20, 20, 60},
      {250, 200, 70},
      {20, 30, 90},
      {60, 80, 170},
      {40, 60, 110},
      {60, 80, 140},
      {90, 90, 120},
      {50, 55, 100},
      {40, 45, 85},
      {250, 210, 80},
      {250, 200, 70}},
     {{40, 60, 150}, {20, 30, 90}, {250, 210, 80}},
     StarryNight},
    {"snowy",
     "Snowy Peaks",
     {{235, 242, 250},
      {215, 225, 240},
      {150, 190, 230},
      {90, 140, 200},
      {170, 210, 245},
      {230, 240, 255},
      {240, 245, 255},
      {210, 225, 240},
      {180, 190, 205},
      {245, 248, 255},
      {220, 228, 240},
      {120, 170, 230},
      {90, 140, 200}},
     {{235, 240, 250}, {130, 160, 200}, {255, 255, 255}},
     SnowyPeaks},
};

AlphaCanvas ThemeHangar(Theme const& theme) {
    AlphaCanvas canvas = HangarPicture(theme.m_hangar);
    theme.m_pDecoration(canvas, false);
    return canvas;
}

// The theme's monitor: its casing and things, and its name on the chin left of the smile.
AlphaCanvas ThemeMonitor(Lettering& lettering, Theme const& theme) {
    AlphaCanvas canvas = MonitorPicture(theme.m_monitor);
    theme.m_pDecoration(canvas, true);
    Draw(canvas, theme.m_monitor.m_casingDark, RoundRect(56, 173, 124, 187, 6));
    lettering.Draw(canvas, theme.m_sName, 10, 90, 184, kWhite);
    return canvas;
}

}  // namespace

bool DrawMicromodPictures(std::string const& root, char const* const font) {
    Lettering lettering;
    if (!lettering.Open(font)) {
        return false;
    }
    bool ok = true;
    auto write = [&](std::string const& path, AlphaCanvas const& canvas) {
        ok = WritePicture(root, path.c_str(), canvas.Image()) && ok;
    };
    write("UI/micromodsmenu/row.png", Row());
    write("UI/micromodsmenu/check.png", Tick());
    write("UI/micromodsmenu/lock.png", Lock());
    write("UI/micromodsmenu/selection.png", Selection());
    for (bool const up : {true, false}) {
        std::string const side = up ? "up" : "down";
        write("UI/micromodsmenu/" + side + ".png", ScrollButton(up, false));
        write("UI/micromodsmenu/" + side + "_pressed.png", ScrollButton(up, true));
    }
    // The green biplane and the blue seaplane: the still picture, then the propeller's frames.
    PlaneLook const green = {{110, 205, 90}, {60, 150, 50}, {245, 245, 245}, false};
    PlaneLook const blue = {{90, 160, 240}, {40, 100, 190}, {250, 200, 60}, true};
    for (int frame = 0; frame < 4; ++frame) {
        std::string const number = std::to_string(frame + 1);
        write("frontend/micromods/biplane_" + number + ".png", BiplanePicture(frame, green));
        write("frontend/micromods/seaplane_" + number + ".png", BiplanePicture(frame, blue));
    }
    write("frontend/micromods/balloon.png", Balloon());
    for (Theme const& theme : kThemes) {
        write(std::string("frontend/micromods/") + theme.m_sStem + "_hangar.png",
              ThemeHangar(theme));
        write(std::string("frontend/micromods/") + theme.m_sStem + "_monitor.png",
              ThemeMonitor(lettering, theme));
    }
    return ok;
}

}  // namespace picgen
