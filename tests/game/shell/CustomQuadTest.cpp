// The picture decoration: its shadow, fades in and out (each refused while the other runs),
// fades of no length, the flashing animation alternating until stopped, stopping at once; and
// the game's own sprite class.
#include "PromptFixture.h"
#include "gfx/TextureManager.h"
#include "shell/CustomQuad.h"
#include "shell/DP_Sprite.h"

#include <string>
#include <vector>

namespace prompttest {
namespace {

using math::Fixed;

constexpr Fixed kFrame = 0.25;

class CustomQuadTest : public PromptTest {
protected:
    void SetUp() override {
        PromptTest::SetUp();
        m_pTexture = gfx::TextureManager::CreateTexture("UI/A.png", true, false, false);
        m_pQuad = new gfx::TexturedQuad(m_pTexture);
        m_pQuad->m_vPosition = math::Vec3D(30, 40, 0);
        m_pQuad->SetColor({0.5, 0.25, 1, 1});
    }
    void TearDown() override {
        delete m_pDecoration;
        gfx::TextureManager::ReleaseTexture(m_pTexture);
        PromptTest::TearDown();
    }
    CustomQuad& Make(bool const shadow) {
        m_pDecoration = new CustomQuad(m_pQuad, true, shadow);
        return *m_pDecoration;
    }
    Fixed Alpha() const { return m_pQuad->m_color.a; }
    // The phase after each of count updates: "in", "out", "shown" or "hidden".
    std::vector<std::string> Phases(int const count) {
        std::vector<std::string> phases;
        for (int i = 0; i < count; ++i) {
            m_pDecoration->Update(kFrame);
            phases.push_back(m_pDecoration->m_bFadingIn    ? "in"
                             : m_pDecoration->m_bFadingOut ? "out"
                             : m_pQuad->GetHidden()        ? "hidden"
                                                           : "shown");
        }
        return phases;
    }

    gfx::Texture* m_pTexture = nullptr;
    gfx::TexturedQuad* m_pQuad = nullptr;  // owned by the decoration
    CustomQuad* m_pDecoration = nullptr;
};

TEST_F(CustomQuadTest, TheShadowCopiesThePictureInItsColour) {
    CustomQuad& decoration = Make(true);
    ASSERT_NE(decoration.m_pShadowQuad, nullptr);
    EXPECT_EQ(decoration.m_pShadowQuad->GetTexture(), m_pTexture);
    EXPECT_EQ(decoration.m_pShadowQuad->m_color, (gfx::Color4{0, 0, 0, 0.5}));
    EXPECT_EQ(decoration.m_vShadowPos, math::Vec3D(30, 40, 0));
    EXPECT_EQ(decoration.m_vShadowOffset, math::Vec2D(4, 8));
    decoration.SetShadowEnable(false);
    EXPECT_FALSE(decoration.m_bShadowOn);
    EXPECT_NE(decoration.m_pShadowQuad, nullptr);
    decoration.SetBorderEnable(true);
    ASSERT_NE(decoration.m_pBorderQuad, nullptr);
    EXPECT_EQ(decoration.m_pBorderQuad->m_color, (gfx::Color4{1, 0, 0, 0.5}));
    // A sprite's shadow sits further off.
    CustomQuad const sprite(static_cast<gfx::Sprite*>(nullptr), false, false);
    EXPECT_EQ(sprite.m_vShadowOffset, math::Vec2D(5, 5));
}

// A fade in runs from 0 to 1 over its time on a hidden picture (its colour kept) and is refused
// on a visible one; a fade out is refused during a fade in, runs to 0 and hides the picture at
// the update after.
TEST_F(CustomQuadTest, FadesInAndOut) {
    CustomQuad& decoration = Make(false);
    decoration.FadeIn(1.0);
    EXPECT_FALSE(decoration.m_bFadingIn);
    m_pQuad->SetHidden(true);
    decoration.FadeIn(1.0);
    EXPECT_TRUE(decoration.m_bFadingIn);
    EXPECT_FALSE(m_pQuad->GetHidden());
    EXPECT_EQ(Alpha(), 0);
    decoration.FadeOut(1.0);
    EXPECT_FALSE(decoration.m_bFadingOut);
    std::vector<Fixed> alphas;
    for (int i = 0; i < 6; ++i) {
        decoration.Update(kFrame);
        alphas.push_back(Alpha());
    }
    EXPECT_EQ(alphas, (std::vector<Fixed>{0, 0.25, 0.5, 0.75, 1, 1}));
    EXPECT_FALSE(decoration.m_bFadingIn);
    EXPECT_EQ(m_pQuad->m_color.r, 0.5);
    EXPECT_EQ(m_pQuad->m_color.b, 1);

    decoration.FadeOut(1.0);
    alphas.clear();
    for (int i = 0; i < 6; ++i) {
        decoration.Update(kFrame);
        alphas.push_back(Alpha());
    }
    EXPECT_EQ(alphas, (std::vector<Fixed>{1, 0.75, 0.5, 0.25, 0, 0}));
    EXPECT_FALSE(decoration.m_bFadingOut);
    EXPECT_TRUE(decoration.m_bHidePending);
    EXPECT_FALSE(m_pQuad->GetHidden());
    decoration.Update(kFrame);
    EXPECT_TRUE(m_pQuad->GetHidden());
}

// A fade of no length ends at once at its end value instead of dividing by zero.
TEST_F(CustomQuadTest, AFadeOfNoLengthEndsAtOnce) {
    CustomQuad& decoration = Make(false);
    m_pQuad->SetHidden(true);
    decoration.FadeIn(0);
    decoration.Update(kFrame);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_FALSE(decoration.m_bFadingIn);
    decoration.FadeOut(0);
    decoration.Update(kFrame);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(decoration.m_bFadingOut);
    decoration.Update(kFrame);
    EXPECT_TRUE(m_pQuad->GetHidden());
    // A flash of no length goes on with its 1-second fades.
    decoration.StartFlashAnim(0, true, 0);
    EXPECT_EQ(Phases(1), std::vector<std::string>{"out"});
    EXPECT_EQ(Alpha(), 1);
}

// A flash that fades in again alternates 1-second fade outs and fade ins until it is stopped;
// after the delay only.
TEST_F(CustomQuadTest, AFlashAlternatesUntilStopped) {
    CustomQuad& decoration = Make(false);
    decoration.StartFlashAnim(0.5, true, 1.0);
    EXPECT_TRUE(decoration.m_bFlashing);
    EXPECT_TRUE(decoration.m_bFadingOut);
    std::vector<std::string> const phases = Phases(2 + 3 * 6);
    // Two updates of delay, then each 1-second fade takes five updates and one to turn.
    std::vector<std::string> expected = {"out", "out"};
    for (int cycle = 0; cycle < 3; ++cycle) {
        char const* const phase = cycle % 2 == 0 ? "out" : "in";
        char const* const next = cycle % 2 == 0 ? "in" : "out";
        for (int i = 0; i < 5; ++i) {
            expected.push_back(phase);
        }
        expected.push_back(next);
    }
    EXPECT_EQ(phases, expected);
    EXPECT_TRUE(decoration.m_bFlashing);
    decoration.StopFlashAnim(true, true);
    EXPECT_FALSE(decoration.m_bFlashing);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(Phases(1), std::vector<std::string>{"hidden"});
}

// Without fading in again the flash ends with the picture hidden; stopping it gently fades the
// picture back in.
TEST_F(CustomQuadTest, AFlashWithoutFadingInAgainEndsHidden) {
    CustomQuad& decoration = Make(false);
    decoration.StartFlashAnim(0, false, 0.5);
    std::vector<std::string> const phases = Phases(4);
    EXPECT_EQ(phases, (std::vector<std::string>{"out", "out", "out", "hidden"}));
    EXPECT_FALSE(decoration.m_bFlashing);
    decoration.StopFlashAnim(false, false);
    EXPECT_TRUE(decoration.m_bFadingIn);
    EXPECT_EQ(decoration.m_fFadeTime, 1);
    decoration.StopFlashAnim(true, false);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_FALSE(decoration.m_bFadingIn);
}

TEST(DP_SpriteTest, IsADPSpriteEntityThatDoesNotAnimate) {
    DP_Sprite sprite(7);
    gfx::Sprite& base = sprite;
    EXPECT_STREQ(base.GetEntity(), "DP_Sprite");
    EXPECT_EQ(base.GetEntityType(), 0u);
    EXPECT_EQ(DP_Sprite::s_uiDP_SpriteType, 0u);
    base.m_fX = 12;
    base.Update(1);
    EXPECT_EQ(base.m_fX, 12);
    EXPECT_EQ(base.m_uiHandle, 7u);
    EXPECT_FALSE(base.m_bHidden);
}

}  // namespace
}  // namespace prompttest
