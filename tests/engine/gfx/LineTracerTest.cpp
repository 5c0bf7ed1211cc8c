// Line and triangle lists and the line tracer: the trail's triangles as points are added,
// updated and removed, triangle removal by index, the texture mapping, and lists longer than
// the render list's buffer drawn whole.
#include "RenderFixture.h"
#include "gfx/LineList.h"
#include "gfx/LineTracer.h"
#include "gfx/TriangleList.h"

#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace rendertest {
namespace {

using math::Fixed;
using math::Vec3D;

constexpr gfx::Color4 kWhite = {1, 1, 1, 1};
constexpr gfx::Color4 kRed = {1, 0, 0, 1};

gfx::PointColorTexVertex Vertex(Fixed const x, Fixed const y) {
    return {{x, y, 0}, kWhite, {0, 0}};
}

class LineTracerTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        support::ClearCaptured();
    }

    support::DebugCaptureGuard const m_capture;
};

// Eight joint points: 6 disc triangles a point and 2 band triangles for each joined point.
TEST_F(LineTracerTest, TrailTrianglesFollowThePoints) {
    gfx::LineTracer tracer(2, nullptr, 8);
    EXPECT_EQ((*tracer.m_plTemplate)[0], Vec3D(1, 0, 0));
    struct Step {
        char const* what;
        std::function<void()> change;
        unsigned triangles;
        unsigned points;
    };
    Step const steps[] = {
        {"first point",
         [&] {
             tracer.AddPoint({10, 10, 0}, kWhite);
         },
         6, 1},
        {"second point",
         [&] {
             tracer.AddPoint({20, 10, 0}, kWhite);
         },
         14, 2},
        {"third point",
         [&] {
             tracer.AddPoint({30, 20, 0}, kRed);
         },
         22, 3},
        {"last removed", [&] { tracer.RemoveLastPoint(); }, 14, 2},
        {"unjoined point",
         [&] {
             tracer.m_bConnect = false;
             tracer.AddPoint({40, 10, 0}, kWhite);
             tracer.m_bConnect = true;
         },
         20, 3},
        {"first removed", [&] { tracer.RemoveFirstPoint(); }, 12, 2},
        {"first removed again", [&] { tracer.RemoveFirstPoint(); }, 6, 1},
        {"last of one removed", [&] { tracer.RemoveLastPoint(); }, 0, 0},
    };
    for (Step const& step : steps) {
        step.change();
        EXPECT_EQ(tracer.m_pTriangles->m_uiTriangleCount, step.triangles) << step.what;
        EXPECT_EQ(tracer.m_uiPointCount, step.points) << step.what;
        EXPECT_EQ(tracer.m_pTriangles->m_lPositions.m_uiCount, 3 * step.triangles) << step.what;
    }
}

// Moving a point rewrites its disc and the bands at both sides in place, so the trail is the
// one that adding the points there would have built.
TEST_F(LineTracerTest, UpdatedPointsMatchAFreshTrail) {
    gfx::LineTracer moved(4, nullptr, 6);
    moved.AddPoint({0, 0, 0}, kWhite);
    moved.AddPoint({10, 0, 0}, kWhite);
    moved.AddPoint({20, 5, 0}, kWhite);
    moved.UpdatePoint(1, {12, 8, 0}, kRed);
    moved.UpdateLastPoint({25, 0, 0}, kWhite);
    gfx::LineTracer fresh(4, nullptr, 6);
    fresh.AddPoint({0, 0, 0}, kWhite);
    fresh.AddPoint({12, 8, 0}, kRed);
    fresh.AddPoint({25, 0, 0}, kWhite);
    ASSERT_EQ(moved.m_pTriangles->m_uiTriangleCount, fresh.m_pTriangles->m_uiTriangleCount);
    for (unsigned i = 0; i < fresh.m_pTriangles->m_lPositions.m_uiCount; ++i) {
        EXPECT_EQ(moved.m_pTriangles->m_lPositions[i], fresh.m_pTriangles->m_lPositions[i]) << i;
        EXPECT_EQ(moved.m_pTriangles->m_lColors[i], fresh.m_pTriangles->m_lColors[i]) << i;
    }
    moved.UpdatePoint(3, {0, 0, 0}, kWhite);
    moved.UpdatePoint(-1, {0, 0, 0}, kWhite);
    EXPECT_NE(support::Captured().find("no point 3 of 3"), std::string::npos);
}

// Fewer than three joint points outline no disc; none at all is raised to one.
TEST_F(LineTracerTest, FewJointPointsMakeOnlyBands) {
    for (unsigned const joints : {0u, 1u, 2u}) {
        gfx::LineTracer tracer(4, nullptr, joints);
        tracer.AddPoint({0, 0, 0}, kWhite);
        tracer.AddPoint({10, 0, 0}, kWhite);
        tracer.UpdatePoint(0, {1, 1, 0}, kWhite);
        EXPECT_EQ(tracer.m_pTriangles->m_uiTriangleCount, 2u) << joints;
        tracer.RemoveFirstPoint();
        EXPECT_EQ(tracer.m_pTriangles->m_uiTriangleCount, 0u) << joints;
    }
}

TEST_F(LineTracerTest, TexturedTrailLaysThePictureFlat) {
    TexturePtr const texture = MakeTexture(
        MakePicture(128, 128, [](unsigned, unsigned) { return Rgba(255, 255, 255, 255); }));
    gfx::LineTracer tracer(8, texture.get(), 8);
    gfx::PointColorTexVertex vertex = Vertex(64, 32);
    gfx::LineTracer::TextureMapper(&vertex, tracer.m_pTriangles->m_pMaterial);
    EXPECT_EQ(vertex.m_texCoord.u, Fixed(0.5));
    EXPECT_EQ(vertex.m_texCoord.v, Fixed(0.25));
    tracer.AddPoint({64, 32, 0}, kWhite);
    EXPECT_EQ(tracer.m_pTriangles->m_lTexCoords.m_uiCount, 18u);
}

TEST_F(LineTracerTest, TrianglesRemovedByIndexKeepTheirOrder) {
    gfx::TriangleList list(gfx::kVertexPosition | gfx::kVertexColor | gfx::kVertexTexCoord,
                           nullptr);
    for (int t = 0; t < 5; ++t) {
        gfx::PointColorTexVertex a = Vertex(t, 0);
        gfx::PointColorTexVertex b = Vertex(t, 1);
        gfx::PointColorTexVertex c = Vertex(t, 2);
        list.AddTriangle(a, b, c);
    }
    Wug::List<unsigned> indices;
    for (unsigned const index : {1u, 3u, 3u, 2u, 9u}) {  // the last three are refused
        indices.Add(index);
    }
    list.RemoveTriangles(indices);
    ASSERT_EQ(list.m_uiTriangleCount, 3u);
    ASSERT_EQ(list.m_lTexCoords.m_uiCount, 9u);
    std::vector<int> remaining;
    for (unsigned i = 0; i < list.m_lPositions.m_uiCount; i += 3) {
        remaining.push_back(list.m_lPositions[i].x.ToInt());
    }
    EXPECT_EQ(remaining, std::vector<int>({0, 2, 4}));
    EXPECT_NE(support::Captured().find("triangle 9 of 5 cannot be removed"), std::string::npos);
    list.RemoveLastTriangle();
    list.ClearList();
    list.RemoveLastTriangle();
    EXPECT_EQ(list.m_uiTriangleCount, 0u);
}

// The render list's buffer holds 0xFFFF bytes (2340 coloured vertices): longer lists are drawn
// in several batches, every vertex once, and a transformed list keeps its stored positions.
TEST_F(LineTracerTest, ListsLongerThanTheBufferAreDrawnWhole) {
    gfx::LineList lines;
    for (int i = 0; i < 3000; ++i) {
        lines.AddLine({i % 320, 0, 0}, kWhite, {i % 320, 240, 0}, kRed);
    }
    gfx::TriangleList triangles(gfx::kVertexPosition | gfx::kVertexColor, nullptr);
    for (int i = 0; i < 1000; ++i) {
        gfx::PointColorTexVertex a = Vertex(0, 0);
        gfx::PointColorTexVertex b = Vertex(10, 0);
        gfx::PointColorTexVertex c = Vertex(0, 10);
        triangles.AddTriangle(a, b, c);
    }
    triangles.m_mTransform = math::Matrix4::TranslationMatrix(5, 5, 0);
    for (int frame = 0; frame < 2; ++frame) {
        gltest::ClearCalls();
        DrawFrame([&] {
            lines.Render();
            triangles.Render();
        });
        std::vector<long long> const counts = DrawnVertexCounts();
        EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0LL), 6000 + 3000);
        EXPECT_GT(counts.size(), 2u);
    }
    EXPECT_EQ(triangles.m_lPositions[1], Vec3D(10, 0, 0));
}

}  // namespace
}  // namespace rendertest
