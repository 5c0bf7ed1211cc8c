// Shared by the GUI tests that draw: the GUI fixture on a real GL context with the render list,
// the sprite manager and the sample title, what the views queued, and whole frames compared with
// the pictures in golden/.
#pragma once

#include "GuiFixture.h"

#include "capture/Image.h"
#include "gfx/RenderManager.h"
#include "gfx/State.h"
#include "platform/TobbPlatform.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"
#include "vask/OpenGLConfig.h"

#include <string>
#include <vector>

namespace guitest {

// llvmpipe with no rasteriser thread draws the same frame every time; the tolerance covers
// rasteriser rounding on another Mesa build.
constexpr unsigned kTolerance = 2;

class RenderTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        grelm::TobbPlatform const* const platform = support::StartGlSurface();
        ASSERT_NE(platform->m_pGLConfig, nullptr);
        ASSERT_EQ(platform->m_pGLConfig->GetFailure(), nullptr)
            << "the EGL surface stand-in could not start: " << platform->m_pGLConfig->GetFailure();
        grelm::StartService(grelm::kRenderManager);
        grelm::StartService(grelm::kSpriteManager);
        ASSERT_TRUE(support::UseSampleTitle());
    }

    // The views go first, then the engine with the GL surface.
    void TearDown() override {
        GuiTest::TearDown();
        gfx::RenderManager::m_pInstance->m_plRenderables->m_uiCount = 0;
        startup::StopEngine();
    }

    // What the views queued since the list was last emptied, which it then is.
    static std::vector<gfx::Renderable*> TakeQueued() {
        Wug::List<gfx::Renderable*>& list = *gfx::RenderManager::m_pInstance->m_plRenderables;
        std::vector<gfx::Renderable*> queued(list.m_pData, list.m_pData + list.m_uiCount);
        list.m_uiCount = 0;
        return queued;
    }

    // One 2D frame of the tree on a cleared screen, as the game's frame draws it: the normal
    // pass, then (in End2D) the on-top views and the render list. Compared with
    // golden/<name>.png.
    static void ExpectFrame(gui::View const* const root, char const* const name) {
        capture::Image const frame = support::DrawFrame([root] { root->Render(true); });
        support::ExpectGolden(frame, GT_GOLDEN_DIR, name, kTolerance);
    }
};

}  // namespace guitest
