// A trail drawn by the line tracer: a comet flying a loop at a fixed frame time, its tail cut
// from the front and fading towards it, compared with golden/trail.png
// (GT_REGENERATE_GOLDENS=1 writes it anew; look at it before committing it).
#include "RenderFixture.h"
#include "gfx/ColorQuad.h"
#include "gfx/LineTracer.h"
#include "math/Trig.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <string>

namespace rendertest {
namespace {

using math::Fixed;

constexpr unsigned kTolerance = 2;
constexpr Fixed kFrameTime = Fixed::FromRaw(2185);  // 1/30 s
constexpr unsigned kTailPoints = 40;

class TrailGoldenTest : public RenderTest {};

TEST_F(TrailGoldenTest, CometTrail) {
    gfx::ColorQuad backdrop(320, 240);
    backdrop.SetColor({0.1, 0.15, 0.3, 1});
    gfx::LineTracer comet(10, nullptr, 12);
    gfx::LineTracer thin(3, nullptr, 3);
    Fixed time;
    for (int frame = 0; frame < 75; ++frame) {
        time += kFrameTime;
        // A loop about the screen centre, wider than high.
        math::Vec3D const head(Fixed(160) + Fixed(110) * math::Cos(time * 2),
                               Fixed(120) + Fixed(70) * math::Sin(time * 3), 0);
        comet.AddPoint(head, {1, 0.8, 0.2, 1});
        if (comet.m_uiPointCount > kTailPoints) {
            comet.RemoveFirstPoint();
        }
        // The tail reddens and fades towards its end.
        for (unsigned i = 0; i < comet.m_uiPointCount; ++i) {
            Fixed const share =
                Fixed(static_cast<int>(i + 1)) / Fixed(static_cast<int>(kTailPoints));
            comet.UpdatePoint(static_cast<int>(i), comet.m_lPoints[i].m_vPosition,
                              {1, share, share * Fixed(0.3), Fixed(0.3) + share * Fixed(0.7)});
        }
        if (frame % 6 == 0) {
            thin.AddPoint({Fixed(20 + frame * 4), Fixed(220) - Fixed(frame), 0}, {0.4, 1, 0.6, 1});
        }
    }
    EXPECT_EQ(comet.m_uiPointCount, kTailPoints);
    capture::Image const frame = DrawFrame([&] {
        backdrop.Render();
        thin.Render();
        comet.Render();
    });
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "trail", kTolerance);
}

}  // namespace
}  // namespace rendertest
