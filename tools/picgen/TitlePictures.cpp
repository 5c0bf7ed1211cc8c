// The opening's and the loading pictures, 320 x 240 each: shapes computed per pixel, lettering
// rendered with FreeType and laid over them, and globes seen from space, projected from an
// equirectangular world map (a JPEG read with libjpeg).
#include "TitlePictures.h"

#include "Canvas.h"
#include "Lettering.h"
#include "capture/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace picgen {

namespace {

constexpr unsigned kWidth = 320;
constexpr unsigned kHeight = 240;

struct Colour {
    double r, g, b;
};

// An opaque picture being drawn, in floating point until it is written.
class Canvas {
public:
    Canvas() : m_pixels(kWidth * kHeight, Colour{0, 0, 0}) {}

    Colour& At(unsigned x, unsigned y) { return m_pixels[y * kWidth + x]; }

    // Covers the pixel with the colour by the coverage 0 to 1.
    void Blend(int const x, int const y, Colour const& c, double const coverage) {
        if (x < 0 || y < 0 || x >= static_cast<int>(kWidth) || y >= static_cast<int>(kHeight) ||
            coverage <= 0) {
            return;
        }
        Colour& p = At(static_cast<unsigned>(x), static_cast<unsigned>(y));
        double const a = std::min(1.0, coverage);
        p = {p.r + (c.r - p.r) * a, p.g + (c.g - p.g) * a, p.b + (c.b - p.b) * a};
    }

    template <typename F>
    void Paint(F const& painter) {
        for (unsigned y = 0; y < kHeight; ++y) {
            for (unsigned x = 0; x < kWidth; ++x) {
                Colour& p = At(x, y);
                painter(x + 0.5, y + 0.5, p);
            }
        }
    }

    capture::Image ToImage() const {
        capture::Image image;
        image.width = kWidth;
        image.height = kHeight;
        image.rgba.resize(kWidth * kHeight * 4);
        for (std::size_t i = 0; i < m_pixels.size(); ++i) {
            Colour const& c = m_pixels[i];
            image.rgba[i * 4 + 0] = Byte(c.r);
            image.rgba[i * 4 + 1] = Byte(c.g);
            image.rgba[i * 4 + 2] = Byte(c.b);
            image.rgba[i * 4 + 3] = 255;
        }
        return image;
    }

private:
    static unsigned char Byte(double const v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    }

    std::vector<Colour> m_pixels;
};

double Mix(double const a, double const b, double const t) {
    return a + (b - a) * t;
}

Colour Mix(Colour const& a, Colour const& b, double const t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)};
}

// Coverage of a disc's edge at a distance from its centre, antialiased over one pixel.
double Disc(double const distance, double const radius) {
    return std::clamp(radius - distance + 0.5, 0.0, 1.0);
}

// ---- The world map and globes ----

struct Globe {
    double cx, cy, radius;
    double longitude, latitude;  // degrees at the centre of the disc
};

// The map's colour at a longitude and latitude in degrees (nearest pixel).
Colour MapAt(capture::Image const& map, double longitude, double const latitude) {
    longitude = std::fmod(longitude + 540.0, 360.0) - 180.0;
    unsigned const x =
        std::min(map.width - 1, static_cast<unsigned>((longitude + 180.0) / 360.0 * map.width));
    unsigned const y =
        std::min(map.height - 1, static_cast<unsigned>((90.0 - latitude) / 180.0 * map.height));
    unsigned char const* const p = map.Pixel(x, y);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
}

// The globe lit from the upper left, with a thin pale atmosphere at its rim.
void DrawGlobe(Canvas& canvas, capture::Image const& map, Globe const& globe) {
    double const tilt = globe.latitude * M_PI / 180.0;
    canvas.Paint([&](double const px, double const py, Colour& p) {
        double const nx = (px - globe.cx) / globe.radius;
        double const ny = -(py - globe.cy) / globe.radius;
        double const d2 = nx * nx + ny * ny;
        double const distance = std::sqrt(d2) * globe.radius;
        double const glow = std::clamp(1.0 - (distance - globe.radius) / 6.0, 0.0, 1.0);
        if (d2 >= 1.0) {
            if (distance < globe.radius + 6.0) {
                p = Mix(p, Colour{0.55, 0.75, 1.0}, glow * glow * 0.6);
            }
            if (distance < globe.radius + 0.5) {
                p = Mix(p, Colour{0.1, 0.2, 0.45}, Disc(distance, globe.radius));
            }
            return;
        }
        double const nz = std::sqrt(1.0 - d2);
        // Turn the view's point back by the tilt about the x axis.
        double const y = ny * std::cos(tilt) + nz * std::sin(tilt);
        double const z = -ny * std::sin(tilt) + nz * std::cos(tilt);
        double const latitude = std::asin(std::clamp(y, -1.0, 1.0)) * 180.0 / M_PI;
        double const longitude = globe.longitude + std::atan2(nx, z) * 180.0 / M_PI;
        Colour const ground = MapAt(map, longitude, latitude);
        double const light =
            std::clamp(0.35 + 0.75 * (-0.45 * nx + 0.5 * ny + 0.74 * nz), 0.2, 1.1);
        Colour lit = {ground.r * light, ground.g * light, ground.b * light};
        // The atmosphere thickens toward the rim.
        lit = Mix(lit, Colour{0.55, 0.75, 1.0}, std::pow(1.0 - nz, 3.0) * 0.7);
        p = Mix(p, lit, Disc(distance, globe.radius));
    });
}

// Stars on a night sky, the same for every picture that uses them.
void DrawSky(Canvas& canvas, Colour const& top, Colour const& bottom) {
    canvas.Paint([&](double const px, double const py, Colour& p) {
        p = Mix(top, bottom, py / kHeight);
        unsigned hash =
            static_cast<unsigned>(px) * 73856093u ^ static_cast<unsigned>(py) * 19349663u;
        hash ^= hash >> 13;
        hash *= 0x5bd1e995u;
        hash ^= hash >> 15;
        if (hash % 151 == 0) {
            double const star = 0.5 + (hash % 50) / 100.0;
            p = Mix(p, Colour{1, 1, 0.95}, star);
        }
    });
}

// A small plane seen from above, nose toward the angle (radians, 0 = right), centred at x, y.
void DrawPlane(Canvas& canvas, double const x, double const y, double const angle,
               double const size, Colour const& colour) {
    double const c = std::cos(angle);
    double const s = std::sin(angle);
    for (int py = static_cast<int>(y - size * 1.2); py <= static_cast<int>(y + size * 1.2); ++py) {
        for (int px = static_cast<int>(x - size * 1.2); px <= static_cast<int>(x + size * 1.2);
             ++px) {
            double const dx = px + 0.5 - x;
            double const dy = py + 0.5 - y;
            // Into the plane's own frame: u along the body, v across.
            double const u = (dx * c + dy * s) / size;
            double const v = (-dx * s + dy * c) / size;
            bool const body = std::fabs(v) < 0.12 && u > -0.9 && u < 1.0;
            bool const wings = u > -0.15 && u < 0.25 && std::fabs(v) < 0.9 - (u + 0.15) * 1.2;
            bool const tail = u > -0.9 && u < -0.65 && std::fabs(v) < 0.35;
            if (body || wings || tail) {
                canvas.Blend(px, py, colour, 1.0);
            }
        }
    }
}

// A dashed flight path along a quadratic curve from a to b bending through the control point.
void DrawPath(Canvas& canvas, double const ax, double const ay, double const qx, double const qy,
              double const bx, double const by, Colour const& colour) {
    for (int i = 0; i <= 400; ++i) {
        double const t = i / 400.0;
        if (static_cast<int>(t * 40) % 2 == 1) {
            continue;
        }
        double const x = Mix(Mix(ax, qx, t), Mix(qx, bx, t), t);
        double const y = Mix(Mix(ay, qy, t), Mix(qy, by, t), t);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                double const d = std::sqrt(dx * dx + dy * dy);
                canvas.Blend(static_cast<int>(x) + dx, static_cast<int>(y) + dy, colour,
                             Disc(d, 1.2));
            }
        }
    }
}

// ---- The pictures ----

Colour const kGold = {0.98, 0.80, 0.25};
Colour const kNavy = {0.05, 0.12, 0.35};
Colour const kWhite = {1, 1, 1};

// The studio: a golden sun over three furrowed hills and a still lake, with its name below.
Canvas StudioLogo(Lettering& lettering) {
    Canvas canvas;
    canvas.Paint([](double const x, double const y, Colour& p) {
        p = Mix(Colour{0.07, 0.09, 0.16}, Colour{0.02, 0.03, 0.07}, y / kHeight);
        double const cx = x - 160.0;
        double const cy = y - 96.0;
        double const r = std::sqrt(cx * cx + cy * cy);
        // The emblem: a disc of dawn sky.
        if (r < 66.0) {
            Colour sky = Mix(Colour{0.98, 0.62, 0.30}, Colour{0.99, 0.88, 0.55}, (y - 30.0) / 90.0);
            // The sun.
            double const sx = x - 160.0;
            double const sy = y - 92.0;
            sky = Mix(sky, kGold, Disc(std::sqrt(sx * sx + sy * sy), 20.0));
            // Three hills with furrows.
            for (int hill = 0; hill < 3; ++hill) {
                double const hx = 112.0 + hill * 48.0;
                double const top = 100.0 + (hill == 1 ? -6.0 : 4.0);
                double const height = top + std::pow((x - hx) / 40.0, 2.0) * 30.0;
                if (y >= height) {
                    double const furrow = std::sin((y - height) * 0.9 + (x - hx) * 0.15);
                    Colour const green =
                        Mix(Colour{0.18, 0.48, 0.22}, Colour{0.30, 0.62, 0.28}, hill / 2.0);
                    sky = Mix(green, Colour{0.12, 0.34, 0.16}, furrow > 0.6 ? 0.6 : 0.0);
                }
            }
            // The lake.
            if (y > 126.0) {
                double const ripple = std::sin(x * 0.5 + y * 1.3) * 0.05;
                sky = Mix(Colour{0.20, 0.45, 0.70}, Colour{0.45, 0.70, 0.90},
                          (y - 126.0) / 36.0 + ripple);
            }
            p = Mix(p, sky, Disc(r, 64.0));
        }
        // A golden ring around the emblem.
        double const ring = std::fabs(r - 67.5);
        p = Mix(p, kGold, std::clamp(2.5 - ring, 0.0, 1.0));
    });
    lettering.Draw(canvas, "FARROWMERE", 28, 160, 200, kGold, 1, Colour{0.30, 0.18, 0.02});
    lettering.Draw(canvas, "S T U D I O S", 12, 160, 222, Colour{0.80, 0.84, 0.95});
    return canvas;
}

// The title: its name in gold over the night sky, a plane's path under it and the globe rising
// below; the middle of the screen stays calm for the prompt's lines.
Canvas TitleScreen(Lettering& lettering, capture::Image const& map) {
    Canvas canvas;
    DrawSky(canvas, Colour{0.02, 0.03, 0.12}, Colour{0.06, 0.12, 0.30});
    DrawGlobe(canvas, map, Globe{160, 268, 120, 10, 30});
    DrawPlane(canvas, 270, 70, -0.3, 11, kWhite);
    DrawPath(canvas, 36, 84, 120, 58, 258, 74, Colour{0.9, 0.9, 1.0});
    lettering.Draw(canvas, "Globetrotter", 38, 160, 50, kGold, 3, kNavy);
    return canvas;
}

// The slideshow: the globe turning from one ocean to the next, then the plane setting off.
Canvas Slide(Lettering& lettering, capture::Image const& map, double const longitude,
             char const* const caption) {
    Canvas canvas;
    DrawSky(canvas, Colour{0.01, 0.02, 0.08}, Colour{0.04, 0.07, 0.20});
    DrawGlobe(canvas, map, Globe{160, 112, 92, longitude, 15});
    lettering.Draw(canvas, caption, 17, 160, 228, kWhite, 2, kNavy);
    return canvas;
}

Canvas TakeOff(Lettering& lettering) {
    Canvas canvas;
    canvas.Paint([](double const x, double const y, Colour& p) {
        // Morning sky over the sea, a runway to the horizon.
        if (y < 150.0) {
            p = Mix(Colour{0.40, 0.65, 0.95}, Colour{0.95, 0.85, 0.70}, y / 150.0);
        } else {
            p = Mix(Colour{0.15, 0.45, 0.70}, Colour{0.05, 0.25, 0.50}, (y - 150.0) / 90.0);
        }
        double const sx = x - 250.0;
        double const sy = y - 138.0;
        p = Mix(p, Colour{1.0, 0.92, 0.60}, Disc(std::sqrt(sx * sx + sy * sy), 16.0));
        // Clouds: soft ellipses.
        for (int cloud = 0; cloud < 3; ++cloud) {
            double const cx = (x - (60.0 + cloud * 95.0)) / (38.0 - cloud * 6.0);
            double const cy = (y - (40.0 + cloud * 22.0)) / 9.0;
            double const d = cx * cx + cy * cy;
            if (d < 1.0) {
                p = Mix(p, Colour{1, 1, 1}, (1.0 - d) * 1.6 > 1.0 ? 0.9 : (1.0 - d) * 1.4);
            }
        }
    });
    DrawPlane(canvas, 130, 110, -0.45, 34, kWhite);
    DrawPlane(canvas, 132, 113, -0.45, 34, Colour{0.85, 0.15, 0.15});
    DrawPlane(canvas, 130, 110, -0.45, 30, kWhite);
    lettering.Draw(canvas, "Let's explore the world!", 19, 160, 224, kGold, 2, kNavy);
    return canvas;
}

// The picture shown while a land view or the globe is being built: the globe turned to the
// place, a plane on its way over it and the caption below.
Canvas Loading(Lettering& lettering, capture::Image const& map, double const longitude,
               double const latitude, char const* const caption) {
    Canvas canvas;
    DrawSky(canvas, Colour{0.02, 0.04, 0.14}, Colour{0.08, 0.16, 0.38});
    DrawGlobe(canvas, map, Globe{160, 104, 84, longitude, latitude});
    DrawPath(canvas, 52, 150, 110, 20, 236, 52, Colour{0.95, 0.95, 1.0});
    DrawPlane(canvas, 246, 58, 0.35, 15, Colour{0.85, 0.15, 0.15});
    DrawPlane(canvas, 244, 56, 0.35, 13, kWhite);
    lettering.Draw(canvas, caption, 24, 160, 224, kGold, 2, kNavy);
    return canvas;
}

bool Write(std::string const& root, char const* const name, Canvas const& canvas) {
    return WritePicture(root, name, canvas.ToImage());
}

}  // namespace

bool DrawTitlePictures(std::string const& root, char const* const worldMap,
                       char const* const font) {
    Lettering lettering;
    capture::Image map;
    if (!lettering.Open(font) || !capture::ReadJpeg(worldMap, map)) {
        return false;
    }
    return Write(root, "frontend/Farrowmere_Logo.png", StudioLogo(lettering)) &&
           Write(root, "frontend/Title_screen.png", TitleScreen(lettering, map)) &&
           Write(root, "nis/open_nis/slide1.png",
                 Slide(lettering, map, -40, "Our world is big and blue...")) &&
           Write(root, "nis/open_nis/slide2.png",
                 Slide(lettering, map, 70, "...with seven continents...")) &&
           Write(root, "nis/open_nis/slide3.png",
                 Slide(lettering, map, 160, "...and five great oceans.")) &&
           Write(root, "nis/open_nis/slide4.png", TakeOff(lettering)) &&
           Write(root, "world/Europe/2D/loading.png",
                 Loading(lettering, map, 15, 48, "Off to Europe!")) &&
           Write(root, "world/Africa/2D/loading.png",
                 Loading(lettering, map, 20, 2, "Off to Africa!")) &&
           Write(root, "world/Asia/2D/loading.png",
                 Loading(lettering, map, 95, 35, "Off to Asia!")) &&
           Write(root, "world/2D/loading.png",
                 Loading(lettering, map, -30, 20, "Back to the globe!"));
}

}  // namespace picgen
