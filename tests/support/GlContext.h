// Brings up what every real-GL test of the renderer stands on: the platform object with its EGL
// surface stand-in and a fresh state cache (startup::StartPlatform), no rasteriser thread
// (reproducible frames), and none of the later subsystems' frame hooks. Fails the test, never
// skips it, when EGL cannot start. Use as ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
// the fixture ends with startup::StopEngine.
#pragma once

#include "capture/Image.h"
#include "gfx/State.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"
#include "platform/TobbPlatform.h"
#include "support/GlSurface.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace support {

inline void StartGl(grelm::TobbPlatform*& platform) {
    platform = StartGlSurface();
    Halvorin::Vask::VaskOpenGLConfig const* const config = platform->m_pGLConfig;
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->GetFailure(), nullptr)
        << "the EGL surface stand-in could not start: " << config->GetFailure()
        << ". These tests need Mesa's surfaceless EGL with OpenGL ES 1 (libegl-mesa0, "
           "libgl1-mesa-dri).";
    gfx::State::s_pFlushBillboards = nullptr;
    gfx::State::s_pRenderTopViews = nullptr;
}

// The frame on the GL surface now, read back; a failed read fails the test.
inline capture::Image ReadFrame() {
    capture::Image frame;
    EXPECT_TRUE(capture::ReadFrame(frame));
    return frame;
}

// The same with its alpha made opaque, as the display shows it.
inline capture::Image ReadDisplayedFrame() {
    capture::Image frame = ReadFrame();
    capture::MakeOpaque(frame);
    return frame;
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
    return ReadDisplayedFrame();
}

// Compares the frame with <goldenDirectory>/<name>.png, each channel within tolerance. A
// difference fails the test and leaves golden_<name>_actual.png and golden_<name>_diff.png in
// the working directory; GT_REGENERATE_GOLDENS=1 writes the golden instead.
inline void ExpectGolden(capture::Image const& frame, std::string const& goldenDirectory,
                         char const* const name, unsigned const tolerance) {
    std::string const golden = goldenDirectory + "/" + name + ".png";
    std::string const stem = std::string("golden_") + name;
    capture::GoldenResult const result =
        capture::CompareWithGolden(frame, golden.c_str(), tolerance, stem.c_str());
    EXPECT_TRUE(result.Matches()) << result.report;
}

}  // namespace support
