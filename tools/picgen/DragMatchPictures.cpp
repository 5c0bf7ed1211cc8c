// Drag and match's pictures. The maps are 256 x 216 (the screen right of the tray and below the
// top bar), an equirectangular window on the world map with the sea and the land repainted in
// flat, bright colours and the coasts outlined. The pictures the child drags are 64 x 48 with
// their art in the middle 48 x 32 of the top, so that a picture dropped on a place (same corner,
// same size) covers the place's slot and leaves its name plate below it in view.
#include "DragMatchPictures.h"

#include "Canvas.h"
#include "Lettering.h"
#include "Shapes.h"
#include "capture/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace picgen {

namespace {

// The map's middle pixel, (128, 108), is the window's centre: Map measures every pixel's longitude
// and latitude from it.
constexpr unsigned kMapWidth = 256;
constexpr unsigned kMapHeight = 216;
// The icon's art (kArtLeft + kArtWidth + kArtLeft = 8 + 48 + 8 = 64) is centred across, and the
// rows below the art's bottom at 33 are left for the place's name plate.
constexpr unsigned kIconWidth = 64;
constexpr unsigned kIconHeight = 48;
// The art's rectangle in an icon: left, top, width, height.
constexpr double kArtLeft = 8;
constexpr double kArtTop = 1;
constexpr double kArtWidth = 48;
constexpr double kArtHeight = 32;

// Radians per degree, for std::cos in Map.
constexpr double kDegrees = kCanvasPi / 180.0;

// ---- The maps ----

// The window's centre in degrees and its scale in pixels per degree of latitude; a degree of
// longitude is that times the cosine of the centre's latitude. The content files' target
// positions are the places' screen points through the same projection (the map at 64, 24).
struct MapWindow {
    // The map's file name under minigames/drag_match/maps/.
    char const* m_sName;
    double m_fLongitude;
    double m_fLatitude;
    double m_fScale;
};

// Worked example for europe: 8.64 px per degree of latitude, and 8.64 * cos 48° ≈ 5.78 px per
// degree of longitude. The 216 rows then span 25° (60.5°N to 35.5°N) and the 256 columns about 44°
// (about 14°W to 30°E). For world, 216 / 1.2 = 180° of latitude, so the rows run from pole to
// pole.
constexpr MapWindow kMaps[] = {
    {"europe", 8, 48, 8.64},     {"africa", 18, 2, 3.0},     {"namerica", -100, 42, 3.48},
    {"samerica", -62, -22, 3.0}, {"asia", 104, 32, 3.6},     {"oceania", 150, -22, 3.2},
    {"australia", 134, -27, 5.4}, {"world", 60, 0, 1.2},
};

// Unclamped doubles, so that the relief mix and grid boost below may pass 255 before Byte clamps
// them.
struct Rgbf {
    double r, g, b;
};

// The nearest pixel of an equirectangular world picture: x from longitude across the full width, y
// from 90° at the top to −90° at the bottom. The pixel's first three bytes are taken as red, green
// and blue.
Rgbf Sample(capture::Image const& map, double longitude, double const latitude) {
    // Wraps longitude into [−180, 180), so windows that cross the date line still sample; −190
    // gives fmod(350, 360) − 180 = 170.
    longitude = std::fmod(longitude + 540.0, 360.0) - 180.0;
    // The std::min keeps a longitude that rounds up to the full width in the last column.
    unsigned const x =
        std::min(map.width - 1, static_cast<unsigned>((longitude + 180.0) / 360.0 * map.width));
    // Latitudes past the poles are clamped, so the first and last rows repeat rather than
    // wrapping.
    unsigned const y = std::min(
        map.height - 1, static_cast<unsigned>(std::clamp(90.0 - latitude, 0.0, 179.999) / 180.0 *
                                              map.height));
    unsigned char const* const p = map.Pixel(x, y);
    return {double(p[0]), double(p[1]), double(p[2])};
}

enum Ground { kSea, kGreen, kDry, kIce };

// The order of the tests matters. Bright pixels with all three channels above 170 are ice even
// when bluish, so they never count as sea. Then blue that beats red and at least matches green is
// sea. Example: (200, 170, 120) is not ice, not sea, and 200 > 161.5, so dry; (100, 120, 90) has
// 100 < 114, so green.
Ground Classify(Rgbf const& c) {
    if (c.r > 170 && c.g > 170 && c.b > 170) {
        return kIce;
    }
    if (c.b > c.r && c.b >= c.g) {
        return kSea;
    }
    return c.r > c.g * 0.95 ? kDry : kGreen;
}

// Rounds and saturates, e.g. ice's 240 * 0.8 + 255 * 0.3 = 268.5 becomes 255.
unsigned char Byte(double const v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Two passes: the first classifies every pixel into ground and keeps its sampled colour, because
// the coast test in the second pass needs all eight neighbours' classes before any pixel is
// painted.
AlphaCanvas Map(capture::Image const& earth, MapWindow const& window) {
    // Pixels per degree of longitude at the window's centre latitude.
    double const across = window.m_fScale * std::cos(window.m_fLatitude * kDegrees);
    // Each pixel is sampled at its centre (x + 0.5). For europe, x = 0 gives 8 + (0.5 − 128) /
    // 5.78 ≈ −14.06°.
    auto longitudeAt = [&](double const x) { return window.m_fLongitude + (x - 128) / across; };
    // Rows grow downward, so latitude falls as y rises.
    auto latitudeAt = [&](double const y) { return window.m_fLatitude - (y - 108) / window.m_fScale; };
    // Both arrays are row-major, indexed y * kMapWidth + x.
    std::vector<Ground> ground(kMapWidth * kMapHeight);
    std::vector<Rgbf> colour(kMapWidth * kMapHeight);
    for (unsigned y = 0; y < kMapHeight; ++y) {
        for (unsigned x = 0; x < kMapWidth; ++x) {
            Rgbf const c = Sample(earth, longitudeAt(x + 0.5), latitudeAt(y + 0.5));
            ground[y * kMapWidth + x] = Classify(c);
            colour[y * kMapWidth + x] = c;
        }
    }
    AlphaCanvas canvas(kMapWidth, kMapHeight);
    for (unsigned y = 0; y < kMapHeight; ++y) {
        for (unsigned x = 0; x < kMapWidth; ++x) {
            Ground const here = ground[y * kMapWidth + x];
            // Only a change between sea and not-sea marks a coast; ice against green land does
            // not. Neighbours are clamped at the edges, so a border pixel tests itself again
            // instead of reading outside. The break leaves the inner loop and the outer loop's
            // !coast condition ends the outer one.
            bool coast = false;
            for (int dy = -1; dy <= 1 && !coast; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int const nx = std::clamp(int(x) + dx, 0, int(kMapWidth) - 1);
                    int const ny = std::clamp(int(y) + dy, 0, int(kMapHeight) - 1);
                    if ((ground[unsigned(ny) * kMapWidth + unsigned(nx)] == kSea) !=
                        (here == kSea)) {
                        coast = true;
                        break;
                    }
                }
            }
            Rgbf out;
            if (here == kSea) {
                // The sea darkens towards the bottom of the window, from (80, 175, 235) in the top
                // row to about (50, 140, 220) in the last.
                double const depth = y / double(kMapHeight);
                out = {80 - 30 * depth, 175 - 35 * depth, 235 - 15 * depth};
                // Lines of longitude and latitude every ten degrees, faint.
                double const lon = longitudeAt(x + 0.5);
                double const lat = latitudeAt(y + 0.5);
                double const step = 10;
                // std::remainder gives the signed distance in degrees to the nearest multiple of
                // ten. Times the pixels per degree, that is a distance in pixels, and under half a
                // pixel lights the one column or row nearest the line. For the world map that is
                // within about 0.42° of the line.
                if (std::fabs(std::remainder(lon, step)) * across < 0.5 ||
                    std::fabs(std::remainder(lat, step)) * window.m_fScale < 0.5) {
                    out = {out.r + 40, out.g + 35, out.b + 15};
                }
            } else {
                Rgbf const c = colour[y * kMapWidth + x];
                // Flat colours per class; the map's own colour is then mixed in at 0.3 on top of
                // 0.8 of these, so the sum can pass 255 and relies on Byte to clamp.
                Rgbf const flat = here == kIce ? Rgbf{240, 246, 252}
                                  : here == kDry ? Rgbf{232, 204, 128}
                                                 : Rgbf{118, 192, 92};
                // Mostly the flat colour, a little of the map's own for relief.
                out = {flat.r * 0.8 + c.r * 0.3, flat.g * 0.8 + c.g * 0.3, flat.b * 0.8 + c.b * 0.3};
            }
            // Both sides of a boundary are marked, so a coast is two pixels thick: on the sea side
            // a slightly deeper blue with red and green cut, on the land side a fixed dark green.
            if (coast) {
                out = here == kSea ? Rgbf{out.r * 0.85, out.g * 0.9, out.b} : Rgbf{60, 96, 60};
            }
            // Alpha 1 makes every map pixel opaque.
            canvas.Blend(x, y, {Byte(out.r), Byte(out.g), Byte(out.b)}, 1);
        }
    }
    // A dark edge where the map meets the tray and the top bar.
    Draw(canvas, {40, 60, 110}, Rect(0, 0, 2, kMapHeight));
    // Along with the left strip drawn just above, these are two-pixel dark edges on the left and
    // top sides of the map.
    Draw(canvas, {40, 60, 110}, Rect(0, 0, kMapWidth, 2));
    return canvas;
}

// ---- The flags ----

// Shapes inside the art rectangle in its own units: 0..48 across, 0..32 down.
template <typename Inside>
auto InArt(Inside const& inside) {
    // Only shifts coordinates, with no scaling: canvas (8, 1) becomes art (0, 0), so one art unit
    // is one pixel.
    return [inside](double const x, double const y) {
        return inside(x - kArtLeft, y - kArtTop);
    };
}

// A rectangle given in art units; it may reach past the art, as the flag rim in IconPicture does.
void Fill(AlphaCanvas& canvas, Rgb const c, double const l, double const t, double const r,
          double const b) {
    Draw(canvas, c, InArt(Rect(l, t, r, b)));
}

// Three bands of equal width (vertical) or height.
void Bands(AlphaCanvas& canvas, Rgb const a, Rgb const b, Rgb const c, bool const vertical) {
    // Vertical bands are 16 units wide each. Horizontal ones are 32/3 ≈ 10.67 units tall, so their
    // edges fall inside pixel rows.
    Rgb const colours[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        if (vertical) {
            Fill(canvas, colours[i], i * 16.0, 0, (i + 1) * 16.0, 32);
        } else {
            Fill(canvas, colours[i], 0, i * 32.0 / 3, 48, (i + 1) * 32.0 / 3);
        }
    }
}

// Colours shared by several flags and cards.
Rgb const kWhite = {255, 255, 255};
Rgb const kBlack = {20, 20, 20};
Rgb const kGold = {252, 206, 20};

// The union flag in the rectangle from (l, t), w by h.
void UnionFlag(AlphaCanvas& canvas, double const l, double const t, double const w,
               double const h) {
    // Layers are drawn from the bottom up, each wider layer first, so the narrower red leaves a
    // white border: blue field, white then red saltire, white then red cross. All widths scale
    // with h; for a 32-high flag the white diagonal reaches 3.84 units from its centre line and
    // the red 1.6. For the 24 x 16 canton, these are 1.92 and 0.8.
    Rgb const blue = {1, 33, 105};
    Rgb const red = {200, 16, 46};
    Fill(canvas, blue, l, t, l + w, t + h);
    auto diagonal = [=](double const width) {
        return InArt([=](double const x, double const y) {
            // The bounds test clips the diagonals to the flag's rectangle, since the distance to a
            // segment also reaches round past its ends at the corners.
            return x >= l && x < l + w && y >= t && y < t + h &&
                   (SegmentDistance(x, y, l, t, l + w, t + h) < width ||
                    SegmentDistance(x, y, l, t + h, l + w, t) < width);
        });
    };
    Draw(canvas, kWhite, diagonal(h * 0.12));
    Draw(canvas, red, diagonal(h * 0.05));
    Fill(canvas, kWhite, l + w / 2 - h * 0.17, t, l + w / 2 + h * 0.17, t + h);
    Fill(canvas, kWhite, l, t + h / 2 - h * 0.17, l + w, t + h / 2 + h * 0.17);
    Fill(canvas, red, l + w / 2 - h * 0.1, t, l + w / 2 + h * 0.1, t + h);
    Fill(canvas, red, l, t + h / 2 - h * 0.1, l + w, t + h / 2 + h * 0.1);
}

// A star from Shapes' InStar, centred on (x, y) in art units.
void Star(AlphaCanvas& canvas, Rgb const c, double const x, double const y, double const r) {
    Draw(canvas, c, InArt([=](double const px, double const py) { return InStar(px, py, x, y, r); }));
}

// A filled circle in art units.
void Disc(AlphaCanvas& canvas, Rgb const c, double const x, double const y, double const r) {
    Draw(canvas, c, InArt(Circle(x, y, r)));
}

// France, Italy, Germany, Peru and Nigeria are plain three-band flags; only the bands' colours and
// direction differ.
void France(AlphaCanvas& c) { Bands(c, {0, 85, 164}, kWhite, {239, 65, 53}, true); }
void Italy(AlphaCanvas& c) { Bands(c, {0, 146, 70}, kWhite, {206, 43, 55}, true); }
void Germany(AlphaCanvas& c) { Bands(c, kBlack, {221, 0, 0}, kGold, false); }
void Peru(AlphaCanvas& c) { Bands(c, {217, 16, 35}, kWhite, {217, 16, 35}, true); }
void Nigeria(AlphaCanvas& c) { Bands(c, {0, 135, 81}, kWhite, {0, 135, 81}, true); }

// The yellow band covers the middle half (8 to 24), and a small red block on it stands in for the
// arms.
void Spain(AlphaCanvas& c) {
    Fill(c, {170, 21, 27}, 0, 0, 48, 32);
    Fill(c, {241, 191, 0}, 0, 8, 48, 24);
    Fill(c, {170, 21, 27}, 12, 12, 17, 20);
}

void Poland(AlphaCanvas& c) {
    Fill(c, kWhite, 0, 0, 48, 16);
    Fill(c, {220, 20, 60}, 0, 16, 48, 32);
}

// The union flag filling the whole art.
void Kingdom(AlphaCanvas& c) { UnionFlag(c, 0, 0, 48, 32); }

// The white middle (12 to 36) is twice as wide as each red side.
void Canada(AlphaCanvas& c) {
    Rgb const red = {216, 6, 33};
    Fill(c, red, 0, 0, 12, 32);
    Fill(c, kWhite, 12, 0, 36, 32);
    Fill(c, red, 36, 0, 48, 32);
    // The maple leaf: a spiky star over a small stem.
    Star(c, red, 24, 15, 9);
    Fill(c, red, 23, 19, 25, 26);
}

// Thirteen stripes of 32/13 ≈ 2.46 units, starting and ending red.
void Usa(AlphaCanvas& c) {
    for (int stripe = 0; stripe < 13; ++stripe) {
        Fill(c, stripe % 2 == 0 ? Rgb{178, 34, 52} : kWhite, 0, stripe * 32.0 / 13, 48,
             (stripe + 1) * 32.0 / 13);
    }
    // 17.2 units is about seven stripes (7 * 2.46 ≈ 17.23), so the canton ends near a stripe's
    // edge. Its 4 x 5 dots are spaced 4 apart, with odd rows moved 2 to the right.
    Fill(c, {60, 59, 110}, 0, 0, 21, 17.2);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            Disc(c, kWhite, 2.5 + column * 4 + (row % 2) * 2, 2.5 + row * 4, 0.9);
        }
    }
}

// A brown disc over a green bar stands for the emblem in the white band.
void Mexico(AlphaCanvas& c) {
    Bands(c, {0, 104, 71}, kWhite, {206, 17, 38}, true);
    // The eagle on its cactus, small.
    Disc(c, {130, 90, 40}, 24, 15, 4.5);
    Fill(c, {60, 140, 60}, 20, 19, 28, 21);
}

// The yellow diamond satisfies |x − 24| / 20 + |y − 16| / 13 ≤ 1, spanning x 4 to 44 and y 3 to
// 29. The white band is part of a ring of radius 12 around (22, 26), 0.9 either side of it, kept
// only inside the blue disc.
void Brazil(AlphaCanvas& c) {
    Fill(c, {0, 156, 59}, 0, 0, 48, 32);
    Draw(c, {255, 223, 0}, InArt([](double const x, double const y) {
             return std::fabs(x - 24) / 20 + std::fabs(y - 16) / 13 <= 1;
         }));
    Disc(c, {0, 39, 118}, 24, 16, 7.5);
    Draw(c, kWhite, InArt([](double const x, double const y) {
             double const d = std::hypot(x - 22, y - 26);
             return std::fabs(d - 12) < 0.9 && std::hypot(x - 24, y - 16) < 7.5;
         }));
}

// The sun is a star of radius 5.5 with a solid disc of radius 3 over its centre.
void Argentina(AlphaCanvas& c) {
    Bands(c, {116, 172, 223}, kWhite, {116, 172, 223}, false);
    Star(c, {246, 180, 14}, 24, 16, 5.5);
    Disc(c, {246, 180, 14}, 24, 16, 3);
}

// The emblem is a small gold disc on the middle band.
void Egypt(AlphaCanvas& c) {
    Bands(c, {206, 17, 38}, kWhite, kBlack, false);
    Disc(c, {192, 147, 0}, 24, 16, 3.5);
}

// The stripes run 10, 2, 8, 2 and 10 units, 32 in all. The spears are drawn first so that the
// shield covers their crossing. The red ellipse (3.5 by 10) inside the black one (5.5 by 11)
// leaves black two units wide at the sides and one at the ends.
void Kenya(AlphaCanvas& c) {
    Fill(c, kBlack, 0, 0, 48, 10);
    Fill(c, kWhite, 0, 10, 48, 12);
    Fill(c, {187, 0, 0}, 0, 12, 48, 20);
    Fill(c, kWhite, 0, 20, 48, 22);
    Fill(c, {0, 102, 0}, 0, 22, 48, 32);
    // The shield: red, black at its sides, white spears behind it.
    Draw(c, kWhite, InArt([](double const x, double const y) {
             return SegmentDistance(x, y, 17, 4, 31, 28) < 0.8 ||
                    SegmentDistance(x, y, 31, 4, 17, 28) < 0.8;
         }));
    Draw(c, kBlack, InArt([](double const x, double const y) {
             return std::pow((x - 24) / 5.5, 2) + std::pow((y - 16) / 11, 2) <= 1;
         }));
    Draw(c, {187, 0, 0}, InArt([](double const x, double const y) {
             return std::pow((x - 24) / 3.5, 2) + std::pow((y - 16) / 10, 2) <= 1;
         }));
}

// Red top half, blue bottom half. A Y runs from the two left corners to (20, 16) and on to the
// right edge. The white pass at 6.5 under the green at 4.5 leaves a two-unit white border, and the
// black triangle sits inside the gold one.
void SouthAfrica(AlphaCanvas& c) {
    Fill(c, {222, 56, 49}, 0, 0, 48, 16);
    Fill(c, {0, 35, 149}, 0, 16, 48, 32);
    auto y = [](double const width) {
        return InArt([width](double const x, double const py) {
            return SegmentDistance(x, py, 0, 0, 20, 16) < width ||
                   SegmentDistance(x, py, 0, 32, 20, 16) < width ||
                   SegmentDistance(x, py, 20, 16, 48, 16) < width;
        });
    };
    Draw(c, kWhite, y(6.5));
    Draw(c, {0, 122, 77}, y(4.5));
    Draw(c, {255, 182, 18}, InArt(Triangle(0, 3, 0, 29, 15, 16)));
    Draw(c, kBlack, InArt(Triangle(0, 6, 0, 26, 11.5, 16)));
}

// The outline star is the larger star minus the smaller one, a ring 2.5 units deep.
void Morocco(AlphaCanvas& c) {
    Fill(c, {193, 39, 45}, 0, 0, 48, 32);
    Draw(c, {0, 98, 51}, InArt([](double const x, double const y) {
             return InStar(x, y, 24, 16.5, 9) && !InStar(x, y, 24, 16.5, 6.5);
         }));
}

// A blue disc with a yellow star on the middle of three horizontal bands.
void Ethiopia(AlphaCanvas& c) {
    Bands(c, {7, 137, 48}, {252, 221, 9}, {218, 18, 26}, false);
    Disc(c, {15, 71, 175}, 24, 16, 7);
    Star(c, {252, 221, 9}, 24, 16.5, 5);
}

// Each entry is x, y and radius; the last star is the largest. A rim star 1.2 larger is drawn
// first only when the rim differs from the fill: New Zealand's red stars get white edges, while
// Australia passes white twice and gets none.
void SouthernCross(AlphaCanvas& c, Rgb const fill, Rgb const rim) {
    double const stars[][3] = {{36, 6, 2.6}, {30, 14, 2.6}, {42, 13, 2.6}, {36, 26, 3.0}};
    for (auto const& s : stars) {
        if (rim.r != fill.r || rim.g != fill.g || rim.b != fill.b) {
            Star(c, rim, s[0], s[1], s[2] + 1.2);
        }
        Star(c, fill, s[0], s[1], s[2]);
    }
}

// The union flag fills the upper-left quarter, with the large star below it at (12, 24) and a
// small fifth star at (40, 19).
void Australia(AlphaCanvas& c) {
    Fill(c, {0, 0, 139}, 0, 0, 48, 32);
    UnionFlag(c, 0, 0, 24, 16);
    Star(c, kWhite, 12, 24, 4.5);
    SouthernCross(c, kWhite, kWhite);
    Star(c, kWhite, 40, 19, 1.6);
}

void NewZealand(AlphaCanvas& c) {
    Fill(c, {1, 33, 105}, 0, 0, 48, 32);
    UnionFlag(c, 0, 0, 24, 16);
    SouthernCross(c, {200, 16, 46}, kWhite);
}

// The diagonal splits the art: black lower-left triangle with five white stars, red upper-right
// triangle with the gold bird.
void PapuaNewGuinea(AlphaCanvas& c) {
    Draw(c, kBlack, InArt(Triangle(0, 0, 0, 32, 48, 32)));
    Draw(c, {206, 17, 38}, InArt(Triangle(0, 0, 48, 0, 48, 32)));
    double const stars[][2] = {{10, 17}, {7, 23}, {13, 23}, {10, 28}, {15, 26}};
    for (auto const& s : stars) {
        Star(c, kWhite, s[0], s[1], 1.7);
    }
    // The bird of paradise: a body, a head and a long, curling tail.
    Draw(c, kGold, InArt([](double const x, double const y) {
             return std::pow((x - 33) / 6, 2) + std::pow((y - 9) / 2.5, 2) <= 1 ||
                    std::hypot(x - 39, y - 7) < 2 || SegmentDistance(x, y, 28, 10, 22, 17) < 1.2;
         }));
}

// ---- The landmarks and animals: a small painted card each ----

// The card's rounded frame with its sky and ground; the picture goes between them.
void Card(AlphaCanvas& c, Rgb const sky, Rgb const ground, double const horizon) {
    // Every card has a dark rounded frame 1.5 units wide, with sky inside it and ground below
    // horizon (in art units), clipped to the same inner rounding.
    Draw(c, {70, 50, 30}, InArt(RoundRect(0, 0, 48, 32, 4)));
    Draw(c, sky, InArt(RoundRect(1.5, 1.5, 46.5, 30.5, 3)));
    Draw(c, ground, InArt([horizon](double const x, double const y) {
             return RoundRect(1.5, 1.5, 46.5, 30.5, 3)(x, y) && y >= horizon;
         }));
}

// The sky shared by most cards.
Rgb const kSky = {150, 210, 250};

// The copper figure is a triangle body with a disc head, a raised arm ending in an orange flame,
// and five crown rays fanning up from (24, 6).
void Liberty(AlphaCanvas& c) {
    Card(c, kSky, {60, 120, 200}, 27);
    Rgb const copper = {95, 175, 150};
    Fill(c, {150, 140, 120}, 18, 23, 30, 28);
    Draw(c, copper, InArt(Triangle(24, 9, 19, 23, 29, 23)));
    Disc(c, copper, 24, 8, 2.6);
    Draw(c, copper, InArt([](double const x, double const y) {
             return SegmentDistance(x, y, 26, 12, 30, 3) < 1.2;
         }));
    Disc(c, {255, 150, 30}, 30.5, 2.5, 1.8);
    for (int i = -2; i <= 2; ++i) {
        Draw(c, copper, InArt([i](double const x, double const y) {
                 return SegmentDistance(x, y, 24, 6, 24 + i * 2.2, 3.8) < 0.6;
             }));
    }
}

void CnTower(AlphaCanvas& c) {
    Card(c, kSky, {70, 140, 210}, 27);
    Rgb const grey = {120, 125, 135};
    // A skyline of six 5-wide blocks, 7 apart. Heights are 5 + (b * 7 % 5) * 1.6: 5, 8.2, 11.4,
    // 6.6, 9.8, 5. Their colour lightens with b.
    for (int b = 0; b < 6; ++b) {
        double const h = 5 + (b * 7 % 5) * 1.6;
        Fill(c, {Byte(90 + b * 8), Byte(100 + b * 6), 130}, 4 + b * 7, 27 - h, 9 + b * 7, 27);
    }
    Draw(c, grey, InArt(Triangle(24, 4, 21, 27, 27, 27)));
    Draw(c, grey, InArt([](double const x, double const y) {
             return std::pow((x - 24) / 4.5, 2) + std::pow((y - 11) / 2.2, 2) <= 1;
         }));
    Fill(c, {80, 80, 90}, 23.6, 1.5, 24.4, 6);
}

void ChichenItza(AlphaCanvas& c) {
    Card(c, kSky, {90, 160, 70}, 26);
    Rgb const stone = {205, 180, 130};
    // Four tiers each 4 units high and 4 narrower on each side, from 8 to 40 at the bottom (rows
    // 22 to 26) to 20 to 28 at the top (rows 10 to 14). The temple sits above them, and the stair
    // is drawn last over all tiers.
    for (int step = 0; step < 4; ++step) {
        Fill(c, step % 2 == 0 ? stone : Rgb{185, 160, 112}, 8 + step * 4, 26 - (step + 1) * 4,
             40 - step * 4, 26 - step * 4);
    }
    Fill(c, stone, 20, 6, 28, 10);
    Fill(c, {110, 80, 50}, 22.5, 7, 25.5, 10);
    Fill(c, {150, 120, 80}, 22, 10, 26, 26);
}

void GreatWall(AlphaCanvas& c) {
    Card(c, kSky, {80, 150, 70}, 14);
    // One full sine wave over 44 units from x = 4 puts the wall's top between 13 and 25. Merlons
    // raise the top by 1.5 on every other 1.5 units, and the tower sits on the ridge at x 33 to
    // 38.
    auto ridge = [](double const x) { return 19 - 6 * std::sin((x - 4) / 44 * 2 * kCanvasPi); };
    Draw(c, {60, 120, 55}, InArt([](double const x, double const y) {
             return y > 12 + 4 * std::cos(x / 7);
         }));
    Draw(c, {150, 140, 120}, InArt([ridge](double const x, double const y) {
             double const top = ridge(x);
             bool const merlon = std::fmod(x, 3) < 1.5;
             return y >= top - (merlon ? 1.5 : 0) && y <= top + 3;
         }));
    Fill(c, {130, 120, 100}, 33, ridge(35) - 6, 38, ridge(35) + 2);
}

void TajMahal(AlphaCanvas& c) {
    Card(c, {250, 200, 150}, {60, 130, 200}, 26);
    Rgb const marble = {250, 250, 245};
    Fill(c, marble, 14, 14, 34, 26);
    Disc(c, marble, 24, 12, 6.5);
    Draw(c, marble, InArt(Triangle(24, 3, 22.5, 7, 25.5, 7)));
    for (double const x : {9.0, 37.0}) {
        Fill(c, marble, x, 8, x + 2, 26);
        Disc(c, marble, x + 1, 8, 1.6);
    }
    Fill(c, {200, 190, 180}, 21, 17, 27, 26);
}

void Fuji(AlphaCanvas& c) {
    Card(c, kSky, {110, 180, 90}, 27);
    Draw(c, {80, 90, 150}, InArt(Triangle(24, 6, 2, 27, 46, 27)));
    Draw(c, kWhite, InArt([](double const x, double const y) {
             // The snow cap is the part of the mountain above a wavy line near y = 12.
             return Triangle(24, 6, 2, 27, 46, 27)(x, y) && y < 12 + std::sin(x * 1.3);
         }));
    for (double const x : {6.0, 11.0, 38.0, 43.0}) {
        Disc(c, {250, 170, 200}, x, 25, 2.2);
    }
}

void OperaHouse(AlphaCanvas& c) {
    Card(c, kSky, {40, 110, 190}, 24);
    Fill(c, {200, 170, 140}, 6, 21, 42, 24);
    // Each sail is {left, base, size}: a triangle size wide and size high, with its tip at 0.8 of
    // the width. A greyer triangle from 0.55 of the width shades its right side.
    double const sails[][3] = {{10, 21, 8}, {18, 21, 12}, {27, 21, 10}, {35, 21, 7}};
    for (auto const& s : sails) {
        Draw(c, kWhite, InArt(Triangle(s[0], s[1], s[0] + s[2], s[1], s[0] + s[2] * 0.8,
                                      s[1] - s[2])));
        Draw(c, {210, 215, 225},
             InArt(Triangle(s[0] + s[2] * 0.55, s[1], s[0] + s[2], s[1], s[0] + s[2] * 0.8,
                            s[1] - s[2])));
    }
}

void Uluru(AlphaCanvas& c) {
    Card(c, {250, 190, 110}, {210, 120, 60}, 25);
    Draw(c, {190, 70, 30}, InArt([](double const x, double const y) {
             // The fourth power in y flattens the rock's top; the ellipse reaches up to y = 12,
             // and y >= 13 trims one more unit flat.
             return y <= 25 && std::pow((x - 24) / 19, 2) + std::pow((y - 25) / 13, 4) <= 1 &&
                    y >= 13;
         }));
    for (double const x : {14.0, 22.0, 30.0}) {
        Fill(c, {160, 55, 25}, x, 15, x + 1, 25);
    }
}

void Reef(AlphaCanvas& c) {
    Card(c, {40, 150, 210}, {240, 220, 160}, 28);
    // Each coral is two strokes branching up from the sand at its own x.
    for (double const x : {6.0, 12.0, 38.0}) {
        Draw(c, {240, 100, 130}, InArt([x](double const px, double const py) {
                 return SegmentDistance(px, py, x, 28, x - 2, 19) < 1.3 ||
                        SegmentDistance(px, py, x, 28, x + 3, 21) < 1.3;
             }));
    }
    Rgb const orange = {255, 130, 20};
    Draw(c, orange, InArt([](double const x, double const y) {
             return std::pow((x - 24) / 9, 2) + std::pow((y - 14) / 5, 2) <= 1;
         }));
    Draw(c, orange, InArt(Triangle(32, 14, 38, 9, 38, 19)));
    // The fish's two white stripes are clipped to the same ellipse as its body.
    for (double const x : {20.0, 27.0}) {
        Draw(c, kWhite, InArt([x](double const px, double const py) {
                 return std::fabs(px - x) < 1.2 &&
                        std::pow((px - 24) / 9, 2) + std::pow((py - 14) / 5, 2) <= 1;
             }));
    }
    Disc(c, kBlack, 18, 13, 1);
}

// A black ellipse body with a smaller white belly set lower, eyes, an orange beak and two feet.
void Penguin(AlphaCanvas& c) {
    Card(c, {170, 215, 245}, {240, 248, 255}, 25);
    Draw(c, kBlack, InArt([](double const x, double const y) {
             return std::pow((x - 24) / 8, 2) + std::pow((y - 17) / 11, 2) <= 1;
         }));
    Draw(c, kWhite, InArt([](double const x, double const y) {
             return std::pow((x - 24) / 5, 2) + std::pow((y - 19) / 8, 2) <= 1;
         }));
    Disc(c, kWhite, 22, 9, 1.3);
    Disc(c, kWhite, 26, 9, 1.3);
    Disc(c, kBlack, 22, 9, 0.6);
    Disc(c, kBlack, 26, 9, 0.6);
    Draw(c, {255, 160, 30}, InArt(Triangle(22.5, 11, 25.5, 11, 24, 14)));
    Fill(c, {255, 160, 30}, 19, 27, 23, 29);
    Fill(c, {255, 160, 30}, 25, 27, 29, 29);
}

// A body ellipse, with head, ear, tail, foot and arm strokes in one shape, and then the eye.
void Kangaroo(AlphaCanvas& c) {
    Card(c, {250, 215, 150}, {220, 140, 70}, 27);
    Rgb const fur = {170, 100, 50};
    Draw(c, fur, InArt([](double const x, double const y) {
             return std::pow((x - 22) / 7, 2) + std::pow((y - 18) / 9, 2) <= 1;
         }));
    Draw(c, fur, InArt([](double const x, double const y) {
             return std::pow((x - 27) / 4, 2) + std::pow((y - 8) / 3, 2) <= 1 ||
                    SegmentDistance(x, y, 25, 6, 24, 2) < 1.2 ||
                    SegmentDistance(x, y, 15, 24, 5, 27) < 1.6 ||
                    SegmentDistance(x, y, 22, 25, 29, 27) < 1.8 ||
                    SegmentDistance(x, y, 27, 15, 31, 18) < 1;
         }));
    Disc(c, kBlack, 28, 7.5, 0.7);
}

// Body, two legs, head and trunk in one shape; a darker ear over the head; then the eye and a
// white tusk.
void Elephant(AlphaCanvas& c) {
    Card(c, {250, 220, 140}, {200, 180, 90}, 27);
    Rgb const grey = {140, 140, 150};
    Draw(c, grey, InArt([](double const x, double const y) {
             return std::pow((x - 20) / 11, 2) + std::pow((y - 16) / 7, 2) <= 1 ||
                    Rect(11, 18, 15, 28)(x, y) || Rect(24, 18, 28, 28)(x, y) ||
                    std::hypot(x - 32, y - 12) < 5.5 || SegmentDistance(x, y, 35, 14, 38, 25) < 1.6;
         }));
    Draw(c, {120, 120, 130}, InArt([](double const x, double const y) {
             return std::pow((x - 29) / 3.5, 2) + std::pow((y - 13) / 5, 2) <= 1;
         }));
    Disc(c, kBlack, 34, 10.5, 0.7);
    Draw(c, kWhite, InArt([](double const x, double const y) {
             return SegmentDistance(x, y, 35, 16, 39, 18) < 0.7;
         }));
}

// The name makes the file name and, by its prefix, decides the flag rim; m_pDraw paints the art
// onto an icon canvas through the art rectangle.
struct Icon {
    char const* m_sName;
    void (*m_pDraw)(AlphaCanvas&);
};

// 21 flags followed by 12 cards; IconPicture draws each one on its own canvas.
constexpr Icon kIcons[] = {
    {"flag_france", France},         {"flag_germany", Germany},
    {"flag_italy", Italy},           {"flag_spain", Spain},
    {"flag_uk", Kingdom},            {"flag_poland", Poland},
    {"flag_canada", Canada},         {"flag_usa", Usa},
    {"flag_mexico", Mexico},         {"flag_brazil", Brazil},
    {"flag_argentina", Argentina},   {"flag_peru", Peru},
    {"flag_egypt", Egypt},           {"flag_nigeria", Nigeria},
    {"flag_kenya", Kenya},           {"flag_south_africa", SouthAfrica},
    {"flag_morocco", Morocco},       {"flag_ethiopia", Ethiopia},
    {"flag_australia", Australia},   {"flag_new_zealand", NewZealand},
    {"flag_png", PapuaNewGuinea},    {"statue_of_liberty", Liberty},
    {"cn_tower", CnTower},           {"chichen_itza", ChichenItza},
    {"great_wall", GreatWall},       {"taj_mahal", TajMahal},
    {"mount_fuji", Fuji},            {"opera_house", OperaHouse},
    {"uluru", Uluru},                {"barrier_reef", Reef},
    {"penguin", Penguin},            {"kangaroo", Kangaroo},
    {"elephant", Elephant},
};

// rfind from position 0 can only match at the start, so this is a prefix test.
bool IsFlag(char const* const name) {
    return std::string(name).rfind("flag_", 0) == 0;
}

// The shadow is the art's rounded rectangle moved 2 right and down at 0.3. The flag rim runs one
// unit larger than the art on every side and is drawn before the flag, so only a one-unit border
// stays visible. Cards draw their own frame instead.
AlphaCanvas IconPicture(Icon const& icon) {
    AlphaCanvas canvas(kIconWidth, kIconHeight);
    // A soft shadow below and right of the art, then the art; flags get a thin dark rim.
    canvas.Shade({0, 0, 0}, [](double const x, double const y) {
        return RoundRect(kArtLeft + 2, kArtTop + 2, kArtLeft + kArtWidth + 2,
                         kArtTop + kArtHeight + 2, 3)(x, y)
                   ? 0.3
                   : 0.0;
    });
    if (IsFlag(icon.m_sName)) {
        Draw(canvas, {40, 40, 50}, InArt(Rect(-1, -1, 49, 33)));
    }
    icon.m_pDraw(canvas);
    return canvas;
}

// ---- The places ----

struct Place {
    // The file name under places/.
    char const* m_sName;
    // The text set on the name plate.
    char const* m_sLabel;
};

// Each place is written as one picture; the labels are what the child reads.
constexpr Place kPlaces[] = {
    {"france", "France"},         {"germany", "Germany"},
    {"italy", "Italy"},           {"spain", "Spain"},
    {"uk", "United Kingdom"},     {"poland", "Poland"},
    {"canada", "Canada"},         {"usa", "USA"},
    {"mexico", "Mexico"},         {"brazil", "Brazil"},
    {"argentina", "Argentina"},   {"peru", "Peru"},
    {"egypt", "Egypt"},           {"nigeria", "Nigeria"},
    {"kenya", "Kenya"},           {"south_africa", "South Africa"},
    {"morocco", "Morocco"},       {"ethiopia", "Ethiopia"},
    {"china", "China"},           {"india", "India"},
    {"japan", "Japan"},           {"australia", "Australia"},
    {"new_zealand", "New Zealand"}, {"png", "Papua New Guinea"},
    {"sydney", "Sydney"},         {"cairns", "Cairns"},
    {"alice_springs", "Alice Springs"}, {"antarctica", "Antarctica"},
    {"africa", "Africa"},
};

// The slot the picture is dropped into (dashed, see-through) over the name plate. The name is
// set in the largest size from 10 pixels down that fits the plate.
AlphaCanvas PlacePicture(Lettering& lettering, Place const& place) {
    AlphaCanvas canvas(kIconWidth, kIconHeight);
    // The slot's dashed outline is the ring between two rounded rectangles, kept where (x + y) mod
    // 8 < 5: diagonal dashes 5 units on, 3 off.
    Draw(canvas, kWhite, [](double const x, double const y) {
        return RoundRect(kArtLeft, kArtTop, kArtLeft + kArtWidth, kArtTop + kArtHeight, 4)(x, y) &&
               !RoundRect(kArtLeft + 2, kArtTop + 2, kArtLeft + kArtWidth - 2,
                          kArtTop + kArtHeight - 2, 3)(x, y) &&
               std::fmod(x + y, 8.0) < 5.0;
    });
    // The slot's inside is a see-through white, 0.35 strong.
    canvas.Shade({255, 255, 255}, [](double const x, double const y) {
        return RoundRect(kArtLeft + 2, kArtTop + 2, kArtLeft + kArtWidth - 2,
                         kArtTop + kArtHeight - 2, 3)(x, y)
                   ? 0.35
                   : 0.0;
    });
    // A pin in the slot's middle: where the place is.
    canvas.DiscAt(32, 17, 4, {230, 40, 40}, {120, 10, 10}, 1.2);
    // The cream name plate fills the rows under the art, from 34.5 to 47.5.
    Draw(canvas, {255, 248, 225}, RoundRect(0.5, 34.5, 63.5, 47.5, 4));
    // The brown rim is the plate minus a rectangle one unit smaller.
    Draw(canvas, {150, 90, 40}, [](double const x, double const y) {
        return RoundRect(0.5, 34.5, 63.5, 47.5, 4)(x, y) &&
               !RoundRect(1.5, 35.5, 62.5, 46.5, 3)(x, y);
    });
    // Steps down from 10 while the label is wider than 60 pixels. It stops at 6 even if the text
    // is still too wide, so 6 is the smallest size used.
    unsigned size = 10;
    while (size > 6 && lettering.Width(place.m_sLabel, size) > 60) {
        --size;
    }
    // x = 32 is the plate's middle across; the y moves down by half the size in integer steps, so
    // size 10 gives 46 and 7 gives 44.
    lettering.Draw(canvas, place.m_sLabel, size, 32, 41 + int(size) / 2, Rgb{50, 30, 10});
    return canvas;
}

// The places' highlight: a ring around the slot, white so that the game's colour blends show
// as they are.
AlphaCanvas Glow() {
    // The ring's outer edge runs from x 4 to 60 and y 0 to 36; the hole runs from 7 to 57 and 1.5
    // to 33.5. That leaves about 3 pixels at the sides, 1.5 on top and 2.5 below the slot.
    AlphaCanvas canvas(kIconWidth, kIconHeight);
    Draw(canvas, kWhite, [](double const x, double const y) {
        return RoundRect(kArtLeft - 4, 0, kArtLeft + kArtWidth + 4, kArtTop + kArtHeight + 3,
                         6)(x, y) &&
               !RoundRect(kArtLeft - 1, kArtTop + 0.5, kArtLeft + kArtWidth + 1,
                          kArtTop + kArtHeight + 0.5, 5)(x, y);
    });
    return canvas;
}

// 64 x 216: the wooden tray left of the map, with a round socket where each picture waits.
AlphaCanvas Tray() {
    // Solid wood first, then grain where |sin| of a wavy phase is under 0.15, shaded at 0.6.
    AlphaCanvas canvas(64, 216);
    canvas.Shade({170, 110, 60}, [](double, double) { return 1.0; });
    canvas.Shade({130, 80, 40}, [](double const x, double const y) {
        return std::fabs(std::sin(y * 0.35 + std::sin(x * 0.15) * 2)) < 0.15 ? 0.6 : 0.0;
    });
    // Three sockets, 60 apart. Each is a dark rounded rectangle from top − 3 to top + 45 with a
    // lighter one two units inside it.
    for (double const top : {16.0, 76.0, 136.0}) {
        Draw(canvas, {110, 65, 30}, RoundRect(3, top - 3, 61, top + 45, 8));
        Draw(canvas, {200, 150, 95}, RoundRect(5, top - 1, 59, top + 43, 7));
    }
    // A dark strip along the tray's right edge, against the map.
    Draw(canvas, {90, 55, 25}, Rect(61, 0, 64, 216));
    return canvas;
}

// Writes one picture per window in kMaps, from the same world picture.
bool WriteMaps(std::string const& root, capture::Image const& earth) {
    bool ok = true;
    for (MapWindow const& window : kMaps) {
        std::string const path = std::string("minigames/drag_match/maps/") + window.m_sName + ".png";
        // The write comes before && ok, so a failed map does not stop the maps after it from being
        // tried.
        ok = WritePicture(root, path.c_str(), Map(earth, window).Image()) && ok;
    }
    return ok;
}

}  // namespace

// Returns false before writing anything if the font or the world map cannot be read. After that,
// every map, icon, place, glow and tray picture is tried, and the result is false if any of them
// failed.
bool DrawDragMatchPictures(std::string const& root, char const* const worldMap,
                           char const* const font) {
    Lettering lettering;
    capture::Image earth;
    // The world map is read as a JPEG and sampled as equirectangular by Sample.
    if (!lettering.Open(font) || !capture::ReadJpeg(worldMap, earth)) {
        return false;
    }
    bool ok = WriteMaps(root, earth);
    for (Icon const& icon : kIcons) {
        std::string const path = std::string("minigames/drag_match/icons/") + icon.m_sName + ".png";
        ok = WritePicture(root, path.c_str(), IconPicture(icon).Image()) && ok;
    }
    for (Place const& place : kPlaces) {
        std::string const path =
            std::string("minigames/drag_match/places/") + place.m_sName + ".png";
        ok = WritePicture(root, path.c_str(), PlacePicture(lettering, place).Image()) && ok;
    }
    ok = WritePicture(root, "minigames/drag_match/glow.png", Glow().Image()) && ok;
    // The tray is written last; its result is joined with ok the same way as every earlier write.
    return WritePicture(root, "minigames/drag_match/tray.png", Tray().Image()) && ok;
}

}  // namespace picgen
