// Billboards: collection into the shared array by material, the flush at the start of the 2D
// pass, the corners of the facing and oriented modes, and a full array drawn early.
#include "RenderFixture.h"
#include "gfx/Billboard.h"
#include "services/EngineServices.h"

#include <gtest/gtest.h>

namespace rendertest {
namespace {

using math::Fixed;
using math::Vec3D;

class BillboardTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        grelm::StartService(grelm::kBillboards);
    }

    static Vec3D Position(int const vertex) {
        gfx::Billboard::tVertex const& v = gfx::Billboard::m_pVertexBuffer[vertex];
        return {v.m_fX, v.m_fY, v.m_fZ};
    }
};

TEST_F(BillboardTest, OneDrawPerMaterialRun) {
    gfx::Billboard a("billboard_a", 0, 0);
    gfx::Billboard b("billboard_a", 0, 0);
    gfx::Billboard other("billboard_b", 0, 0);
    gfx::Billboard hidden("billboard_c", 0, 0);
    hidden.m_bVisible = false;

    gfx::Billboard::Flush();
    EXPECT_TRUE(gltest::Calls().empty());
    EXPECT_EQ(gfx::Billboard::m_pVBMaterial, nullptr);

    bool const colours = gfx::State::m_aCurrState[gfx::State::kColorArray];
    a.Render(nullptr);
    b.Render(nullptr);
    hidden.Render(nullptr);
    EXPECT_EQ(gfx::Billboard::m_iVertexBufferPos, 12);
    EXPECT_EQ(gfx::Billboard::m_pVBMaterial, a.m_pMaterial);
    other.Render(nullptr);  // another material: the first two are drawn now
    EXPECT_EQ(DrawnVertexCounts(), std::vector<long long>({12}));
    gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    gfx::State::End2D(false);
    EXPECT_EQ(DrawnVertexCounts(), std::vector<long long>({12, 6}));
    EXPECT_EQ(gfx::Billboard::m_iVertexBufferPos, 0);
    EXPECT_EQ(gfx::State::m_aCurrState[gfx::State::kColorArray], colours);
}

// 512 billboards fill the array; the next one draws them first instead of writing past it.
TEST_F(BillboardTest, AFullArrayIsDrawnEarly) {
    gfx::Billboard billboard("billboard_a", 0, 0);
    for (int i = 0; i < 513; ++i) {
        billboard.Render(nullptr);
    }
    EXPECT_EQ(DrawnVertexCounts(), std::vector<long long>({3072}));
    EXPECT_EQ(gfx::Billboard::m_iVertexBufferPos, 6);
}

TEST_F(BillboardTest, CornersOfEachMode) {
    gfx::Billboard billboard("billboard_a", 0, 0);
    billboard.m_vPosition = {10, 20, 30};
    billboard.m_fWidth = 4;
    billboard.m_fHeight = 2;
    billboard.m_fScale = 2;
    math::Matrix4 const view;  // right (1, 0, 0), up (0, 1, 0)
    billboard.Render(&view);
    // a = right x scale x height = (4, 0, 0), b = up x scale x width = (0, 8, 0).
    EXPECT_EQ(Position(0), Vec3D(6, 28, 30));
    EXPECT_EQ(Position(1), Vec3D(6, 12, 30));
    EXPECT_EQ(Position(2), Vec3D(14, 28, 30));
    EXPECT_EQ(Position(3), Position(1));
    EXPECT_EQ(Position(4), Vec3D(14, 12, 30));
    EXPECT_EQ(Position(5), Position(2));

    billboard.m_iTransformMode = gfx::Billboard::kUserMatrix;
    billboard.m_iAnchor = 1;
    billboard.m_mUserTransform = math::Matrix4::ScaleMatrix(2, 2, 2);
    billboard.Render(nullptr);
    EXPECT_EQ(Position(6), Vec3D(8, 24, 30));    // (-0.5, 1) x 2 x 2 + position
    EXPECT_EQ(Position(10), Vec3D(12, 20, 30));  // (0.5, 0)

    gfx::Billboard::tVertex const& v = gfx::Billboard::m_pVertexBuffer[1];
    EXPECT_EQ(v.m_fU, Fixed(1));
    EXPECT_EQ(v.m_fV, Fixed(1));
    EXPECT_EQ(v.m_aColor[3], 255);
}

TEST_F(BillboardTest, SubImageOfTheWholePictureIsTheDefault) {
    gfx::Billboard billboard("billboard_a", 0, 0);
    billboard.m_fWidth = 64;
    billboard.m_fHeight = 32;
    Fixed before[4][2];
    std::copy(&billboard.m_aTexCoords[0][0], &billboard.m_aTexCoords[0][0] + 8, &before[0][0]);
    billboard.UseSubImage(0, 0, 64, 32);
    EXPECT_TRUE(std::equal(&before[0][0], &before[0][0] + 8, &billboard.m_aTexCoords[0][0]));
    billboard.UseSubImage(16, 8, 32, 16);
    EXPECT_EQ(billboard.m_aTexCoords[0][0], Fixed(0.25));
    EXPECT_EQ(billboard.m_aTexCoords[0][1], Fixed(0.75));
    EXPECT_EQ(billboard.m_aTexCoords[3][0], Fixed(0.75));
    EXPECT_EQ(billboard.m_aTexCoords[3][1], Fixed(0.25));
}

}  // namespace
}  // namespace rendertest
