// The button prompt: its hidden picture at the globe's place, the places it shows at and moves
// between as areas are kept clear, the swaps of its two pictures every 500 ms, hiding itself once
// its time is up, the d-pad's order of pictures, types out of range, and a golden frame of a
// shown prompt.
#include "PromptFixture.h"
#include "gui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace prompttest {
namespace {

using math::Fixed;

using Place = GameData::ButtonPrompt::Place;
using Places = GameData::ButtonPrompt::Places;

// An eighth of a second: four frames fill the flash timer to 500 ms exactly.
constexpr Fixed kFrame = 0.125;
// Low, just right of the screen's middle, where the golden frame draws the prompt.
constexpr Place kLow[] = {{176, 156}};
constexpr Places kLowPlaces = {kLow, 1};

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

TEST_F(ButtonPromptTest, StartsHiddenAtTheGlobesPlace) {
    gui::Image const& image = *m_prompt.m_pImage;
    EXPECT_FALSE(m_prompt.IsVisible());
    EXPECT_TRUE(image.m_bDisabled);
    EXPECT_EQ(Picture(), "UI/dpad.oot");
    ASSERT_EQ(image.m_fWidth, 40);
    ASSERT_EQ(image.m_fHeight, 40);
    EXPECT_EQ(image.m_vPos.x, GameData::ButtonPrompt::kGlobe.m_pPlaces[0].m_iLeft);
    EXPECT_EQ(image.m_vPos.y, GameData::ButtonPrompt::kGlobe.m_pPlaces[0].m_iTop);
    EXPECT_EQ(image.m_vPivot, math::Vec2D(20, 20));
    // Hidden, nothing moves on.
    Run(10);
    EXPECT_EQ(m_prompt.m_fFlashTimer, 0);
    EXPECT_EQ(Picture(), "UI/dpad.oot");
}

// One after the other, each a Show or a frame's Update after the areas it keeps clear: Show
// takes the first place clear of the areas kept so far in the frame, Update moves a shown prompt
// with something under it to the first clear place, and it stays where it is while nothing is
// under it or while every place has something under it. Shown with something under every
// place, it shows at the first. A frame's areas are forgotten after its Update; a hidden prompt
// does not move.
TEST_F(ButtonPromptTest, ShowsAndStaysAtAPlaceClearOfTheAreasKept) {
    static constexpr Place kThree[] = {{10, 10}, {100, 10}, {200, 10}};
    constexpr Places kThreePlaces = {kThree, 3};
    // Over the first place's right edge, the second's left, the third's middle.
    constexpr Box kOnFirst = {40, 30, 60, 60};
    constexpr Box kOnSecond = {90, 40, 104, 44};
    constexpr Box kOnThird = {210, 20, 220, 30};
    enum Step { kShowStep, kFrameStep, kHideStep };
    struct Case {
        char const* what;
        Step step;
        std::vector<Box> areas;
        int left;
    };
    Case const cases[] = {
        {"shown with nothing kept clear: the first place", kShowStep, {}, 10},
        {"something under it: the next clear place", kFrameStep, {kOnFirst}, 100},
        {"nothing under it: it stays", kFrameStep, {}, 100},
        {"something under the place before it only: it stays", kFrameStep, {kOnFirst}, 100},
        {"under it and the place before it: the third", kFrameStep, {kOnFirst, kOnSecond}, 200},
        {"under every place: it stays", kFrameStep, {kOnFirst, kOnSecond, kOnThird}, 200},
        {"shown again after the frame's areas are forgotten: the first", kShowStep, {}, 10},
        {"shown again over an area kept in its frame: the next clear", kShowStep, {kOnFirst}, 100},
        {"hidden it does not move", kHideStep, {kOnSecond}, 100},
        {"shown over every place: the first", kShowStep, {kOnFirst, kOnSecond, kOnThird}, 10},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        for (Box const& area : c.areas) {
            m_prompt.KeepClearOf(area);
        }
        if (c.step == kShowStep) {
            m_prompt.Show(GameData::ButtonPrompt::kButtonA, 0, kThreePlaces);
        } else if (c.step == kHideStep) {
            m_prompt.Hide();
        }
        if (c.step != kShowStep) {
            m_prompt.Update(kFrame);
        }
        EXPECT_EQ(m_prompt.m_pImage->m_vPos.x, c.left);
        EXPECT_EQ(m_prompt.m_pImage->m_vPos.y, 10);
        EXPECT_EQ(m_prompt.IsVisible(), c.step != kHideStep);
    }
}

// Show(A, 5.0): the flash picture after 500 ms, the A picture after the next 500 ms, and so on;
// the prompt hides itself in the frame after its elapsed time reaches 5.0.
TEST_F(ButtonPromptTest, ShownForATimeItFlashesAndHidesItself) {
    m_prompt.Show(GameData::ButtonPrompt::kButtonA, 5.0, kLowPlaces);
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
    m_prompt.Show(GameData::ButtonPrompt::kButtonDpad, 0, kLowPlaces);
    std::vector<std::string> const pictures = Run(10);
    EXPECT_EQ(pictures[4], "UI/dpad.oot");
    EXPECT_EQ(pictures[9], "UI/dpad_lit.oot");
    Run(400);
    EXPECT_TRUE(m_prompt.IsVisible());
    Run(3);
    Fixed const timer = m_prompt.m_fFlashTimer;
    bool const lit = m_prompt.m_bLit;
    m_prompt.Show(GameData::ButtonPrompt::kButtonB, 1.0, kLowPlaces);
    EXPECT_EQ(Picture(), "UI/B.oot");
    EXPECT_EQ(m_prompt.m_fFlashTimer, timer);
    EXPECT_EQ(m_prompt.m_bLit, lit);
    m_prompt.Hide();
    EXPECT_FALSE(m_prompt.IsVisible());
    EXPECT_TRUE(m_prompt.m_pImage->m_bDisabled);
}

TEST_F(ButtonPromptTest, ATypeOutOfRangeChangesNothing) {
    auto const seven = static_cast<GameData::ButtonPrompt::TYPE>(7);
    m_prompt.Show(seven, 1.0, kLowPlaces);
    EXPECT_FALSE(m_prompt.IsVisible());
    EXPECT_EQ(Picture(), "UI/dpad.oot");
    m_prompt.Show(GameData::ButtonPrompt::kButtonHint, 2.0, kLowPlaces);
    Run(2);
    m_prompt.Show(seven, 1.0, kLowPlaces);
    EXPECT_EQ(m_prompt.m_eType, GameData::ButtonPrompt::kButtonHint);
    EXPECT_EQ(m_prompt.m_fDuration, 2);
    EXPECT_EQ(m_prompt.m_fElapsed, 0.25);
    EXPECT_EQ(Picture(), "UI/Hint.oot");
    // Without a picture (outside a state) nothing happens either.
    m_prompt.DeleteImage();
    m_prompt.Show(GameData::ButtonPrompt::kButtonA, 1.0, kLowPlaces);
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
    m_prompt.Show(GameData::ButtonPrompt::kButtonA, 0, kLowPlaces);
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
