/*
 * Draws the pictures for the time quiz: 56 by 56 cards with a flag or an animal and its name, six
 * 320 by 240 place backgrounds, a gridded map of Asia sampled from a world map image, and small
 * screen parts (two rings, an icon frame, a timer frame and its fluid). Each is written under root
 * with WritePicture. DrawTimeQandAPictures opens the font and reads the world map before anything
 * else, and one Words object, holding the FreeType face, is passed to every picture that has text.
 * Shapes are tests on pixel coordinates handed to Draw, and InFlag turns a test in flag
 * coordinates into such a test.
 */
#include "TimeQandAPictures.h"

#include "Canvas.h"
#include "Shapes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace picgen {
namespace {

// ---- Words on the pictures ----

class Words {
public:
    // The face is released before the library it was made from. Each is released only if Open got
    // far enough to make it, so a failed Open is still cleaned up here.
    ~Words() {
        if (m_face != nullptr) {
            FT_Done_Face(m_face);
        }
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
    }
    // Returns true only if both steps succeed. The && stops a face being loaded from a library
    // that failed to start. Face index 0 is the first face in the font file.
    bool Open(char const* const font) {
        return FT_Init_FreeType(&m_library) == 0 && FT_New_Face(m_library, font, 0, &m_face) == 0;
    }
    // The text centred on cx, its baseline at y.
    void Centred(AlphaCanvas& canvas, char const* const text, unsigned const size, double const cx,
                 int const y, Rgb const colour) {
        // Works in two passes. The first sums each glyph's advance, which is 26.6 fixed point, so
        // >>6 gives whole pixels, to get the text's width. The second renders the glyphs from a
        // pen started half that width left of cx. Glyphs that fail to load are skipped in both
        // passes, so the measurement matches what is drawn. Open must have succeeded first.
        FT_Set_Pixel_Sizes(m_face, 0, size);
        int advance = 0;
        for (char const* c = text; *c != '\0'; ++c) {
            if (FT_Load_Char(m_face, static_cast<unsigned char>(*c), FT_LOAD_DEFAULT) == 0) {
                advance += static_cast<int>(m_face->glyph->advance.x >> 6);
            }
        }
        // For example, a width of 40 centred on cx 28 starts the pen at 8.
        int pen = static_cast<int>(std::lround(cx)) - advance / 2;
        for (char const* c = text; *c != '\0'; ++c) {
            if (FT_Load_Char(m_face, static_cast<unsigned char>(*c), FT_LOAD_RENDER) != 0) {
                continue;
            }
            FT_GlyphSlot const g = m_face->glyph;
            // Each coverage byte becomes an alpha of a/255, placed from the pen and the glyph's
            // left bearing, and up from the baseline by bitmap_top. Rows are stepped by the
            // bitmap's pitch. Only negative positions are filtered out here.
            for (unsigned r = 0; r < g->bitmap.rows; ++r) {
                for (unsigned k = 0; k < g->bitmap.width; ++k) {
                    int const x = pen + g->bitmap_left + static_cast<int>(k);
                    int const py = y - g->bitmap_top + static_cast<int>(r);
                    unsigned char const a = g->bitmap.buffer[r * static_cast<unsigned>(g->bitmap.pitch) + k];
                    if (x >= 0 && py >= 0) {
                        canvas.Blend(static_cast<unsigned>(x), static_cast<unsigned>(py), colour,
                                     a / 255.0);
                    }
                }
            }
            pen += static_cast<int>(g->advance.x >> 6);
        }
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Colours shared by several flags, scenes and texts.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{40, 40, 60};
constexpr Rgb kRed{214, 40, 40};
constexpr Rgb kGreen{0, 135, 70};
constexpr Rgb kYellow{252, 209, 22};
constexpr Rgb kBlack{20, 20, 20};

// ---- The cards: 56 by 56, a picture of 48 by 32 at (4, 5) and the name under it ----

constexpr double kFlagL = 4, kFlagT = 5, kFlagW = 48, kFlagH = 32;

// Flag space: u and v from 0 to 1 over the flag.
using FlagPaint = std::function<void(AlphaCanvas&, std::function<bool(double, double)> const&)>;

// Maps a pixel to flag space, with u = (x - 4) / 48 and v = (y - 5) / 32. For example, pixel (28,
// 21) gives u 0.5 and v 0.5. The half-open range keeps every shape drawn through it inside the 48
// by 32 picture.
auto InFlag(std::function<bool(double, double)> const& inside) {
    return [inside](double const x, double const y) {
        double const u = (x - kFlagL) / kFlagW;
        double const v = (y - kFlagT) / kFlagH;
        return u >= 0 && u < 1 && v >= 0 && v < 1 && inside(u, v);
    };
}

// When across is set, the band spans v from..to, a horizontal stripe; otherwise it spans u, a
// vertical stripe. The half-open range stops neighbouring bands overlapping.
void Band(AlphaCanvas& c, Rgb const colour, double const from, double const to, bool const across) {
    Draw(c, colour, InFlag([=](double const u, double const v) {
             double const t = across ? v : u;
             return t >= from && t < to;
         }));
}

// Splits the flag into equal bands, with colour i over [i/n, (i+1)/n). One colour fills the whole
// flag as a background. A repeated colour makes a wider band: Spain's red, yellow, yellow, red
// gives yellow the middle half. An empty list draws nothing.
void Bands(AlphaCanvas& c, std::vector<Rgb> const& colours, bool const across) {
    double const n = static_cast<double>(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        Band(c, colours[i], i / n, (i + 1) / n, across);
    }
}

// The centre is in flag units but r is in pixels. Distances are scaled back by 48 and 32 so the
// disc stays round on the wider-than-tall flag.
void FlagDisc(AlphaCanvas& c, Rgb const colour, double const u, double const v, double const r) {
    Draw(c, colour, InFlag([=](double const x, double const y) {
             return std::hypot((x - u) * kFlagW, (y - v) * kFlagH) <= r;
         }));
}

// Not clipped by InFlag. Only the centre is converted to pixels, so u 0.5 and v 0.5 give (28, 21),
// while r is passed to InStar unchanged.
void FlagStar(AlphaCanvas& c, Rgb const colour, double const u, double const v, double const r) {
    Draw(c, colour, [=](double const x, double const y) {
        return InStar(x, y, kFlagL + u * kFlagW, kFlagT + v * kFlagH, r);
    });
}

// A Nordic cross: the upright at u from its width.
void NordicCross(AlphaCanvas& c, Rgb const colour, double const width) {
    // The upright is centred at u 0.36 with half-width width/2, and the bar at v 0.5 with
    // half-height width*0.75. The 0.75 equals 32/48, so both arms are equally thick in pixels:
    // width 0.2 gives 9.6 pixels each. Drawing a narrower cross over a wider one leaves a bordered
    // cross.
    Draw(c, colour, InFlag([=](double const u, double const v) {
             return std::fabs(u - 0.36) < width / 2 || std::fabs(v - 0.5) < width * 0.75;
         }));
}

// The path is relative to root, and the name is printed under the picture. The painter gets the
// whole card canvas; only shapes drawn through InFlag are clipped to the picture.
struct Card {
    char const* m_sPath;
    char const* m_sName;
    std::function<void(AlphaCanvas&)> m_fnPicture;
};

AlphaCanvas DrawCard(Card const& card, Words& words) {
    AlphaCanvas c(56, 56);
    // A darker copy is drawn first, shifted one right and two down, so the lighter card drawn over
    // it leaves a shadow edge.
    Draw(c, {90, 70, 40}, RoundRect(1, 2, 56, 56, 7));
    Draw(c, {255, 250, 235}, RoundRect(0, 0, 55, 54, 7));
    card.m_fnPicture(c);
    // A thin line round the picture.
    Draw(c, {120, 120, 120}, [](double const x, double const y) {
        // A band half a pixel wide just outside the picture. It is drawn after the painter, so
        // anything spilling past the picture's edge is covered there.
        bool const in = x >= kFlagL - 0.5 && x < kFlagL + kFlagW + 0.5 && y >= kFlagT - 0.5 &&
                        y < kFlagT + kFlagH + 0.5;
        bool const inner = x >= kFlagL && x < kFlagL + kFlagW && y >= kFlagT && y < kFlagT + kFlagH;
        return in && !inner;
    });
    // Names longer than 8 characters drop to size 9; for example, "Argentina" has 9. The text is
    // centred on x 28, the card's middle, with its baseline at 50.
    unsigned const size = std::string(card.m_sName).size() > 8 ? 9 : 10;
    words.Centred(c, card.m_sName, size, 28, 50, kInk);
    return c;
}

// An animal on a scene of its home: sky over ground, then the animal's shapes.
void Scene(AlphaCanvas& c, Rgb const sky, Rgb const ground, double const horizon) {
    // The horizon is in flag units, so 0.7 starts the ground at 5 + 0.7 * 32 = 27.4 pixels down.
    Band(c, sky, 0, horizon, true);
    Band(c, ground, horizon, 1, true);
}

// The cards are written in this order. In each painter, later calls cover earlier ones.
std::vector<Card> Cards() {
    auto const flag = [](char const* path, char const* name, std::function<void(AlphaCanvas&)> f) {
        return Card{path, name, std::move(f)};
    };
    return {
        flag("UI/tqa/flags/canada.png", "Canada",
             [](AlphaCanvas& c) {
                 // Four vertical bands make red outer quarters. The white band then covers the
                 // middle half before the star goes on it.
                 Bands(c, {kRed, kWhite, kWhite, kRed}, false);
                 Band(c, kWhite, 0.25, 0.75, false);
                 FlagStar(c, kRed, 0.5, 0.5, 9);
             }),
        flag("UI/tqa/flags/usa.png", "USA",
             [](AlphaCanvas& c) {
                 // Thirteen alternating stripes start and end red. Over them comes the canton (u <
                 // 0.42, v < 0.54), then a 4 by 3 grid of 1.1-pixel dots, 4.8 pixels apart across
                 // and about 5.4 down.
                 std::vector<Rgb> stripes;
                 for (int i = 0; i < 13; ++i) {
                     stripes.push_back(i % 2 == 0 ? Rgb{190, 30, 45} : kWhite);
                 }
                 Bands(c, stripes, true);
                 Draw(c, {40, 50, 120}, InFlag([](double u, double v) { return u < 0.42 && v < 0.54; }));
                 for (int i = 0; i < 4; ++i) {
                     for (int j = 0; j < 3; ++j) {
                         FlagDisc(c, kWhite, 0.06 + i * 0.1, 0.1 + j * 0.17, 1.1);
                     }
                 }
             }),
        flag("UI/tqa/flags/mexico.png", "Mexico",
             [](AlphaCanvas& c) {
                 Bands(c, {kGreen, kWhite, kRed}, false);
                 FlagDisc(c, {150, 100, 40}, 0.5, 0.5, 5);
             }),
        flag("UI/tqa/flags/brazil.png", "Brazil",
             [](AlphaCanvas& c) {
                 // A one-colour list fills the flag. The diamond reaches from u 0.06 to 0.94 and
                 // from v 0.1 to 0.9.
                 Bands(c, {{0, 150, 60}}, false);
                 Draw(c, kYellow, InFlag([](double u, double v) {
                          return std::fabs(u - 0.5) / 0.44 + std::fabs(v - 0.5) / 0.4 <= 1;
                      }));
                 FlagDisc(c, {30, 50, 140}, 0.5, 0.5, 7.5);
             }),
        flag("UI/tqa/flags/argentina.png", "Argentina",
             [](AlphaCanvas& c) {
                 Bands(c, {{116, 172, 223}, kWhite, {116, 172, 223}}, true);
                 FlagDisc(c, {246, 180, 14}, 0.5, 0.5, 4);
             }),
        flag("UI/tqa/flags/peru.png", "Peru",
             [](AlphaCanvas& c) { Bands(c, {kRed, kWhite, kRed}, false); }),
        flag("UI/tqa/flags/chile.png", "Chile",
             [](AlphaCanvas& c) {
                 Bands(c, {kWhite, kRed}, true);
                 Draw(c, {0, 57, 166}, InFlag([](double u, double v) { return u < 0.33 && v < 0.5; }));
                 FlagStar(c, kWhite, 0.165, 0.25, 5);
             }),
        flag("UI/tqa/flags/egypt.png", "Egypt",
             [](AlphaCanvas& c) {
                 Bands(c, {{206, 17, 38}, kWhite, kBlack}, true);
                 FlagDisc(c, {192, 147, 0}, 0.5, 0.5, 3.5);
             }),
        flag("UI/tqa/flags/kenya.png", "Kenya",
             [](AlphaCanvas& c) {
                 // After the six equal bands, the black band is redrawn down to 0.28, which
                 // narrows the first white stripe to 0.28 to 0.33. The red ellipse and the thin
                 // black ellipse are then drawn over the middle.
                 Bands(c, {kBlack, kWhite, {187, 0, 0}, {187, 0, 0}, kWhite, {0, 102, 0}}, true);
                 Band(c, kBlack, 0, 0.28, true);
                 Band(c, {187, 0, 0}, 0.36, 0.64, true);
                 Draw(c, {187, 0, 0}, InFlag([](double u, double v) {
                          return std::hypot((u - 0.5) / 0.12, (v - 0.5) / 0.42) <= 1;
                      }));
                 Draw(c, kBlack, InFlag([](double u, double v) {
                          return std::hypot((u - 0.5) / 0.05, (v - 0.5) / 0.3) <= 1;
                      }));
             }),
        flag("UI/tqa/flags/nigeria.png", "Nigeria",
             [](AlphaCanvas& c) { Bands(c, {{0, 135, 81}, kWhite, {0, 135, 81}}, false); }),
        flag("UI/tqa/flags/ghana.png", "Ghana",
             [](AlphaCanvas& c) {
                 Bands(c, {{206, 17, 38}, kYellow, {0, 107, 63}}, true);
                 FlagStar(c, kBlack, 0.5, 0.5, 6);
             }),
        flag("UI/tqa/flags/france.png", "France",
             [](AlphaCanvas& c) { Bands(c, {{0, 35, 149}, kWhite, {237, 41, 57}}, false); }),
        flag("UI/tqa/flags/italy.png", "Italy",
             [](AlphaCanvas& c) { Bands(c, {{0, 146, 70}, kWhite, {206, 43, 55}}, false); }),
        flag("UI/tqa/flags/germany.png", "Germany",
             [](AlphaCanvas& c) { Bands(c, {kBlack, {221, 0, 0}, {255, 206, 0}}, true); }),
        flag("UI/tqa/flags/spain.png", "Spain",
             [](AlphaCanvas& c) {
                 Bands(c, {{170, 21, 27}, {241, 191, 0}, {241, 191, 0}, {170, 21, 27}}, true);
             }),
        flag("UI/tqa/flags/russia.png", "Russia",
             [](AlphaCanvas& c) { Bands(c, {kWhite, {0, 57, 166}, {213, 43, 30}}, true); }),
        flag("UI/tqa/flags/poland.png", "Poland",
             [](AlphaCanvas& c) { Bands(c, {kWhite, {220, 20, 60}}, true); }),
        flag("UI/tqa/flags/greece.png", "Greece",
             [](AlphaCanvas& c) {
                 // Nine stripes start and end blue; the canton is then painted blue. The cross
                 // arms, |u - 0.185| < 0.04 and |v - 0.28| < 0.06, are both 3.84 pixels thick.
                 std::vector<Rgb> stripes;
                 for (int i = 0; i < 9; ++i) {
                     stripes.push_back(i % 2 == 0 ? Rgb{13, 94, 175} : kWhite);
                 }
                 Bands(c, stripes, true);
                 Draw(c, {13, 94, 175}, InFlag([](double u, double v) { return u < 0.37 && v < 0.56; }));
                 Draw(c, kWhite, InFlag([](double u, double v) {
                          return u < 0.37 && v < 0.56 &&
                                 (std::fabs(u - 0.185) < 0.04 || std::fabs(v - 0.28) < 0.06);
                      }));
             }),
        flag("UI/tqa/flags/norway.png", "Norway",
             [](AlphaCanvas& c) {
                 Bands(c, {{186, 12, 47}}, false);
                 // The blue cross, at half the white one's width, leaves a white border round it.
                 NordicCross(c, kWhite, 0.2);
                 NordicCross(c, {0, 32, 91}, 0.1);
             }),
        flag("UI/tqa/flags/sweden.png", "Sweden",
             [](AlphaCanvas& c) {
                 Bands(c, {{0, 106, 167}}, false);
                 NordicCross(c, {254, 204, 0}, 0.14);
             }),
        flag("UI/tqa/flags/ireland.png", "Ireland",
             [](AlphaCanvas& c) { Bands(c, {{22, 155, 98}, kWhite, {255, 136, 62}}, false); }),
        flag("UI/tqa/flags/japan.png", "Japan",
             [](AlphaCanvas& c) {
                 Bands(c, {kWhite}, false);
                 FlagDisc(c, {188, 0, 45}, 0.5, 0.5, 9);
             }),
        flag("UI/tqa/flags/india.png", "India",
             [](AlphaCanvas& c) {
                 Bands(c, {{255, 153, 51}, kWhite, {19, 136, 8}}, true);
                 // A ring 3.3 to 4.5 pixels from the flag's centre, measured in pixels.
                 Draw(c, {0, 0, 128}, InFlag([](double u, double v) {
                          double const d = std::hypot((u - 0.5) * kFlagW, (v - 0.5) * kFlagH);
                          return d <= 4.5 && d >= 3.3;
                      }));
             }),
        flag("UI/tqa/animals/penguin.png", "Penguin",
             [](AlphaCanvas& c) {
                 Scene(c, {170, 215, 245}, {235, 245, 255}, 0.7);
                 // Animals are drawn in card pixel coordinates and are not clipped. This body
                 // ellipse spans y 9 to 37, ending at the picture's bottom edge.
                 Draw(c, kBlack, [](double x, double y) { return std::hypot((x - 28) / 9, (y - 23) / 14) <= 1; });
                 Draw(c, kWhite, [](double x, double y) { return std::hypot((x - 28) / 6, (y - 26) / 10) <= 1; });
                 Draw(c, {250, 150, 20}, Triangle(26, 15, 30, 15, 28, 19));
                 Draw(c, kWhite, Circle(25.5, 13, 1.6));
                 Draw(c, kWhite, Circle(30.5, 13, 1.6));
             }),
        flag("UI/tqa/animals/seal.png", "Seal",
             [](AlphaCanvas& c) {
                 Scene(c, {170, 215, 245}, {235, 245, 255}, 0.7);
                 Draw(c, {110, 115, 125}, [](double x, double y) { return std::hypot((x - 26) / 16, (y - 28) / 7) <= 1; });
                 Draw(c, {110, 115, 125}, Circle(38, 20, 6));
                 Draw(c, kBlack, Circle(40, 18, 1.2));
                 Draw(c, kBlack, Circle(43.5, 21, 1.2));
             }),
        flag("UI/tqa/animals/whale.png", "Whale",
             [](AlphaCanvas& c) {
                 // The lower horizon, 0.45, gives more water than the ice scenes. The small
                 // rectangle above the body is the spout.
                 Scene(c, {170, 215, 245}, {30, 100, 180}, 0.45);
                 Draw(c, {50, 70, 120}, [](double x, double y) { return std::hypot((x - 24) / 15, (y - 24) / 8) <= 1; });
                 Draw(c, {50, 70, 120}, Triangle(38, 24, 48, 16, 48, 30));
                 Draw(c, kWhite, Circle(16, 22, 1.3));
                 Draw(c, kWhite, Rect(22, 8, 24, 15));
             }),
        flag("UI/tqa/animals/lion.png", "Lion",
             [](AlphaCanvas& c) {
                 Scene(c, {250, 220, 140}, {200, 170, 80}, 0.75);
                 Draw(c, {170, 90, 20}, Circle(28, 21, 13));
                 Draw(c, {235, 175, 70}, Circle(28, 22, 8.5));
                 Draw(c, kBlack, Circle(25, 20, 1.2));
                 Draw(c, kBlack, Circle(31, 20, 1.2));
                 Draw(c, {120, 60, 30}, Triangle(26, 24, 30, 24, 28, 26.5));
             }),
        flag("UI/tqa/animals/camel.png", "Camel",
             [](AlphaCanvas& c) {
                 Scene(c, {250, 220, 140}, {230, 190, 110}, 0.8);
                 Rgb const fur{190, 140, 80};
                 Draw(c, fur, [](double x, double y) { return std::hypot((x - 26) / 11, (y - 22) / 6) <= 1; });
                 Draw(c, fur, Circle(22, 16, 5));
                 Draw(c, fur, Circle(31, 16, 5));
                 Draw(c, fur, Rect(35, 10, 39, 24));
                 Draw(c, fur, [](double x, double y) { return std::hypot((x - 40) / 4, (y - 10) / 2.5) <= 1; });
                 // Four legs, each 2 pixels wide, from y 25 to 34 under the body.
                 for (double const leg : {18.0, 22.0, 30.0, 34.0}) {
                     Draw(c, fur, Rect(leg, 25, leg + 2, 34));
                 }
             }),
    };
}

// ---- The screen's parts ----

AlphaCanvas IconFrame() {
    // An outer rounded square minus an inner one leaves a white border 4 pixels wide; the inside
    // is not drawn.
    AlphaCanvas c(60, 60);
    Draw(c, kWhite, [](double x, double y) {
        return RoundRect(0, 0, 60, 60, 9)(x, y) && !RoundRect(4, 4, 56, 56, 7)(x, y);
    });
    return c;
}

// The ring is centred at (r, r) with outer radius r - 0.5 and the given width. For example, size
// 25 and width 3 give r 12.5 and keep distances from 9 to 12.
AlphaCanvas Ring(unsigned const size, double const width, Rgb const colour) {
    AlphaCanvas c(size);
    double const r = size / 2.0;
    Draw(c, colour, [=](double x, double y) {
        double const d = std::hypot(x - r, y - r);
        return d <= r - 0.5 && d >= r - 0.5 - width;
    });
    return c;
}

AlphaCanvas TimerFrame() {
    AlphaCanvas c(72, 16);
    // A lighter rounded rim with a darker rounded inset 3 pixels in from each edge.
    Draw(c, {70, 45, 20}, RoundRect(0, 0, 72, 16, 5));
    Draw(c, {30, 20, 10}, RoundRect(3, 3, 69, 13, 3));
    return c;
}

AlphaCanvas TimerFluid() {
    AlphaCanvas c(66, 10);
    c.Shade({0, 0, 0}, [](double, double) { return 0.0; });
    // Every pixel is set at full weight. Red falls from 250 to 80 and green rises from 190 to 220
    // across the 66 columns. Blue is 80 in the top four rows and 40 below them, which gives a
    // lighter strip along the top.
    for (unsigned x = 0; x < 66; ++x) {
        for (unsigned y = 0; y < 10; ++y) {
            double const t = x / 65.0;
            Rgb const colour{static_cast<unsigned char>(250 - 170 * t),
                             static_cast<unsigned char>(190 + 30 * t),
                             static_cast<unsigned char>(40 + 20 * (y < 4 ? 2 : 0))};
            c.Blend(x, y, colour, 1);
        }
    }
    return c;
}

// ---- Backgrounds, 320 by 240: a sky and a land, with the place's landmarks ----

using Painter = std::function<void(AlphaCanvas&)>;

// Rows above the horizon fade from skyTop at row 0 to skyBottom at the horizon; rows from the
// horizon down take the land colour. Landmarks go on next and the banner last, so the title stays
// on top.
AlphaCanvas Background(Rgb const skyTop, Rgb const skyBottom, Rgb const land, double const horizon,
                       Painter const& landmarks, Words& words, char const* title) {
    AlphaCanvas c(320, 240);
    for (unsigned y = 0; y < 240; ++y) {
        // t is capped at 1, so each channel stays between its two end values. With horizon 150,
        // row 75 is halfway.
        double const t = std::min(1.0, y / horizon);
        Rgb const sky{static_cast<unsigned char>(skyTop.r + (skyBottom.r - skyTop.r) * t),
                      static_cast<unsigned char>(skyTop.g + (skyBottom.g - skyTop.g) * t),
                      static_cast<unsigned char>(skyTop.b + (skyBottom.b - skyTop.b) * t)};
        for (unsigned x = 0; x < 320; ++x) {
            c.Blend(x, y, y < horizon ? sky : land, 1);
        }
    }
    landmarks(c);
    // The place's name on a banner, top left, clear of the timer.
    Draw(c, {120, 70, 30}, RoundRect(6, 6, 170, 30, 8));
    Draw(c, {255, 240, 200}, RoundRect(8, 8, 168, 28, 6));
    words.Centred(c, title, 14, 88, 23, {120, 50, 20});
    return c;
}

void Hills(AlphaCanvas& c, Rgb const colour, double const base, double const height,
           double const waves, double const phase) {
    // Fills below a sine curve whose top runs from base - height up to base. waves is the number
    // of whole periods across the 320 pixels, and phase shifts them in radians. For example, base
    // 150 and height 10 put the crests at 140.
    Draw(c, colour, [=](double x, double y) {
        return y > base - height * (0.5 + 0.5 * std::sin(x / 320 * waves * 2 * kCanvasPi + phase));
    });
}

void Sun(AlphaCanvas& c, double const x, double const y) {
    // A 16-pixel disc centred on (x, y).
    Draw(c, {255, 230, 90}, Circle(x, y, 16));
}

// ---- The grid quiz's map of Asia ----

AlphaCanvas GridMap(capture::Image const& map, Words& words) {
    // The whole picture is first filled with the paper colour around the grid.
    AlphaCanvas c(320, 240);
    c.Fill({236, 222, 184}, [](int, int) { return true; });
    // Cells of 25 pixels: the grid from (67, 22) to (242, 197); the map from 40 to 150 degrees
    // east and 75 to -10 degrees north.
    for (unsigned y = 22; y < 197; ++y) {
        for (unsigned x = 67; x < 242; ++x) {
            // The 175 pixels span 110 degrees of longitude and 85 of latitude, each sampled at its
            // pixel centre. Longitude and latitude are then scaled linearly over the whole map and
            // clamped to its last column and row. The first three bytes of the pixel are used as
            // red, green and blue.
            double const longitude = 40 + (x - 67 + 0.5) / 175 * 110;
            double const latitude = 75 - (y - 22 + 0.5) / 175 * 85;
            unsigned const mx = std::min(map.width - 1, static_cast<unsigned>((longitude + 180) / 360 * map.width));
            unsigned const my = std::min(map.height - 1, static_cast<unsigned>((90 - latitude) / 180 * map.height));
            unsigned char const* const p = map.Pixel(mx, my);
            // Brighter and warmer, as on a children's atlas.
            Rgb const colour{static_cast<unsigned char>(std::min(255, p[0] * 13 / 10 + 20)),
                             static_cast<unsigned char>(std::min(255, p[1] * 13 / 10 + 20)),
                             static_cast<unsigned char>(std::min(255, p[2] * 12 / 10 + 30))};
            c.Blend(x, y, colour, 1);
        }
    }
    // Lines lie within 1 pixel after each multiple of 25 from (67, 22), or in the last half pixel
    // before one: 67, 92 and on to 242, giving 7 cells each way. The +100 keeps fmod's argument
    // positive at the box's edge of 66.
    Draw(c, {90, 60, 30}, [](double x, double y) {
        bool const inGrid = x >= 66 && x <= 243 && y >= 21 && y <= 198;
        double const gx = std::fmod(x - 67 + 100, 25.0);
        double const gy = std::fmod(y - 22 + 100, 25.0);
        return inGrid && (gx < 1 || gx > 24.5 || gy < 1 || gy > 24.5);
    });
    // A one-letter string with its terminator. Column letters A to G sit over the cell centres
    // 79.5 + 25i, and row digits 1 to 7 sit left of the row centres 34.5 + 25i. Each label is on a
    // disc, with the baseline a few pixels below the disc's centre.
    char label[2] = {0, 0};
    for (int i = 0; i < 7; ++i) {
        label[0] = static_cast<char>('A' + i);
        Draw(c, {255, 250, 235}, Circle(79.5 + 25 * i, 10.5, 9));
        words.Centred(c, label, 14, 79.5 + 25 * i, 16, {150, 40, 20});
        label[0] = static_cast<char>('1' + i);
        Draw(c, {255, 250, 235}, Circle(54.5, 34.5 + 25 * i, 9));
        words.Centred(c, label, 14, 54.5, 40 + 25 * i, {20, 60, 150});
    }
    // A panel on the right, clear of the grid, with the map's title.
    Draw(c, {120, 70, 30}, RoundRect(250, 90, 316, 150, 8));
    Draw(c, {255, 240, 200}, RoundRect(252, 92, 314, 148, 6));
    words.Centred(c, "ASIA", 16, 283, 116, {150, 40, 20});
    words.Centred(c, "Map", 12, 283, 136, {90, 60, 30});
    return c;
}

}  // namespace

// Nothing is written unless both the font and the world map load; otherwise it prints a message
// and returns false. After that, every picture is attempted. Putting the write before "&& ok"
// keeps it running after an earlier failure, and the result is false if any write failed.
bool DrawTimeQandAPictures(std::string const& root, char const* const worldMap,
                           char const* const font) {
    Words words;
    capture::Image map;
    if (!words.Open(font) || !capture::ReadJpeg(worldMap, map)) {
        std::fprintf(stderr, "picgen: cannot read %s or %s\n", font, worldMap);
        return false;
    }
    bool ok = true;
    for (Card const& card : Cards()) {
        ok = WritePicture(root, card.m_sPath, DrawCard(card, words).Image()) && ok;
    }
    auto const pyramids = [](AlphaCanvas& c) {
        Sun(c, 260, 50);
        for (double const x : {90.0, 170.0, 235.0}) {
            // The middle pyramid is taller (half-width and height 70, against 50), and all stand
            // on the horizon at 150. The second triangle shades the right face from the apex to
            // the base's right corner.
            double const h = x == 170.0 ? 70 : 50;
            Draw(c, {225, 180, 100}, Triangle(x - h, 150, x + h, 150, x, 150 - h));
            Draw(c, {190, 145, 75}, Triangle(x, 150 - h, x + h, 150, x + 8, 150));
        }
    };
    auto const savanna = [](AlphaCanvas& c) {
        Sun(c, 60, 60);
        Hills(c, {190, 160, 70}, 150, 10, 2, 0.5);
        for (double const x : {120.0, 250.0}) {
            Draw(c, {110, 80, 40}, Rect(x - 3, 100, x + 3, 150));
            // A flat crown, 34 by 10 pixels in radius, on top of each trunk.
            Draw(c, {70, 120, 40}, [=](double px, double py) {
                return std::hypot((px - x) / 34, (py - 98) / 10) <= 1;
            });
        }
    };
    auto const ice = [](AlphaCanvas& c) {
        Hills(c, {230, 240, 250}, 150, 40, 3, 0.2);
        Hills(c, {200, 220, 240}, 155, 15, 5, 1.5);
        // Two layers of ice hills, then a pointed iceberg.
        Draw(c, {140, 190, 230}, Triangle(200, 150, 250, 150, 225, 80));
    };
    auto const mountains = [](AlphaCanvas& c) {
        Sun(c, 270, 45);
        for (double const x : {70.0, 150.0, 240.0}) {
            Draw(c, {110, 110, 140}, Triangle(x - 70, 160, x + 70, 160, x, 60));
            // The cap's half-width of 17 at 24 below the peak matches the mountain's slope, 70
            // across for 100 down, so its sides follow the mountain's.
            Draw(c, kWhite, Triangle(x - 17, 84, x + 17, 84, x, 60));
        }
        Hills(c, {60, 130, 60}, 165, 12, 4, 0);
    };
    auto const forest = [](AlphaCanvas& c) {
        Hills(c, {40, 110, 50}, 140, 35, 6, 0.3);
        Hills(c, {30, 90, 40}, 160, 20, 9, 1.0);
        // A winding river 10 pixels wide, drawn only below row 150.
        Draw(c, {70, 150, 210}, [](double x, double y) {
            return y > 150 && std::fabs(y - 160 - 6 * std::sin(x / 30)) < 5;
        });
    };
    auto const castles = [](AlphaCanvas& c) {
        Hills(c, {90, 160, 70}, 150, 25, 2, 1.0);
        // The wall, then two towers with pointed roofs, then a rounded door.
        Draw(c, {180, 170, 160}, Rect(200, 80, 260, 130));
        for (double const x : {196.0, 252.0}) {
            Draw(c, {160, 150, 140}, Rect(x, 62, x + 14, 130));
            Draw(c, {60, 80, 170}, Triangle(x - 3, 62, x + 17, 62, x + 7, 44));
        }
        Draw(c, {90, 60, 40}, RoundRect(222, 105, 238, 130, 6));
    };
    // The title goes on the banner, m_top and m_bottom are the sky's ends, and m_land fills from
    // the horizon down.
    struct Back {
        char const* m_sPath;
        char const* m_sTitle;
        Rgb m_top, m_bottom, m_land;
        Painter m_fnLandmarks;
    };
    Back const backs[] = {
        {"UI/tqa/backgrounds/egypt.png", "Egypt", {120, 190, 250}, {250, 230, 190}, {230, 195, 120}, pyramids},
        {"UI/tqa/backgrounds/savanna.png", "Africa", {250, 170, 80}, {255, 225, 150}, {200, 165, 80}, savanna},
        {"UI/tqa/backgrounds/antarctica.png", "Antarctica", {110, 170, 230}, {215, 235, 250}, {240, 248, 255}, ice},
        {"UI/tqa/backgrounds/north_america.png", "North America", {90, 160, 240}, {200, 230, 250}, {70, 140, 60}, mountains},
        {"UI/tqa/backgrounds/south_america.png", "South America", {110, 190, 220}, {210, 240, 220}, {40, 110, 50}, forest},
        {"UI/tqa/backgrounds/europe.png", "Europe", {100, 170, 240}, {215, 235, 250}, {90, 160, 70}, castles},
    };
    // Every background uses the horizon at row 150, the base line the landmark painters draw on.
    for (Back const& back : backs) {
        ok = WritePicture(root, back.m_sPath,
                          Background(back.m_top, back.m_bottom, back.m_land, 150, back.m_fnLandmarks,
                                     words, back.m_sTitle)
                              .Image()) &&
             ok;
    }
    ok = WritePicture(root, "UI/Common/backgrounds/sam_tqa_machu_pichu_bg.png", GridMap(map, words).Image()) && ok;
    // Two rings of the same size in different widths and colours.
    ok = WritePicture(root, "UI/Common/grid_circle.png", Ring(25, 3, {255, 120, 0}).Image()) && ok;
    ok = WritePicture(root, "UI/tqa/tutorial_circle.png", Ring(25, 4, {230, 20, 120}).Image()) && ok;
    ok = WritePicture(root, "UI/tqa/icon_frame.png", IconFrame().Image()) && ok;
    ok = WritePicture(root, "UI/tqa/timer_frame.png", TimerFrame().Image()) && ok;
    ok = WritePicture(root, "UI/tqa/timer_fluid.png", TimerFluid().Image()) && ok;
    return ok;
}

}  // namespace picgen
