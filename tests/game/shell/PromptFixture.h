// The world of the prompt, burst and decoration tests: a real GL context with the render
// manager, the built sample title (its button pictures and sparkle), a game data store, a fixed
// rand seed; and one 2D frame compared with a golden picture in golden/.
#pragma once

#include "HostSettings.h"
#include "gfx/ColorQuad.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace prompttest {

class PromptTest : public ::testing::Test {
protected:
    static constexpr unsigned kSeed = 16;
    static constexpr unsigned kTolerance = 2;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
        grelm::StartService(grelm::kRenderManager);
        ASSERT_TRUE(support::UseSampleTitle(m_pPlatform)) << GT_SAMPLE_DATA_DIR "data.arc";
        std::srand(kSeed);
    }
    void TearDown() override {
        m_data.CleanUp();
        startup::StopEngine();
        HostResetSettings();
    }

    // The name of the first texture of a quad's material ("UI/A.oot" for "UI/A.png").
    static std::string TextureName(gfx::TexturedQuad const& quad) {
        gfx::Texture const* const texture = quad.m_pMaterial->m_aTextures[0];
        return texture != nullptr ? texture->GetName() : "";
    }

    // One 2D frame over a dark sea-blue backdrop, compared with golden/<name>.png.
    static void ExpectFrame(char const* const name, std::function<void()> const& submit) {
        gfx::ColorQuad backdrop(320, 240);
        backdrop.SetColor({0.1, 0.15, 0.3, 1});
        capture::Image const frame = support::DrawFrame([&] {
            backdrop.Render();
            submit();
        });
        support::ExpectGolden(frame, GT_GOLDEN_DIR, name, kTolerance);
    }

    support::DebugCaptureGuard m_quiet;
    grelm::TobbPlatform* m_pPlatform = nullptr;
    GameData m_data;
};

}  // namespace prompttest
