// The game thread's cost of 1,000 live particles a frame: the emitters' births, ageing and the
// stock behaviours over the whole pool, and its one point-sprite draw, on the host's GL surface
// stand-in. glFinish after each frame keeps the rasteriser's queue from growing, untimed.
#include "GlBench.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "gfx/Texture.h"
#include "pfx/ParticleEmitter.h"
#include "pfx/ParticleSystem.h"
#include "platform/TobbPlatform.h"
#include "startup/Engine.h"
#include "support/GlSurface.h"
#include "vask/OpenGLConfig.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kParticles = 1000;
constexpr unsigned kPicture = 16;
constexpr math::Fixed kFrameTime = math::Fixed::FromRaw(2185);  // 1/30 s

// The GL surface, the state cache and a system whose pool is full of living particles, kept
// full by an emitter of 300 a second (ten births a frame, each overwriting the oldest).
class Scene {
public:
    Scene() {
        m_bReady = support::StartGlSurface()->m_pGLConfig->GetFailure() == nullptr;
        m_pTexture =
            benchgl::UploadedPicture(kPicture, [](unsigned const i) { return 255 - (i % 64) * 4; });
        Wug::sptr<gfx::Material> const material = gfx::MaterialManager::CreateAutoMaterial();
        material->AddExternalTexture(m_pTexture);
        material->m_bBlend = true;
        m_pSystem = std::make_unique<pfx::ParticleSystem>(kParticles, material,
                                                          gfx::State::kBlendAdditive, true);
        std::srand(1);
        pfx::ParticleEmitter* const emitter = m_pSystem->AddEmitter();
        emitter->m_vPosition = {160, 120, 0};
        emitter->SetEmissionRange(300, 200, 0);
        emitter->SetRateRange(300, 300);
        emitter->SetLifetimeRange(20000, 30000);
        emitter->SetSizeRange(4, 12);
        emitter->SetColorRange({0, 0, 0}, {255, 255, 255});
        emitter->SetVelocityRange({-20, -20, 0}, {20, 20, 0});
        emitter->AddBehavior(&pfx::behaviors::BehFadeOverLifetime);
        emitter->AddBehavior(&pfx::behaviors::BehScaleUpOverLifetime);
        emitter->m_iBurst = kParticles;
        m_pSystem->Update(kFrameTime);
        // A burst leaves the emitter silent; from here on it emits at its rate.
        emitter->m_iBurst = -1;
    }
    ~Scene() {
        m_pSystem.reset();
        delete m_pTexture;
        startup::StopEngine();
    }

    bool IsReady() const { return m_bReady; }
    pfx::ParticleSystem& System() { return *m_pSystem; }

    int Alive() const {
        int alive = 0;
        for (int i = 0; i < m_pSystem->m_iParticleCount; ++i) {
            alive += m_pSystem->m_pParticles[i].IsAlive() ? 1 : 0;
        }
        return alive;
    }

private:
    bool m_bReady = false;
    gfx::Texture* m_pTexture = nullptr;
    std::unique_ptr<pfx::ParticleSystem> m_pSystem;
};

Scene& TheScene() {
    static Scene s_scene;
    return s_scene;
}

void BM_Frame1000Particles(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.IsReady()) {
        state.SkipWithError("no GL surface");
        return;
    }
    gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    for (auto _ : state) {
        scene.System().Update(kFrameTime);
        scene.System().Render();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    gfx::State::End2D(false);
    state.counters["alive"] = scene.Alive();
}
BENCHMARK(BM_Frame1000Particles)->Unit(benchmark::kMicrosecond);

// The update alone: births, ageing, behaviours and the vertex copy, no GL call.
void BM_Update1000Particles(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.System().Update(kFrameTime);
        benchmark::DoNotOptimize(scene.System().m_pVertices);
    }
    state.counters["alive"] = scene.Alive();
}
BENCHMARK(BM_Update1000Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
