// fonttool: renders a TrueType font with FreeType into the engine's bitmap font files, a glyph
// page "<name>_<LANGUAGE>.png" and its metrics "<name>_<LANGUAGE>.fnt" per language, and with
// --outline also the outline font "<name>_outline_<LANGUAGE>.*" that text boxes draw behind.
//
//   fonttool --ttf <font.ttf> --out <directory> --name <base> --language <LANGUAGE>...
//            [--sizes 16,24,32] [--chars-from <utf-8 file>]... [--outline <pixels>]
//            [--outline-color <r>,<g>,<b>] [--page <largest edge>]
//
// The page is white with the glyph coverage as alpha, so the quads tint it with their colour.
// The first record is '?', which the engine shows for every character the font lacks.
//
// With --words it renders whole words into one atlas instead (WordAtlas.h).
#include "WordAtlas.h"
#include "capture/Image.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The header has room for this many sizes, one byte each, at offsets 12 to 19.
constexpr unsigned kMaxSlots = 8;
// Records start right after this fixed header.
constexpr unsigned kHeaderBytes = 64;
// Each record is a 2-byte code, a 4-byte slot and seven 4-byte values: 2 + 4 + 28 = 34.
constexpr unsigned kRecordBytes = 34;
constexpr unsigned kFallbackCode = '?';
// Empty pixels around every glyph, so a scaled (linearly filtered) glyph shows none of its
// neighbours.
constexpr unsigned kPadding = 2;

// ParseArguments fills these options. Every language gets an identical copy of each file, and
// every size becomes one slot.
struct Options {
    std::string ttf;
    std::string out;
    std::string name;
    std::vector<std::string> languages;
    std::vector<int> sizes = {16, 24, 32};
    std::vector<std::string> charFiles;
    int outline = 0;  // stroke radius in pixels; 0 for none
    float outlineColor[3] = {0, 0, 0};
    // The largest page edge Pack may use. ParseArguments requires at least 16.
    unsigned page = 512;
};

// One record per code per size slot. xOffset and bearing are the bitmap's left offset and its top
// above the baseline. u and v are its top-left corner on the page, and 0 for empty glyphs.
struct Glyph {
    unsigned code;
    unsigned slot;
    int width;
    int height;
    int xOffset;
    int bearing;
    int advance;
    std::vector<unsigned char> coverage;  // width x height, rows top first
    int u = 0;
    int v = 0;
};

struct FontImage {
    std::vector<Glyph> glyphs;  // in record order
    unsigned pageWidth = 0;
    unsigned pageHeight = 0;
};

// ---- Arguments ------------------------------------------------------------------------------

int Usage() {
    // Its return value becomes main's exit code.
    std::fprintf(stderr,
                 "usage: fonttool --ttf <font.ttf> --out <dir> --name <base> --language <L>...\n"
                 "                [--sizes 16,24,32] [--chars-from <file>]... [--outline <px>]\n"
                 "                [--outline-color r,g,b] [--page <edge>]\n");
    return 2;
}

// Empty fields are kept, so "16,,32" gives three parts and "a," gives "a" and "". Because the loop
// allows start == size, a trailing comma still yields its empty last part.
std::vector<std::string> SplitCommas(std::string const& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t const end = text.find(',', start);
        parts.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return parts;
}

// Every flag must have a value. --language and --chars-from accumulate, while --sizes replaces the
// default list entirely.
bool ParseArguments(int const argc, char** const argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string const flag = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        std::string const value = argv[++i];
        if (flag == "--ttf") {
            options.ttf = value;
        } else if (flag == "--out") {
            options.out = value;
        } else if (flag == "--name") {
            options.name = value;
        } else if (flag == "--language") {
            options.languages.push_back(value);
        } else if (flag == "--chars-from") {
            options.charFiles.push_back(value);
        } else if (flag == "--outline") {
            options.outline = std::atoi(value.c_str());
        } else if (flag == "--page") {
            options.page = static_cast<unsigned>(std::atoi(value.c_str()));
        } else if (flag == "--sizes") {
            options.sizes.clear();
            for (std::string const& size : SplitCommas(value)) {
                options.sizes.push_back(std::atoi(size.c_str()));
            }
        } else if (flag == "--outline-color") {
            std::vector<std::string> const parts = SplitCommas(value);
            if (parts.size() != 3) {
                return false;
            }
            for (unsigned c = 0; c < 3; ++c) {
                // Components are not clamped. Their float bits go into the header as written.
                options.outlineColor[c] = static_cast<float>(std::atof(parts[c].c_str()));
            }
        } else {
            return false;
        }
    }
    // A size must be 1 to 127 and fit in one header byte. An empty field from --sizes parses as 0
    // and fails this check.
    bool const sizesValid = !options.sizes.empty() && options.sizes.size() <= kMaxSlots &&
                            std::all_of(options.sizes.begin(), options.sizes.end(),
                                        [](int const size) { return size > 0 && size < 128; });
    return !options.ttf.empty() && !options.out.empty() && !options.name.empty() &&
           !options.languages.empty() && sizesValid && options.outline >= 0 && options.page >= 16;
}

// ---- Character set ---------------------------------------------------------------------------

// Every character of a UTF-8 file that the engine can show (one to three bytes, not a control).
bool AddCharactersOf(std::string const& path, std::set<unsigned>& codes) {
    // The whole file is read into memory before decoding.
    FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "fonttool: cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        bytes.push_back(static_cast<unsigned char>(c));
    }
    std::fclose(file);
    // Decoding example: C3 A9 gives 0xE9, and E2 82 AC gives 0x20AC. Continuation bytes are not
    // checked. A lead byte with too few bytes left is treated as a single unknown byte and
    // skipped.
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned const b0 = bytes[i];
        unsigned code = b0;
        std::size_t length = 1;
        if (b0 >= 0xF0) {
            length = 4;  // beyond the engine's 16-bit codes: skipped
            code = 0;
        } else if (b0 >= 0xE0 && i + 2 < bytes.size()) {
            length = 3;
            code = (b0 & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
        } else if (b0 >= 0xC0 && i + 1 < bytes.size()) {
            length = 2;
            code = (b0 & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
        } else if (b0 >= 0x80) {
            code = 0;
        }
        // Drops C0 controls and DEL. Stray or unknown bytes arrive here as 0, so they are dropped
        // too.
        if (code >= 0x20 && code != 0x7F) {
            codes.insert(code);
        }
        i += length;
    }
    return true;
}

// '?' first (group 0 serves every missing code), then the rest in code order.
std::vector<unsigned> RecordOrder(std::set<unsigned> const& codes) {
    // main always inserts '?', so the first group is never empty of it.
    std::vector<unsigned> order = {kFallbackCode};
    for (unsigned const code : codes) {
        if (code != kFallbackCode) {
            order.push_back(code);
        }
    }
    return order;
}

// ---- Rendering -------------------------------------------------------------------------------

bool RenderGlyph(FT_Face const face, FT_Stroker const stroker, unsigned const code,
                 unsigned const slot, Glyph& out) {
    // The glyph is loaded unrendered. The advance is read before stroking, and FT_Get_Glyph copies
    // the glyph so the stroke never touches the slot.
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) {
        return false;
    }
    // The advance is the plain glyph's, so the outline font lays text out exactly as the font.
    out.code = code;
    out.slot = slot;
    out.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return false;
    }
    if (stroker != nullptr && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Glyph_Stroke(&glyph, stroker, 1);
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    FT_BitmapGlyph const bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    FT_Bitmap const& bitmap = bitmapGlyph->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    // A stroked glyph's bitmap is larger by the radius, so its left and top shift outward to
    // match.
    out.xOffset = bitmapGlyph->left;
    out.bearing = bitmapGlyph->top;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // The copy goes row by row because the bitmap pitch can exceed its width.
    for (int y = 0; y < out.height; ++y) {
        unsigned char const* const row =
            bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::memcpy(&out.coverage[static_cast<std::size_t>(y) * out.width], row,
                    static_cast<std::size_t>(out.width));
    }
    // Blank glyphs such as the space keep their record and advance but take no page space.
    if (out.width == 0 || out.height == 0) {
        out.width = 0;
        out.height = 0;
        out.coverage.clear();
    }
    FT_Done_Glyph(glyph);
    return true;
}

// Sizes form the outer loop, so records are grouped by slot, each group in code order with '?'
// first. One stroker serves all sizes with the same pixel radius, which is set in 26.6 units.
bool RenderFont(FT_Face const face, Options const& options, std::vector<unsigned> const& codes,
                bool const outline, FontImage& image) {
    FT_Stroker stroker = nullptr;
    for (unsigned slot = 0; slot < options.sizes.size(); ++slot) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(options.sizes[slot])) != 0) {
            std::fprintf(stderr, "fonttool: size %d not available\n", options.sizes[slot]);
            return false;
        }
        if (outline) {
            if (stroker == nullptr && FT_Stroker_New(face->glyph->library, &stroker) != 0) {
                return false;
            }
            FT_Stroker_Set(stroker, options.outline * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
        }
        for (unsigned const code : codes) {
            // '?' is always attempted, even if the font maps it to no glyph.
            if (code != kFallbackCode && FT_Get_Char_Index(face, code) == 0) {
                continue;  // the font has no glyph: the engine shows the fallback
            }
            Glyph glyph;
            // A glyph that fails to render is dropped without a message.
            if (RenderGlyph(face, stroker, code, slot, glyph)) {
                image.glyphs.push_back(std::move(glyph));
            }
        }
    }
    if (stroker != nullptr) {
        FT_Stroker_Done(stroker);
    }
    return true;
}

// Shelf packing, tallest glyphs first, into the smallest power-of-two page that holds them.
bool PackInto(std::vector<Glyph>& glyphs, unsigned const width, unsigned const height) {
    // Only pointers are sorted, so the record order that FontFile writes is unchanged. The stable
    // sort keeps record order among glyphs of equal height.
    std::vector<Glyph*> order;
    for (Glyph& glyph : glyphs) {
        order.push_back(&glyph);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](Glyph const* a, Glyph const* b) { return a->height > b->height; });
    unsigned x = kPadding;
    unsigned y = kPadding;
    unsigned shelf = 0;
    for (Glyph* const glyph : order) {
        if (glyph->width == 0) {
            glyph->u = 0;
            glyph->v = 0;
            continue;
        }
        unsigned const w = static_cast<unsigned>(glyph->width);
        unsigned const h = static_cast<unsigned>(glyph->height);
        if (x + w + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        // This test is checked after wrapping, so a glyph that overflows the last shelf fails the
        // whole packing.
        if (x + w + kPadding > width || y + h + kPadding > height) {
            return false;
        }
        glyph->u = static_cast<int>(x);
        glyph->v = static_cast<int>(y);
        x += w + kPadding;
        shelf = std::max(shelf, h);
    }
    return true;
}

bool Pack(FontImage& image, unsigned const largest) {
    // Pages are tried in order of growing area: 16×16, 32×16, 32×32, 64×32 and so on. Widths are
    // always powers of two no larger than the limit, and the width is the height or twice it.
    for (unsigned height = 16; height <= largest; height *= 2) {
        for (unsigned width = height; width <= std::min(largest, height * 2); width *= 2) {
            if (PackInto(image.glyphs, width, height)) {
                image.pageWidth = width;
                image.pageHeight = height;
                return true;
            }
        }
    }
    return false;
}

// ---- Files -----------------------------------------------------------------------------------

void Put32(std::vector<unsigned char>& bytes, std::size_t const at, std::uint32_t const value) {
    // Little-endian.
    for (unsigned b = 0; b < 4; ++b) {
        bytes[at + b] = static_cast<unsigned char>(value >> (8 * b));
    }
}

// Header layout: "FNT" at 0, version at 4, slot count at 8, sizes at 12 to 19, record count at 20,
// outline flag at 24, and outline colour float bits at 28 to 39. The rest stays zero.
std::vector<unsigned char> FontFile(FontImage const& image, Options const& options,
                                    bool const hasOutline) {
    std::vector<unsigned char> bytes(kHeaderBytes + image.glyphs.size() * kRecordBytes, 0);
    std::memcpy(bytes.data(), "FNT", 3);
    Put32(bytes, 4, 1);  // format version, for people reading the file
    Put32(bytes, 8, static_cast<std::uint32_t>(options.sizes.size()));
    for (unsigned slot = 0; slot < options.sizes.size(); ++slot) {
        bytes[12 + slot] = static_cast<unsigned char>(options.sizes[slot]);
    }
    Put32(bytes, 20, static_cast<std::uint32_t>(image.glyphs.size()));
    bytes[24] = hasOutline ? 1 : 0;
    for (unsigned c = 0; c < 3; ++c) {
        std::uint32_t bits;
        std::memcpy(&bits, &options.outlineColor[c], sizeof(bits));
        Put32(bytes, 28 + 4 * c, hasOutline ? bits : 0);
    }
    std::size_t at = kHeaderBytes;
    for (Glyph const& glyph : image.glyphs) {
        // The code is stored in 16 bits. AddCharactersOf only keeps codes up to 0xFFFF.
        bytes[at] = static_cast<unsigned char>(glyph.code);
        bytes[at + 1] = static_cast<unsigned char>(glyph.code >> 8);
        Put32(bytes, at + 2, glyph.slot);
        int const values[] = {glyph.u,       glyph.v,       glyph.width,  glyph.height,
                              glyph.xOffset, glyph.bearing, glyph.advance};
        for (unsigned v = 0; v < 7; ++v) {
            // Negative offsets are stored in two's complement.
            Put32(bytes, at + 6 + 4 * v, static_cast<std::uint32_t>(values[v]));
        }
        at += kRecordBytes;
    }
    return bytes;
}

// Every pixel is white, and alpha carries the coverage. Unused pixels stay at alpha 0.
capture::Image Page(FontImage const& image) {
    capture::Image page;
    page.width = image.pageWidth;
    page.height = image.pageHeight;
    page.rgba.assign(static_cast<std::size_t>(page.width) * page.height * 4, 0);
    for (std::size_t p = 0; p < page.rgba.size(); p += 4) {
        page.rgba[p] = page.rgba[p + 1] = page.rgba[p + 2] = 255;
    }
    for (Glyph const& glyph : image.glyphs) {
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                std::size_t const at =
                    (static_cast<std::size_t>(glyph.v + y) * page.width + glyph.u + x) * 4;
                page.rgba[at + 3] = glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x];
            }
        }
    }
    return page;
}

bool WriteBytes(std::string const& path, std::vector<unsigned char> const& bytes) {
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "fonttool: cannot write %s\n", path.c_str());
        return false;
    }
    // Success requires both the full write and a clean close.
    bool const ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

bool WriteFont(FontImage const& image, Options const& options, std::string const& base,
               bool const hasOutline) {
    std::vector<unsigned char> const fnt = FontFile(image, options, hasOutline);
    capture::Image const page = Page(image);
    for (std::string const& language : options.languages) {
        // For example, out "fonts", base "ui" and language "EN" give "fonts/ui_EN.fnt" and
        // "fonts/ui_EN.png".
        std::string const stem = options.out + "/" + base + "_" + language;
        if (!WriteBytes(stem + ".fnt", fnt) || !capture::WritePng((stem + ".png").c_str(), page)) {
            return false;
        }
    }
    std::printf("fonttool: %s: %zu glyph records on a %ux%u page\n", base.c_str(),
                image.glyphs.size(), image.pageWidth, image.pageHeight);
    return true;
}

bool Build(FT_Face const face, Options const& options, std::vector<unsigned> const& codes,
           bool const outline) {
    FontImage image;
    if (!RenderFont(face, options, codes, outline, image)) {
        return false;
    }
    if (!Pack(image, options.page)) {
        std::fprintf(stderr, "fonttool: the glyphs do not fit a %ux%u page\n", options.page,
                     options.page);
        return false;
    }
    std::string const base = outline ? options.name + "_outline" : options.name;
    // Only the plain font's header carries the outline flag and colour. The outline font gets flag
    // 0 and a zero colour.
    return WriteFont(image, options, base, !outline && options.outline > 0);
}

}  // namespace

int main(int argc, char** argv) {
    // Word mode is checked before ParseArguments, which would reject its flags.
    if (fonttool::IsWordMode(argc, argv)) {
        return fonttool::RunWordMode(argc, argv);
    }
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        return Usage();
    }
    std::set<unsigned> codes;
    // Printable ASCII and the no-break space are always included. Character files can only add to
    // them.
    for (unsigned code = 0x20; code < 0x7F; ++code) {
        codes.insert(code);
    }
    codes.insert(0xA0);  // the no-break space
    for (std::string const& path : options.charFiles) {
        if (!AddCharactersOf(path, codes)) {
            return 1;
        }
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, options.ttf.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "fonttool: cannot open %s\n", options.ttf.c_str());
        return 1;
    }
    std::vector<unsigned> const order = RecordOrder(codes);
    // The plain font is built first, and the outline font only if the plain one succeeded.
    bool ok = Build(face, options, order, false);
    if (ok && options.outline > 0) {
        ok = Build(face, options, order, true);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}
