// Fixtures for the state-cache tests: a device platform object without GL, a cache back at its
// pre-start-up values, and an empty GL call log.
#pragma once

#include "GlRecorder.h"
#include "gfx/State.h"
#include "support/BarePlatform.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace gltest {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::State::ResetCache();
        gfx::State::s_pFlushBillboards = nullptr;
        gfx::State::s_pRenderTopViews = nullptr;
        gfx::State::s_pRenderFade = nullptr;
        gfx::State::s_pRenderList = nullptr;
        ClearCalls();
    }
    void TearDown() override { gfx::State::ResetCache(); }

    // The calls made by one action, the log cleared before it.
    template <typename Action>
    static std::vector<Call> CallsOf(Action const& action) {
        ClearCalls();
        action();
        return Calls();
    }

    support::BarePlatform m_platform;
};

// The projection that the last glLoadMatrixx loaded, applied to a pixel: normalised device x, y.
struct Ndc {
    double x;
    double y;
};

inline Ndc Transform(std::vector<long long> const& m, double px, double py) {
    auto const e = [&m](int i) { return static_cast<double>(m[i]) / 65536.0; };
    double const w = e(3) * px + e(7) * py + e(15);
    return {(e(0) * px + e(4) * py + e(12)) / w, (e(1) * px + e(5) * py + e(13)) / w};
}

}  // namespace gltest
