// Particle effects of the sample title's spark material drawn in the 2D pass under a fixed seed
// and frame time, compared with the pictures in golden/ (GT_REGENERATE_GOLDENS=1 writes them
// anew; look at every one before committing it): a fountain, fireworks in the colours of their
// life's phases, and confetti of toggled colours.
#include "HostSettings.h"
#include "gfx/ColorQuad.h"
#include "gfx/Material.h"
#include "gfx/RenderManager.h"
#include "pfx/ParticleEmitter.h"
#include "pfx/ParticleSystem.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using math::Fixed;
using pfx::Particle;
using pfx::ParticleEmitter;
using pfx::ParticleSystem;

constexpr unsigned kTolerance = 2;
constexpr Fixed kFrameTime = Fixed::FromRaw(2185);  // 1/30 s
constexpr unsigned kSeed = 20240611;

// Moves a particle by its velocity (1/64 pixel a second) and lets its acceleration (pixels a
// second squared) pull it down the screen.
void Fall(Particle* const particle, Fixed const dt) {
    for (int axis = 0; axis < 2; ++axis) {
        int const moved = (Fixed(particle->m_aVelocity[axis]) * dt).ToInt();
        particle->m_aPosition[axis] =
            static_cast<std::int16_t>(particle->m_aPosition[axis] + moved);
    }
    particle->m_aVelocity[1] = static_cast<std::int16_t>(
        particle->m_aVelocity[1] + (particle->m_fAcceleration * dt * Particle::kSubPixels).ToInt());
}

class ParticleGoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
        grelm::StartService(grelm::kRenderManager);
        ASSERT_TRUE(support::UseSampleTitle(m_pPlatform)) << GT_SAMPLE_DATA_DIR "data.arc";
        gfx::MaterialManager::LoadMaterials("materials/particles.xml", nullptr);
        std::srand(kSeed);
    }
    void TearDown() override {
        gfx::MaterialManager::UnloadMaterials("materials/particles.xml");
        startup::StopEngine();
        HostResetSettings();
    }

    static std::unique_ptr<ParticleSystem> System(int const count) {
        Wug::sptr<gfx::Material> const spark = gfx::MaterialManager::GetMaterial("spark");
        EXPECT_EQ(spark->m_iTextureCount, 1);
        return std::make_unique<ParticleSystem>(count, spark, gfx::State::kBlendAdditive, true);
    }

    static void Run(ParticleSystem& system, int const frames) {
        for (int frame = 0; frame < frames; ++frame) {
            system.Update(kFrameTime);
        }
    }

    // One frame: a dark backdrop from the render list, then the systems over it.
    void ExpectFrame(char const* const name, std::initializer_list<ParticleSystem*> systems) {
        gfx::ColorQuad backdrop(320, 240);
        backdrop.SetColor({0.05, 0.07, 0.15, 1});
        capture::Image const frame = support::DrawFrame([&] {
            backdrop.Render();
            ParticleSystem::PreRender();
            for (ParticleSystem* const system : systems) {
                system->Render();
            }
            ParticleSystem::PostRender();
        });
        support::ExpectGolden(frame, GT_GOLDEN_DIR, name, kTolerance);
    }

    grelm::TobbPlatform* m_pPlatform = nullptr;
};

TEST_F(ParticleGoldenTest, Fountain) {
    auto const system = System(400);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->m_vPosition = {160, 220, 0};
    emitter->SetEmissionRange(12, 0, 0);
    emitter->SetRateRange(120, 160);
    emitter->SetVelocityRange({-40, -190, 0}, {40, -150, 0});
    emitter->SetAcceleration(150, 170);
    emitter->SetLifetimeRange(1.2, 1.8);
    emitter->SetSizeRange(6, 12);
    emitter->SetColorRange({60, 140, 220}, {140, 200, 255});
    emitter->SetAlphaRange(160, 255);
    emitter->AddBehavior(&Fall);
    emitter->AddBehavior(&pfx::behaviors::BehFadeOverLifetime);
    Run(*system, 60);
    ExpectFrame("particles_fountain", {system.get()});
}

// Three rockets with lives of different lengths: each bursts when a second has passed, in the
// colour of the phase its remaining life is in then (red, green, blue).
TEST_F(ParticleGoldenTest, FireworksColours) {
    auto const system = System(600);
    Fixed const lives[] = {8, 2.4, 1.2};
    Fixed const xs[] = {70, 160, 250};
    for (int i = 0; i < 3; ++i) {
        ParticleEmitter* const rocket = system->AddEmitter();
        rocket->m_vPosition = {xs[i], 225, 0};
        rocket->m_fRemainingLife = lives[i];
        rocket->m_fTotalLife = lives[i];
        rocket->SetColorRange({40, 40, 40}, {255, 255, 255});
        rocket->SetVelocityRange(math::Vec3D::ZERO, {0, -4, 0});
        rocket->SetLifetimeRange(0.4, 0.6);
        rocket->SetSizeRange(3, 4);
        rocket->SetFireworks(60, 1, 40, 8, 1.5);
    }
    Run(*system, 36);
    ExpectFrame("particles_fireworks", {system.get()});
}

TEST_F(ParticleGoldenTest, ToggledColours) {
    auto const system = System(300);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->m_vPosition = {160, 120, 0};
    emitter->SetEmissionRange(280, 180, 0);
    emitter->SetRateRange(300, 300);
    emitter->SetLifetimeRange(0.8, 1.2);
    emitter->SetSizeRange(6, 12);
    emitter->m_bToggledColor = true;
    emitter->m_aToggledValues[0] = 255;
    emitter->m_aToggledValues[1] = 210;
    emitter->m_aToggledValues[2] = 90;
    emitter->SetColorRange({0, 0, 0}, {255, 255, 255});
    emitter->AddBehavior(&pfx::behaviors::BehScaleUpOverLifetime);
    Run(*system, 30);
    ExpectFrame("particles_toggled", {system.get()});
}

}  // namespace
