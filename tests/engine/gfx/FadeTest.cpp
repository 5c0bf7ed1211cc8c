// The two screen fades: how their opacity runs, when their callbacks fire, and what they submit
// to the render list.
#include "RenderFixture.h"
#include "gfx/ColorQuad.h"
#include "gfx/FadeManager.h"
#include "gfx/FadeScreen.h"
#include "gfx/Material.h"
#include "services/EngineServices.h"

namespace rendertest {
namespace {

using gfx::FadeManager;
using gfx::State;
using math::Fixed;

constexpr Fixed kTenthSecond = Fixed::FromRaw(6554);

TEST_F(RenderTest, FadeScreenRunsItsOpacityToTheEndAndStops) {
    struct Case {
        bool in;
        std::vector<bool> running;
        std::vector<Fixed> alpha;
    };
    // Each update moves the opacity by 6554 x 2.0 = 13108; the fifth passes the end.
    Case const cases[] = {
        {true,
         {true, true, true, true, false, false},
         {Fixed::FromRaw(13108), Fixed::FromRaw(26216), Fixed::FromRaw(39324),
          Fixed::FromRaw(52432), 1, 1}},
        {false,
         {true, true, true, true, false, false},
         {Fixed::FromRaw(52428), Fixed::FromRaw(39320), Fixed::FromRaw(26212),
          Fixed::FromRaw(13104), 0, 0}},
    };
    for (Case const& c : cases) {
        FadeScreen fade;
        fade.SetFadeIn(c.in, 2);
        EXPECT_EQ(fade.IsFadeIn(), c.in);
        EXPECT_EQ(fade.IsFadeOut(), !c.in);
        for (size_t i = 0; i < c.running.size(); ++i) {
            EXPECT_EQ(fade.Update(kTenthSecond), c.running[i]) << c.in << " update " << i;
            EXPECT_EQ(fade.GetAlpha(), c.alpha[i]) << c.in << " update " << i;
            EXPECT_EQ(fade.GetQuad()->m_color.a, c.alpha[i]) << c.in << " update " << i;
        }
    }
}

// A black 512x512 quad at (-64, -64) covers the screen in either orientation, drawn with the
// identity model-view whatever the scroll offset, and only while it is not fully transparent.
TEST_F(RenderTest, FadeScreenSubmitsItsQuadOnlyWhenVisible) {
    FadeScreen fade;
    gfx::ColorQuad const& quad = *fade.GetQuad();
    EXPECT_EQ(quad.m_fWidth, Fixed(512));
    EXPECT_EQ(quad.m_vPosition, math::Vec3D(-64, -64, 0));
    EXPECT_TRUE(quad.m_bIgnoreOffset);
    EXPECT_EQ(quad.GetMdlViewType(), State::kMdlViewIdentity);
    EXPECT_TRUE(quad.m_pMaterial->m_bBlend);
    EXPECT_FALSE(quad.m_pMaterial->m_bDepthTest);
    EXPECT_FALSE(quad.m_pMaterial->m_bDepthWrite);
    fade.Render();
    EXPECT_EQ(Manager().GetCount(), 0u);
    fade.SetFadeIn(true, 1);
    fade.Update(0.5);
    fade.Render();
    EXPECT_EQ(Manager().GetCount(), 1u);
    Manager().Render();
}

struct Calls {
    std::vector<std::string> log;
};

void FadeInEnded(void* user) {
    static_cast<Calls*>(user)->log.push_back("in");
}
void FadeOutEnded(void* user) {
    static_cast<Calls*>(user)->log.push_back("out");
}
void FadeOutEndedAgain(void* user) {
    static_cast<Calls*>(user)->log.push_back("out again");
}
void Drawn(void* user, Fixed const opacity) {
    static_cast<Calls*>(user)->log.push_back("drawn " + std::to_string(opacity.Raw()));
}

class FadeManagerTest : public RenderTest {
protected:
    // The render fixture's teardown ends the fades with the rest of the engine.
    void SetUp() override {
        RenderTest::SetUp();
        grelm::StartService(grelm::kFadeScreen);
        grelm::StartService(grelm::kFadeManager);
    }
    FadeManager& Fade() { return *FadeManager::m_pInstance; }
    // What the front-end menu controller does to fade out towards black from transparent.
    void StartFadeOut() {
        Fade().m_iMode = FadeManager::kFadingOut;
        Fade().m_fStartAlpha = 0;
        Fade().m_fElapsed = 0;
        Fade().m_pQuad->SetHidden(false);
    }
    Calls m_calls;
};

// Opacity 1.0 is reached after exactly 1.0 s, but the fade ends (with its callbacks) only on
// the first update after the fade-out time plus the hold time.
TEST_F(FadeManagerTest, AFadeOutEndsAfterItsHoldTime) {
    Fade().AddFadeOutCallback(&m_calls, FadeOutEnded);
    StartFadeOut();
    for (int i = 1; i <= 9; ++i) {
        Fade().Update(0.125);
        Fixed const alpha = i < 8 ? Fixed(0.125) * Fixed(i) : Fixed(1);
        EXPECT_EQ(Fade().m_color.a.Raw(), alpha.Raw()) << i;
        EXPECT_EQ(Fade().m_pQuad->m_color.a.Raw(), alpha.Raw()) << i;
        EXPECT_EQ(Fade().m_bChanged, i >= 8) << i;
        EXPECT_EQ(m_calls.log.size(), i == 9 ? 1u : 0u) << i;
    }
    EXPECT_EQ(Fade().m_iMode, FadeManager::kIdle);
    EXPECT_TRUE(Fade().m_bFinished);
}

TEST_F(FadeManagerTest, ALongFrameAdvancesAFadeByAFifthOfASecondAtMost) {
    StartFadeOut();
    Fade().Update(0.5);
    EXPECT_EQ(Fade().m_fElapsed, Fixed::FromRaw(13107));
    EXPECT_EQ(Fade().m_color.a, Fixed::FromRaw(13107));
}

TEST_F(FadeManagerTest, AFadeInEndsTransparentAndCallsBack) {
    Fade().AddFadeInCallback(&m_calls, FadeInEnded);
    Fade().MakeOpaque();
    Fade().m_iMode = FadeManager::kFadingIn;
    Fade().m_fStartAlpha = 1;
    Fade().m_fFadeInTime = 1;
    for (int i = 0; i < 4; ++i) {
        Fade().Update(0.125);
        EXPECT_EQ(Fade().m_iMode, FadeManager::kFadingIn) << i;
    }
    EXPECT_EQ(Fade().m_color.a, Fixed(0.5));
    for (int i = 0; i < 4; ++i) {
        Fade().Update(0.125);
    }
    EXPECT_EQ(Fade().m_iMode, FadeManager::kIdle);
    EXPECT_EQ(Fade().m_color.a, Fixed(0));
    EXPECT_EQ(Fade().m_fElapsed, Fixed(0));
    EXPECT_EQ(m_calls.log, std::vector<std::string>({"in"}));
}

TEST_F(FadeManagerTest, RenderSubmitsAndCallsBackOnlyForAVisibleQuad) {
    Fade().AddRenderCallback(&m_calls, Drawn);
    Fade().Render();  // hidden
    Fade().m_pQuad->SetHidden(false);
    Fade().Render();  // shown, transparent
    EXPECT_EQ(Manager().GetCount(), 0u);
    EXPECT_TRUE(m_calls.log.empty());
    Fade().SetColor(1, 0, 0);
    Fade().MakeOpaque();
    Fade().Render();
    EXPECT_EQ(Manager().GetCount(), 1u);
    EXPECT_EQ(m_calls.log, std::vector<std::string>({"drawn 65536"}));
    Manager().Render();
}

// The end of the 2D pass draws the fade manager's quad only when asked to, and nothing once the
// fade manager is gone.
TEST_F(FadeManagerTest, TheEndOfThe2DPassDrawsTheFadeWhenAsked) {
    Fade().MakeOpaque();
    auto const drawnWith = [](bool const drawFade) {
        gltest::ClearCalls();
        State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
        State::End2D(drawFade);
        return DrawnVertexCounts().size();
    };
    EXPECT_EQ(drawnWith(true), 1u);
    EXPECT_EQ(drawnWith(false), 0u);
    delete FadeManager::m_pInstance;
    EXPECT_EQ(FadeManager::m_pInstance, nullptr);
    EXPECT_EQ(drawnWith(true), 0u);
}

TEST_F(FadeManagerTest, AScreenSizeChangeRebuildsTheQuadHidden) {
    StartFadeOut();
    Fade().Update(0.1);
    EXPECT_FALSE(Fade().m_pQuad->GetHidden());
    Fade().SetScreenSize(240, 320);
    Fade().Update(0.1);
    EXPECT_TRUE(Fade().m_pQuad->GetHidden());
    EXPECT_EQ(Fade().m_fScreenWidth, Fixed(320));
    EXPECT_EQ(Fade().m_pQuad->m_fWidth, Fixed(320));
    EXPECT_EQ(Fade().m_pQuad->m_fHeight, Fixed(240));
}

TEST_F(FadeManagerTest, RemovingACallbackTakesTheFirstRecordOfThatUserOnly) {
    Fade().AddFadeOutCallback(&m_calls, FadeOutEnded);
    Fade().AddFadeOutCallback(&m_calls, FadeOutEndedAgain);
    Fade().RemoveOnFadeOutCallback(&m_calls);
    Fade().RemoveOnFadeInCallback(&m_calls);  // none there: nothing happens
    StartFadeOut();
    for (int i = 0; i < 6; ++i) {
        Fade().Update(0.2);
    }
    EXPECT_EQ(m_calls.log, std::vector<std::string>({"out again"}));
}

}  // namespace
}  // namespace rendertest
