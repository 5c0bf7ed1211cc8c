// The host program's globe scene.
#include "GlobeScene.h"

#include "gfx/3D/Light.h"
#include "gfx/3D/ModelManager.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "scene/3D/Light.h"
#include "scene/3D/Scene3D.h"

#include <GLES/gl.h>

#include <cstdio>

namespace host {

// On failure the new scene stays in m_pScene without becoming the active scene. Release deletes it
// and unloads the materials, so Release is still needed after a false Load.
bool GlobeScene::Load() {
    gfx::MaterialManager::LoadMaterials("materials/models.xml", nullptr);
    m_pScene = new scene::Scene3D;
    m_pScene->Initialize("scenes/globe.xml");
    if (m_pScene->GetActiveCamera() == nullptr || m_pScene->GetActor("globe") == nullptr) {
        std::fprintf(stderr, "globetrotter-host: scenes/globe.xml gave no camera or globe\n");
        return false;
    }
    m_pScene->TurnOnAllLights();
    // The scene becomes the engine's active scene only after it has passed the camera and globe
    // check.
    scene::Scene3D::m_pActiveScene = m_pScene;
    return true;
}

// This does nothing before Load and after Release, because m_pScene is null then.
void GlobeScene::Update(math::Fixed const dt) {
    if (m_pScene != nullptr) {
        m_pScene->Process(dt);
    }
}

void GlobeScene::Render() {
    if (m_pScene == nullptr) {
        return;
    }
    gfx::State::Push();
    gfx::State::SetViewport(0, 0, 320, 240);
    gfx::State::Enable(gfx::State::kNormalize);
    gfx::LightManager::SetGlobalAmbient({0.2, 0.2, 0.25, 1});
    m_pScene->Render();
    // Depth writes are switched on before the clear because a GL depth clear honours the depth
    // mask. Without this, a scene that leaves depth writes off would keep its depth values, and
    // the 2D pass would be hidden behind the globe.
    gfx::State::Enable(gfx::State::kDepthWrite);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pop restores the viewport, normalize and depth-write state that were pushed at the top.
    gfx::State::Pop();
}

void GlobeScene::Release() {
    delete m_pScene;
    m_pScene = nullptr;
    gfx::MaterialManager::UnloadMaterials("materials/models.xml");
}

}  // namespace host
