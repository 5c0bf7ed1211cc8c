// The render list and its vertex buffer: how vertices are stored, which renderables share a
// draw, the per-frame model-view load, tiled textures, and frames that overflow the buffer.
#include "RenderFixture.h"
#include "capture/Image.h"
#include "gfx/ColorQuad.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"

#include <GLES/gl.h>

#include <cstring>
#include <memory>

namespace rendertest {
namespace {

using gfx::State;
using math::Fixed;

Picture Checker(unsigned const width, unsigned const height) {
    return MakePicture(width, height, [](unsigned x, unsigned y) {
        return ((x / 8 + y / 8) % 2 == 0) ? Rgba(255, 255, 255, 255) : Rgba(40, 40, 200, 255);
    });
}

// One stored vertex of the 0x111 layout, read back from the buffer.
struct Stored {
    Fixed x, y, z, r, g, b, a, u, v;
};

TEST_F(RenderTest, VerticesStoreXNudgedByHalfAPixelAcrossTheScreen) {
    struct Case {
        Fixed x;
        Fixed stored;
    };
    Case const cases[] = {
        {0, 0},
        {160, 160.25},
        {320, 320.5},
        {-160, -160.25},
        {Fixed::FromRaw(1), Fixed::FromRaw(1)},  // 1/640 of a 16.16 unit truncates to nothing
    };
    gfx::VertexBuffer& buffer = Buffer();
    for (Case const& c : cases) {
        buffer.Clear();
        buffer.AddVertex({c.x, 7, 3}, gfx::Color4{1, 0.5, 0.25, 1}, gfx::TexCoord{0.5, 1});
        ASSERT_EQ(buffer.m_uiVertexCount, 1u);
        ASSERT_EQ(buffer.m_pWrite - buffer.m_pData, 36);
        Stored stored;
        std::memcpy(&stored, buffer.m_pData, sizeof(stored));
        EXPECT_EQ(stored.x, c.stored) << c.x.ToFloat();
        EXPECT_EQ(stored.y, Fixed(7));
        EXPECT_EQ(stored.z, Fixed(3));
        EXPECT_EQ(stored.g, Fixed(0.5));
        EXPECT_EQ(stored.u, Fixed(0.5));
        EXPECT_EQ(stored.v, Fixed(1));
    }
    buffer.Clear();
}

// Quads at different places share one draw when their materials agree; what differs in the
// states a batch shares, or in the texture, starts a new draw.
TEST_F(RenderTest, CompatibleNeighboursShareOneDraw) {
    TexturePtr const texture = MakeTexture(Checker(32, 32));
    TexturePtr const other = MakeTexture(Checker(16, 16));
    auto textured = [](gfx::Texture* t, int x) {
        auto quad = std::make_unique<gfx::TexturedQuad>(t);
        quad->m_vPosition = {x, 10, 0};
        return quad;
    };
    auto coloured = [](int x, bool blend, State::eBlendMode dst) {
        auto quad = std::make_unique<gfx::ColorQuad>(20, 20);
        quad->m_vPosition = {x, 40, 0};
        quad->m_pMaterial->m_bBlend = blend;
        quad->m_pMaterial->m_eBlendDst = dst;
        return quad;
    };
    struct Case {
        char const* name;
        std::function<std::vector<std::unique_ptr<gfx::BaseQuad>>()> make;
        std::vector<long long> draws;
    };
    auto list = [](auto... quads) {
        std::vector<std::unique_ptr<gfx::BaseQuad>> all;
        (all.push_back(std::move(quads)), ...);
        return all;
    };
    gfx::Texture* const t = texture.get();
    gfx::Texture* const o = other.get();
    Case const cases[] = {
        {"two textured quads, one texture",
         [&] { return list(textured(t, 0), textured(t, 50)); },
         {12}},
        {"a coloured quad between them",
         [&] {
             return list(textured(t, 0), coloured(40, true, State::kBlendOneMinusSrcAlpha),
                         textured(t, 50));
         },
         {6, 6, 6}},
        {"another texture",
         [&] { return list(textured(t, 0), textured(o, 50), textured(o, 90)); },
         {6, 12}},
        {"blending off: the factors do not matter",
         [&] {
             return list(coloured(0, false, State::kBlendOneMinusSrcAlpha),
                         coloured(30, false, State::kBlendOne));
         },
         {12}},
        {"blending on: the factors split",
         [&] {
             return list(coloured(0, true, State::kBlendOneMinusSrcAlpha),
                         coloured(30, true, State::kBlendOne));
         },
         {6, 6}},
    };
    for (Case const& c : cases) {
        auto const quads = c.make();
        for (auto const& quad : quads) {
            quad->Render();
        }
        gltest::ClearCalls();
        Manager().Render();
        EXPECT_EQ(DrawnVertexCounts(), c.draws) << c.name;
        EXPECT_EQ(Manager().GetCount(), 0u) << c.name;
    }
}

TEST_F(RenderTest, AnEmptyListDrawsNothingAndLoadsNoMatrix) {
    Manager().Render();
    EXPECT_TRUE(gltest::Calls().empty()) << gltest::Describe(gltest::Calls());
}

// The last frame's batch wanted the cached model-view too, yet the next frame loads it again:
// something else may have loaded another matrix in between.
TEST_F(RenderTest, TheFirstBatchOfEveryFrameLoadsItsModelView) {
    gfx::ColorQuad cached(10, 10);
    gfx::ColorQuad identity(10, 10);
    identity.SetMdlViewType(State::kMdlViewIdentity);
    for (int frame = 0; frame < 2; ++frame) {
        cached.Render();
        cached.Render();
        gltest::ClearCalls();
        Manager().Render();
        EXPECT_EQ(gltest::CallsNamed("glLoadMatrixx").size(), 1u) << frame;
        EXPECT_EQ(gltest::CallsNamed("glLoadIdentity").size(), 0u) << frame;
    }
    // A joining renderable rides on the batch's model-view, whatever its own.
    cached.Render();
    identity.Render();
    gltest::ClearCalls();
    Manager().Render();
    EXPECT_EQ(DrawnVertexCounts(), std::vector<long long>({12}));
    EXPECT_EQ(gltest::CallsNamed("glLoadIdentity").size(), 0u);
}

// Records which tile each call wrote and which tile the material would bind.
class TileProbe : public gfx::TexturedQuad {
public:
    using gfx::TexturedQuad::TexturedQuad;
    void AddToVertexBuffer(unsigned const tile) override {
        m_calls.push_back({tile, m_pMaterial->m_uiCurrentTile});
        gfx::TexturedQuad::AddToVertexBuffer(tile);
    }
    std::vector<std::pair<unsigned, unsigned>> m_calls;
};

TEST_F(RenderTest, ATextureOfFourTilesIsDrawnTileByTile) {
    TexturePtr const texture = MakeTexture(Checker(513, 513));
    ASSERT_EQ(texture->m_uiTileCount, 4u);
    TileProbe probe(texture.get());
    gfx::ColorQuad before(5, 5);
    before.Render();
    probe.Render();
    before.Render();
    Manager().Render();
    std::vector<std::pair<unsigned, unsigned>> const expected = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(probe.m_calls, expected);
    EXPECT_EQ(probe.m_pMaterial->m_uiCurrentTile, 3u);
    EXPECT_EQ(DrawnVertexCounts(), std::vector<long long>({6, 6, 6, 6, 6, 6}));
}

// A renderable that writes all its quads in one call, as a long text does, so the buffer
// fills up inside one AddToVertexBuffer. inOneArray passes every vertex in a single array.
class Strip : public gfx::Renderable {
public:
    Strip(std::vector<gfx::Color4> colours, std::vector<math::Vec3D> corners, bool inOneArray)
        : m_colours(std::move(colours)), m_vertices(std::move(corners)), m_bOneArray(inOneArray) {
        m_pMaterial = gfx::MaterialManager::CreateAutoMaterial();
    }
    int GetPrimitiveType() const override { return gfx::kPrimitiveTriangles; }
    unsigned GetVertexFormat() const override { return gfx::kVertexPosition | gfx::kVertexColor; }
    void AddToVertexBuffer(unsigned) override {
        gfx::VertexBuffer& buffer = *gfx::RenderManager::m_pInstance->GetVertexBuffer();
        unsigned const count = static_cast<unsigned>(m_vertices.size());
        unsigned const step = m_bOneArray ? count : 6;
        for (unsigned first = 0; first < count; first += step) {
            buffer.AddVertices(&m_vertices[first], &m_colours[first], step);
        }
    }

private:
    std::vector<gfx::Color4> m_colours;
    std::vector<math::Vec3D> m_vertices;
    bool m_bOneArray;
};

// The six vertices of a square, in the quads' order.
void AddSquare(std::vector<math::Vec3D>& vertices, int const left, int const top, int const size) {
    math::Vec3D const lowerRight(left + size, top + size, 0);
    math::Vec3D const upperRight(left + size, top, 0);
    math::Vec3D const lowerLeft(left, top + size, 0);
    math::Vec3D const upperLeft(left, top, 0);
    for (math::Vec3D const& v :
         {lowerRight, upperRight, lowerLeft, upperLeft, lowerLeft, upperRight}) {
        vertices.push_back(v);
    }
}

unsigned long CountRed(capture::Image const& frame) {
    unsigned long count = 0;
    for (unsigned y = 0; y < frame.height; ++y) {
        for (unsigned x = 0; x < frame.width; ++x) {
            unsigned char const* const p = frame.Pixel(x, y);
            count += p[0] > 200 && p[1] < 50 && p[2] < 50 ? 1 : 0;
        }
    }
    return count;
}

// 400 red squares of 4x4 pixels on a grid, 2400 vertices of 28 bytes: more than the 0xFFFF
// bytes of the buffer hold. Whether they come as 400 quads, as one renderable writing a quad at
// a time (a long text) or as one renderable writing all 2400 vertices in one array, the frame
// flushes when the buffer is full and every square reaches the screen whole.
TEST_F(RenderTest, AFrameBeyondTheVertexBufferFlushesEarlyAndDrawsEverything) {
    constexpr int kSide = 20;
    constexpr int kSquare = 4;
    constexpr unsigned long kRedPixels = kSide * kSide * kSquare * kSquare;
    std::vector<math::Vec3D> corners;
    std::vector<std::unique_ptr<gfx::ColorQuad>> quads;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            AddSquare(corners, 10 + column * 8, 10 + row * 8, kSquare);
            quads.push_back(std::make_unique<gfx::ColorQuad>(kSquare, kSquare));
            quads.back()->m_vPosition = {10 + column * 8, 10 + row * 8, 0};
            quads.back()->SetColor({1, 0, 0, 1});
        }
    }
    std::vector<gfx::Color4> const red(corners.size(), gfx::Color4{1, 0, 0, 1});
    Strip quadAtATime(red, corners, false);
    Strip oneArray(red, corners, true);
    unsigned const capacity = gfx::RenderManager::kDefaultVertexBufferSize / 28;  // 2340
    struct Case {
        char const* name;
        std::function<void()> submit;
        std::vector<long long> draws;
    };
    Case const cases[] = {
        {"400 quads",
         [&] {
             for (auto const& quad : quads) {
                 quad->Render();
             }
         },
         {capacity / 6 * 6, 2400 - capacity / 6 * 6}},
        {"one renderable, a quad at a time",
         [&] { quadAtATime.Render(); },
         {capacity / 6 * 6, 2400 - capacity / 6 * 6}},
        // The buffer is filled to the last vertex; the triangle it cuts moves to the next draw.
        {"one renderable, one array",
         [&] { oneArray.Render(); },
         {capacity / 3 * 3, 2400 - capacity / 3 * 3}},
    };
    for (Case const& c : cases) {
        gltest::ClearCalls();
        capture::Image const frame = DrawFrame(c.submit);
        EXPECT_EQ(DrawnVertexCounts(), c.draws) << c.name;
        EXPECT_EQ(CountRed(frame), kRedPixels) << c.name;
    }
}

// A buffer that cannot hold one triangle draws nothing rather than writing past its end.
TEST_F(RenderTest, ABufferTooSmallForOneTriangleDropsItsVertices) {
    Manager().Init(3 * 28 - 1);
    gfx::ColorQuad quad(10, 10);
    quad.Render();
    Manager().Render();
    EXPECT_TRUE(DrawnVertexCounts().empty());
    EXPECT_EQ(Buffer().m_uiVertexCount, 0u);
}

}  // namespace
}  // namespace rendertest
