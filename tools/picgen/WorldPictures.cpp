// The globe world's pictures, drawn from plain shapes: the zoom button is a magnifying glass with
// a plus or a minus on a blue badge (lit, the badge brightens on a golden halo); the sky behind
// the globe is a deep blue night with a faint milky band and soft stars; the tutorial's pen is a
// smiling orange stylus whose tip is the picture's top-left corner, where it touches.
#include "WorldPictures.h"

#include "Canvas.h"

#include <cmath>
#include <cstdint>

namespace picgen {

namespace {

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kInk = {45, 30, 35};

// Coverage of a round-ended stroke of the radius along the segment from a to b.
double Stroke(double const x, double const y, double const ax, double const ay, double const bx,
              double const by, double const radius) {
    return std::clamp(radius - SegmentDistance(x, y, ax, ay, bx, by) + 0.5, 0.0, 1.0);
}

// ---- The zoom button, 48 x 48 ----

constexpr unsigned kZoomSize = 48;
constexpr double kLensX = 20.0;
constexpr double kLensY = 20.0;

AlphaCanvas Zoom(bool const in, bool const lit) {
    AlphaCanvas canvas(kZoomSize);
    if (lit) {
        canvas.Disc(23.5, {255, 226, 70}, {255, 170, 20}, 1.5);
        canvas.Disc(20.5, {120, 195, 255}, kWhite, 2.5);
    } else {
        canvas.Disc(22.5, {55, 130, 215}, kWhite, 2.5);
    }
    // The handle, outlined, then the lens over its end.
    canvas.Shade(kInk, [](double x, double y) { return Stroke(x, y, 27, 27, 36.5, 36.5, 4.6); });
    Rgb const handle = lit ? Rgb{245, 95, 70} : Rgb{205, 60, 45};
    canvas.Shade(handle, [](double x, double y) { return Stroke(x, y, 27, 27, 36.5, 36.5, 3.3); });
    canvas.DiscAt(kLensX, kLensY, 13.0, kInk, kInk, 0.0);
    canvas.DiscAt(kLensX, kLensY, 12.0, lit ? Rgb{245, 252, 255} : Rgb{205, 232, 250},
                  lit ? Rgb{255, 215, 60} : Rgb{235, 175, 40}, 3.0);
    // A glint on the glass.
    canvas.Shade(
        kWhite, [](double x, double y) { return 0.9 * Stroke(x, y, 14.5, 17.5, 16.5, 14.5, 1.2); });
    Rgb const sign = in ? Rgb{30, 140, 60} : Rgb{205, 45, 40};
    canvas.Shade(sign, [](double x, double y) {
        return Stroke(x, y, kLensX - 5, kLensY, kLensX + 5, kLensY, 1.9);
    });
    if (in) {
        canvas.Shade(sign, [](double x, double y) {
            return Stroke(x, y, kLensX, kLensY - 5, kLensX, kLensY + 5, 1.9);
        });
    }
    return canvas;
}

// ---- The sky behind the globe, 320 x 240 ----

double Mix(double const a, double const b, double const t) {
    return a + (b - a) * t;
}

// A small deterministic generator, so that the stars fall in the same places on every run.
class Scatter {
public:
    double Next() {
        m_uiState = m_uiState * 1664525u + 1013904223u;
        return (m_uiState >> 8) / 16777216.0;
    }

private:
    std::uint32_t m_uiState = 20240611u;
};

AlphaCanvas Background() {
    constexpr unsigned kWidth = 320;
    constexpr unsigned kHeight = 240;
    AlphaCanvas canvas(kWidth, kHeight);
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            double const px = x + 0.5;
            double const py = y + 0.5;
            double const t = py / kHeight;
            // A glow where the globe stands, and a faint milky band from the lower left to the
            // upper right, wavering.
            double const glow =
                std::exp(-(std::pow((px - 160) / 150, 2) + std::pow((py - 120) / 120, 2)));
            double const across = (py - (210 - 0.55 * px)) / 34 + 0.35 * std::sin(px * 0.045) +
                                  0.2 * std::sin(px * 0.13 + py * 0.07);
            double const band = 0.5 * std::exp(-across * across);
            double const r = Mix(6, 16, t) + 18 * glow + 45 * band;
            double const g = Mix(10, 32, t) + 26 * glow + 35 * band;
            double const b = Mix(38, 90, t) + 40 * glow + 70 * band;
            canvas.Blend(x, y,
                         {static_cast<unsigned char>(std::lround(r)),
                          static_cast<unsigned char>(std::lround(g)),
                          static_cast<unsigned char>(std::lround(b))},
                         1.0);
        }
    }
    Scatter scatter;
    Rgb const tints[] = {{255, 255, 250}, {255, 240, 200}, {210, 225, 255}};
    for (int star = 0; star < 140; ++star) {
        double const sx = scatter.Next() * kWidth;
        double const sy = scatter.Next() * kHeight;
        double const size = 0.45 + scatter.Next() * scatter.Next() * 1.3;
        double const brightness = 0.45 + 0.55 * scatter.Next();
        Rgb const tint = tints[star % 3];
        // Every tenth star twinkles: a soft cross of light through it.
        bool const sparkle = star % 10 == 0;
        canvas.Shade(tint, [=](double x, double y) {
            double const dx = x - sx;
            double const dy = y - sy;
            if (std::fabs(dx) > 12 || std::fabs(dy) > 12) {
                return 0.0;
            }
            double light = brightness * std::exp(-(dx * dx + dy * dy) / (size * size));
            if (sparkle) {
                light += 0.55 * std::exp(-std::fabs(dx) / 3.5 - dy * dy / 0.4) +
                         0.55 * std::exp(-std::fabs(dy) / 3.5 - dx * dx / 0.4);
            }
            return light;
        });
    }
    return canvas;
}

// ---- The tutorial's pen, 48 x 64 ----

// The pen lies from its tip at (4, 4) down to the lower right; u runs along it, v across.
constexpr double kPenTipX = 4.0;
constexpr double kPenTipY = 4.0;
constexpr double kPenAlongX = 0.5547;
constexpr double kPenAlongY = 0.8321;

double Along(double const x, double const y) {
    return (x - kPenTipX) * kPenAlongX + (y - kPenTipY) * kPenAlongY;
}

double Across(double const x, double const y) {
    return -(x - kPenTipX) * kPenAlongY + (y - kPenTipY) * kPenAlongX;
}

// The pen's point on its axis at u.
double PenX(double const u) {
    return kPenTipX + u * kPenAlongX;
}

double PenY(double const u) {
    return kPenTipY + u * kPenAlongY;
}

// Coverage of the pen's outline grown by grow: a cone from the tip to u 13, then a round-ended
// barrel to u 57.
double PenShape(double const x, double const y, double const grow) {
    double const u = Along(x, y);
    double const v = std::fabs(Across(x, y));
    double const cone = u < 0 ? 0.0
                              : std::clamp(0.6 + u * 0.36 + grow - v + 0.5, 0.0, 1.0) *
                                    std::clamp(u + grow + 0.5, 0.0, 1.0);
    double const barrel = Stroke(x, y, PenX(14), PenY(14), PenX(57), PenY(57), 6.5 + grow);
    return std::max(u < 14.5 ? cone : 0.0, barrel);
}

// Coverage of the pen's part between u0 and u1 (soft over a pixel at each end).
double PenPart(double const x, double const y, double const u0, double const u1) {
    double const u = Along(x, y);
    return PenShape(x, y, 0) * std::clamp(u - u0 + 0.5, 0.0, 1.0) *
           std::clamp(u1 - u + 0.5, 0.0, 1.0);
}

AlphaCanvas Stylus() {
    AlphaCanvas canvas(48, 64);
    canvas.Shade(kInk, [](double x, double y) { return PenShape(x, y, 1.3); });
    canvas.Shade({175, 180, 195}, [](double x, double y) { return PenPart(x, y, -1, 12); });
    canvas.Shade({70, 70, 85}, [](double x, double y) { return PenPart(x, y, -1, 3.5); });
    canvas.Shade({225, 230, 240}, [](double x, double y) { return PenPart(x, y, 12, 17); });
    canvas.Shade({255, 150, 40}, [](double x, double y) { return PenPart(x, y, 17, 52); });
    canvas.Shade({60, 130, 230}, [](double x, double y) { return PenPart(x, y, 52, 70); });
    // A shine down one side of the barrel.
    canvas.Shade({255, 225, 170}, [](double x, double y) {
        return 0.8 * Stroke(x, y, PenX(19) + 3.3 * kPenAlongY, PenY(19) - 3.3 * kPenAlongX,
                            PenX(49) + 3.3 * kPenAlongY, PenY(49) - 3.3 * kPenAlongX, 0.9);
    });
    // The face, looking out of the barrel: eyes across it, the smile below them toward the cap.
    for (double const side : {-2.6, 2.6}) {
        canvas.Shade(kInk, [side](double x, double y) {
            double const u = Along(x, y) - 29;
            double const v = Across(x, y) - side;
            return std::clamp(1.35 - std::hypot(u, v) + 0.5, 0.0, 1.0);
        });
        canvas.Shade({255, 120, 110}, [side](double x, double y) {
            double const u = Along(x, y) - 33;
            double const v = Across(x, y) - side * 1.5;
            return 0.7 * std::clamp(1.3 - std::hypot(u, v) + 0.5, 0.0, 1.0);
        });
    }
    canvas.Shade(kInk, [](double x, double y) {
        double const u = Along(x, y) - 31;
        double const v = Across(x, y);
        double const ring = std::clamp(0.8 - std::fabs(std::hypot(u, v) - 3.2) + 0.5, 0.0, 1.0);
        return u > 1.0 ? ring : 0.0;
    });
    return canvas;
}

}  // namespace

bool DrawWorldPictures(std::string const& root) {
    return WritePicture(root, "Icons/Icon_Zoom_In.png", Zoom(true, false).Image()) &&
           WritePicture(root, "Icons/Icon_Zoom_In_lit.png", Zoom(true, true).Image()) &&
           WritePicture(root, "Icons/Icon_Zoom_Out.png", Zoom(false, false).Image()) &&
           WritePicture(root, "Icons/Icon_Zoom_Out_lit.png", Zoom(false, true).Image()) &&
           WritePicture(root, "world/3D/Background.png", Background().Image()) &&
           WritePicture(root, "Sprites/stylus.png", Stylus().Image());
}

}  // namespace picgen
