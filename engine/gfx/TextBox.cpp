// Text box layout: decoding UTF-8 with escapes and inline images, breaking lines, shrinking to
// fit, placing one quad per glyph, drop shadows, the outline twin and the typewriter.
#include "gfx/TextBox.h"

#include "base/Str.h"
#include "core/TextTable.h"
#include "gfx/ColorQuad.h"
#include "gfx/Material.h"
#include "gfx/RenderManager.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"

#include <cstring>
#include <new>

namespace gfx {

namespace {

using math::Fixed;

// Bits of a code that a lead byte's sequence carries (see Font::GetMetrics).
constexpr unsigned kOneByteBits = 7;
// Bit count passed to Font::GetMetrics for a code decoded from a two-byte UTF-8 sequence;
// kOneByteBits and kThreeByteBits do the same for one- and three-byte codes.
constexpr unsigned kTwoByteBits = 11;
constexpr unsigned kThreeByteBits = 16;
// Lead-byte thresholds. A byte at or above 0xE0 starts a three-byte sequence, and one from 0xC0 up
// starts a two-byte sequence. UTF8Len and ProcessText classify bytes by these two comparisons
// only.
constexpr unsigned char kThreeByteLead = 0xE0;
constexpr unsigned char kTwoByteLead = 0xC0;
// Braces and the equals sign split an inline expression such as {img=name} into its tokens.
constexpr char const* kExpressionSeparators = "={}";
constexpr Color4 kDebugColor = {0, 0, 1, 0.5};

// To a whole pixel, toward minus infinity.
Fixed Floor(Fixed const value) {
    // Clears the 16 fractional bits of the 16.16 raw value. In two's complement this rounds down
    // for negative values too: 2.5 (raw 0x00028000) becomes 2, and -2.5 (raw 0xFFFD8000) becomes
    // 0xFFFD0000, which is -3.
    return Fixed::FromRaw(static_cast<int>(static_cast<unsigned>(value.Raw()) & 0xFFFF0000u));
}

// Both the plain and the no-break space advance the pen without producing a quad in PlaceLine.
bool IsSpace(unsigned short const code) {
    return code == TextBox::kSpace || code == TextBox::kNoBreakSpace;
}

// Gives back the texture references that ProcessText took for inline images that were never moved
// into a quad. Nulling each pointer keeps a second pass from releasing the same texture again.
void ReleaseSymbolImages(TextBox::SymbolData* const symbols, int const count) {
    for (int i = 0; i < count; ++i) {
        if (symbols[i].m_pImage != nullptr) {
            TextureManager::ReleaseTexture(symbols[i].m_pImage);
            symbols[i].m_pImage = nullptr;
        }
    }
}

}  // namespace

// Defaults are size slot 2 at 32 pixels, scale 1, white text centred both ways, and no font. The
// slot is only recomputed once a font is set.
TextBox::TextBox()
    : m_box{0, 0, 0, 0},
      m_fScale(1),
      m_iSizeSlot(2),
      m_iFontSize(32),
      m_sText(nullptr),
      m_sKey(nullptr),
      m_pFont(nullptr),
      m_pGlyphQuads(nullptr),
      m_uiGlyphQuadCount(0),
      m_iSpaceCount(0),
      m_color{1, 1, 1, 1},
      m_bDropShadow(false),
      m_iHorizontalAlignment(kAlignCenter),
      m_iVerticalAlignment(kAlignMiddle),
      m_bIgnoreOffset(false),
      m_eMdlViewType(State::kMdlViewCached),
      m_bHidden(false),
      m_bAutoShrink(false),
      m_bSlotPending(false),
      m_fSpacing(1),
      m_vTranslation(0, 0),
      m_iLineSpacing(0),
      m_iLineCount(0),
      m_iLineHeight(0),
      m_lImageQuads(nullptr),
      m_lImageMetrics(nullptr),
      m_bTypewriter(false),
      m_fTypewriterRate(0),
      m_fTypewriterTime(0),
      m_iRevealed(0),
      m_pOutline(nullptr) {}

// The outline twin is deleted first. The glyph quads and inline images are then freed by the same
// helpers that layout uses.
TextBox::~TextBox() {
    delete m_pOutline;
    FreeOwnedText();
    DestroyGlyphQuads();
    DiscardInlineImages();
}

// ---- Text ------------------------------------------------------------------------------------

void TextBox::FreeOwnedText() {
    // After SetText the key is owned and the text borrowed; after SetActualText the text is.
    if (m_sKey != nullptr) {
        // Only one of the two buffers is owned. After SetText, m_sText can point into the text
        // table, so deleting it there would free memory this box does not own.
        delete[] m_sKey;
    } else {
        delete[] m_sText;
    }
    m_sKey = nullptr;
    m_sText = nullptr;
}

// The string is copied as a key and resolved through the text table. When the table has no content
// for it, the key itself is shown. Resetting the typewriter restarts the reveal for the new text.
void TextBox::SetText(char const* const s) {
    FreeOwnedText();
    if (s != nullptr) {
        m_sKey = str::dup(s);
        char const* const content = grelm::TextTable::GetContent(m_sKey);
        m_sText = content != nullptr ? const_cast<char*>(content) : m_sKey;
    }
    CountSpaces(static_cast<unsigned>(str::len(m_sText)));
    if (m_bTypewriter) {
        m_fTypewriterTime = 0;
        m_iRevealed = 0;
    }
}

// The string is copied and shown as is, with no table lookup. Unlike SetText, the typewriter
// progress is kept.
void TextBox::SetActualText(char const* const s) {
    FreeOwnedText();
    if (s != nullptr) {
        m_sText = str::dup(s);
    }
    CountSpaces(static_cast<unsigned>(str::len(m_sText)));
}

// Counts characters by stepping over each lead byte's sequence length. Any byte below 0xC0,
// including a stray continuation byte, counts as one character.
int TextBox::UTF8Len() const {
    int const n = str::len(m_sText);
    int characters = 0;
    for (int i = 0; i < n; ++characters) {
        unsigned char const lead = static_cast<unsigned char>(m_sText[i]);
        i += lead >= kThreeByteLead ? 3 : (lead >= kTwoByteLead ? 2 : 1);
    }
    return characters;
}

// Scans at most n bytes and never past the terminator. A space counts 1, an escaped backslash
// counts 1 and an escaped n counts 2. The escape's second byte is skipped so that \\n is read as
// one escaped backslash followed by n.
void TextBox::CountSpaces(unsigned const n) {
    unsigned const length = static_cast<unsigned>(str::len(m_sText));
    unsigned const end = n < length ? n : length;
    m_iSpaceCount = 0;
    for (unsigned i = 0; i < end; ++i) {
        char const c = m_sText[i];
        if (c == ' ') {
            ++m_iSpaceCount;
        } else if (c == '\\' && i + 1 < end) {
            char const next = m_sText[i + 1];
            if (next == '\\' || next == 'n') {
                m_iSpaceCount += next == 'n' ? 2 : 1;
                ++i;
            }
        }
    }
}

// Counts the symbols that will need a glyph quad: everything except spaces, newlines and inline
// images. BuildQuads sizes the glyph array from this count.
int TextBox::CountSymbols(SymbolData const* const symbols, int const n) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
        unsigned short const code = symbols[i].m_usCode;
        if (code != kNoBreakSpace && code != kSpace && code != kNewline &&
            symbols[i].m_pImage == nullptr) {
            ++count;
        }
    }
    return count;
}

// When the table language is JAPANESE, every symbol is a legal break point. Otherwise a line may
// break only after a space or one of the listed punctuation marks.
bool TextBox::IsBreakable(unsigned short const code) {
    if (str::cmp(grelm::TextTable::s_strLanguage, "JAPANESE") == 0) {
        return true;
    }
    return code == ' ' || code == '!' || code == ',' || code == '.' || code == ';' || code == '?';
}

// ---- Settings --------------------------------------------------------------------------------

void TextBox::PickSlot() {
    // The font picks the size slot nearest the requested pixel size and writes the scale needed to
    // reach it into m_fScale.
    m_iSizeSlot = m_pFont->GetFontSizeIndex(static_cast<unsigned>(m_iFontSize), &m_fScale);
}

// Without a font the slot cannot be chosen yet, so the request is marked pending and SetFont
// resolves it.
void TextBox::SetFontSize(int const pixels) {
    m_iFontSize = pixels;
    if (m_pFont != nullptr) {
        PickSlot();
    } else {
        m_bSlotPending = true;
    }
}

// Setting a null font keeps the existing outline twin and pending flag. A non-null font rebuilds
// the twin from scratch whenever the font has an outline font.
void TextBox::SetFont(Font* const font) {
    m_pFont = font;
    if (m_pFont == nullptr) {
        return;
    }
    if (m_bSlotPending) {
        PickSlot();
    }
    Font* const outline = m_pFont->GetOutlineFont();
    delete m_pOutline;
    m_pOutline = nullptr;
    if (outline == nullptr) {
        return;
    }
    // The twin copies size, box, text and alignment. It is coloured with the outline font's colour
    // channels at full alpha, and it draws first so that it sits behind this box's glyphs.
    m_pOutline = new TextBox;
    m_pOutline->SetFontSize(m_iFontSize);
    m_pOutline->m_box = m_box;
    m_pOutline->SetFont(outline);
    if (m_sText != nullptr) {
        m_pOutline->SetText(m_sText);
    }
    m_pOutline->m_iHorizontalAlignment = m_iHorizontalAlignment;
    m_pOutline->m_iVerticalAlignment = m_iVerticalAlignment;
    m_pOutline->m_color = {Fixed(m_pFont->GetOutlineColor(0)), Fixed(m_pFont->GetOutlineColor(1)),
                           Fixed(m_pFont->GetOutlineColor(2)), Fixed(1)};
}

// Relies on the alignment enumeration order: every value below kAlignMiddle is horizontal and the
// rest are vertical.
void TextBox::SetAlignment(int const alignment) {
    if (alignment < kAlignMiddle) {
        m_iHorizontalAlignment = alignment;
    } else {
        m_iVerticalAlignment = alignment;
    }
}

void TextBox::SetBox(Box const& box) {
    // Walks the chain of outline twins so that they keep the same box as this one.
    for (TextBox* b = this; b != nullptr; b = b->m_pOutline) {
        b->m_box = box;
    }
}

void TextBox::IgnoreOffset(bool const on) {
    for (TextBox* b = this; b != nullptr; b = b->m_pOutline) {
        b->m_bIgnoreOffset = on;
        // Ignoring the offset also switches the quads to an identity model-view instead of the
        // cached one.
        b->m_eMdlViewType = on ? State::kMdlViewIdentity : State::kMdlViewCached;
    }
}

// With drop shadows, only the first half of the glyph quads holds the text, so the black shadows
// in the second half keep their colour. Inline image quads are not recoloured.
void TextBox::SetColor(Color4 const& color) {
    m_color = color;
    unsigned const glyphs = m_bDropShadow ? m_uiGlyphQuadCount / 2 : m_uiGlyphQuadCount;
    for (unsigned g = 0; g < glyphs; ++g) {
        m_pGlyphQuads[g].SetColor(color);
    }
}

// ---- Placement -------------------------------------------------------------------------------

void TextBox::SetTransform(math::Matrix4 const& transform) {
    for (TextBox* b = this; b != nullptr; b = b->m_pOutline) {
        for (unsigned g = 0; g < b->m_uiGlyphQuadCount; ++g) {
            b->m_pGlyphQuads[g].m_mTransform = transform;
        }
        // Inline image quads live in a separate list and must be moved along with the glyphs.
        for (Wug::ListIterator it = b->m_lImageQuads.First(); !it.IsEnd(); ++it) {
            static_cast<TexturedQuad*>(*it)->m_mTransform = transform;
        }
        // Elements 12 and 13 hold the x and y translation. They are kept for DebugDraw to offset
        // its box outline.
        b->m_vTranslation = math::Vec2D(transform[12], transform[13]);
    }
}

void TextBox::Shift(math::Vec2D const& by) {
    for (TextBox* b = this; b != nullptr; b = b->m_pOutline) {
        // The box moves together with the quads so that a later layout lands in the same place.
        b->m_box = {b->m_box.left + by.x, b->m_box.top + by.y, b->m_box.right + by.x,
                    b->m_box.bottom + by.y};
        for (unsigned g = 0; g < b->m_uiGlyphQuadCount; ++g) {
            b->m_pGlyphQuads[g].m_vPosition += by;
        }
        for (Wug::ListIterator it = b->m_lImageQuads.First(); !it.IsEnd(); ++it) {
            static_cast<TexturedQuad*>(*it)->m_vPosition += by;
        }
    }
}

// ---- Decoding --------------------------------------------------------------------------------

int TextBox::EvaluateEscapeSequence(unsigned const pos, unsigned const n, SymbolData* const symbol,
                                    Font::tMetric const** const metric, bool* const produced) {
    *produced = false;
    // Returns the number of bytes consumed. Only a recognised escape sets *produced; any other
    // escape is consumed without a symbol.
    if (pos + 1 >= n) {
        return 1;  // a backslash at the very end escapes nothing
    }
    unsigned short code = kNoCode;
    switch (m_sText[pos + 1]) {
        case '\\':
            code = '\\';
            break;
        case 'n':
            code = kNewline;
            break;
        case '{':
            code = '{';
            break;
        case '}':
            code = '}';
            break;
        default:
            // Any other escaped byte is dropped with its backslash: there is no glyph to show.
            return 2;
    }
    symbol->m_usCode = code;
    symbol->m_pImage = nullptr;
    *metric = code == kNewline
                  ? nullptr
                  : m_pFont->GetMetrics(code, kOneByteBits, static_cast<unsigned>(m_iSizeSlot));
    *produced = true;
    return 2;
}

// Handles a brace-delimited expression starting at pos and returns the bytes consumed. Only an img
// expression with a path yields a symbol, and that symbol's texture reference is owned by the
// caller until PlaceLine moves it into a quad.
int TextBox::EvaluateExpression(unsigned const pos, unsigned const n, SymbolData* const symbol,
                                Font::tMetric const** const metric, bool* const produced) {
    *produced = false;
    // The text is terminated at n, so the tokenizer stops there; it does not write.
    unsigned char* const text = reinterpret_cast<unsigned char*>(m_sText);
    unsigned char* first = nullptr;
    int firstLength = 0;
    str::tokenize(text + pos, kExpressionSeparators, first, firstLength);
    if (firstLength <= 0) {
        // With no token after the brace, the rest of the text is consumed.
        return static_cast<int>(n - pos);  // a brace with nothing after it ends the text
    }
    unsigned const firstEnd =
        static_cast<unsigned>(first - text) + static_cast<unsigned>(firstLength);
    unsigned char* path = nullptr;
    int pathLength = 0;
    if (firstEnd < n) {
        str::tokenize(text + firstEnd, kExpressionSeparators, path, pathLength);
    }
    bool const image = str::ncmp(reinterpret_cast<char const*>(first), "img", firstLength) == 0;
    if (!image || pathLength <= 0) {
        // Expressions other than img, and an img without a path, are skipped up to one byte past
        // the first token.
        return static_cast<int>(firstEnd + 1 - pos);
    }
    char name[kImagePathSize];
    // Paths are cut to kImagePathSize - 1 bytes so that the terminator always fits in the stack
    // buffer.
    int const copied = pathLength < static_cast<int>(kImagePathSize) - 1
                           ? pathLength
                           : static_cast<int>(kImagePathSize) - 1;
    std::memcpy(name, path, static_cast<unsigned>(copied));
    name[copied] = '\0';
    // A texture that fails to load leaves a zero-sized metric, so the symbol takes no space.
    Texture* const texture = TextureManager::CreateTexture(name, true, false, false);
    int const width = texture != nullptr ? static_cast<int>(texture->GetWidth()) : 0;
    int const height = texture != nullptr ? static_cast<int>(texture->GetHeight()) : 0;
    // The metric is heap-allocated because layout holds on to pointers to it. It is stored in
    // m_lImageMetrics, which DiscardInlineImages frees on the next layout or on destruction.
    Font::tMetric* const imageMetric = new Font::tMetric{0, 0, width, height, width / 2, 0, width};
    m_lImageMetrics.PushBack(imageMetric);
    symbol->m_usCode = kNoCode;
    symbol->m_pImage = texture;
    *metric = imageMetric;
    *produced = true;
    unsigned const pathEnd = static_cast<unsigned>(path - text) + static_cast<unsigned>(pathLength);
    // Consumes everything up to and including the byte after the path, normally the closing brace:
    // for {img=icon} at position 0, that is all 10 bytes.
    return static_cast<int>(pathEnd + 1 - pos);
}

// Decodes the text into parallel symbol and metric arrays and returns how many symbols were
// produced. Each symbol consumes at least one byte, so the count never exceeds the text length.
// Along the way it raises m_iLineHeight to the tallest metric height.
int TextBox::ProcessText(SymbolData* const symbols, Font::tMetric const** const metrics) {
    unsigned const n = static_cast<unsigned>(str::len(m_sText));
    unsigned char const* const text = reinterpret_cast<unsigned char const*>(m_sText);
    unsigned const slot = static_cast<unsigned>(m_iSizeSlot);
    int count = 0;
    unsigned pos = 0;
    while (pos < n) {
        unsigned char const b0 = text[pos];
        SymbolData& symbol = symbols[count];
        Font::tMetric const*& metric = metrics[count];
        bool produced = true;
        unsigned used = 1;
        if (b0 == '\\') {
            used =
                static_cast<unsigned>(EvaluateEscapeSequence(pos, n, &symbol, &metric, &produced));
        } else if (b0 >= kThreeByteLead) {
            used = 3;
            // A sequence cut off by the end of the text is dropped: its bytes are not there.
            produced = pos + 2 < n;
            if (produced) {
                symbol.m_usCode = static_cast<unsigned short>(
                    (b0 & 0x0F) << 12 | (text[pos + 1] & 0x3F) << 6 | (text[pos + 2] & 0x3F));
                metric = m_pFont->GetMetrics(symbol.m_usCode, kThreeByteBits, slot);
            }
        } else if (b0 >= kTwoByteLead) {
            used = 2;
            produced = pos + 1 < n;
            if (produced) {
                symbol.m_usCode =
                    static_cast<unsigned short>((b0 & 0x1F) << 6 | (text[pos + 1] & 0x3F));
                metric = m_pFont->GetMetrics(symbol.m_usCode, kTwoByteBits, slot);
            }
        } else if (b0 == '{') {
            used = static_cast<unsigned>(EvaluateExpression(pos, n, &symbol, &metric, &produced));
        } else {
            symbol.m_usCode = b0;
            metric = m_pFont->GetMetrics(b0, kOneByteBits, slot);
        }
        if (produced) {
            if (metric != nullptr && metric->m_iHeight > m_iLineHeight) {
                m_iLineHeight = metric->m_iHeight;
            }
            ++count;
        } else {
            // The slot is cleared and count is not advanced, so the next produced symbol
            // overwrites it.
            symbol = SymbolData{kNoCode, nullptr};
            metric = nullptr;
        }
        pos += used;
    }
    return count;
}

// ---- Layout ----------------------------------------------------------------------------------

Fixed TextBox::Advance(Font::tMetric const* const metric) const {
    // Advance is the font's advance scaled to the chosen size slot and then by the letter spacing.
    // A null metric, such as a newline's, advances nothing.
    return metric == nullptr ? Fixed(0) : (Fixed(metric->m_iAdvance) * m_fScale) * m_fSpacing;
}

void TextBox::BuildGeometry() {
    if (m_sText != nullptr && m_pFont != nullptr) {
        // LayOut returns false only after shrinking the font, so the loop repeats until one pass
        // fits. The twin is then rebuilt to match.
        while (!LayOut()) {
        }
    }
    UpdateTwin();
}

// Returns true once the quads are built. With auto-shrink on, an unbreakable overflow makes it
// free everything, reduce the font size by kShrinkStep and return false so that BuildGeometry
// tries again.
bool TextBox::LayOut() {
    DiscardInlineImages();
    unsigned const n = static_cast<unsigned>(str::len(m_sText));
    // One more entry than the text has bytes, all cleared, so every index ProcessText can reach
    // holds a defined value.
    SymbolData* const symbols = new SymbolData[n + 1];
    Font::tMetric const** const metrics = new Font::tMetric const*[n + 1];
    for (unsigned i = 0; i <= n; ++i) {
        symbols[i] = SymbolData{kNoCode, nullptr};
        metrics[i] = nullptr;
    }
    // Line height starts at the font size plus the extra spacing, and ProcessText can only raise
    // it.
    m_iLineHeight = m_iFontSize + m_iLineSpacing;
    int const count = ProcessText(symbols, metrics);

    auto const sum = [&](int const from, int const to) {
        Fixed total = 0;
        for (int j = from; j <= to; ++j) {
            total += Advance(metrics[j]);
        }
        return total;
    };

    Wug::ExpList<LineData> lines(kLineGrow);
    // Each line records its width and its first and last symbol index. The first line starts empty
    // at symbol 0.
    lines.Add(LineData{0, 0, 0});
    bool skipping = false;
    for (int i = 0; i < count; ++i) {
        unsigned short const code = symbols[i].m_usCode;
        // After a break at a space, the following spaces are dropped so that the next line does
        // not start with blanks. A newline while skipping adds its own line, not two.
        if (skipping) {
            if (code == kSpace) {
                continue;
            }
            skipping = false;
            if (code != kNewline) {
                lines.Add(LineData{0, i, i});
            }
        }
        if (code == kNewline) {
            lines.Add(LineData{0, i, i});
            continue;
        }
        LineData& line = lines[lines.m_uiCount - 1];
        Fixed const width = line.m_fWidth + Advance(metrics[i]);
        // For example, in a 100-pixel box, a line at 90 plus a 15-pixel glyph gives 105. That does
        // not fit, so the code looks back for a break point.
        if (width <= m_box.right - m_box.left) {
            line.m_fWidth = width;
            line.m_iLast = i;
            continue;
        }
        int breakAt = -1;
        if (code == kSpace) {
            breakAt = i;
        } else {
            // Searches back toward the line start for the last breakable symbol. The line then
            // ends there, and the symbols after it move to a new line.
            for (int j = i - 1; j >= line.m_iFirst; --j) {
                if (IsBreakable(symbols[j].m_usCode)) {
                    breakAt = j;
                    break;
                }
            }
        }
        if (breakAt < 0) {
            // Shrinking stops at size 0: below it a box narrower than nothing would never fit.
            if (m_bAutoShrink && m_iFontSize > 0) {
                ReleaseSymbolImages(symbols, count);
                delete[] symbols;
                delete[] metrics;
                SetFontSize(m_iFontSize - kShrinkStep);
                return false;
            }
            // Without auto-shrink, an unbreakable run widens the box by kWidenStep for each
            // overflowing symbol and stays on the current line.
            m_box.right += kWidenStep;
            line.m_fWidth = width;
            line.m_iLast = i;
            continue;
        }
        int last = breakAt;
        // Trailing spaces are left out of the line's width so that alignment ignores them.
        while (last >= line.m_iFirst && symbols[last].m_usCode == kSpace) {
            --last;
        }
        line.m_iLast = last;
        line.m_fWidth = sum(line.m_iFirst, last);
        if (code == kSpace) {
            skipping = true;
        } else {
            // The new line takes the symbols after the break point through the current one, with
            // their advances summed as its starting width.
            lines.Add(LineData{sum(breakAt + 1, i), breakAt + 1, i});
        }
    }
    BuildQuads(symbols, metrics, count, lines);
    // Every image symbol was placed; what was not (none, by construction) is given back.
    ReleaseSymbolImages(symbols, count);
    delete[] symbols;
    delete[] metrics;
    return true;
}

void TextBox::DestroyGlyphQuads() {
    for (unsigned g = 0; g < m_uiGlyphQuadCount; ++g) {
        // The quads were placement-constructed in raw storage from ::operator new[], so each
        // destructor is called by hand before the storage is freed the same way.
        m_pGlyphQuads[g].~TexturedQuad();
    }
    ::operator delete[](static_cast<void*>(m_pGlyphQuads));
    m_pGlyphQuads = nullptr;
    m_uiGlyphQuadCount = 0;
}

void TextBox::DiscardInlineImages() {
    for (Wug::ListIterator it = m_lImageQuads.First(); !it.IsEnd(); ++it) {
        TexturedQuad* const quad = static_cast<TexturedQuad*>(*it);
        // The texture is read before the quad is deleted, and the quad's reference is then given
        // back to the texture manager.
        Texture* const texture = quad->GetTexture();
        delete quad;
        TextureManager::ReleaseTexture(texture);
    }
    m_lImageQuads.Clear();
    for (Wug::ListIterator it = m_lImageMetrics.First(); !it.IsEnd(); ++it) {
        delete static_cast<Font::tMetric*>(*it);
    }
    m_lImageMetrics.Clear();
}

void TextBox::StyleQuad(TexturedQuad& quad) const {
    // Text is drawn blended with no depth test or depth write, so it layers over whatever is
    // already drawn. The quad is scaled to the size slot's scale.
    Material& material = *quad.m_pMaterial;
    material.m_bDepthTest = false;
    material.m_bDepthWrite = false;
    material.m_bBlend = true;
    quad.m_bIgnoreOffset = m_bIgnoreOffset;
    quad.SetMdlViewType(m_eMdlViewType);
    quad.m_vScale = math::Vec2D(m_fScale, m_fScale);
}

void TextBox::BuildQuads(SymbolData* const symbols, Font::tMetric const** const metrics,
                         int const symbolCount, Wug::ExpList<LineData> const& lines) {
    DestroyGlyphQuads();
    unsigned const glyphs = static_cast<unsigned>(CountSymbols(symbols, symbolCount));
    // With drop shadows the array is doubled. Glyphs fill the first half and AddShadows fills the
    // second half with matching shadows.
    unsigned const total = m_bDropShadow ? glyphs * 2 : glyphs;
    if (total != 0) {
        void* const storage = ::operator new[](total * sizeof(TexturedQuad));
        m_pGlyphQuads = static_cast<TexturedQuad*>(storage);
        for (unsigned g = 0; g < total; ++g) {
            // Each slot is constructed without a texture. PlaceLine or AddShadows assigns the font
            // texture later.
            new (&m_pGlyphQuads[g]) TexturedQuad(nullptr);
        }
        m_uiGlyphQuadCount = total;
    }
    // A single glyph counter runs across all lines so that each line continues where the previous
    // one stopped.
    unsigned glyph = 0;
    int const lineCount = static_cast<int>(lines.m_uiCount);
    for (int k = 0; k < lineCount; ++k) {
        PlaceLine(lines[static_cast<unsigned>(k)], k, lineCount, symbols, metrics, symbolCount,
                  &glyph);
    }
    if (m_bDropShadow) {
        AddShadows();
    }
    m_iLineCount = lineCount;
}

void TextBox::PlaceLine(LineData const& line, int const lineIndex, int const lineCount,
                        SymbolData* const symbols, Font::tMetric const** const metrics,
                        int const symbolCount, unsigned* const glyph) {
    // The line width goes through a float on its way to the alignment, as on the device.
    Fixed const width = Fixed(line.m_fWidth.ToFloat());
    Fixed pen = 0;
    switch (m_iHorizontalAlignment) {
        case kAlignLeft:
            pen = Floor(m_box.left);
            break;
        case kAlignRight:
            pen = Floor(m_box.right - width);
            break;
        case kAlignCenter:
            // For example, a box from 10 to 110 with a 60-pixel line gives (120 - 60) / 2 = 30.
            pen = Floor((m_box.left + m_box.right - width) / Fixed(2));
            break;
        default:
            break;
    }
    Fixed const top = Fixed(m_pFont->GetLineTop(static_cast<unsigned>(m_iSizeSlot)));
    Fixed const bottom = Fixed(m_pFont->GetLineBottom(static_cast<unsigned>(m_iSizeSlot)));
    Fixed const h = Fixed(m_iLineHeight);
    Fixed baseline = 0;
    switch (m_iVerticalAlignment) {
        case kAlignTop:
            baseline = Floor(m_box.top - top * m_fScale + Fixed(lineIndex) * h);
            break;
        case kAlignBottom:
            baseline =
                Floor(m_box.bottom - bottom * m_fScale - Fixed(lineCount - 1 - lineIndex) * h);
            break;
        case kAlignMiddle:
            // Centres the whole block of lines. For 3 lines of height 20, the block spans 40
            // pixels between the first and last baseline, so line k sits at the centred start plus
            // 20k.
            baseline = Floor(
                (m_box.top + m_box.bottom - (top + bottom) * m_fScale - Fixed(lineCount - 1) * h) /
                    Fixed(2) +
                Fixed(lineIndex) * h);
            break;
        default:
            break;
    }
    unsigned const glyphHalf = m_bDropShadow ? m_uiGlyphQuadCount / 2 : m_uiGlyphQuadCount;
    // The last index is clamped to the produced symbols, because a widened line can record an
    // index up to the loop bound.
    int const last = line.m_iLast < symbolCount ? line.m_iLast : symbolCount - 1;
    for (int i = line.m_iFirst; i <= last; ++i) {
        SymbolData& symbol = symbols[i];
        Font::tMetric const* const metric = metrics[i];
        if (symbol.m_usCode == kNewline || metric == nullptr) {
            continue;
        }
        if (IsSpace(symbol.m_usCode) && symbol.m_pImage == nullptr) {
            pen += Advance(metric);
            continue;
        }
        TexturedQuad* quad = nullptr;
        if (symbol.m_pImage != nullptr) {
            quad = new TexturedQuad(symbol.m_pImage);
            // Image quads are centred and tracked in m_lImageQuads, separately from the glyph
            // array.
            quad->m_bCentered = true;
            quad->m_bSnapToPixel = true;
            // The quad holds the reference from now on.
            m_lImageQuads.PushBack(quad);
            symbol.m_pImage = nullptr;
        } else if (*glyph < glyphHalf) {
            quad = &m_pGlyphQuads[(*glyph)++];
            quad->m_bSnapToPixel = true;
            quad->SetTexture(m_pFont->GetTexture());
            quad->UseSubImage(Fixed(metric->m_iU), Fixed(metric->m_iV), Fixed(metric->m_iWidth),
                              Fixed(metric->m_iHeight));
        }
        if (quad != nullptr) {
            StyleQuad(*quad);
            quad->m_vPosition = math::Vec3D(pen + Fixed(metric->m_iXOffset) * m_fScale,
                                            baseline - Fixed(metric->m_iBearing) * m_fScale, 0);
            quad->SetColor(m_color);
        }
        pen += Advance(metric);
    }
}

void TextBox::AddShadows() {
    unsigned const half = m_uiGlyphQuadCount / 2;
    // Shadows are black with the text's alpha.
    Color4 const black = {0, 0, 0, m_color.a};
    for (unsigned g = 0; g < half; ++g) {
        TexturedQuad const& glyph = m_pGlyphQuads[g];
        TexturedQuad& shadow = m_pGlyphQuads[half + g];
        shadow.SetTexture(m_pFont->GetTexture());
        shadow.m_fU0 = glyph.m_fU0;
        shadow.m_fV0 = glyph.m_fV0;
        shadow.m_fU1 = glyph.m_fU1;
        shadow.m_fV1 = glyph.m_fV1;
        shadow.m_fWidth = glyph.m_fWidth;
        shadow.m_fHeight = glyph.m_fHeight;
        // Each shadow copies its glyph's texture coordinates and size and is moved by
        // kShadowOffset on both axes.
        shadow.m_vPosition =
            glyph.m_vPosition + math::Vec3D(Fixed(kShadowOffset), Fixed(kShadowOffset), 0);
        StyleQuad(shadow);
        shadow.SetColor(black);
    }
}

// The twin is rebuilt from this box's current settings after each layout so that the outline
// always matches it. If the font no longer has an outline, the twin is removed.
void TextBox::UpdateTwin() {
    if (m_pOutline == nullptr) {
        return;
    }
    Font* const outline = m_pFont != nullptr ? m_pFont->GetOutlineFont() : nullptr;
    if (outline == nullptr) {
        // The font was changed behind SetFont's back to one without an outline.
        delete m_pOutline;
        m_pOutline = nullptr;
        return;
    }
    m_pOutline->SetFontSize(m_iFontSize);
    m_pOutline->m_box = m_box;
    m_pOutline->SetFont(outline);
    // The twin receives m_sText, which may already be resolved table content, and treats it as its
    // key.
    m_pOutline->SetText(m_sText);
    m_pOutline->m_iHorizontalAlignment = m_iHorizontalAlignment;
    m_pOutline->m_iVerticalAlignment = m_iVerticalAlignment;
    m_pOutline->BuildGeometry();
}

// ---- Frame -----------------------------------------------------------------------------------

void TextBox::Update(Fixed const dt) {
    if (!m_bTypewriter) {
        return;
    }
    m_fTypewriterTime += dt;
    // At most one glyph is revealed per call, and the timer restarts at zero rather than keeping
    // the leftover. At a rate of 20, for example, one glyph appears every 0.05 seconds of
    // accumulated dt.
    if (m_fTypewriterTime >= Fixed(1) / m_fTypewriterRate) {
        if (m_iRevealed < static_cast<int>(m_uiGlyphQuadCount)) {
            ++m_iRevealed;
        }
        m_fTypewriterTime = 0;
    }
}

void TextBox::Draw() {
    if (m_bHidden) {
        return;
    }
    // The outline twin draws first so that it lies beneath the text.
    if (m_pOutline != nullptr) {
        m_pOutline->Draw();
    }
    // Shadows render before their glyphs so that the text covers them. The typewriter limit is not
    // applied on this path.
    if (m_bDropShadow) {
        unsigned const half = m_uiGlyphQuadCount / 2;
        for (unsigned g = half; g < m_uiGlyphQuadCount; ++g) {
            m_pGlyphQuads[g].Render();
        }
        for (unsigned g = 0; g < half; ++g) {
            m_pGlyphQuads[g].Render();
        }
    } else {
        unsigned shown = m_uiGlyphQuadCount;
        // Only the first m_iRevealed glyph quads are drawn. These are in layout order, counting no
        // spaces or images.
        if (m_bTypewriter && m_iRevealed >= 0 && static_cast<unsigned>(m_iRevealed) < shown) {
            shown = static_cast<unsigned>(m_iRevealed);
        }
        for (unsigned g = 0; g < shown; ++g) {
            m_pGlyphQuads[g].Render();
        }
    }
    // Inline images are drawn after the glyphs, whatever the typewriter has revealed.
    for (Wug::ListIterator it = m_lImageQuads.First(); !it.IsEnd(); ++it) {
        static_cast<TexturedQuad*>(*it)->Render();
    }
}

// Draws a translucent blue rectangle over the layout box, moved by the stored translation. It then
// flushes the render manager so the overlay is drawn at once.
void TextBox::DebugDraw() {
    // The quad comes with its own new automatic material.
    ColorQuad quad(m_box.right - m_box.left, m_box.bottom - m_box.top);
    quad.m_pMaterial->m_bDepthTest = false;
    quad.m_pMaterial->m_bDepthWrite = false;
    quad.m_pMaterial->m_bBlend = true;
    quad.m_vPosition = math::Vec3D(m_box.left + m_vTranslation.x, m_box.top + m_vTranslation.y, 0);
    quad.SetColor(kDebugColor);
    quad.m_bIgnoreOffset = m_bIgnoreOffset;
    quad.SetMdlViewType(m_eMdlViewType);
    quad.Render();
    if (RenderManager::m_pInstance != nullptr) {
        RenderManager::m_pInstance->Render();
    }
}

void TextBox::LoadToVRAM(bool const keep) {
    // Only the font's texture is handled here; inline image textures are not uploaded or unloaded.
    if (m_pFont != nullptr && m_pFont->GetTexture() != nullptr) {
        m_pFont->GetTexture()->VramUpload(keep);
    }
}

void TextBox::UnloadFromVRAM() {
    if (m_pFont != nullptr && m_pFont->GetTexture() != nullptr) {
        m_pFont->GetTexture()->UnloadFromVRAM();
    }
}

// Width is measured from the quads: the right edge of the quad with the largest x position, using
// that quad's own width. With no quads, the result is -1.
Fixed TextBox::GetWidth() const {
    TexturedQuad const* best = nullptr;
    Fixed bestX = -1;
    for (unsigned g = 0; g < m_uiGlyphQuadCount; ++g) {
        if (m_pGlyphQuads[g].m_vPosition.x > bestX) {
            best = &m_pGlyphQuads[g];
            bestX = best->m_vPosition.x;
        }
    }
    for (Wug::ListIterator it = m_lImageQuads.First(); !it.IsEnd(); ++it) {
        TexturedQuad const* const quad = static_cast<TexturedQuad const*>(*it);
        if (quad->m_vPosition.x > bestX) {
            best = quad;
            bestX = quad->m_vPosition.x;
        }
    }
    return best != nullptr ? bestX + best->m_fWidth : Fixed(-1);
}

}  // namespace gfx
