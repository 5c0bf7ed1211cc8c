// Screen quads: the corners and texture coordinates they write, tile by tile, tilted, with
// offset, parallax, corners and transform; the filter they choose; their screen rectangle;
// when they are queued; and the alpha hit test.
#include "RenderFixture.h"
#include "gfx/ColorQuad.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "math/Trig.h"

#include <cstring>
#include <functional>

namespace rendertest {
namespace {

using gfx::State;
using math::Fixed;

// One vertex as read back from the vertex buffer: screen x and y in pixels, and u and v, which
// stay 0 when the buffer format carries no texture coordinates.
struct Corner {
    double x, y, u, v;
};

// What a renderable writes for one tile, x taken back to pixels (the buffer nudges it) and the
// four distinct corners P0 to P3 kept; P4 and P5 must repeat P2 and P1.
class QuadTest : public RenderTest {
protected:
    // Fills the fixture's shared buffer with one tile of the renderable and decodes each vertex as
    // Fixed words: words 0 and 1 are x and y, and words 7 and 8 are u and v when the format has
    // them. The six vertices form two triangles that share P1 and P2.
    std::vector<Corner> Written(gfx::Renderable& renderable, unsigned const tile = 0) {
        gfx::VertexBuffer& buffer = Buffer();
        buffer.SetUp(&renderable);
        renderable.AddToVertexBuffer(tile);
        unsigned const stride = gfx::VertexBuffer::GetStride(buffer.m_uiVertexFormat);
        bool const textured = (buffer.m_uiVertexFormat & gfx::kVertexTexCoord) != 0;
        std::vector<Corner> corners;
        for (unsigned i = 0; i < buffer.m_uiVertexCount; ++i) {
            Fixed values[9];
            std::memcpy(values, buffer.m_pData + i * stride, stride);
            double const stored = values[0].ToFloat();
            // Undoes the buffer's nudge on x: a stored 110.171875 comes back as 110 (110.171875 x
            // 640 / 641).
            corners.push_back({stored * 640.0 / 641.0, values[1].ToFloat(),
                               textured ? values[7].ToFloat() : 0.0,
                               textured ? values[8].ToFloat() : 0.0});
        }
        // Emptied so that the next call, on the same or another renderable, counts only its own
        // vertices.
        buffer.Clear();
        EXPECT_EQ(corners.size(), 6u);
        // Trimmed only when exactly six came. A wrong count then fails once through the EXPECT_EQ
        // above, and nothing past the end is indexed.
        if (corners.size() == 6) {
            ExpectNear(corners[4], corners[2], "P4 repeats P2");
            ExpectNear(corners[5], corners[1], "P5 repeats P1");
            corners.resize(4);
        }
        return corners;
    }

    static void ExpectNear(Corner const& actual, Corner const& expected, std::string const& what) {
        // A position may be off by 0.02 pixel. A texture coordinate may be off by one 16.16 step,
        // which is 1/65536.
        constexpr double kPixel = 0.02;  // the trigonometry tables are not exact
        constexpr double kTexel = 1.0 / 65536.0;
        EXPECT_NEAR(actual.x, expected.x, kPixel) << what;
        EXPECT_NEAR(actual.y, expected.y, kPixel) << what;
        EXPECT_NEAR(actual.u, expected.u, kTexel) << what;
        EXPECT_NEAR(actual.v, expected.v, kTexel) << what;
    }

    static void ExpectCorners(std::vector<Corner> const& actual,
                              std::vector<Corner> const& expected, std::string const& name) {
        // ASSERT_EQ leaves this helper when the sizes differ, so the loop below never indexes past
        // the shorter list.
        ASSERT_EQ(actual.size(), expected.size()) << name;
        for (size_t i = 0; i < actual.size(); ++i) {
            ExpectNear(actual[i], expected[i], name + ", P" + std::to_string(i));
        }
    }

    // The offset is a static shared by every quad, so a case that sets it must not leak into later
    // tests.
    void TearDown() override {
        gfx::BaseQuad::s_vOffset = math::Vec2D::ZERO;
        RenderTest::TearDown();
    }
};

// One opaque colour. These tests look only at geometry, filters and queueing, not at the pixel
// values.
Picture Solid(unsigned const width, unsigned const height) {
    return MakePicture(width, height, [](unsigned, unsigned) { return Rgba(9, 9, 9, 255); });
}

// A 100x50 picture stored 100 wide: its texture rectangle runs to 100/128 and 50/64.
TEST_F(QuadTest, TexturedQuadCorners) {
    TexturePtr const texture = MakeTexture(Solid(100, 50));
    // The 100 x 50 picture sits in a 128 x 64 power-of-two texture, so its right edge is at u
    // 100/128 and its bottom at v 50/64.
    double const u1 = 100.0 / 128.0;
    double const v1 = 50.0 / 64.0;
    struct Case {
        char const* name;
        std::function<void(gfx::TexturedQuad&)> set;
        std::vector<Corner> corners;
    };
    // Every case starts at position 10, 20. P0 is lower right, P1 upper right, P2 lower left and
    // P3 upper left, so plain corners run from x 10 to 110 and from y 20 to 70.
    Case const cases[] = {
        {"plain",
         [](gfx::TexturedQuad&) {},
         {{110, 70, u1, v1}, {110, 20, u1, 0}, {10, 70, 0, v1}, {10, 20, 0, 0}}},
        {"flipped swaps U0 and U1 only",
         [](gfx::TexturedQuad& q) { q.m_bFlipped = true; },
         {{110, 70, 0, v1}, {110, 20, 0, 0}, {10, 70, u1, v1}, {10, 20, u1, 0}}},
        {"rotated frame: the size turns, so do the coordinates",
         [](gfx::TexturedQuad& q) { q.m_bRotatedFrame = true; },
         {{60, 120, 0, v1}, {60, 20, u1, v1}, {10, 120, 0, 0}, {10, 20, u1, 0}}},
        {"rotated frame, flipped swaps V0 and V1",
         [](gfx::TexturedQuad& q) {
             // Turned 100 x 50 becomes 50 x 100, giving x 10 to 60 and y 20 to 120.
             q.m_bRotatedFrame = true;
             q.m_bFlipped = true;
         },
         {{60, 120, 0, 0}, {60, 20, u1, 0}, {10, 120, 0, v1}, {10, 20, u1, v1}}},
        {"centred at scale 2: twice the size around the position",
         [](gfx::TexturedQuad& q) {
             q.m_vPosition = {100, 100, 0};
             q.m_bCentered = true;
             q.m_vScale = {2, 2};
         },
         {{200, 150, u1, v1}, {200, 50, u1, 0}, {0, 150, 0, v1}, {0, 50, 0, 0}}},
        {"parallax: the offset scaled and cut to whole pixels",
         [](gfx::TexturedQuad& q) {
             // Scaled by 0.5 the offset is 5.375, -1.75. The table moves x left by 5 and y down by
             // 2, to 105 and 72.
             gfx::BaseQuad::s_vOffset = {10.75, -3.5};
             q.m_fParallax = 0.5;
         },
         {{105, 72, u1, v1}, {105, 22, u1, 0}, {5, 72, 0, v1}, {5, 22, 0, 0}}},
        {"ignoring the offset",
         [](gfx::TexturedQuad& q) {
             gfx::BaseQuad::s_vOffset = {10, 10};
             q.m_bIgnoreOffset = true;
         },
         {{110, 70, u1, v1}, {110, 20, u1, 0}, {10, 70, 0, v1}, {10, 20, 0, 0}}},
        {"explicit corners lose the plain offset",
         [](gfx::TexturedQuad& q) {
             // The offset is taken off each corner exactly: 50 - 1 = 49 and 60 - 2 = 58.
             gfx::BaseQuad::s_vOffset = {1, 2};
             q.m_bUseCorners = true;
             q.m_aCorners[0] = {50, 60};
             q.m_aCorners[1] = {55, 5};
             q.m_aCorners[2] = {0, 40};
             q.m_aCorners[3] = {3, 3};
         },
         {{49, 58, u1, v1}, {54, 3, u1, 0}, {-1, 38, 0, v1}, {2, 1, 0, 0}}},
        {"the transform moves every corner",
         [](gfx::TexturedQuad& q) { q.m_mTransform.SetTranslation(5, -6, 0); },
         {{115, 64, u1, v1}, {115, 14, u1, 0}, {15, 64, 0, v1}, {15, 14, 0, 0}}},
        {"a quarter turn about the centre",
         [](gfx::TexturedQuad& q) {
             // The tilt origin is relative to the position, so the turn is about 60, 45. The box
             // turns to 50 wide and 100 tall: x 35 to 85, y -5 to 95.
             q.m_fTilt = math::kHalfPi;
             q.m_vTiltOrigin = {50, 25};
         },
         {{35, 95, u1, v1}, {85, 95, u1, 0}, {35, -5, 0, v1}, {85, -5, 0, 0}}},
        // A mirrored rectangle wider than a tile is one tile of its own size.
        {"mirrored sub-image",
         [](gfx::TexturedQuad& q) { q.UseSubImage(100, 50, -600, -40); },
         {{-590, -20, -500.0 / 128, 10.0 / 64},
          {-590, 20, -500.0 / 128, 50.0 / 64},
          {10, -20, 100.0 / 128, 10.0 / 64},
          {10, 20, 100.0 / 128, 50.0 / 64}}},
    };
    for (Case const& c : cases) {
        // Each case gets a zero offset and a fresh quad, so no case inherits another's settings.
        gfx::BaseQuad::s_vOffset = math::Vec2D::ZERO;
        gfx::TexturedQuad quad(texture.get());
        quad.m_vPosition = {10, 20, 0};
        c.set(quad);
        ExpectCorners(Written(quad), c.corners, c.name);
    }
}

// The expected corners and matrix show 10.5 becoming 11, -10.5 becoming -10 and 0.25 becoming 0.
// The snapped values are written back into the matrix rather than only used for this draw.
TEST_F(QuadTest, SnappingMovesTheTranslationToWholePixelsForGood) {
    TexturePtr const texture = MakeTexture(Solid(16, 16));
    gfx::TexturedQuad quad(texture.get());
    quad.m_fWidth = 10;
    quad.m_fHeight = 10;
    quad.m_bSnapToPixel = true;
    quad.m_mTransform.SetTranslation(10.5, -10.5, 0.25);
    // A 16 x 16 picture fills its texture, so u and v run to 1.
    ExpectCorners(Written(quad), {{21, 0, 1, 1}, {21, -10, 1, 0}, {11, 0, 0, 1}, {11, -10, 0, 0}},
                  "snapped");
    EXPECT_EQ(quad.m_mTransform[12], Fixed(11));
    EXPECT_EQ(quad.m_mTransform[13], Fixed(-10));
    EXPECT_EQ(quad.m_mTransform[14], Fixed(0));
}

// 640x480 stored 640 wide: two tile columns, 512 and 128 pixels, one row of 480 in 512.
TEST_F(QuadTest, ALargeTextureIsWrittenTileByTile) {
    // 640 wide splits into a 512 tile and a 128 tile. The 480 rows fit one 512 row, so v ends at
    // 480/512 in both tiles.
    TexturePtr const texture = MakeTexture(Solid(640, 480));
    ASSERT_EQ(texture->m_uiTileCount, 2u);
    gfx::TexturedQuad quad(texture.get());
    double const v1 = 480.0 / 512.0;
    ExpectCorners(Written(quad, 0),
                  {{512, 480, 1, v1}, {512, 0, 1, 0}, {0, 480, 0, v1}, {0, 0, 0, 0}}, "tile 0");
    // Tile 1's right edge is taken from the texture's own GetPadX instead of a fixed number.
    double const u1 = texture->GetPadX().ToFloat();
    ExpectCorners(Written(quad, 1),
                  {{640, 480, u1, v1}, {640, 0, u1, 0}, {512, 480, 0, v1}, {512, 0, 0, 0}},
                  "tile 1");
}

TEST_F(QuadTest, ColouredQuadCorners) {
    struct Case {
        char const* name;
        std::function<void(gfx::ColorQuad&)> set;
        std::vector<Corner> corners;
    };
    // A 30 x 20 quad at 10, 20 spans x 10 to 40 and y 20 to 40.
    Case const cases[] = {
        {"plain",
         [](gfx::ColorQuad&) {},
         {{40, 40, 0, 0}, {40, 20, 0, 0}, {10, 40, 0, 0}, {10, 20, 0, 0}}},
        {"scale leaves the size alone",
         [](gfx::ColorQuad& q) {
             // The expected corners match the plain case: a coloured quad ignores its scale.
             q.m_vScale = {2, 2};
         },
         {{40, 40, 0, 0}, {40, 20, 0, 0}, {10, 40, 0, 0}, {10, 20, 0, 0}}},
        {"centred",
         [](gfx::ColorQuad& q) { q.m_bCentered = true; },
         {{25, 30, 0, 0}, {25, 10, 0, 0}, {-5, 30, 0, 0}, {-5, 10, 0, 0}}},
        {"the offset is taken exactly, without parallax",
         [](gfx::ColorQuad& q) {
             // 40 - 10.5 = 29.5. The whole offset is used even with parallax 0.5, unlike the
             // textured quad.
             gfx::BaseQuad::s_vOffset = {10.5, 5};
             q.m_fParallax = 0.5;
         },
         {{29.5, 35, 0, 0}, {29.5, 15, 0, 0}, {-0.5, 35, 0, 0}, {-0.5, 15, 0, 0}}},
        {"explicit corners as they are",
         [](gfx::ColorQuad& q) {
             gfx::BaseQuad::s_vOffset = {10, 10};
             // The corners come out as set: the offset of 10, 10 does not move them.
             q.m_bUseCorners = true;
             q.m_aCorners[0] = {4, 4};
             q.m_aCorners[1] = {4, 0};
             q.m_aCorners[2] = {0, 4};
             q.m_aCorners[3] = {0, 0};
         },
         {{4, 4, 0, 0}, {4, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}}},
        {"a half turn about the top left corner",
         [](gfx::ColorQuad& q) { q.m_fTilt = math::kPi; },
         {{-20, 0, 0, 0}, {-20, 20, 0, 0}, {10, 0, 0, 0}, {10, 20, 0, 0}}},
    };
    for (Case const& c : cases) {
        gfx::BaseQuad::s_vOffset = math::Vec2D::ZERO;
        gfx::ColorQuad quad(30, 20);
        quad.m_vPosition = {10, 20, 0};
        c.set(quad);
        ExpectCorners(Written(quad), c.corners, c.name);
    }
}

TEST_F(QuadTest, RenderChoosesTheFilterFromScaleAndTilt) {
    TexturePtr const texture = MakeTexture(Solid(16, 16));
    struct Case {
        char const* name;
        math::Vec2D scale;
        Fixed tilt;
        bool keep;
        State::eTexFilterMode expected;
    };
    Case const cases[] = {
        {"unscaled", {1, 1}, 0, false, State::kFilterNearest},
        {"scaled", {2, 2}, 0, false, State::kFilterLinear},
        {"scaled on one axis", {1, 1.5}, 0, false, State::kFilterLinear},
        {"kept", {2, 2}, 0, true, State::kFilterTrilinear},
        {"tilted, even when kept", {1, 1}, 0.25, true, State::kFilterLinear},
    };
    for (Case const& c : cases) {
        gfx::TexturedQuad quad(texture.get());
        // Every case starts from trilinear, so a kept filter is visible as trilinear staying.
        quad.m_pMaterial->m_eFilterMode = State::kFilterTrilinear;
        quad.m_vScale = c.scale;
        quad.m_fTilt = c.tilt;
        quad.m_bKeepFilter = c.keep;
        quad.Render();
        EXPECT_EQ(quad.m_pMaterial->m_eFilterMode, c.expected) << c.name;
        // Render queues the quad. The queue is emptied so each case starts from none and the quad
        // is not left queued after its scope ends.
        Manager().m_plRenderables->m_uiCount = 0;
    }
}

TEST_F(QuadTest, OnlyVisibleQuadsWithTexturesInVramAreQueued) {
    TexturePtr const uploaded = MakeTexture(Solid(8, 8));
    // Made with the extra true. The test expects this texture not to be in VRAM, so its quad is
    // not queued.
    TexturePtr const waiting = MakeTexture(Solid(8, 8), true);
    gfx::TexturedQuad shown(uploaded.get());
    gfx::TexturedQuad hidden(uploaded.get());
    hidden.SetHidden(true);
    gfx::TexturedQuad notUploaded(waiting.get());
    gfx::ColorQuad transparent(8, 8);
    transparent.SetColor({0, 0, 0, 0});
    shown.Render();
    hidden.Render();
    notUploaded.Render();
    transparent.Render();
    // Of the four, the shown quad and the fully transparent coloured quad are queued, in the order
    // Render was called. The hidden quad and the quad whose texture is not uploaded are not.
    ASSERT_EQ(Manager().GetCount(), 2u);
    EXPECT_EQ(Manager().m_plRenderables->m_pData[0], &shown);
    EXPECT_EQ(Manager().m_plRenderables->m_pData[1], &transparent);
    Manager().m_plRenderables->m_uiCount = 0;
}

TEST_F(QuadTest, UseSubImageSelectsPixelsOfThePowerOfTwoTexture) {
    // Stored in a 128 x 64 texture. u runs from 32/128 = 0.25 to (32 + 48)/128 = 0.625, and v from
    // 16/64 = 0.25 to 24/64 = 0.375.
    TexturePtr const texture = MakeTexture(Solid(100, 60));
    gfx::TexturedQuad quad(texture.get());
    quad.UseSubImage(32, 16, 48, 8);
    EXPECT_EQ(quad.m_fU0, Fixed(0.25));
    EXPECT_EQ(quad.m_fU1, Fixed(0.625));
    EXPECT_EQ(quad.m_fV0, Fixed(0.25));
    EXPECT_EQ(quad.m_fV1, Fixed(0.375));
    EXPECT_EQ(quad.m_fWidth, Fixed(48));
    EXPECT_EQ(quad.m_fHeight, Fixed(8));
}

// A 101 x 51 quad at 10, 20 spans to 111, 71.
TEST_F(QuadTest, DrawRectangles) {
    struct Case {
        char const* name;
        std::function<void(gfx::BaseQuad&)> set;
        Box expected;
    };
    Case const cases[] = {
        {"plain", [](gfx::BaseQuad&) {}, {10, 20, 111, 71}},
        {"scaled",
         [](gfx::BaseQuad& q) {
             // The size is scaled: 10 + 101 x 2 = 212 and 20 + 51 x 0.5 = 45.5.
             q.m_vScale = {2, 0.5};
         },
         {10, 20, 212, 45.5}},
        {"centred: the left edge on a whole pixel",
         [](gfx::BaseQuad& q) { q.m_bCentered = true; },
         {-40, -5, 61, 46}},
        {"no parallax factor: everywhere",
         [](gfx::BaseQuad& q) { q.m_fParallax = 0; },
         {-30000, -30000, 30000, 30000}},
        {"the offset does not count",
         [](gfx::BaseQuad&) {
             gfx::BaseQuad::s_vOffset = {50, 50};
         },
         {10, 20, 111, 71}},
    };
    for (Case const& c : cases) {
        gfx::BaseQuad::s_vOffset = math::Vec2D::ZERO;
        gfx::ColorQuad quad(101, 51);
        quad.m_vPosition = {10, 20, 0};
        c.set(quad);
        Box const box = quad.GetDrawRect();
        EXPECT_EQ(box.left, c.expected.left) << c.name;
        EXPECT_EQ(box.top, c.expected.top) << c.name;
        EXPECT_EQ(box.right, c.expected.right) << c.name;
        EXPECT_EQ(box.bottom, c.expected.bottom) << c.name;
    }
}

// The hit test reads the pixel under the quad's pixel from the texture's pixels in memory, and
// only from the rows the texture stores; without pixels (uploaded) the quad's box decides.
TEST_F(QuadTest, TextureAlphaHitTest) {
    // Each case builds its own texture from raw rows. x and y are pixels of the quad, and the
    // expected value is 1 for a hit and 0 for a miss.
    struct Case {
        char const* name;
        unsigned width, height, stride, format;
        std::vector<std::uint8_t> rows;
        bool upload;
        std::function<void(gfx::TexturedQuad&)> set;
        int x, y;
        int expected;
    };
    // 4x2 RGBA8888: the left two columns opaque, the right two transparent.
    std::vector<std::uint8_t> rgba;
    // Index i % 4 is the column within a 4-pixel row, so columns 0 and 1 of both rows get alpha
    // 255.
    for (int i = 0; i < 8; ++i) {
        std::vector<std::uint8_t> const pixel = {200, 100, 50,
                                                 static_cast<std::uint8_t>(i % 4 < 2 ? 255 : 0)};
        rgba.insert(rgba.end(), pixel.begin(), pixel.end());
    }
    auto const none = [](gfx::TexturedQuad&) {};
    // The quad is larger than the 4 x 2 picture, so quad pixels past column 3 or row 1 lie outside
    // the stored pixels.
    auto const wide = [](gfx::TexturedQuad& q) {
        q.m_fWidth = 40;
        q.m_fHeight = 40;
    };
    // Quad pixel 0, 0 maps to picture column 2, which is transparent.
    auto const rightHalf = [](gfx::TexturedQuad& q) { q.UseSubImage(2, 0, 2, 2); };
    Case const cases[] = {
        {"opaque pixel", 4, 2, 4, gfx::oot::kRGBA8888, rgba, false, none, 1, 1, 1},
        {"transparent pixel", 4, 2, 4, gfx::oot::kRGBA8888, rgba, false, none, 2, 0, 0},
        {"left of the quad", 4, 2, 4, gfx::oot::kRGBA8888, rgba, false, none, -1, 0, 0},
        {"below the quad", 4, 2, 4, gfx::oot::kRGBA8888, rgba, false, none, 0, 2, 0},
        {"quad wider than the picture", 4, 2, 4, gfx::oot::kRGBA8888, rgba, false, wide, 30, 0, 0},
        {"quad taller than the picture", 4, 2, 4, gfx::oot::kRGBA8888, rgba, false, wide, 0, 39, 0},
        {"sub-image of the right half", 4, 2, 4, gfx::oot::kRGBA8888, rgba, false, rightHalf, 0, 0,
         0},
        {"uploaded: inside the box", 4, 2, 4, gfx::oot::kRGBA8888, rgba, true, none, 2, 0, 1},
        {"uploaded: outside the box", 4, 2, 4, gfx::oot::kRGBA8888, rgba, true, none, 4, 0, 0},
        {"alpha 8, set", 4, 1, 4, gfx::oot::kAlpha8, {0, 255, 0, 1}, false, none, 3, 0, 1},
        {"alpha 8, clear", 4, 1, 4, gfx::oot::kAlpha8, {0, 255, 0, 1}, false, none, 2, 0, 0},
        {"4444: alpha in the low bits",
         2,
         1,
         2,
         gfx::oot::kRGBA4444,
         {0xF0, 0xFF, 0x01, 0x00},
         false,
         none,
         1,
         0,
         1},
        {"4444: colour without alpha",
         2,
         1,
         2,
         gfx::oot::kRGBA4444,
         {0xF0, 0xFF, 0x01, 0x00},
         false,
         none,
         0,
         0,
         0},
        {"5551: alpha bit clear", 1, 1, 1, gfx::oot::kRGBA5551, {0xFE, 0xFF}, false, none, 0, 0, 0},
        {"565 has no alpha: always a hit",
         1,
         1,
         1,
         gfx::oot::kRGB565,
         {0, 0},
         false,
         none,
         0,
         0,
         1},
        {"1-bit: the third pixel", 8, 1, 8, gfx::oot::kAlpha1, {0x05}, false, none, 2, 0, 1},
        {"1-bit: the second pixel", 8, 1, 8, gfx::oot::kAlpha1, {0x05}, false, none, 1, 0, 0},
    };
    // Without upload the texture keeps its pixels in memory. With upload it has none, and the box
    // case decides, which is why uploaded 2, 0 hits despite being transparent.
    for (Case const& c : cases) {
        TexturePtr const texture =
            MakeTexture(c.width, c.height, c.stride, c.format, c.rows, !c.upload);
        // If the pixels are not as the case expects, the case's result would test the wrong path,
        // so the test stops here.
        ASSERT_EQ(texture->HasPixels(), !c.upload) << c.name;
        gfx::TexturedQuad quad(texture.get());
        c.set(quad);
        EXPECT_EQ(quad.GetTextureAlpha(c.x, c.y), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace rendertest
