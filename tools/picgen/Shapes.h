// Shapes for the small pictures of picgen, given as predicates over points in pixels, and their
// drawing with the coverage of 4 x 4 samples per pixel.
#pragma once

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace picgen {

// Shapes are tested at 4 x 4 points per pixel; their share is the coverage.
constexpr int kSamples = 4;

template <typename Inside>
inline void Draw(AlphaCanvas& canvas, Rgb const c, Inside const& inside) {
    canvas.Shade(c, [&inside](double const x, double const y) {
        int hits = 0;
        for (int i = 0; i < kSamples; ++i) {
            for (int j = 0; j < kSamples; ++j) {
                hits +=
                    inside(x - 0.5 + (i + 0.5) / kSamples, y - 0.5 + (j + 0.5) / kSamples) ? 1 : 0;
            }
        }
        return hits / double(kSamples * kSamples);
    });
}

// A rectangle with rounded corners, left, top, right, bottom in pixels.
inline auto RoundRect(double const l, double const t, double const r, double const b,
               double const radius) {
    return [=](double const x, double const y) {
        double const cx = std::clamp(x, l + radius, r - radius);
        double const cy = std::clamp(y, t + radius, b - radius);
        return x >= l && x <= r && y >= t && y <= b && std::hypot(x - cx, y - cy) <= radius;
    };
}

inline auto Rect(double const l, double const t, double const r, double const b) {
    return [=](double const x, double const y) { return x >= l && x < r && y >= t && y < b; };
}

inline auto Circle(double const cx, double const cy, double const radius) {
    return [=](double const x, double const y) { return std::hypot(x - cx, y - cy) <= radius; };
}

// The triangle a, b, c (either winding).
inline auto Triangle(double const ax, double const ay, double const bx, double const by, double const cx,
              double const cy) {
    return [=](double const x, double const y) {
        double const d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
        double const d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
        double const d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
        bool const negative = d1 < 0 || d2 < 0 || d3 < 0;
        bool const positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };
}

// A soft glow of the colour around a button's place: a picture of width by height whose middle
// rectangle of (width - 2 reach) by (height - 2 reach) holds strength, fading to nothing over
// reach pixels around it.
inline AlphaCanvas ButtonGlow(unsigned const width, unsigned const height, double const reach,
                              double const strength, Rgb const c) {
    AlphaCanvas canvas(width, height);
    double const halfX = width / 2.0;
    double const halfY = height / 2.0;
    canvas.Shade(c, [=](double const x, double const y) {
        double const dx = std::max(std::fabs(x - halfX) - (halfX - reach), 0.0);
        double const dy = std::max(std::fabs(y - halfY) - (halfY - reach), 0.0);
        double const d = std::hypot(dx, dy);
        return d < reach ? strength * (1 - d / reach) : 0.0;
    });
    return canvas;
}

// A big rounded button's body filling the canvas: its face on a darker edge that shows as a lip
// below it, with a white shine along the top; pressed, the face takes the edge's colour and
// sits three pixels lower, without the shine.
inline void ButtonBody(AlphaCanvas& canvas, Rgb const face, Rgb const edge, bool const pressed,
                       double const radius) {
    double const w = canvas.Width();
    double const h = canvas.Height();
    double const drop = pressed ? 3 : 0;
    Draw(canvas, edge, RoundRect(1, 4, w - 1, h - 1, radius));
    Draw(canvas, pressed ? edge : face, RoundRect(1, 1 + drop, w - 1, h - 5 + drop, radius));
    if (!pressed) {
        Draw(canvas, {255, 255, 255}, RoundRect(12, 5, w - 12, 9, 2));
    }
}

// 16 x 20: a padlock: a shackle over a body on a darker edge, with a keyhole.
struct PadlockColours {
    Rgb m_shackle;
    Rgb m_edge;
    Rgb m_body;
    Rgb m_keyhole;
};
inline AlphaCanvas Padlock(PadlockColours const& c) {
    AlphaCanvas canvas(16, 20);
    auto const outer = Circle(8, 8, 6);
    auto const inner = Circle(8, 8, 3.5);
    Draw(canvas, c.m_shackle,
         [=](double const x, double const y) { return y < 10 && outer(x, y) && !inner(x, y); });
    Draw(canvas, c.m_edge, RoundRect(1, 8, 15, 20, 3));
    Draw(canvas, c.m_body, RoundRect(2, 9, 14, 18, 2));
    Draw(canvas, c.m_keyhole, Circle(8, 12.5, 1.8));
    Draw(canvas, c.m_keyhole, Rect(7.3, 13, 8.7, 16.5));
    return canvas;
}

// The letters of YES and NO.
Glyph const kY = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};
Glyph const kE = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
Glyph const kS = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
Glyph const kN = {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"};
Glyph const kO = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
Glyph const kQuestion = {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."};

}  // namespace picgen
