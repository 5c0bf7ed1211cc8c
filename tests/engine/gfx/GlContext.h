// Brings up what every real-GL test of the renderer stands on: the platform object with its EGL
// surface stand-in and a fresh state cache (startup::StartPlatform), one rasteriser thread
// (reproducible frames), and none of the later subsystems' frame hooks. Fails the test, never
// skips it, when EGL cannot start. Use as ASSERT_NO_FATAL_FAILURE(gltest::StartGl(m_pPlatform));
// the fixture ends with startup::StopEngine.
#pragma once

#include "capture/Image.h"
#include "gfx/State.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"
#include "platform/TobbPlatform.h"
#include "startup/Engine.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace gltest {

inline void StartGl(grelm::TobbPlatform*& platform) {
    setenv("LP_NUM_THREADS", "1", 1);
    platform = startup::StartPlatform(0);
    Halvorin::Vask::VaskOpenGLConfig const* const config = platform->m_pGLConfig;
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->GetFailure(), nullptr)
        << "the EGL surface stand-in could not start: " << config->GetFailure()
        << ". These tests need Mesa's surfaceless EGL with OpenGL ES 1 (libegl-mesa0, "
           "libgl1-mesa-dri).";
    gfx::State::s_pFlushBillboards = nullptr;
    gfx::State::s_pRenderTopViews = nullptr;
}

// Draws one 2D pass on a cleared screen (what submit queues) and reads it back, opaque.
inline capture::Image DrawFrame(std::function<void()> const& submit, float const r = 0,
                                float const g = 0, float const b = 0) {
    gfx::State::SetClearColor(r, g, b, 1);
    gfx::State::Enable(gfx::State::kDepthWrite);
    gfx::State::ClearFramebuffer(true);
    gfx::State::Push();
    gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    submit();
    gfx::State::End2D(true);
    gfx::State::Pop();
    capture::Image frame;
    EXPECT_TRUE(capture::ReadFrame(frame));
    capture::MakeOpaque(frame);
    return frame;
}

}  // namespace gltest
