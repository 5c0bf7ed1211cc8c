// fonttool's word mode: whole words rendered into one atlas picture, each in light lettering with
// a dark outline, and their rectangles listed for the models that show them.
#include "WordAtlas.h"

#include "capture/Image.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fonttool {
namespace {

// The atlas is always this wide. Place chooses only the height, and the list divides x coordinates
// by this value.
constexpr unsigned kAtlasWidth = 512;
// Clear pixels around every word, so that a linearly filtered edge shows nothing of its
// neighbours.
constexpr unsigned kGap = 2;
// The name of the plain band that --strip adds below the words, for a model that wants a line of
// colour (a ring) from the same atlas.
constexpr char const* kStripName = "(strip)";
// The strip is this many pixels tall and runs the full atlas width less a gap on each side.
constexpr unsigned kStripHeight = 8;

// Parse fills these options. ttf, words, atlas and list must be set; an empty lit means no lit
// picture is written. Colours are stored as bytes, converted by Color.
struct WordOptions {
    std::string ttf;
    std::string words;
    std::string atlas;
    std::string list;
    std::string lit;
    // Pixel height passed to FT_Set_Pixel_Sizes. Parse rejects a size of 0 or less, which is also
    // what atoi returns for a non-number.
    int size = 40;
    int outline = 3;
    unsigned char fill[3] = {255, 255, 255};
    unsigned char litFill[3] = {255, 220, 40};
    unsigned char outlineColor[3] = {20, 30, 70};
    // Set only when the --strip colour parses, so a strip never uses a colour that was not given.
    bool strip = false;
    unsigned char stripColor[3] = {0, 0, 0};
};

// A word's coverage: its letters and, around them, the outline.
struct Word {
    std::string text;
    // Both sizes include a margin of outline + 1 pixels on every side.
    unsigned width = 0;
    unsigned height = 0;
    // Both coverages hold width × height bytes, top row first. The strip word leaves them empty.
    std::vector<unsigned char> letters;
    std::vector<unsigned char> outline;
    // Top-left corner in atlas pixels, set by Place.
    unsigned x = 0;
    unsigned y = 0;
};

// Reads three floats from 0 to 1, clamps each, and rounds it to a byte. For example, "1,0.5,0"
// gives 255, 128 (0.5×255+0.5 = 128.0) and 0. If three numbers cannot be read, it returns false
// and leaves out untouched.
bool Color(std::string const& text, unsigned char (&out)[3]) {
    float r = 0, g = 0, b = 0;
    if (std::sscanf(text.c_str(), "%f,%f,%f", &r, &g, &b) != 3) {
        return false;
    }
    float const channels[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<unsigned char>(std::clamp(channels[i], 0.0f, 1.0f) * 255 + 0.5f);
    }
    return true;
}

// Reads flags as flag/value pairs. An unknown flag or a bad colour fails at once, and a repeated
// flag overwrites the earlier value.
bool Parse(int const argc, char** const argv, WordOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string const flag = argv[i];
        std::string const value = argv[i + 1];
        bool ok = true;
        if (flag == "--words") {
            options.words = value;
        } else if (flag == "--ttf") {
            options.ttf = value;
        } else if (flag == "--atlas") {
            options.atlas = value;
        } else if (flag == "--list") {
            options.list = value;
        } else if (flag == "--lit") {
            options.lit = value;
        } else if (flag == "--size") {
            options.size = std::atoi(value.c_str());
        } else if (flag == "--outline") {
            options.outline = std::atoi(value.c_str());
        } else if (flag == "--fill") {
            ok = Color(value, options.fill);
        } else if (flag == "--lit-fill") {
            ok = Color(value, options.litFill);
        } else if (flag == "--outline-color") {
            ok = Color(value, options.outlineColor);
        } else if (flag == "--strip") {
            options.strip = Color(value, options.stripColor);
            ok = options.strip;
        } else {
            ok = false;
        }
        if (!ok) {
            return false;
        }
    }
    // An even argc means a flag was left without a value, because the loop stops before it.
    return argc % 2 == 1 && !options.ttf.empty() && !options.words.empty() &&
           !options.atlas.empty() && !options.list.empty() && options.size > 0 &&
           options.outline >= 0;
}

// The letters of text (one byte a letter: the words are plain ASCII) on one baseline.
bool RenderWord(FT_Face const face, std::string const& text, int const outline, Word& word) {
    // FreeType metrics are 26.6 fixed point, and +63 >> 6 rounds up to whole pixels. The descender
    // is negative, so it is negated. For example, an ascender of 2400 gives 38 pixels.
    int const ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    int const descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    int advance = 0;
    // The first pass only measures the advances, each rounded to the nearest pixel, so the buffer
    // can be sized before any glyph is drawn.
    for (unsigned char const c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) {
            return false;
        }
        advance += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    // A margin of outline + 1 keeps the outline disc inside the buffer. For example, outline 3,
    // advance 100, ascent 30 and descent 10 give a 108×48 word.
    int const margin = outline + 1;
    word.text = text;
    word.width = static_cast<unsigned>(advance + 2 * margin);
    word.height = static_cast<unsigned>(ascent + descent + 2 * margin);
    word.letters.assign(word.width * word.height, 0);
    // The pen starts inside the margin, and the baseline sits at margin + ascent.
    int penX = margin;
    for (unsigned char const c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) {
            return false;
        }
        FT_GlyphSlot const glyph = face->glyph;
        FT_Bitmap const& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                int const x = penX + glyph->bitmap_left + static_cast<int>(column);
                int const y = margin + ascent - glyph->bitmap_top + static_cast<int>(row);
                // Coverage that reaches past the rounded ascent, descent or advance box is
                // clipped, not wrapped.
                if (x < 0 || y < 0 || x >= static_cast<int>(word.width) ||
                    y >= static_cast<int>(word.height)) {
                    continue;
                }
                unsigned char& pixel = word.letters[static_cast<unsigned>(y) * word.width +
                                                    static_cast<unsigned>(x)];
                // Taking the maximum keeps the stronger coverage where neighbouring glyphs
                // overlap.
                pixel = std::max(pixel, bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) +
                                                      column]);
            }
        }
        penX += static_cast<int>((glyph->advance.x + 32) >> 6);
    }
    // The outline: the letters grown by a disc of the outline's radius.
    word.outline = word.letters;
    int const w = static_cast<int>(word.width);
    int const h = static_cast<int>(word.height);
    // Dilation: each outline pixel takes the largest letter coverage inside the disc around it.
    // With outline 0 the disc is just the pixel itself, so the outline equals the letters.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char best = 0;
            for (int dy = -outline; dy <= outline; ++dy) {
                for (int dx = -outline; dx <= outline; ++dx) {
                    int const sx = x + dx;
                    int const sy = y + dy;
                    // Only offsets inside the disc count. With radius 3, (3,0) is included and
                    // (2,3) is not, because 13 > 9.
                    if (dx * dx + dy * dy > outline * outline || sx < 0 || sy < 0 || sx >= w ||
                        sy >= h) {
                        continue;
                    }
                    best = std::max(best, word.letters[static_cast<unsigned>(sy * w + sx)]);
                }
            }
            // Results go into a separate buffer while the loop reads letters, so the grown outline
            // never feeds back into itself.
            word.outline[static_cast<unsigned>(y * w + x)] = best;
        }
    }
    return true;
}

// Rows of words from the top left; the height is the next power of two that holds them.
bool Place(std::vector<Word>& words, unsigned& height) {
    // Words are placed left to right in list order, with no sorting.
    unsigned x = kGap;
    unsigned y = kGap;
    unsigned rowHeight = 0;
    for (Word& word : words) {
        // A word too wide for an empty row can never fit, so placement fails.
        if (word.width + 2 * kGap > kAtlasWidth) {
            std::fprintf(stderr, "fonttool: \"%s\" is wider than the atlas\n", word.text.c_str());
            return false;
        }
        if (x + word.width + kGap > kAtlasWidth) {
            x = kGap;
            // The next row starts below the tallest word of the row just ended.
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        word.x = x;
        word.y = y;
        x += word.width + kGap;
        rowHeight = std::max(rowHeight, word.height);
    }
    // Example: a last row ending at 300 needs 302 pixels with the gap, so the height becomes 512.
    // An empty list gives 4.
    height = 1;
    while (height < y + rowHeight + kGap) {
        height *= 2;
    }
    return true;
}

// Draws one RGBA picture for one fill colour. RunWordMode calls it once for the atlas and again
// for the lit variant. Pixels outside every word stay transparent black.
capture::Image Draw(std::vector<Word> const& words, unsigned const height,
                    unsigned char const (&fill)[3], WordOptions const& options) {
    unsigned char const(&outline)[3] = options.outlineColor;
    capture::Image image;
    image.width = kAtlasWidth;
    image.height = height;
    image.rgba.assign(kAtlasWidth * height * 4, 0);
    for (Word const& word : words) {
        for (unsigned y = 0; y < word.height; ++y) {
            for (unsigned x = 0; x < word.width; ++x) {
                unsigned char* const pixel =
                    &image.rgba[((word.y + y) * kAtlasWidth + word.x + x) * 4];
                // The strip is recognised by its text and must be handled before indexing, because
                // its coverage vectors are empty.
                if (word.text == kStripName) {
                    std::copy(options.stripColor, options.stripColor + 3, pixel);
                    pixel[3] = 255;
                    continue;
                }
                unsigned const letter = word.letters[y * word.width + x];
                unsigned const edge = word.outline[y * word.width + x];
                // The letter over its outline; the outline covers at least the letter.
                for (int c = 0; c < 3; ++c) {
                    // Blends fill over outline colour by letter coverage, with rounding. For
                    // example, fill 255, outline 20 and coverage 128 give (32640+2540+127)/255 =
                    // 138.
                    pixel[c] = static_cast<unsigned char>(
                        (fill[c] * letter + outline[c] * (255 - letter) + 127) / 255);
                }
                pixel[3] = static_cast<unsigned char>(edge);
            }
        }
    }
    return image;
}

}  // namespace

// Any argument equal to --words selects word mode, wherever it appears.
bool IsWordMode(int const argc, char** const argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--words") {
            return true;
        }
    }
    return false;
}

int RunWordMode(int const argc, char** const argv) {
    WordOptions options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: fonttool --words <list> --ttf <font.ttf> --atlas <out.png> --list "
                     "<out.txt> [--lit <out.png>] [--size <px>] [--outline <px>] [--fill r,g,b] "
                     "[--lit-fill r,g,b] [--outline-color r,g,b] [--strip r,g,b]\n");
        return 2;
    }
    std::ifstream in(options.words);
    if (!in) {
        std::fprintf(stderr, "fonttool: cannot read %s\n", options.words.c_str());
        return 1;
    }
    std::vector<std::string> texts;
    std::string line;
    // Trailing CRs from CRLF files are dropped and empty lines are skipped. Spaces are kept as
    // part of the word.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            texts.push_back(line);
        }
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The calls short-circuit: each one runs only if the earlier ones succeeded.
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, options.ttf.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(options.size)) != 0) {
        std::fprintf(stderr, "fonttool: cannot open %s\n", options.ttf.c_str());
        return 1;
    }
    // Each RenderWord fills its own preallocated slot. Rendering stops at the first failure, and
    // FreeType is released before that failure is acted on.
    std::vector<Word> words(texts.size());
    bool ok = true;
    for (std::size_t i = 0; ok && i < texts.size(); ++i) {
        ok = RenderWord(face, texts[i], options.outline, words[i]);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // Appended last. Its 508-pixel width fits only at x = 2, so it ends up on a row of its own.
    if (options.strip) {
        Word strip;
        strip.text = kStripName;
        strip.width = kAtlasWidth - 2 * kGap;
        strip.height = kStripHeight;
        words.push_back(strip);
    }
    unsigned height = 0;
    // Both a rendering failure and a placement failure end with exit code 1.
    if (!ok || !Place(words, height)) {
        return 1;
    }
    std::ostringstream list;
    // Each line holds the text, then u0 v0 u1 v1, then pixel width and height. For example, a
    // 108×48 word at (2,2) on a 512×64 atlas gives "0.00390625 0.03125 0.214844 0.78125 108 48".
    for (Word const& word : words) {
        list << word.text << '\t' << static_cast<float>(word.x) / kAtlasWidth << ' '
             << static_cast<float>(word.y) / height << ' '
             << static_cast<float>(word.x + word.width) / kAtlasWidth << ' '
             << static_cast<float>(word.y + word.height) / height << ' ' << word.width << ' '
             << word.height << '\n';
    }
    // The list is written before either picture, so it exists even if a picture write fails.
    std::ofstream out(options.list);
    out << list.str();
    // The checks short-circuit: stream state first, then the atlas, then the lit picture, which is
    // drawn only when --lit was given.
    if (!out ||
        !capture::WritePng(options.atlas.c_str(),
                           Draw(words, height, options.fill, options)) ||
        (!options.lit.empty() &&
         !capture::WritePng(options.lit.c_str(),
                            Draw(words, height, options.litFill, options)))) {
        std::fprintf(stderr, "fonttool: cannot write the atlas\n");
        return 1;
    }
    std::printf("fonttool: %zu words on a %ux%u atlas\n", words.size(), kAtlasWidth, height);
    return 0;
}

}  // namespace fonttool
