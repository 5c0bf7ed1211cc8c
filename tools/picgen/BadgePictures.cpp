// The badge pop-up's pictures, 48 by 48 so that the box fits between its resting y of 192 and
// the screen's foot: a cream box with a golden rim around a medal slot, and the same box with a
// bright medal carrying a white emblem. A medal replaces the box's texture under the same quad,
// so every picture has the box's size and rim.
#include "BadgePictures.h"

#include "Canvas.h"
#include "capture/Image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr unsigned kSize = 48;
// Samples per pixel side: shapes are tested at 4 x 4 points, their share is the coverage.
constexpr int kSamples = 4;
constexpr double kCorner = 8.0;
constexpr double kRim = 3.0;
// The medal, in pixels from the box's centre.
constexpr double kMedalRadius = 16.0;
constexpr double kMedalRim = 2.0;

struct Colour {
    double r, g, b;
};

// An emblem: whether a point of the medal (in medal radii from its centre, y down) is white.
using Emblem = bool (*)(double u, double v);

double Cross(double const ax, double const ay, double const bx, double const by) {
    return ax * by - ay * bx;
}

// Five points of radius 0.72 and notches of radius 0.3, the first point straight up; inside by
// the even-odd rule.
bool Star(double const u, double const v) {
    double const kPi = 3.14159265358979323846;
    double px[10];
    double py[10];
    for (int i = 0; i < 10; ++i) {
        double const radius = i % 2 == 0 ? 0.72 : 0.3;
        double const angle = i * kPi / 5;
        px[i] = radius * std::sin(angle);
        py[i] = -radius * std::cos(angle);
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        if ((py[i] > v) != (py[j] > v) &&
            u < (px[j] - px[i]) * (v - py[i]) / (py[j] - py[i]) + px[i]) {
            inside = !inside;
        }
    }
    return inside;
}

bool Check(double const u, double const v) {
    return picgen::SegmentDistance(u, v, -0.5, 0.0, -0.15, 0.4) < 0.14 ||
           picgen::SegmentDistance(u, v, -0.15, 0.4, 0.55, -0.4) < 0.14;
}

bool Wave(double const u, double const v) {
    if (std::fabs(u) > 0.65) {
        return false;
    }
    double const crest = 0.15 * std::sin(u * 7.0);
    return std::fabs(v + 0.25 - crest) < 0.1 || std::fabs(v - 0.2 - crest) < 0.1;
}

bool Paw(double const u, double const v) {
    auto disc = [u, v](double const x, double const y, double const r) {
        return std::hypot(u - x, v - y) < r;
    };
    return disc(0.0, 0.25, 0.32) || disc(-0.45, -0.15, 0.15) || disc(-0.17, -0.45, 0.15) ||
           disc(0.17, -0.45, 0.15) || disc(0.45, -0.15, 0.15);
}

bool Landmark(double const u, double const v) {
    // A pyramid: the triangle from the apex to the base corners.
    double const ax = 0.0, ay = -0.6, bx = -0.6, by = 0.5, cx = 0.6, cy = 0.5;
    double const c1 = Cross(bx - ax, by - ay, u - ax, v - ay);
    double const c2 = Cross(cx - bx, cy - by, u - bx, v - by);
    double const c3 = Cross(ax - cx, ay - cy, u - cx, v - cy);
    return (c1 <= 0 && c2 <= 0 && c3 <= 0) || (c1 >= 0 && c2 >= 0 && c3 >= 0);
}

bool Globe(double const u, double const v) {
    double const d = std::hypot(u, v);
    bool const ring = std::fabs(d - 0.6) < 0.08;
    bool const equator = std::fabs(v) < 0.07 && d < 0.6;
    bool const meridian = std::fabs(std::hypot(u / 0.28, v / 0.6) - 1.0) < 0.2 && d < 0.6;
    return ring || equator || meridian;
}

// The box, and a medal of the colour with the emblem on it; a null emblem leaves the slot empty.
capture::Image Badge(Colour const medal, Emblem const emblem) {
    Colour const rim = {170, 120, 30};
    Colour const fill = {255, 246, 220};
    Colour const slot = {225, 215, 190};
    Colour const white = {255, 255, 255};
    Colour const medalRim = {medal.r * 0.6, medal.g * 0.6, medal.b * 0.6};
    capture::Image image;
    image.width = kSize;
    image.height = kSize;
    image.rgba.assign(kSize * kSize * 4, 0);
    double const centre = kSize / 2.0;
    for (unsigned y = 0; y < kSize; ++y) {
        for (unsigned x = 0; x < kSize; ++x) {
            double r = 0, g = 0, b = 0;
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    double const px = x + (sx + 0.5) / kSamples;
                    double const py = y + (sy + 0.5) / kSamples;
                    // Distance outside the rounded square (negative inside).
                    double const qx = std::max(std::fabs(px - centre) - (centre - kCorner), 0.0);
                    double const qy = std::max(std::fabs(py - centre) - (centre - kCorner), 0.0);
                    double const corner = std::hypot(qx, qy) - kCorner;
                    double const edge =
                        std::max(std::fabs(px - centre), std::fabs(py - centre)) - centre;
                    double const outside = (qx > 0 && qy > 0) ? corner : edge;
                    if (outside > 0) {
                        continue;
                    }
                    Colour c = outside > -kRim ? rim : fill;
                    double const d = std::hypot(px - centre, py - centre);
                    if (d < kMedalRadius) {
                        if (emblem == nullptr) {
                            c = slot;
                        } else if (d > kMedalRadius - kMedalRim) {
                            c = medalRim;
                        } else {
                            bool const mark =
                                emblem((px - centre) / kMedalRadius, (py - centre) / kMedalRadius);
                            c = mark ? white : medal;
                        }
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++inside;
                }
            }
            unsigned char* const p = &image.rgba[(y * kSize + x) * 4];
            if (inside > 0) {
                p[0] = static_cast<unsigned char>(std::lround(r / inside));
                p[1] = static_cast<unsigned char>(std::lround(g / inside));
                p[2] = static_cast<unsigned char>(std::lround(b / inside));
                p[3] =
                    static_cast<unsigned char>(std::lround(255.0 * inside / (kSamples * kSamples)));
            }
        }
    }
    return image;
}

struct BadgePicture {
    char const* m_sPath;
    Colour m_colour;
    Emblem m_pEmblem;
};

constexpr BadgePicture kPictures[] = {
    {"UI/badges/badge_box.png", {0, 0, 0}, nullptr},
    {"UI/badges/badge_star.png", {240, 60, 50}, Star},
    {"UI/badges/badge_check.png", {40, 170, 70}, Check},
    {"UI/badges/badge_wave.png", {30, 120, 230}, Wave},
    {"UI/badges/badge_paw.png", {245, 150, 20}, Paw},
    {"UI/badges/badge_landmark.png", {150, 70, 200}, Landmark},
    {"UI/badges/badge_globe.png", {20, 170, 180}, Globe},
};

}  // namespace

bool WriteBadgePictures(std::string const& root) {
    mkdir((root + "UI").c_str(), 0755);
    mkdir((root + "UI/badges").c_str(), 0755);
    for (BadgePicture const& picture : kPictures) {
        std::string const file = root + picture.m_sPath;
        if (!capture::WritePng(file.c_str(), Badge(picture.m_colour, picture.m_pEmblem))) {
            return false;
        }
        std::printf("%s\n", file.c_str());
    }
    return true;
}
