// The sample title's 3D models drawn on a real GL context and compared with the golden pictures
// in golden/: the textured globe from two angles, the lit plane, and the sky box.
// GT_REGENERATE_GOLDENS=1 writes the goldens instead (regenerate-goldens.sh); look at every one
// before committing it.
#include "HostSettings.h"
#include "capture/Image.h"
#include "gfx/3D/Light.h"
#include "gfx/Material.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Light.h"
#include "scene/3D/Scene3D.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using math::Fixed;

// llvmpipe with no rasteriser thread draws the same frame every time; the tolerance covers
// rasteriser rounding on another Mesa build.
constexpr unsigned kTolerance = 2;

class SceneGoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
        ASSERT_TRUE(support::UseSampleTitle(m_pPlatform)) << GT_SAMPLE_DATA_DIR "data.arc";
        grelm::StartService(grelm::kModelManager);
        gfx::MaterialManager::LoadMaterials("materials/models.xml", nullptr);
    }
    void TearDown() override {
        delete m_pScene;
        gfx::MaterialManager::UnloadMaterials("materials/models.xml");
        startup::StopEngine();
        HostResetSettings();
    }

    // A scene with one camera at eye looking at the origin and the sun light.
    scene::Scene3D& MakeScene(math::Vec3D const& eye) {
        m_pScene = new scene::Scene3D;
        scene::Camera* const camera = m_pScene->AddCamera("main");
        camera->SetPos(eye);
        camera->m_fFov = 0.8;
        m_pScene->SetActiveCamera("main");
        scene::Light* const sun = m_pScene->AddLight("sun");
        sun->m_vDirection = {-1, -0.3, -0.6};
        sun->m_ambient = {0.25, 0.25, 0.3, 1};
        sun->m_specular = {0, 0, 0, 1};
        m_pScene->TurnOnAllLights();
        return *m_pScene;
    }

    // The 3D pass on a black screen, read back as the display shows it.
    capture::Image Draw() {
        gfx::State::SetClearColor(0, 0, 0, 1);
        gfx::State::Enable(gfx::State::kDepthWrite);
        gfx::State::ClearFramebuffer(true);
        gfx::State::SetViewport(0, 0, 320, 240);
        gfx::State::Enable(gfx::State::kNormalize);
        gfx::LightManager::SetGlobalAmbient({0.1, 0.1, 0.1, 1});
        m_pScene->Render();
        return support::ReadDisplayedFrame();
    }

    void ExpectGolden(char const* const name) {
        support::ExpectGolden(Draw(), GT_GOLDEN_DIR, name, kTolerance);
    }

    grelm::TobbPlatform* m_pPlatform = nullptr;
    scene::Scene3D* m_pScene = nullptr;
};

TEST_F(SceneGoldenTest, GlobeFacingAfrica) {
    scene::Scene3D& scene = MakeScene({0, 0.4, 3.2});
    scene.AddActor("globe", "models/globe.xml", true);
    scene.AddActor("ring", "models/ring.xml", true);
    ExpectGolden("globe_front");
}

TEST_F(SceneGoldenTest, GlobeTurnedAQuarterSeenFromTheNorth) {
    scene::Scene3D& scene = MakeScene({0, 2.4, 2.2});
    scene::Actor* const globe = scene.AddActor("globe", "models/globe.xml", true);
    globe->SetAnim("turn", 1);
    scene.Process(2);  // 60 frames of the 240-frame turn
    ExpectGolden("globe_turned");
}

TEST_F(SceneGoldenTest, LitPlane) {
    scene::Scene3D& scene = MakeScene({1.6, 1.1, 1.8});
    scene::Actor* const plane = scene.AddActor("plane", "models/plane.xml", true);
    plane->SetAnim("circle", 1);
    scene.Process(0.25);
    ExpectGolden("lit_plane");
}

TEST_F(SceneGoldenTest, SkyBox) {
    scene::Scene3D& scene = MakeScene({0, 0, 3});
    scene.GetActiveCamera()->m_vTarget = {3, 1, 0};
    scene.AddSkybox("models/sky.pod", "models/sky.png", nullptr, false);
    ExpectGolden("sky_box");
}

}  // namespace
