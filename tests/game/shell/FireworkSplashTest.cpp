// The sparkle burst: the spiral and random ranges of a spawn, one pass of all fifteen particles
// without re-spawning, the alpha timelines of the first and the last particle, re-spawning while
// the spawn time lasts, the rotation per update, the game data store's two bursts over a state,
// and a golden frame of a burst mid-way.
#include "PromptFixture.h"
#include "gfx/TextureManager.h"
#include "math/Trig.h"
#include "shell/FireworkSplash.h"

#include <memory>
#include <vector>

namespace prompttest {
namespace {

using math::Fixed;

constexpr Fixed kFrame = 0.05;
constexpr int kParticles = FireworkSplash::kParticles;

class FireworkSplashTest : public PromptTest {
protected:
    void SetUp() override {
        PromptTest::SetUp();
        m_pBurst = std::make_unique<FireworkSplash>();
        m_pBurst->m_fWidth = 60;
        m_pBurst->m_fHeight = 60;
    }
    void TearDown() override {
        m_pBurst.reset();
        PromptTest::TearDown();
    }
    int Alive() const {
        int alive = 0;
        for (bool const live : m_pBurst->m_abAlive) {
            alive += live ? 1 : 0;
        }
        return alive;
    }
    Fixed Alpha(int const i) const { return m_pBurst->m_aQuads[i]->m_color.a; }

    // Made once the sample title is there.
    std::unique_ptr<FireworkSplash> m_pBurst;
};

TEST_F(FireworkSplashTest, BuiltDeadWithTheSparkleWithoutDepth) {
    EXPECT_EQ(Alive(), 0);
    for (gfx::TexturedQuad const* const quad : m_pBurst->m_aQuads) {
        EXPECT_EQ(TextureName(*quad), "UI/Common/Sparkle.oot");
        EXPECT_FALSE(quad->m_pMaterial->m_bDepthTest);
        EXPECT_FALSE(quad->m_pMaterial->m_bDepthWrite);
        EXPECT_EQ(quad->m_fWidth, 16);
    }
    // One reference for the fifteen quads; the burst gives it back.
    gfx::Texture* const sparkle = m_pBurst->m_aQuads[0]->GetTexture();
    EXPECT_EQ(gfx::TextureManager::GetRefCount(sparkle), 1);
}

// Each particle on its place of the spiral around the middle of the area, full white, with its
// countdown and random values in their ranges.
TEST_F(FireworkSplashTest, ASpawnLaysTheParticlesOnASpiral) {
    math::Vec2D const pos(100, 50);
    m_pBurst->UpdateSpawn(0, pos);
    EXPECT_EQ(Alive(), kParticles);
    EXPECT_EQ(m_pBurst->m_vPos, pos);
    for (int i = 0; i < kParticles; ++i) {
        gfx::TexturedQuad const& quad = *m_pBurst->m_aQuads[i];
        Fixed const radius = 2 * i;
        EXPECT_EQ(quad.m_vPosition.x, 130 + radius * math::Cos(24 * i)) << i;
        EXPECT_EQ(quad.m_vPosition.y, 80 + radius * math::Sin(24 * i)) << i;
        EXPECT_EQ(quad.m_color, (gfx::Color4{1, 1, 1, 1})) << i;
        EXPECT_FALSE(quad.GetHidden());
        EXPECT_EQ(m_pBurst->m_afDelay[i], Fixed(0.05 * i)) << i;
        EXPECT_EQ(m_pBurst->m_afLife[i], Fixed(0.25)) << i;
        EXPECT_EQ(quad.m_vScale.x, quad.m_vScale.y);
        EXPECT_GE(quad.m_vScale.x, 0.5);
        EXPECT_LE(quad.m_vScale.x, 1.0);
        EXPECT_GE(m_pBurst->m_afRef[i], 0.2);
        EXPECT_LE(m_pBurst->m_afRef[i], 0.8);
        EXPECT_GE(m_pBurst->m_afRotationStep[i], 0);
        EXPECT_LE(m_pBurst->m_afRotationStep[i], 0.1);
        EXPECT_EQ(m_pBurst->m_afRotation[i], m_pBurst->m_afRotationStep[i]);
    }
}

// UpdateSpawn(0, p): every particle lives its countdown and life once and is not spawned again.
TEST_F(FireworkSplashTest, NoSpawnTimeRunsOnePass) {
    m_pBurst->UpdateSpawn(0, {0, 0});
    std::vector<int> diedAt(kParticles, 0);
    for (int frame = 1; frame <= 40; ++frame) {
        m_pBurst->Update(kFrame);
        for (int i = 0; i < kParticles; ++i) {
            if (!m_pBurst->m_abAlive[i] && diedAt[i] == 0) {
                diedAt[i] = frame;
            }
            EXPECT_EQ(m_pBurst->m_abAlive[i], diedAt[i] == 0) << i << " came back at " << frame;
        }
    }
    EXPECT_EQ(Alive(), 0);
    // Particle 0 dies after its 0.25 of life, particle 14 after 0.7 more.
    EXPECT_EQ(diedAt[0], 5);
    EXPECT_EQ(diedAt[14], 18);
}

// Particle 0 starts at countdown 0: full alpha at spawn, a negative (invisible) alpha from its
// first update on, for its 0.25 of life.
// Particle 14 starts at countdown 0.70: full alpha for 0.50, then it fades with its countdown
// (with a fade reference far from the fade: the alpha is the countdown itself).
TEST_F(FireworkSplashTest, TheFirstAndLastParticlesAlphaTimelines) {
    m_pBurst->UpdateSpawn(0, {0, 0});
    m_pBurst->m_afRef[14] = 0.8;
    EXPECT_EQ(Alpha(0), 1);
    for (int frame = 1; frame <= 17; ++frame) {
        m_pBurst->Update(kFrame);
        if (frame <= 4) {
            EXPECT_TRUE(m_pBurst->m_abAlive[0]) << frame;
            EXPECT_LT(Alpha(0), 0) << frame;
        } else {
            EXPECT_FALSE(m_pBurst->m_abAlive[0]) << frame;
        }
        Fixed const countdown = m_pBurst->m_afDelay[14];
        if (frame <= 9) {
            EXPECT_GT(countdown, 0.2) << frame;
            EXPECT_EQ(Alpha(14), 1) << frame;
        } else {
            EXPECT_LE(countdown, 0.2) << frame;
            EXPECT_EQ(Alpha(14), countdown) << frame;
        }
        EXPECT_TRUE(m_pBurst->m_abAlive[14]) << frame;
    }
    // The fade reference dips the alpha to 0 where the countdown passes it.
    m_pBurst->Spawn(14);
    m_pBurst->m_afRef[14] = 0.1;
    for (int frame = 1; frame <= 12; ++frame) {
        m_pBurst->Update(14u, kFrame);
    }
    EXPECT_LT(m_pBurst->m_afDelay[14], 0.11);
    EXPECT_GE(Alpha(14), 0);
    EXPECT_LT(Alpha(14), 0.05);
}

// While the spawn time lasts, a particle that died is spawned again in the next update.
TEST_F(FireworkSplashTest, DeadParticlesComeBackWhileTheSpawnTimeLasts) {
    m_pBurst->UpdateSpawn(1.0, {0, 0});
    for (int frame = 1; frame <= 5; ++frame) {
        m_pBurst->Update(kFrame);
    }
    EXPECT_FALSE(m_pBurst->m_abAlive[0]);
    m_pBurst->Update(kFrame);
    EXPECT_TRUE(m_pBurst->m_abAlive[0]);
    EXPECT_EQ(m_pBurst->m_afDelay[0], 0);
    EXPECT_EQ(Alpha(0), 1);
    // Once it is over, the burst ends by itself.
    for (int frame = 0; frame < 40; ++frame) {
        m_pBurst->Update(kFrame);
    }
    EXPECT_EQ(Alive(), 0);
}

TEST_F(FireworkSplashTest, TheRotationTurnsByItsStepAtEveryUpdate) {
    m_pBurst->UpdateSpawn(0, {0, 0});
    m_pBurst->m_afRotationStep[14] = 0.08;
    m_pBurst->m_afRotation[14] = 0.08;
    Fixed const steps[] = {0.001, 0.3, 0.01, 0.2};
    Fixed expected = 0.08;
    for (Fixed const dt : steps) {
        m_pBurst->Update(14u, dt);
        expected += 0.08;
        EXPECT_EQ(m_pBurst->m_afRotation[14], expected);
        EXPECT_EQ(m_pBurst->m_aQuads[14]->m_fTilt, expected);
    }
}

// The store makes its two 60 by 60 bursts, the prompt and the icons at a state build, anew at
// the next, and frees all of them at the state's end.
TEST_F(FireworkSplashTest, TheStoreRebuildsItsBurstsAtEveryStateBuild) {
    unsigned const textures = gfx::TextureManager::GetCount();
    m_data.InitDynamicData();
    for (FireworkSplash const* const burst : m_data.m_pFireworks) {
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->m_fWidth, 60);
        EXPECT_EQ(burst->m_fHeight, 60);
    }
    EXPECT_NE(m_data.m_cPrompt.m_pImage, nullptr);
    EXPECT_FALSE(m_data.m_cPrompt.IsVisible());
    // The sample's icons.xml has eight icon entries; its expansion entry counts only with a pack.
    EXPECT_EQ(m_data.m_lIcons.m_uiCount, 8u);
    m_data.InitDynamicData();
    EXPECT_NE(m_data.m_pFireworks[0], nullptr);
    EXPECT_EQ(m_data.m_lIcons.m_uiCount, 8u);
    m_data.CleanUp();
    // The state manager's end of a state: the sound ids the build loaded go too.
    m_data.ReleaseSoundIDs();
    EXPECT_EQ(m_data.m_pFireworks[0], nullptr);
    EXPECT_EQ(m_data.m_pFireworks[1], nullptr);
    EXPECT_EQ(m_data.m_cPrompt.m_pImage, nullptr);
    EXPECT_EQ(m_data.m_lIcons.m_uiCount, 0u);
    // Nothing is left holding the sparkle or the prompt's picture.
    EXPECT_EQ(gfx::TextureManager::GetCount(), textures);
}

// A burst a quarter of a second in, at the middle of the screen: the first particles have faded
// out, the middle ones are fading, the last ones still shine.
TEST_F(FireworkSplashTest, GoldenBurstMidway) {
    m_pBurst->UpdateSpawn(0, {130, 90});
    for (int frame = 0; frame < 5; ++frame) {
        m_pBurst->Update(kFrame);
    }
    ExpectFrame("burst", [&] { m_pBurst->Draw(); });
}

}  // namespace
}  // namespace prompttest
