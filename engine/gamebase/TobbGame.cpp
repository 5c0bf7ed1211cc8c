// The frame of the device's base game and its start and end checks.
#include "gamebase/TobbGame.h"

#include "gfx/State.h"
#include "platform/TobbPlatform.h"
#include "vask/OpenGLConfig.h"

#include <EGL/egl.h>

#include <cstdio>

namespace Wug {

Game* Game::m_pGame = nullptr;

}  // namespace Wug

namespace tobb {

namespace {

// The frame is shown through the EGL display and surface of the platform's GL configuration;
// without a platform object or a configuration there is nothing to present to.
void Present() {
    auto* const platform = static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
    if (platform == nullptr || platform->m_pGLConfig == nullptr) {
        return;
    }
    Halvorin::Vask::VaskOpenGLConfig const* const config = platform->m_pGLConfig;
    eglSwapBuffers(config->m_pDisplay, config->m_pSurface);
}

}  // namespace

void TobbGame::Init(int, int) {
    m_bBaseInitialised = true;
}

void TobbGame::Render(math::Fixed const dt) {
    gfx::State::SetClearColor(0, 0, 0, 0);
    // Depth writes must be on for the clear to reach the depth buffer, whatever the previous
    // frame left in GL; the call goes to GL every frame and the cache is told.
    gfx::State::ApplyStateOpenGL(true, gfx::State::kDepthWrite);
    gfx::State::m_aCurrState[gfx::State::kDepthWrite] = true;
    gfx::State::ClearFramebuffer(true);
    if (m_b2DFirst) {
        Render2D(dt);
        Render3D(dt);
    } else {
        Render3D(dt);
        Render2D(dt);
    }
    Present();
}

void TobbGame::Cleanup() {
    if (!m_bBaseInitialised) {
        std::printf(
            "Wug WARNING - Your custom game class overrode Init, but not Cleanup. Is this "
            "intentional??");
    }
}

}  // namespace tobb
