// One frame of the 3D pass of a scene with the globe, its ring and 50 multi-actor copies of the
// plane: our own work per frame (animation, matrices, state cache, the copies' CPU placement and
// the draw calls' set-up). No GL context is current, so GL itself does nothing and is not timed.
#include "gfx/Material.h"
#include "gfx/State.h"
#include "scene/3D/Entity.h"
#include "scene/3D/MultiActor.h"
#include "scene/3D/Scene3D.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/BarePlatform.h"
#include "support/DebugCaptureGuard.h"
#include "support/SampleTitle.h"

#include <benchmark/benchmark.h>

namespace {

constexpr unsigned kCopies = 50;

void BM_ScenePass(benchmark::State& state) {
    support::DebugCaptureGuard const quiet;
    support::BarePlatform const platform;
    if (!support::UseSampleTitle()) {
        state.SkipWithError("no sample title");
        return;
    }
    grelm::StartService(grelm::kModelManager);
    gfx::MaterialManager::LoadMaterials("materials/models.xml", nullptr);
    {
        scene::Scene3D scene;
        scene.Initialize("scenes/globe.xml");
        scene.TurnOnAllLights();
        scene::MultiActor flock("models/plane.xml", kCopies);
        for (unsigned i = 0; i < kCopies; ++i) {
            flock.GetCopy(i).m_vPosition = {static_cast<int>(i % 10) - 5, 2,
                                            static_cast<int>(i / 10) - 3};
        }
        for (auto _ : state) {
            scene.Process(math::Fixed::FromRaw(0x444));  // 1/60 s
            flock.m_fRotationY += math::Fixed::FromRaw(0x444);
            flock.Update(0);
            scene.Render();
            flock.Render();
        }
    }
    gfx::MaterialManager::UnloadMaterials("materials/models.xml");
    grelm::StopService(grelm::kModelManager);
    startup::StopFiles();
}
BENCHMARK(BM_ScenePass)->Unit(benchmark::kMicrosecond);

}  // namespace
