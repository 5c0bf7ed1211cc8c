// A picture with alpha being drawn, for the small pictures of picgen: coverage blending, discs,
// 5 x 7 glyphs and shapes given as predicates over the pixels.
#pragma once

#include "capture/Image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace picgen {

struct Rgb {
    unsigned char r, g, b;
};

// The distance from (px, py) to the segment from a to b.
inline double SegmentDistance(double const px, double const py, double const ax, double const ay,
                              double const bx, double const by) {
    double const dx = bx - ax;
    double const dy = by - ay;
    double const t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// 5 by 7 glyphs, '#' set.
using Glyph = char const* const[7];

class AlphaCanvas {
public:
    AlphaCanvas(unsigned const width, unsigned const height) {
        m_image.width = width;
        m_image.height = height;
        m_image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    }
    explicit AlphaCanvas(unsigned const size) : AlphaCanvas(size, size) {}

    unsigned Width() const { return m_image.width; }
    unsigned Height() const { return m_image.height; }
    // The square pictures' edge.
    unsigned Size() const { return m_image.width; }

    // Paints over what is there, alpha taken as coverage.
    void Blend(unsigned const x, unsigned const y, Rgb const c, double const coverage) {
        if (x >= m_image.width || y >= m_image.height || coverage <= 0) {
            return;
        }
        double const a = std::min(coverage, 1.0);
        unsigned char* const p = &m_image.rgba[(static_cast<std::size_t>(y) * Width() + x) * 4];
        double const old = p[3] / 255.0;
        double const out = a + old * (1 - a);
        auto mix = [&](unsigned char const from, unsigned char const to) {
            return static_cast<unsigned char>(
                std::lround((to * a + from * old * (1 - a)) / std::max(out, 1e-9)));
        };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
        p[3] = static_cast<unsigned char>(std::lround(out * 255));
    }
    // A disc around (cx, cy) with a one-pixel soft edge and a rim of the given width.
    void DiscAt(double const cx, double const cy, double const radius, Rgb const fill,
                Rgb const rim, double const rimWidth) {
        for (unsigned y = 0; y < Height(); ++y) {
            for (unsigned x = 0; x < Width(); ++x) {
                double const d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                double const coverage = std::clamp(radius - d + 0.5, 0.0, 1.0);
                Blend(x, y, d > radius - rimWidth ? rim : fill, coverage);
            }
        }
    }
    // The same disc in the middle of the picture.
    void Disc(double const radius, Rgb const fill, Rgb const rim, double const rimWidth) {
        DiscAt(Width() / 2.0, Height() / 2.0, radius, fill, rim, rimWidth);
    }
    // A glyph scaled up, its top-left corner at (left, top).
    void TextAt(Glyph const& glyph, unsigned const left, unsigned const top, unsigned const scale,
                Rgb const c) {
        for (unsigned row = 0; row < 7; ++row) {
            for (unsigned column = 0; column < 5; ++column) {
                if (glyph[row][column] != '#') {
                    continue;
                }
                for (unsigned dy = 0; dy < scale; ++dy) {
                    for (unsigned dx = 0; dx < scale; ++dx) {
                        Blend(left + column * scale + dx, top + row * scale + dy, c, 1);
                    }
                }
            }
        }
    }
    // A glyph scaled up, centred.
    void Text(Glyph const& glyph, unsigned const scale, Rgb const c) {
        TextAt(glyph, (Width() - 5 * scale) / 2, (Height() - 7 * scale) / 2, scale, c);
    }
    // Every pixel for which inside(x, y) holds.
    template <typename Inside>
    void Fill(Rgb const c, Inside const& inside) {
        for (unsigned y = 0; y < Height(); ++y) {
            for (unsigned x = 0; x < Width(); ++x) {
                if (inside(static_cast<int>(x), static_cast<int>(y))) {
                    Blend(x, y, c, 1);
                }
            }
        }
    }
    // Every pixel by the coverage 0 to 1 that coverage(x + 0.5, y + 0.5) gives.
    template <typename Coverage>
    void Shade(Rgb const c, Coverage const& coverage) {
        for (unsigned y = 0; y < Height(); ++y) {
            for (unsigned x = 0; x < Width(); ++x) {
                Blend(x, y, c, coverage(x + 0.5, y + 0.5));
            }
        }
    }
    capture::Image const& Image() const { return m_image; }

private:
    capture::Image m_image;
};

constexpr double kCanvasPi = 3.14159265358979323846;

// A five-pointed star around (cx, cy), point up: outer radius r, inner 0.45 r.
inline bool InStar(double const x, double const y, double const cx, double const cy, double const r) {
    double const angle = std::atan2(x - cx, -(y - cy));
    double const sector = 2 * kCanvasPi / 5;
    double const a = std::fmod(angle + 2 * kCanvasPi + sector / 2, sector) - sector / 2;
    double const d = std::hypot(x - cx, y - cy);
    // The edge between a point at angle 0 and an inner corner at half a sector.
    double const inner = 0.45 * r;
    double const t = std::fabs(a) / (sector / 2);
    double const edge = r * inner / (inner + (r - inner) * t * 1.1 + 1e-9);
    return d <= std::max(edge, inner);
}

// Writes the picture as root + path (making its folders) and prints the path; false, with a
// line on standard error, when it cannot be written.
bool WritePicture(std::string const& root, char const* path, capture::Image const& image);

// A drawn picture and the path under the data directory it is written to.
struct NamedPicture {
    char const* m_sPath;
    AlphaCanvas m_canvas;
};

// Writes every picture; false when any could not be written (the others still are).
template <std::size_t N>
bool WritePictures(std::string const& root, NamedPicture const (&pictures)[N]) {
    bool ok = true;
    for (NamedPicture const& picture : pictures) {
        ok = WritePicture(root, picture.m_sPath, picture.m_canvas.Image()) && ok;
    }
    return ok;
}

}  // namespace picgen
