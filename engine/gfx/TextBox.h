// Text laid out in a rectangle with a bitmap font and drawn as one textured quad per glyph:
// UTF-8 with escapes and inline images, wrapped, aligned, shrunk to fit, shadowed, outlined by
// a twin box in the font's outline font, and revealed glyph by glyph.
#pragma once

#include "core/LinkedList.h"
#include "gfx/Font.h"
#include "gfx/State.h"
#include "math/Box.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"

namespace gfx {

class Texture;
class TexturedQuad;

// Fields are public: owners set them and then call BuildGeometry.
class TextBox {
public:
    enum eAlignment {
        kAlignCenter = 0,
        kAlignLeft = 1,
        kAlignRight = 2,
        kAlignMiddle = 3,
        kAlignTop = 4,
        kAlignBottom = 5,
    };

    // Code of a symbol that is no character: an inline image, or the end of the symbols.
    static constexpr unsigned short kNoCode = 0xFFFF;
    static constexpr unsigned short kNewline = 0x0A;
    static constexpr unsigned short kSpace = 0x20;
    static constexpr unsigned short kNoBreakSpace = 0xA0;
    // Pixels the right edge moves when a line cannot be broken and shrinking is off.
    static constexpr int kWidenStep = 100;
    static constexpr int kShrinkStep = 2;
    static constexpr int kShadowOffset = 2;
    static constexpr unsigned kLineGrow = 16;
    static constexpr unsigned kImagePathSize = 1024;

    // One decoded symbol: a character (image null), a newline, or an inline image (kNoCode).
    struct SymbolData {
        unsigned short m_usCode;
        Texture* m_pImage;
    };

    // One laid-out line: its first and last symbol (inclusive) and the sum of their advances.
    struct LineData {
        math::Fixed m_fWidth;
        int m_iFirst;
        int m_iLast;
    };

    TextBox();
    // Deletes the twin, the owned string, the glyph quads and the inline images.
    ~TextBox();
    TextBox(TextBox const&) = delete;
    TextBox& operator=(TextBox const&) = delete;

    // s becomes the key; the text is the text table's content for it, or the key itself when
    // the table has none. Restarts the typewriter. Null clears the text. No layout.
    void SetText(char const* s);
    // s, copied, is the text itself; no table lookup. No layout.
    void SetActualText(char const* s);
    // Lays the text out and rebuilds every quad, then does the same for the outline twin.
    void BuildGeometry();

    // Stores the font (never null); with a font that has an outline font, a new twin in it
    // replaces any old one, else the twin goes.
    void SetFont(Font* font);
    void SetFontSize(int pixels);
    // Below 3 a horizontal alignment, else a vertical one (eAlignment).
    void SetAlignment(int alignment);
    // For this box and every twin; no layout.
    void SetBox(Box const& box);
    // The flag and a model-view type to match (1 when on) for this box and every twin; quads
    // already built keep theirs until the next layout.
    void IgnoreOffset(bool on);
    // The glyphs (not the shadows, inline images or twin) take the colour at once.
    void SetColor(Color4 const& color);

    // Applied to every quad of the twin chain: the transform (its translation kept for
    // DebugDraw), or a move of the box and of every quad.
    void SetTransform(math::Matrix4 const& transform);
    void Shift(math::Vec2D const& by);

    // Advances the typewriter by dt seconds: at most one glyph more per call.
    void Update(math::Fixed dt);
    // Queues the twin, the shadows, the glyphs and the inline images on the render list.
    void Draw();
    // Draws the box rectangle in translucent blue at once.
    void DebugDraw();
    void LoadToVRAM(bool keep);
    void UnloadFromVRAM();
    // The right edge of the rightmost quad (glyphs, then inline images), or -1.0 without one.
    math::Fixed GetWidth() const;

    // Characters of the text: a lead of 0xE0 or more counts 3 bytes, 0xC0 to 0xDF 2.
    int UTF8Len() const;
    // The symbols of the first n that get a glyph quad.
    static int CountSymbols(SymbolData const* symbols, int n);
    // Every code in Japanese; else space, '!', ',', '.', ';' and '?'.
    static bool IsBreakable(unsigned short code);
    // Recounts m_iSpaceCount over the first n bytes of the text.
    void CountSpaces(unsigned n);
    // Decodes the text into symbols and metrics (room for length + 1 each) and returns their
    // number; raises the line height to the tallest symbol. A newline has no metric.
    int ProcessText(SymbolData* symbols, Font::tMetric const** metrics);

    // Layout settings.
    Box m_box;
    math::Fixed m_fScale;
    int m_iSizeSlot;
    int m_iFontSize;
    // Points at the key, at the text table's content, or at the box's own copy.
    char* m_sText;
    // The box's copy of the string last given to SetText; null after SetActualText.
    char* m_sKey;
    // Not owned: owners take it from FontManager and release it after deleting the box.
    Font* m_pFont;
    // Owned; one per glyph, the second half being the drop shadows when they are on.
    TexturedQuad* m_pGlyphQuads;
    unsigned m_uiGlyphQuadCount;
    int m_iSpaceCount;
    Color4 m_color;
    bool m_bDropShadow;
    int m_iHorizontalAlignment;
    int m_iVerticalAlignment;
    bool m_bIgnoreOffset;
    State::eMdlViewType m_eMdlViewType;
    bool m_bHidden;
    bool m_bAutoShrink;
    // A font size was set without a font; the next SetFont picks the slot.
    bool m_bSlotPending;
    // Factor on every advance.
    math::Fixed m_fSpacing;
    // The translation of the last SetTransform.
    math::Vec2D m_vTranslation;
    // Pixels added to the font size to give the line height.
    int m_iLineSpacing;
    int m_iLineCount;
    // Pixels from one baseline to the next.
    int m_iLineHeight;
    Wug::LinkedList m_lImageQuads;    // of TexturedQuad*, owned
    Wug::LinkedList m_lImageMetrics;  // of Font::tMetric*, owned
    bool m_bTypewriter;
    math::Fixed m_fTypewriterRate;  // glyphs per second
    math::Fixed m_fTypewriterTime;  // seconds since the last reveal
    int m_iRevealed;
    // Owned; drawn behind this box in the font's outline font.
    TextBox* m_pOutline;

private:
    // Bytes the escape after a backslash at pos takes, the backslash included.
    int EvaluateEscapeSequence(unsigned pos, unsigned n, SymbolData* symbol,
                               Font::tMetric const** metric, bool* produced);
    // Bytes a "{...}" expression at pos takes; an image expression produces its symbol.
    int EvaluateExpression(unsigned pos, unsigned n, SymbolData* symbol,
                           Font::tMetric const** metric, bool* produced);
    // One layout attempt; false when a line could not be broken and the font was shrunk, so
    // the caller lays out again.
    bool LayOut();
    void BuildQuads(SymbolData* symbols, Font::tMetric const** metrics, int symbolCount,
                    Wug::ExpList<LineData> const& lines);
    void PlaceLine(LineData const& line, int lineIndex, int lineCount, SymbolData* symbols,
                   Font::tMetric const** metrics, int symbolCount, unsigned* glyph);
    void AddShadows();
    void StyleQuad(TexturedQuad& quad) const;
    math::Fixed Advance(Font::tMetric const* metric) const;
    void PickSlot();
    void FreeOwnedText();
    void DestroyGlyphQuads();
    void DiscardInlineImages();
    void UpdateTwin();
};

}  // namespace gfx
