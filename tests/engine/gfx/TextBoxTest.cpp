// Text boxes in the test font: decoding, line breaking, alignment, shrinking, inline images,
// drop shadows, the outline twin, the typewriter and the drawing order.
#include "TextFixture.h"

#include "base/Str.h"
#include "core/TextTable.h"
#include "gfx/RenderManager.h"
#include "gfx/TextBox.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"

#include <gtest/gtest.h>

#include <memory>

namespace texttest {
namespace {

using gfx::TextBox;
using math::Fixed;
using Lines_t = std::vector<std::string>;

class TextBoxTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // WriteFont stores the font file and its page picture; both are written before CreateFont
        // so that the font can be loaded from them.
        WriteFont("Font/T", TestFont());
        WriteAlphaPicture("pics/icon.oot", 24, 30);
        m_pFont = gfx::FontManager::CreateFont("Font/T");
    }
    // The language is a static shared by every test, and JapaneseBreaksBeforeAnySymbol switches
    // it, so it is put back to ENGLISH here, before the base class stops the engine.
    void TearDown() override {
        gfx::FontManager::ReleaseFont(m_pFont);
        str::cpy(grelm::TextTable::s_strLanguage, grelm::TextTable::kLanguageSize, "ENGLISH");
        TextTest::TearDown();
    }

    // A box of the given width at (0, 0), 200 pixels high, left and top aligned, 16 pixels in
    // the test font (scale 1).
    std::unique_ptr<TextBox> MakeBox(int const width) const {
        auto box = std::make_unique<TextBox>();
        box->SetFont(m_pFont);
        box->SetFontSize(16);
        box->SetBox(Box{0, 0, width, 200});
        // Each SetAlignment call sets one axis, so a horizontal and a vertical value take two
        // calls.
        box->SetAlignment(TextBox::kAlignLeft);
        box->SetAlignment(TextBox::kAlignTop);
        return box;
    }

    // SetActualText takes the text as it stands, with no table lookup, and BuildGeometry lays it
    // out at once, so callers can read lines and quads straight away.
    std::unique_ptr<TextBox> LaidOut(char const* const text, int const width) const {
        auto box = MakeBox(width);
        box->SetActualText(text);
        box->BuildGeometry();
        return box;
    }

    gfx::Font* m_pFont = nullptr;
};

TEST_F(TextBoxTest, DecodesUtf8EscapesAndExpressions) {
    struct Case {
        char const* text;
        Lines_t lines;
    };
    // Each case is a C literal: "a\\\\b" is the four bytes a, backslash, backslash, b, and shows
    // one backslash. "{foo}" is dropped as an expression, an unclosed "{" drops the rest of the
    // text, and an escaped newline at the very end still opens an empty last line.
    Case const cases[] = {
        {"abc", {"abc"}},
        {"caf\xC3\xA9", {"caf\xC3\xA9"}},
        {"\xE6\x97\xA5x", {"\xE6\x97\xA5x"}},
        {"a\\\\b", {"a\\b"}},
        {"\\{x\\}", {"{x}"}},
        {"a{foo}b", {"ab"}},
        {"a{foo}", {"a"}},
        {"x{", {"x"}},
        {"x{}}", {"x"}},
        {"a\\qb", {"ab"}},  // an unknown escape shows nothing
        {"ab\\", {"ab"}},
        {"a\\nb", {"a", "b"}},
        {"ab\\n", {"ab", ""}},
        {"a\\n\\nb", {"a", "", "b"}},
        {"\xC3\xA9\x80z", {"\xC3\xA9?z"}},  // a stray continuation byte is a one-byte code
        // Multi-byte sequences cut off by the end of the text are dropped: their bytes are
        // not there to read.
        {"ab\xC3", {"ab"}},
        {"ab\xE6", {"ab"}},
        {"ab\xE6\x97", {"ab"}},
        {"\xE6", {""}},
    };
    for (Case const& c : cases) {
        // At 300 pixels no case needs a line break, so every line seen here comes from an escaped
        // newline.
        auto const box = LaidOut(c.text, 300);
        EXPECT_EQ(Lines(*box), c.lines) << c.text;
        EXPECT_EQ(box->m_iLineCount, static_cast<int>(c.lines.size())) << c.text;
    }
}

TEST_F(TextBoxTest, BreaksLinesAtSpacesAndPunctuation) {
    struct Case {
        char const* text;
        int width;
        Lines_t lines;
    };
    // Each advance is 10 at size 16, so "hello" is 50 wide and "hello world" is 110, filling the
    // 110 box exactly. In "a!b;c?d.e" the line breaks after each punctuation mark, and "d.e" is
    // exactly 30 wide.
    Case const cases[] = {
        {"hello world", 50, {"hello", "world"}},  // the box is exactly as wide as "hello"
        {"hello world", 110, {"hello world"}},
        {"hello world again", 110, {"hello world", "again"}},
        {"one,two", 60, {"one,", "two"}},
        {"one, two", 60, {"one,", "two"}},
        {"a!b;c?d.e", 30, {"a!", "b;", "c?", "d.e"}},
        {"a  b", 20, {"a", "b"}},  // spaces that overflow are dropped
        {"ab    cd", 30, {"ab", "cd"}},
        {"ab  \\ncd", 30, {"ab", "cd"}},  // a newline ends the skipped spaces
        {"\xE6\x97\xA5\xE6\x97\xA5 ab", 40, {"\xE6\x97\xA5\xE6\x97\xA5", "ab"}},
    };
    for (Case const& c : cases) {
        auto const box = LaidOut(c.text, c.width);
        EXPECT_EQ(Lines(*box), c.lines) << c.text << " in " << c.width;
        // Every word fits its box, so the right edge stays at the width that was asked for.
        EXPECT_EQ(box->m_box.right, Fixed(c.width)) << c.text;
    }
}

TEST_F(TextBoxTest, JapaneseBreaksBeforeAnySymbol) {
    // The language change lasts until TearDown restores ENGLISH.
    str::cpy(grelm::TextTable::s_strLanguage, grelm::TextTable::kLanguageSize, "JAPANESE");
    EXPECT_TRUE(TextBox::IsBreakable('a'));
    auto const box = LaidOut("abcdef", 40);
    // With every symbol a break point, four letters fill the 40-pixel line (4 × 10), and the rest
    // wraps.
    EXPECT_EQ(Lines(*box), (Lines_t{"abcd", "ef"}));
}

TEST_F(TextBoxTest, BreakableCodesOutsideJapanese) {
    // Outside Japanese, only space, '!', ',', '.', ';' and '?' are break points. Hyphen, colon,
    // the no-break space, newline, letters and 0xFFFF are not.
    for (unsigned short const code : {0x20, 0x21, 0x2C, 0x2E, 0x3B, 0x3F}) {
        EXPECT_TRUE(TextBox::IsBreakable(code)) << code;
    }
    for (unsigned short const code : {0x61, 0x2D, 0x3A, 0xA0, 0x0A, 0xFFFF}) {
        EXPECT_FALSE(TextBox::IsBreakable(code)) << code;
    }
}

TEST_F(TextBoxTest, NoBreakSpaceAdvancesButNeverBreaksOrDraws) {
    auto const box = LaidOut("hello\xC2\xA0world", 60);
    // No break point: the box widens by 100 once and the line stays whole.
    EXPECT_EQ(Lines(*box), (Lines_t{"hello world"}));
    EXPECT_EQ(box->m_box.right, Fixed(160));
    // Ten quads for eleven codes: the letters draw, and the no-break space only moves the pen.
    EXPECT_EQ(box->m_uiGlyphQuadCount, 10u);
}

TEST_F(TextBoxTest, UnbreakableWordWidensTheBoxEachTimeWithoutAutoShrink) {
    struct Case {
        char const* text;
        int width;
        int right;
        Lines_t lines;
    };
    // "abcdefgh" is 80 wide, more than 50, so one widening by 100 gives 150. Twenty letters are
    // 200 wide, more than 150, so a second widening gives 250. In "ab abcdefgh" only the
    // unbreakable second word widens the box.
    Case const cases[] = {
        {"abcdefgh", 50, 150, {"abcdefgh"}},
        {"abcdefghijklmnopqrst", 50, 250, {"abcdefghijklmnopqrst"}},
        {"ab abcdefgh", 50, 150, {"ab", "abcdefgh"}},
    };
    for (Case const& c : cases) {
        auto const box = LaidOut(c.text, c.width);
        EXPECT_EQ(box->m_box.right, Fixed(c.right)) << c.text;
        EXPECT_EQ(Lines(*box), c.lines) << c.text;
        // Without auto-shrink the size never changes.
        EXPECT_EQ(box->m_iFontSize, 16);
    }
}

TEST_F(TextBoxTest, AutoShrinkLowersTheSizeByTwoUntilEveryWordFits) {
    struct Case {
        char const* text;
        int width;
        int size;  // the size the box keeps
    };
    Case const cases[] = {
        {"abcdefgh", 80, 16},  // fits as it is
        {"abcdefgh", 50, 10},  // 14 and 12 are still too wide; at 10 each advance is 6.25
        {"abcdefgh", 1, 0},    // at 0 every advance is 0
        {"ab cd ef", 30, 16},  // breakable: no shrinking
    };
    for (Case const& c : cases) {
        auto box = MakeBox(c.width);
        box->m_bAutoShrink = true;
        box->SetActualText(c.text);
        box->BuildGeometry();
        EXPECT_EQ(box->m_iFontSize, c.size) << c.text << " in " << c.width;
        // The scale tracks the size kept: at 10 it is 10 / 16.
        EXPECT_EQ(box->m_fScale, Fixed(c.size) / Fixed(16)) << c.text;
        // While shrinking, the box keeps the width it was given and does not widen.
        EXPECT_EQ(box->m_box.right, Fixed(c.width)) << c.text;
    }
}

TEST_F(TextBoxTest, AutoShrinkStopsAtSizeZeroForABoxNarrowerThanNothing) {
    // The right edge lies left of the left edge, so even size 0, where every advance is 0, cannot
    // fit. Shrinking stops there anyway, and both glyphs still get quads.
    auto box = MakeBox(-10);
    box->m_bAutoShrink = true;
    box->SetActualText("ab");
    box->BuildGeometry();  // used to shrink for ever
    EXPECT_EQ(box->m_iFontSize, 0);
    EXPECT_EQ(box->m_uiGlyphQuadCount, 2u);
}

TEST_F(TextBoxTest, AlignsLinesInTheBox) {
    struct Case {
        int horizontal;
        int vertical;
        int x;  // of the first glyph of the first line
        int y;
    };
    // Box (10, 20)-(110, 120); lines "hello" (50) and "wor" (30); line height 16, line top -8
    // and bottom 0 at scale 1.
    Case const cases[] = {
        {TextBox::kAlignLeft, TextBox::kAlignTop, 10 + 1, 20},
        {TextBox::kAlignRight, TextBox::kAlignTop, 60 + 1, 20},
        {TextBox::kAlignCenter, TextBox::kAlignTop, 35 + 1, 20},
        {TextBox::kAlignLeft, TextBox::kAlignBottom, 11, 120 - 16 - 8},
        {TextBox::kAlignLeft, TextBox::kAlignMiddle, 11, (20 + 120 + 8 - 16) / 2 - 8},
    };
    for (Case const& c : cases) {
        TextBox box;
        box.SetFont(m_pFont);
        box.SetFontSize(16);
        box.SetBox(Box{10, 20, 110, 120});
        box.SetAlignment(c.horizontal);
        box.SetAlignment(c.vertical);
        box.SetActualText("hello\\nwor");
        box.BuildGeometry();
        ASSERT_EQ(box.m_uiGlyphQuadCount, 8u);
        EXPECT_EQ(box.m_pGlyphQuads[0].m_vPosition.x, Fixed(c.x))
            << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(box.m_pGlyphQuads[0].m_vPosition.y, Fixed(c.y))
            << c.horizontal << "/" << c.vertical;
        // Quads 0 to 4 are "hello", so quad 5 starts the second line, one line height lower.
        EXPECT_EQ(box.m_pGlyphQuads[5].m_vPosition.y - box.m_pGlyphQuads[0].m_vPosition.y,
                  Fixed(16));
    }
}

// Both lines are exactly as wide as the box. Each starts at kXOffset only if the space the first
// line broke at adds nothing to that line's width.
TEST_F(TextBoxTest, CentredLineIgnoresTheSpaceItBrokeAt) {
    TextBox box;
    box.SetFont(m_pFont);
    box.SetFontSize(16);
    box.SetBox(Box{0, 0, 50, 100});
    box.SetActualText("hello world");
    box.BuildGeometry();
    ASSERT_EQ(box.m_iLineCount, 2);
    EXPECT_EQ(box.m_pGlyphQuads[0].m_vPosition.x, Fixed(kXOffset));
    EXPECT_EQ(box.m_pGlyphQuads[5].m_vPosition.x, Fixed(kXOffset));
}

TEST_F(TextBoxTest, GlyphQuadsTakeTheirRectangleScaleColourAndFlags) {
    auto box = MakeBox(300);
    // A size of 32 against the font's 16 gives scale 2. The quad width stays one unscaled cell,
    // the scale is carried in m_vScale, and the x offset is doubled.
    box->SetFontSize(32);  // scale 2
    box->m_color = {1, 0.5, 0.25, 0.75};
    box->IgnoreOffset(true);
    box->SetActualText("A");
    box->BuildGeometry();
    ASSERT_EQ(box->m_uiGlyphQuadCount, 1u);
    gfx::TexturedQuad const& quad = box->m_pGlyphQuads[0];
    // CodeOfQuad reads the code back from the quad's texture coordinates, which shows the right
    // glyph cell was picked.
    EXPECT_EQ(CodeOfQuad(quad), static_cast<unsigned>('A'));
    EXPECT_EQ(quad.GetTexture(), m_pFont->GetTexture());
    EXPECT_EQ(quad.m_fWidth, Fixed(kCell));
    EXPECT_EQ(quad.m_vScale, math::Vec2D(2, 2));
    EXPECT_EQ(quad.m_vPosition.x, Fixed(2 * kXOffset));
    EXPECT_EQ(quad.m_color, box->m_color);
    EXPECT_TRUE(quad.m_bSnapToPixel);
    EXPECT_TRUE(quad.m_bIgnoreOffset);
    EXPECT_EQ(quad.m_eMdlViewType, gfx::State::kMdlViewIdentity);
    EXPECT_FALSE(quad.m_pMaterial->m_bDepthTest);
    EXPECT_FALSE(quad.m_pMaterial->m_bDepthWrite);
    EXPECT_TRUE(quad.m_pMaterial->m_bBlend);
}

TEST_F(TextBoxTest, InlineImagesSitOnTheBaselineAndRaiseTheLineHeight) {
    struct Case {
        char const* text;
        unsigned glyphs;
        unsigned images;
        int imageX;  // centre of the image
    };
    // The tag names img, i and im are all taken. The image is 24 wide and centred, so its x is the
    // pen position plus 12, and after "ab" the pen is at 20. "{img}" has no path and makes no
    // image, and "{imgx}" is dropped like any other expression.
    Case const cases[] = {
        {"{img=pics/icon.png}", 0, 1, 12},
        {"ab{img=pics/icon.png}c", 3, 1, 20 + 12},
        {"a{i=pics/icon.png}", 1, 1, 10 + 12},
        {"a{im=pics/icon.png}{img=pics/icon.png}", 1, 2, 10 + 12},
        {"a{img}", 1, 0, 0},  // no path
        {"a{imgx}b", 2, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        // Texture counts are compared against this starting value, so textures already held by the
        // fixture do not matter.
        unsigned const texturesBefore = gfx::TextureManager::GetCount();
        {
            auto box = LaidOut(c.text, 300);
            EXPECT_EQ(box->m_uiGlyphQuadCount, c.glyphs);
            ASSERT_EQ(static_cast<unsigned>(box->m_lImageQuads.GetCount()), c.images);
            if (c.images != 0) {
                auto const* image = static_cast<gfx::TexturedQuad*>(*box->m_lImageQuads.First());
                EXPECT_TRUE(image->m_bCentered);
                EXPECT_EQ(image->m_fWidth, Fixed(24));
                EXPECT_EQ(image->m_vPosition.x, Fixed(c.imageX));
                EXPECT_EQ(image->m_vPosition.y, Fixed(kBearing));  // the baseline
                // The image is 30 high, which raises the line height from 16 to 30.
                EXPECT_EQ(box->m_iLineHeight, 30);
                if (c.glyphs == 0) {
                    // With no glyphs, the image alone sets the width: 12 + 24 = 36.
                    EXPECT_EQ(box->GetWidth(), Fixed(c.imageX) + Fixed(24));
                }
            }
            // A second layout gives the first one's images back.
            box->BuildGeometry();
            // Both images in a text share one texture, so the count rises by one at most, even
            // after a second layout.
            EXPECT_EQ(gfx::TextureManager::GetCount(), texturesBefore + (c.images ? 1 : 0));
        }
        // Destroying the box gives back its image textures.
        EXPECT_EQ(gfx::TextureManager::GetCount(), texturesBefore);
    }
}

// Each shrink attempt lays out the image again. The attempts that failed must hand their textures
// back, which leaves one quad holding one reference.
TEST_F(TextBoxTest, InlineImagesAreGivenBackWhenShrinkingStartsOver) {
    unsigned const texturesBefore = gfx::TextureManager::GetCount();
    {
        auto box = MakeBox(50);
        box->m_bAutoShrink = true;
        box->SetActualText("{img=pics/icon.png}abcdefgh");
        box->BuildGeometry();
        EXPECT_LT(box->m_iFontSize, 16);
        EXPECT_EQ(box->m_lImageQuads.GetCount(), 1);
        gfx::Texture* const image =
            static_cast<gfx::TexturedQuad*>(*box->m_lImageQuads.First())->GetTexture();
        EXPECT_EQ(gfx::TextureManager::GetRefCount(image), 1);
    }
    EXPECT_EQ(gfx::TextureManager::GetCount(), texturesBefore);
}

TEST_F(TextBoxTest, DropShadowDoublesTheQuadsAndDrawsFirst) {
    auto box = MakeBox(300);
    box->m_bDropShadow = true;
    box->m_color = {1, 1, 0, 0.5};
    box->SetActualText("ab c");
    box->BuildGeometry();
    // The space has no quad, so three glyphs and their three shadows make six quads. The glyphs
    // come first and the shadows follow in the same order.
    ASSERT_EQ(box->m_uiGlyphQuadCount, 6u);
    EXPECT_EQ(Lines(*box), (Lines_t{"ab c"}));
    for (unsigned g = 0; g < 3; ++g) {
        gfx::TexturedQuad const& glyph = box->m_pGlyphQuads[g];
        gfx::TexturedQuad const& shadow = box->m_pGlyphQuads[3 + g];
        EXPECT_EQ(shadow.m_vPosition, glyph.m_vPosition + math::Vec3D(2, 2, 0));
        EXPECT_EQ(shadow.m_fU0, glyph.m_fU0);
        EXPECT_EQ(shadow.m_fV1, glyph.m_fV1);
        EXPECT_EQ(shadow.m_fWidth, glyph.m_fWidth);
        // A shadow is black with the box's alpha, 0.5 here, and sits 2 pixels right and down from
        // its glyph.
        EXPECT_EQ(shadow.m_color, (gfx::Color4{0, 0, 0, 0.5}));
        EXPECT_FALSE(shadow.m_bSnapToPixel);
    }
    // SetColor recolours the glyphs and leaves the shadows black.
    box->SetColor({0, 1, 0, 1});
    EXPECT_EQ(box->m_pGlyphQuads[0].m_color, (gfx::Color4{0, 1, 0, 1}));
    EXPECT_EQ(box->m_pGlyphQuads[3].m_color, (gfx::Color4{0, 0, 0, 0.5}));

    box->Draw();
    // Draw only adds to the render list. TakeRenderList empties it, so each check sees one draw.
    std::vector<gfx::Renderable*> const drawn = TakeRenderList();
    ASSERT_EQ(drawn.size(), 6u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i], &box->m_pGlyphQuads[3 + i]);
        EXPECT_EQ(drawn[3 + i], &box->m_pGlyphQuads[i]);
    }
}

// The rate of 10 times the 0.25-second step would come to 2.5 glyphs, yet each update reveals just
// one, so three glyphs show after three updates and stay.
TEST_F(TextBoxTest, TypewriterRevealsOneGlyphPerDueUpdate) {
    auto box = MakeBox(300);
    box->m_bTypewriter = true;
    box->m_fTypewriterRate = 10;
    box->SetText("abc");
    box->BuildGeometry();
    std::vector<size_t> shown;
    for (int frame = 0; frame < 5; ++frame) {
        box->Update(0.25);
        box->Draw();
        shown.push_back(TakeRenderList().size());
    }
    EXPECT_EQ(shown, (std::vector<size_t>{1, 2, 3, 3, 3}));
    // Setting new text starts the reveal again from nothing.
    box->SetText("abcdef");
    box->BuildGeometry();
    box->Draw();
    EXPECT_EQ(TakeRenderList().size(), 0u);
    // Fewer glyphs than were revealed: never more than exist.
    box->m_iRevealed = 10;
    box->SetActualText("ab");
    box->BuildGeometry();
    box->Draw();
    EXPECT_EQ(TakeRenderList().size(), 2u);
}

TEST_F(TextBoxTest, TextComesFromTheTableOrIsTheKeyItself) {
    LoadTable("ENGLISH", {{"KEY_A", "Alpha"}, {"KEY_B", "Beta b"}});
    auto box = MakeBox(300);
    // SetText looks the key up in the table, keeping both the translated text and the key.
    box->SetText("KEY_B");
    EXPECT_STREQ(box->m_sText, "Beta b");
    EXPECT_STREQ(box->m_sKey, "KEY_B");
    box->BuildGeometry();
    EXPECT_EQ(Lines(*box), (Lines_t{"Beta b"}));
    box->SetText("No such key");
    EXPECT_STREQ(box->m_sText, "No such key");
    // SetActualText keeps its argument as the text even when it is a table key, and it clears the
    // stored key.
    box->SetActualText("KEY_A");
    EXPECT_STREQ(box->m_sText, "KEY_A");
    EXPECT_EQ(box->m_sKey, nullptr);
}

TEST_F(TextBoxTest, CountsSpacesAndCharacters) {
    struct Case {
        char const* text;
        int spaces;
        int characters;
    };
    // Both counts are taken from the raw text, before any escape is decoded: "a\\nb" is the four
    // bytes a, backslash, n, b. The last case holds six code points in nine bytes.
    Case const cases[] = {
        {"", 0, 0},
        {"a b c", 2, 5},
        {"a\\\\b", 1, 4},
        {"a\\nb", 2, 4},
        {"caf\xC3\xA9 \xE6\x97\xA5", 1, 6},
    };
    for (Case const& c : cases) {
        TextBox box;
        box.SetActualText(c.text);
        EXPECT_EQ(box.m_iSpaceCount, c.spaces) << c.text;
        EXPECT_EQ(box.UTF8Len(), c.characters) << c.text;
    }
}

TEST_F(TextBoxTest, WidthIsTheRightEdgeOfTheRightmostQuad) {
    // A box with no quads reports a width of -1.
    EXPECT_EQ(TextBox().GetWidth(), Fixed(-1));
    auto const box = LaidOut("ab\\nabc", 300);
    // The rightmost quad is 'c' on the second line. Its pen is at 20, so its right edge is 20 +
    // kXOffset + kCell.
    EXPECT_EQ(box->GetWidth(), Fixed(20 + kXOffset + kCell));
}

TEST_F(TextBoxTest, ShiftAndTransformReachEveryQuad) {
    auto box = LaidOut("a{img=pics/icon.png}", 300);
    auto* const image = static_cast<gfx::TexturedQuad*>(*box->m_lImageQuads.First());
    math::Vec3D const glyphAt = box->m_pGlyphQuads[0].m_vPosition;
    math::Vec3D const imageAt = image->m_vPosition;
    // Shift moves the glyph quads, the image quads and the box itself by the same amount.
    box->Shift(math::Vec2D(5, -3));
    EXPECT_EQ(box->m_pGlyphQuads[0].m_vPosition, glyphAt + math::Vec3D(5, -3, 0));
    EXPECT_EQ(image->m_vPosition, imageAt + math::Vec3D(5, -3, 0));
    EXPECT_EQ(box->m_box.left, Fixed(5));
    math::Matrix4 transform;
    transform.SetTranslation(7, 8, 0);
    // SetTransform copies the matrix onto every quad and keeps its translation part in
    // m_vTranslation.
    box->SetTransform(transform);
    EXPECT_EQ(box->m_pGlyphQuads[0].m_mTransform, transform);
    EXPECT_EQ(image->m_mTransform, transform);
    EXPECT_EQ(box->m_vTranslation, math::Vec2D(7, 8));
}

// Font/O is flagged as outlined, with outline colour (0.5, 0.25) and a third component left at its
// default. A plain copy of the test font is written beside it as Font/O_outline.
class OutlineTest : public TextBoxTest {
protected:
    void SetUp() override {
        TextBoxTest::SetUp();
        FontFile outlined = TestFont();
        outlined.outline = true;
        outlined.outlineColor[0] = 0.5f;
        outlined.outlineColor[1] = 0.25f;
        WriteFont("Font/O", outlined);
        WriteFont("Font/O_outline", TestFont());
        m_pOutlined = gfx::FontManager::CreateFont("Font/O");
    }
    void TearDown() override {
        gfx::FontManager::ReleaseFont(m_pOutlined);
        TextBoxTest::TearDown();
    }
    gfx::Font* m_pOutlined = nullptr;
};

TEST_F(OutlineTest, TwinInTheOutlineFontIsDrawnFirst) {
    auto box = MakeBox(50);
    box->SetActualText("hello world");
    // The text is set before the font, and the twin still takes that text when SetFont makes it.
    box->SetFont(m_pOutlined);
    ASSERT_NE(box->m_pOutline, nullptr);
    TextBox const& twin = *box->m_pOutline;
    EXPECT_EQ(twin.m_pFont, m_pOutlined->GetOutlineFont());
    // The twin's colour is the font's outline colour with alpha 1.
    EXPECT_EQ(twin.m_color, (gfx::Color4{0.5, 0.25, 0, 1}));
    EXPECT_STREQ(twin.m_sText, "hello world");
    EXPECT_EQ(twin.m_iHorizontalAlignment, TextBox::kAlignLeft);

    box->m_bDropShadow = true;
    box->BuildGeometry();
    EXPECT_EQ(Lines(twin), (Lines_t{"hello", "world"}));
    EXPECT_EQ(twin.m_uiGlyphQuadCount, 10u);  // the twin takes no shadow
    box->Draw();
    std::vector<gfx::Renderable*> const drawn = TakeRenderList();
    // The twin draws its 10 glyphs first. The box then draws its 10 shadows and its 10 glyphs, so
    // drawn[10] is the box's first shadow quad at index 10.
    ASSERT_EQ(drawn.size(), 30u);
    EXPECT_EQ(drawn[0], &twin.m_pGlyphQuads[0]);
    EXPECT_EQ(drawn[10], &box->m_pGlyphQuads[10]);

    // A font without an outline removes the twin.
    box->SetFont(m_pFont);
    EXPECT_EQ(box->m_pOutline, nullptr);
}

TEST_F(OutlineTest, TwinFollowsTheBoxSizeAndSettingsAtEveryLayout) {
    auto box = MakeBox(50);
    box->SetFont(m_pOutlined);
    box->m_bAutoShrink = true;
    box->SetActualText("abcdefgh");
    box->BuildGeometry();
    TextBox const& twin = *box->m_pOutline;
    // The twin takes the size that auto-shrink reached for the box, 10, and the same scale.
    EXPECT_EQ(twin.m_iFontSize, 10);
    EXPECT_EQ(twin.m_fScale, box->m_fScale);
    // SetBox and IgnoreOffset reach the twin at once, without a new layout.
    box->SetBox(Box{5, 5, 300, 300});
    EXPECT_EQ(twin.m_box.left, Fixed(5));
    box->IgnoreOffset(true);
    EXPECT_TRUE(twin.m_bIgnoreOffset);
    box->SetFont(m_pOutlined);  // a new twin replaces the old one
    ASSERT_NE(box->m_pOutline, nullptr);
    EXPECT_EQ(box->m_pOutline->m_uiGlyphQuadCount, 0u);
}

}  // namespace
}  // namespace texttest
