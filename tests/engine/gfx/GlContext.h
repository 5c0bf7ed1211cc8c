// Brings up what every real-GL test of the renderer stands on: the platform object with its EGL
// surface stand-in, one rasteriser thread (reproducible frames), a fresh state cache, and none of
// the later subsystems' frame hooks. Fails the test, never skips it, when EGL cannot start.
// Use as ASSERT_NO_FATAL_FAILURE(gltest::StartGl(m_pPlatform)).
#pragma once

#include "gfx/State.h"
#include "platform/TobbPlatform.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace gltest {

inline void StartGl(grelm::TobbPlatform*& platform) {
    setenv("LP_NUM_THREADS", "1", 1);
    grelm::TobbPlatform::Init(0, 60);
    platform = static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
    Halvorin::Vask::VaskOpenGLConfig const* const config = platform->m_pGLConfig;
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->GetFailure(), nullptr)
        << "the EGL surface stand-in could not start: " << config->GetFailure()
        << ". These tests need Mesa's surfaceless EGL with OpenGL ES 1 (libegl-mesa0, "
           "libgl1-mesa-dri).";
    gfx::State::ResetCache();
    gfx::State::s_pFlushBillboards = nullptr;
    gfx::State::s_pRenderTopViews = nullptr;
    gfx::State::Init();
}

}  // namespace gltest
