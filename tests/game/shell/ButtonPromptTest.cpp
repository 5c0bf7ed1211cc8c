// The button prompt: its hidden picture low beside the middle, the swaps of its two pictures
// every 500 ms, hiding itself once its time is up, the d-pad's order of pictures, types out of
// range, and a golden frame of a shown prompt.
#include "PromptFixture.h"
#include "gui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace prompttest {
namespace {

using math::Fixed;

// An eighth of a second: four frames fill the flash timer to 500 ms exactly.
constexpr Fixed kFrame = 0.125;

class ButtonPromptTest : public PromptTest {
protected:
    void SetUp() override {
        PromptTest::SetUp();
        m_prompt.CreateImage();
        ASSERT_NE(m_prompt.m_pImage, nullptr);
        ASSERT_NE(m_prompt.m_pImage->m_pQuad, nullptr);
    }
    std::string Picture() const { return TextureName(*m_prompt.m_pImage->m_pQuad); }
    // The picture after each of count updates.
    std::vector<std::string> Run(int const count) {
        std::vector<std::string> pictures;
        for (int i = 0; i < count; ++i) {
            m_prompt.Update(kFrame);
            pictures.push_back(Picture());
        }
        return pictures;
    }

    GameData::ButtonPrompt& m_prompt = m_data.m_cPrompt;
};

TEST_F(ButtonPromptTest, StartsHiddenLowBesideTheMiddle) {
    gui::Image const& image = *m_prompt.m_pImage;
    EXPECT_FALSE(m_prompt.IsVisible());
    EXPECT_TRUE(image.m_bDisabled);
    EXPECT_EQ(Picture(), "UI/dpad.oot");
    ASSERT_EQ(image.m_fWidth, 40);
    ASSERT_EQ(image.m_fHeight, 40);
    EXPECT_EQ(image.m_vPos.x, 176);
    EXPECT_EQ(image.m_vPos.y, 156);
    EXPECT_EQ(image.m_vPivot, math::Vec2D(20, 20));
    // Hidden, nothing moves on.
    Run(10);
    EXPECT_EQ(m_prompt.m_fFlashTimer, 0);
    EXPECT_EQ(Picture(), "UI/dpad.oot");
}

// Show(A, 5.0): the flash picture after 500 ms, the A picture after the next 500 ms, and so on;
// the prompt hides itself in the frame after its elapsed time reaches 5.0.
TEST_F(ButtonPromptTest, ShownForATimeItFlashesAndHidesItself) {
    m_prompt.Show(GameData::ButtonPrompt::kButtonA, 5.0);
    EXPECT_TRUE(m_prompt.IsVisible());
    EXPECT_FALSE(m_prompt.m_pImage->m_bDisabled);
    EXPECT_EQ(Picture(), "UI/A.oot");
    std::vector<std::string> const pictures = Run(40);
    for (int frame = 1; frame <= 40; ++frame) {
        // Swaps come at frames 5, 10, 15...: a swap every fifth update (four to fill the timer,
        // one to swap and empty it).
        int const swaps = frame / 5;
        EXPECT_EQ(pictures[frame - 1], swaps % 2 == 1 ? "UI/A_flash.oot" : "UI/A.oot") << frame;
    }
    EXPECT_TRUE(m_prompt.IsVisible());
    EXPECT_EQ(m_prompt.m_fElapsed, 5);
    Run(1);
    EXPECT_FALSE(m_prompt.IsVisible());
    EXPECT_TRUE(m_prompt.m_pImage->m_bDisabled);
    EXPECT_EQ(m_prompt.m_fDuration, 0);
    EXPECT_EQ(m_prompt.m_fElapsed, 0);
}

// Show(d-pad, 0): the first swap loads the same picture, the second the lit one; it stays
// until Hide. Showing again keeps the flash timer and the lit flag.
TEST_F(ButtonPromptTest, TheDpadShowsUntilHidden) {
    m_prompt.Show(GameData::ButtonPrompt::kButtonDpad, 0);
    std::vector<std::string> const pictures = Run(10);
    EXPECT_EQ(pictures[4], "UI/dpad.oot");
    EXPECT_EQ(pictures[9], "UI/dpad_lit.oot");
    Run(400);
    EXPECT_TRUE(m_prompt.IsVisible());
    Run(3);
    Fixed const timer = m_prompt.m_fFlashTimer;
    bool const lit = m_prompt.m_bLit;
    m_prompt.Show(GameData::ButtonPrompt::kButtonB, 1.0);
    EXPECT_EQ(Picture(), "UI/B.oot");
    EXPECT_EQ(m_prompt.m_fFlashTimer, timer);
    EXPECT_EQ(m_prompt.m_bLit, lit);
    m_prompt.Hide();
    EXPECT_FALSE(m_prompt.IsVisible());
    EXPECT_TRUE(m_prompt.m_pImage->m_bDisabled);
}

TEST_F(ButtonPromptTest, ATypeOutOfRangeChangesNothing) {
    auto const seven = static_cast<GameData::ButtonPrompt::TYPE>(7);
    m_prompt.Show(seven, 1.0);
    EXPECT_FALSE(m_prompt.IsVisible());
    EXPECT_EQ(Picture(), "UI/dpad.oot");
    m_prompt.Show(GameData::ButtonPrompt::kButtonHint, 2.0);
    Run(2);
    m_prompt.Show(seven, 1.0);
    EXPECT_EQ(m_prompt.m_eType, GameData::ButtonPrompt::kButtonHint);
    EXPECT_EQ(m_prompt.m_fDuration, 2);
    EXPECT_EQ(m_prompt.m_fElapsed, 0.25);
    EXPECT_EQ(Picture(), "UI/Hint.oot");
    // Without a picture (outside a state) nothing happens either.
    m_prompt.DeleteImage();
    m_prompt.Show(GameData::ButtonPrompt::kButtonA, 1.0);
    m_prompt.Update(kFrame);
    m_prompt.Hide();
    EXPECT_FALSE(m_prompt.IsVisible());
}

// Every button's two pictures, one after the other, and the prompt the game draws: the A button
// low beside the middle in its flash picture.
TEST_F(ButtonPromptTest, GoldenPrompt) {
    char const* const pictures[] = {"UI/A.png",       "UI/A_flash.png",    "UI/B.png",
                                    "UI/B_flash.png", "UI/Hint.png",       "UI/Hint_flash.png",
                                    "UI/Home.png",    "UI/Home_flash.png", "UI/dpad.png",
                                    "UI/dpad_lit.png"};
    std::vector<std::unique_ptr<gui::Image>> images;
    int column = 0;
    for (char const* const picture : pictures) {
        images.push_back(std::make_unique<gui::Image>(picture, nullptr, nullptr, false));
        images.back()->m_vPos = math::Vec3D(12 + column % 5 * 62, 20 + column / 5 * 60, 0);
        images.back()->PositionChanged();
        ++column;
    }
    m_prompt.Show(GameData::ButtonPrompt::kButtonA, 0);
    Run(5);
    ASSERT_EQ(Picture(), "UI/A_flash.oot");
    ExpectFrame("prompt", [&] {
        for (auto const& image : images) {
            image->Render(false);
        }
        m_prompt.m_pImage->Render(false);
    });
}

}  // namespace
}  // namespace prompttest
