// The projection quad: the eight start shapes as corner tables, the steps of a run, the wave of
// shape 6, the texture rectangle of shape 7, the frame range and the skew.
#include "RenderFixture.h"
#include "gfx/ProjectionQuad2D.h"
#include "gfx/TexturedQuad.h"
#include "math/Trig.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace rendertest {
namespace {

using math::Fixed;
using math::Vec2D;
using Corners = std::array<Vec2D, 4>;

std::string Describe(Corners const& corners) {
    std::ostringstream out;
    for (Vec2D const& c : corners) {
        out << "(" << c.x.ToFloat() << ", " << c.y.ToFloat() << ") ";
    }
    return out.str();
}

Corners QuadCorners(gfx::TexturedQuad const& quad) {
    return {quad.m_aCorners[0], quad.m_aCorners[1], quad.m_aCorners[2], quad.m_aCorners[3]};
}

class ProjectionQuadTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        m_texture = MakeTexture(
            MakePicture(40, 30, [](unsigned, unsigned) { return Rgba(255, 255, 255, 255); }));
        m_quad = std::make_unique<gfx::TexturedQuad>(m_texture.get());
        // X 100, Y 50, W 40 x 2 = 80, H 30.
        m_quad->m_vPosition = {100, 50, 0};
        m_quad->m_vScale = {2, 1};
    }
    void TearDown() override {
        m_quad.reset();
        m_texture.reset();
        RenderTest::TearDown();
    }

    TexturePtr m_texture;
    std::unique_ptr<gfx::TexturedQuad> m_quad;
};

// Frame 0 of each type: lower right, upper right, lower left, upper left.
TEST_F(ProjectionQuadTest, StartShapes) {
    Corners const shapes[] = {
        {{{180, 80}, {220, 80}, {100, 80}, {60, 80}}},
        {{{180, 80}, {160, 80}, {100, 80}, {120, 80}}},
        {{{100, 72.5}, {100, 57.5}, {100, 80}, {100, 50}}},
        {{{180, 80}, {180, 50}, {180, 95}, {180, 35}}},
        {{{180, 80}, {180, 50}, {180, 72.5}, {180, 57.5}}},
        {{{100, 95}, {100, 35}, {100, 80}, {100, 50}}},
        {{{160, 80}, {160, 50}, {120, 80}, {120, 50}}},
        {{{180, 80}, {180, 80}, {100, 80}, {100, 80}}},
    };
    for (unsigned type = 0; type < gfx::ProjectionQuad2D::kShapeCount; ++type) {
        gfx::ProjectionQuad2D projection(m_quad.get());
        projection.m_uiShapeType = type;
        projection.SetEndFrame(4);
        projection.InvokeAnimation();
        Corners const start = {projection.m_aCorners[0], projection.m_aCorners[1],
                               projection.m_aCorners[2], projection.m_aCorners[3]};
        if (type == 6) {
            // The wave is part of every interpolated frame, not of the start shape.
            EXPECT_EQ(start, shapes[type]) << "type 6 " << Describe(start);
            continue;
        }
        EXPECT_EQ(start, shapes[type]) << "type " << type << ": " << Describe(start);
        // Frame 0 interpolated is the start shape too.
        projection.LerpVerts();
        Corners const lerped = {projection.m_aCorners[0], projection.m_aCorners[1],
                                projection.m_aCorners[2], projection.m_aCorners[3]};
        EXPECT_EQ(lerped, shapes[type]) << "type " << type;
    }
}

// Shape 7 over four frames: the upper edge rises from Y + H by a quarter each step, only the
// uncovered lower part of the picture is mapped, and the run stops one frame short.
TEST_F(ProjectionQuadTest, RisingEdgeRun) {
    gfx::ProjectionQuad2D projection(m_quad.get());
    projection.m_uiShapeType = 7;
    projection.SetEndFrame(4);
    EXPECT_EQ(projection.m_fStepLength, Fixed(0.25));
    projection.InvokeAnimation();
    Fixed const v1 = m_quad->m_fV1;
    Fixed const tops[] = {80, 72.5, 65, 57.5};
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(projection.m_bPlaying) << step;
        projection.Process(0.1);  // not yet a step
        EXPECT_EQ(projection.m_iFrame, step);
        projection.Process(0.2);
        EXPECT_EQ(m_quad->m_aCorners[1].y, tops[step]) << step;
        EXPECT_EQ(m_quad->m_aCorners[3].y, tops[step]) << step;
        EXPECT_EQ(m_quad->m_aCorners[0].y, Fixed(80));
        Fixed const shown = Fixed(30) * Fixed(step) / Fixed(4) / Fixed(32);
        EXPECT_EQ(m_quad->m_fV0, v1 - shown) << step;
    }
    EXPECT_FALSE(projection.m_bPlaying);
    EXPECT_TRUE(m_quad->m_bUseCorners);
}

// With loop the start shape is shown at each wrap; backwards runs end on frame 1's shape.
TEST_F(ProjectionQuadTest, LoopingAndReverseRuns) {
    gfx::ProjectionQuad2D projection(m_quad.get());
    projection.m_uiShapeType = 1;
    projection.SetEndFrame(2);
    projection.SetLoop(true);
    projection.InvokeAnimation();
    projection.Process(1);
    projection.Process(1);
    EXPECT_EQ(projection.m_iFrame, 0);
    EXPECT_TRUE(projection.m_bPlaying);
    EXPECT_EQ(m_quad->m_aCorners[1], Vec2D(160, 80));

    projection.SetLoop(false);
    projection.m_bReverse = true;
    projection.InvokeAnimation();
    EXPECT_EQ(projection.m_iFrame, 2);
    projection.Process(1);
    EXPECT_EQ(m_quad->m_aCorners[1], Vec2D(180, 50));  // frame 2: the rectangle
    projection.Process(1);
    EXPECT_FALSE(projection.m_bPlaying);
    EXPECT_EQ(m_quad->m_aCorners[1], Vec2D(170, 65));  // frame 1
}

TEST_F(ProjectionQuadTest, FramesAndWave) {
    gfx::ProjectionQuad2D projection(m_quad.get());
    projection.SetStartFrame(10);
    projection.SetEndFrame(10);
    EXPECT_EQ(projection.m_iFrameCount, 1);
    EXPECT_EQ(projection.m_fStepLength, Fixed(1));
    projection.SetEndFrame(30);
    EXPECT_EQ(projection.m_fStepLength, Fixed(0.05));

    projection.SetCurrentFrame(31);  // beyond the end: the rectangle exactly
    EXPECT_EQ(QuadCorners(*m_quad), (Corners{{{180, 80}, {180, 50}, {100, 80}, {100, 50}}}));
    EXPECT_EQ(projection.GetCurrentFrame(), 30);
    projection.SetCurrentFrame(5);
    EXPECT_EQ(projection.m_iFrame, 0);

    projection.m_uiShapeType = 6;
    projection.SetCurrentFrame(20);
    Fixed const wave = Fixed(10) * math::Sin(Fixed::FromRaw(-10 * 3277));
    EXPECT_EQ(m_quad->m_aCorners[0].y, Fixed(80) + wave);
    EXPECT_EQ(m_quad->m_aCorners[3].y, Fixed(50) + wave);
    EXPECT_EQ(m_quad->m_aCorners[0].x, Fixed(170));  // half way from 160 to 180

    projection.InvokeAnimation();
    projection.SetCurrentFrame(25);  // ignored while playing
    EXPECT_EQ(projection.m_iFrame, 0);
    EXPECT_TRUE(projection.m_bPlaying);
}

// Over three frames the thirds do not come out even: each coordinate is the start plus the
// whole move times the frame, divided by the count, cut towards zero.
TEST_F(ProjectionQuadTest, InterpolatedCornersMultiplyBeforeTheyDivide) {
    gfx::ProjectionQuad2D projection(m_quad.get());
    projection.m_uiShapeType = 1;  // upper corners from 160 and 120 to 180 and 100
    projection.SetEndFrame(3);
    struct Case {
        int frame;
        std::int32_t upperRightX, upperLeftX, upperY;  // raw 16.16
    } const cases[] = {
        {1, 160 * 65536 + 436906, 120 * 65536 - 436906, 70 * 65536},
        {2, 160 * 65536 + 873813, 120 * 65536 - 873813, 60 * 65536},
    };
    for (Case const& c : cases) {
        projection.SetCurrentFrame(c.frame);
        EXPECT_EQ(m_quad->m_aCorners[1].x.Raw(), c.upperRightX) << c.frame;
        EXPECT_EQ(m_quad->m_aCorners[3].x.Raw(), c.upperLeftX) << c.frame;
        EXPECT_EQ(m_quad->m_aCorners[1].y.Raw(), c.upperY) << c.frame;
        EXPECT_EQ(m_quad->m_aCorners[0], Vec2D(180, 80)) << c.frame;
    }
}

TEST_F(ProjectionQuadTest, SkewMovesTheUpperCorners) {
    gfx::ProjectionQuad2D projection(m_quad.get());
    projection.m_uiShapeType = 0;
    projection.SetEndFrame(4);
    projection.SetCurrentFrame(2);
    Vec2D const upperRight = m_quad->m_aCorners[1];
    projection.SetSkewOffset({6, 3});
    EXPECT_EQ(m_quad->m_aCorners[1].x, upperRight.x + 6);
    EXPECT_EQ(m_quad->m_aCorners[1].y, Fixed(80 - 15 - 3));
    projection.SetPosition(0, 0, 0);
    EXPECT_EQ(QuadCorners(*m_quad), (Corners{{{80, 30}, {80, 0}, {0, 30}, {0, 0}}}));
    projection.SetSize(10, 10);
    EXPECT_EQ(m_quad->m_aCorners[0], Vec2D(20, 10));
}

}  // namespace
}  // namespace rendertest
