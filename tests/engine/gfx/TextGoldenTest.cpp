// A paragraph of the sample title's text table in its fonts, drawn through the engine and
// compared with golden/text_paragraph.png. GT_REGENERATE_GOLDENS=1 writes the golden instead
// (regenerate-goldens.sh); look at the picture before committing it.
#include "TextFixture.h"

#include "core/TextTable.h"
#include "gfx/Font.h"
#include "gfx/TextBox.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace texttest {
namespace {

constexpr unsigned kTolerance = 2;

class TextGoldenTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        ASSERT_TRUE(support::UseSampleTitle()) << GT_SAMPLE_DATA_DIR "data.arc";
        grelm::TextTable::Load("Font/text.csv", "ENGLISH");
    }
};

void Place(gfx::TextBox& box, gfx::Font* const font, int const size, Box const& area,
           int const horizontal, int const vertical, char const* const key) {
    box.SetFont(font);
    box.SetFontSize(size);
    box.SetBox(area);
    box.SetAlignment(horizontal);
    box.SetAlignment(vertical);
    box.SetText(key);
    box.BuildGeometry();
}

// The title outlined in the game's font, a paragraph wrapped over several lines, and a line
// with an inline picture and a drop shadow.
TEST_F(TextGoldenTest, Paragraph) {
    gfx::Font* const title = gfx::FontManager::CreateFont("Font/KivCurry");
    gfx::Font* const body = gfx::FontManager::CreateFont("Font/Sans");
    ASSERT_NE(title->GetOutlineFont(), nullptr);
    {
        gfx::TextBox heading;
        Place(heading, title, 32, Box{0, 6, 320, 46}, gfx::TextBox::kAlignCenter,
              gfx::TextBox::kAlignMiddle, "TXT_TITLE");
        gfx::TextBox paragraph;
        paragraph.m_color = {0.05, 0.1, 0.25, 1};
        Place(paragraph, body, 16, Box{14, 54, 306, 160}, gfx::TextBox::kAlignLeft,
              gfx::TextBox::kAlignTop, "TXT_CONTINENTS");
        gfx::TextBox flag;
        flag.m_bDropShadow = true;
        Place(flag, body, 16, Box{14, 170, 306, 230}, gfx::TextBox::kAlignCenter,
              gfx::TextBox::kAlignMiddle, "TXT_FLAG");
        EXPECT_EQ(heading.m_iLineCount, 1);
        EXPECT_GE(paragraph.m_iLineCount, 3);
        EXPECT_EQ(flag.m_lImageQuads.GetCount(), 1);

        capture::Image const frame = DrawFrame(
            [&] {
                heading.Draw();
                paragraph.Draw();
                flag.Draw();
            },
            0.55f, 0.78f, 0.92f);
        support::ExpectGolden(frame, GT_GOLDEN_DIR, "text_paragraph", kTolerance);
    }
    gfx::FontManager::ReleaseFont(body);
    gfx::FontManager::ReleaseFont(title);
}

}  // namespace
}  // namespace texttest
