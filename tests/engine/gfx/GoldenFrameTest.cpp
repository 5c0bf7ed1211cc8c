// Whole frames of the sample title's pictures drawn through the engine, the game's frame
// included, compared with the golden pictures in golden/. GT_REGENERATE_GOLDENS=1 writes the
// goldens instead (regenerate-goldens.sh); look at every one before committing it.
#include "RenderFixture.h"
#include "capture/Image.h"
#include "gamebase/TobbGame.h"
#include "gfx/ColorQuad.h"
#include "gfx/FadeScreen.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"
#include "services/EngineServices.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace rendertest {
namespace {

using math::Fixed;

// llvmpipe with no rasteriser thread draws the same frame every time; the tolerance covers
// rasteriser rounding on another Mesa build.
constexpr unsigned kTolerance = 2;

// The game's frame with a 2D pass that draws what the scene submits.
class SceneGame : public tobb::TobbGame {
public:
    explicit SceneGame(std::function<void()> scene) : m_scene(std::move(scene)) {}
    void Render3D(Fixed) override {}
    void Render2D(Fixed) override {
        gfx::State::Push();
        gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
        m_scene();
        if (FadeScreen::m_pInstance != nullptr) {
            FadeScreen::m_pInstance->Render();
        }
        gfx::State::End2D(true);
        gfx::State::Pop();
    }

private:
    std::function<void()> m_scene;
};

class GoldenFrameTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(support::UseSampleTitle(m_pPlatform)) << GT_SAMPLE_DATA_DIR "data.arc";
    }
    void TearDown() override {
        for (gfx::Texture* const texture : m_textures) {
            gfx::TextureManager::ReleaseTexture(texture);
        }
        RenderTest::TearDown();
    }

    gfx::Texture* Picture(char const* path) {
        gfx::Texture* const texture = gfx::TextureManager::CreateTexture(path, true, false, false);
        m_textures.push_back(texture);
        EXPECT_TRUE(texture->IsInVRAM()) << path;
        return texture;
    }

    std::unique_ptr<gfx::TexturedQuad> Quad(char const* path, Fixed x, Fixed y) {
        auto quad = std::make_unique<gfx::TexturedQuad>(Picture(path));
        quad->m_vPosition = {x, y, 0};
        return quad;
    }

    static std::unique_ptr<gfx::ColorQuad> Coloured(Fixed x, Fixed y, Fixed w, Fixed h,
                                                    gfx::Color4 const& colour) {
        auto quad = std::make_unique<gfx::ColorQuad>(w, h);
        quad->m_vPosition = {x, y, 0};
        quad->SetColor(colour);
        return quad;
    }

    // A dark sea-blue backdrop, so that what is drawn over it shows.
    static std::unique_ptr<gfx::ColorQuad> Backdrop() {
        return Coloured(0, 0, 320, 240, {0.1, 0.15, 0.3, 1});
    }

    // Draws one frame of the quads, in order, through the game's frame and compares it with
    // golden/<name>.png. The alpha channel is made opaque, as the screen shows it.
    void ExpectFrame(char const* name, std::vector<gfx::Renderable*> const& quads) {
        SceneGame game([&quads] {
            for (gfx::Renderable* const quad : quads) {
                quad->Render();
            }
        });
        game.Init(0, 0);
        game.Render(Fixed::FromRaw(1092));
        capture::Image frame;
        ASSERT_TRUE(capture::ReadFrame(frame));
        capture::MakeOpaque(frame);
        support::ExpectGolden(frame, GT_GOLDEN_DIR, name, kTolerance);
    }

    std::vector<gfx::Texture*> m_textures;
};

// The compass (alpha) unscaled, the flag, and the compass centred at one and a half times its
// size, which filters linearly.
TEST_F(GoldenFrameTest, TexturedQuads) {
    auto const backdrop = Backdrop();
    auto const compass = Quad("images/compass.png", 16, 16);
    auto const flag = Quad("images/flag.png", 100, 32);
    auto const large = Quad("images/compass.png", 230, 80);
    large->m_bCentered = true;
    large->m_vScale = {1.5, 1.5};
    auto const tinted = Quad("images/flag.png", 100, 100);
    tinted->SetColor({1, 0.5, 0.5, 0.75});
    ExpectFrame("textured", {backdrop.get(), compass.get(), flag.get(), large.get(), tinted.get()});
}

// Opaque and half-transparent colours, a centred quad, explicit corners and a tilted quad.
TEST_F(GoldenFrameTest, ColouredQuads) {
    auto const backdrop = Backdrop();
    auto const red = Coloured(20, 20, 100, 60, {0.9, 0.1, 0.1, 1});
    auto const green = Coloured(70, 50, 100, 60, {0.1, 0.9, 0.2, 0.5});
    auto const blue = Coloured(240, 60, 80, 80, {0.2, 0.3, 1, 1});
    blue->m_bCentered = true;
    auto const trapezoid = Coloured(0, 0, 0, 0, {1, 0.8, 0.2, 1});
    trapezoid->m_bUseCorners = true;
    trapezoid->m_aCorners[0] = {140, 220};
    trapezoid->m_aCorners[1] = {120, 150};
    trapezoid->m_aCorners[2] = {20, 220};
    trapezoid->m_aCorners[3] = {40, 150};
    auto const tilted = Coloured(240, 180, 60, 30, {1, 1, 1, 0.8});
    tilted->m_bCentered = true;
    tilted->m_fTilt = 0.5;
    ExpectFrame("coloured", {backdrop.get(), red.get(), green.get(), blue.get(), trapezoid.get(),
                             tilted.get()});
}

// Turned quads: the compass about its centre, the flag about its top left corner, scaled.
TEST_F(GoldenFrameTest, TiltedQuads) {
    auto const backdrop = Backdrop();
    auto const compass = Quad("images/compass.png", 80, 90);
    compass->m_bCentered = true;
    compass->m_fTilt = 0.6;
    auto const flag = Quad("images/flag.png", 180, 60);
    flag->m_fTilt = -0.4;
    flag->m_vScale = {2, 2};
    ExpectFrame("tilted", {backdrop.get(), compass.get(), flag.get()});
}

// The flag as it is and mirrored; the compass drawn from a quarter-turned frame, and mirrored
// there, which swaps the picture's top and bottom.
TEST_F(GoldenFrameTest, FlippedAndRotatedFrames) {
    auto const backdrop = Backdrop();
    auto const plain = Quad("images/flag.png", 20, 20);
    auto const flipped = Quad("images/flag.png", 90, 20);
    flipped->m_bFlipped = true;
    auto const rotated = Quad("images/compass.png", 20, 100);
    rotated->m_bRotatedFrame = true;
    auto const rotatedFlipped = Quad("images/compass.png", 100, 100);
    rotatedFlipped->m_bRotatedFrame = true;
    rotatedFlipped->m_bFlipped = true;
    ExpectFrame("flipped",
                {backdrop.get(), plain.get(), flipped.get(), rotated.get(), rotatedFlipped.get()});
}

// Rectangles of the compass: its left and right halves pulled apart, and its needle enlarged.
TEST_F(GoldenFrameTest, SubImages) {
    auto const backdrop = Backdrop();
    auto const left = Quad("images/compass.png", 40, 40);
    left->UseSubImage(0, 0, 32, 64);
    auto const right = Quad("images/compass.png", 100, 40);
    right->UseSubImage(32, 0, 32, 64);
    auto const needle = Quad("images/compass.png", 160, 20);
    needle->UseSubImage(24, 4, 16, 24);
    needle->m_vScale = {4, 4};
    ExpectFrame("subimage", {backdrop.get(), left.get(), right.get(), needle.get()});
}

// The sea is 640 pixels wide: two tiles, drawn one after the other, meeting at x = 212 with
// no seam.
TEST_F(GoldenFrameTest, TiledTexture) {
    auto const backdrop = Backdrop();
    auto const sea = Quad("images/sea.png", -300, 70);
    ASSERT_EQ(m_textures.back()->m_uiTileCount, 2u);
    ExpectFrame("tiled", {backdrop.get(), sea.get()});
    EXPECT_EQ(DrawnVertexCounts(), std::vector<long long>({6, 6, 6}));
}

// Eight compasses in a row cost one draw; a coloured quad in the middle of them splits the run.
TEST_F(GoldenFrameTest, BatchedRunsAreCountedDraws) {
    auto const backdrop = Backdrop();
    std::vector<std::unique_ptr<gfx::TexturedQuad>> compasses;
    for (int i = 0; i < 8; ++i) {
        compasses.push_back(Quad("images/compass.png", 4 + i * 39, 30));
        compasses.push_back(Quad("images/compass.png", 4 + i * 39, 140));
    }
    auto const bar = Coloured(0, 110, 320, 20, {1, 1, 1, 0.6});
    std::vector<gfx::Renderable*> quads = {backdrop.get()};
    for (size_t i = 0; i < compasses.size(); i += 2) {
        quads.push_back(compasses[i].get());
    }
    quads.push_back(bar.get());
    for (size_t i = 1; i < compasses.size(); i += 2) {
        quads.push_back(compasses[i].get());
    }
    gltest::ClearCalls();
    ExpectFrame("batched", quads);
    EXPECT_EQ(DrawnVertexCounts(), std::vector<long long>({6, 48, 6, 48}));
}

// The textured scene under the game's black fade at half opacity.
TEST_F(GoldenFrameTest, FadeAtHalf) {
    grelm::StartService(grelm::kFadeScreen);
    grelm::StartService(grelm::kFadeManager);
    FadeScreen::m_pInstance->SetFadeIn(true, 1);
    FadeScreen::m_pInstance->Update(0.5);
    auto const backdrop = Backdrop();
    auto const compass = Quad("images/compass.png", 16, 16);
    auto const flag = Quad("images/flag.png", 100, 32);
    auto const red = Coloured(180, 120, 100, 80, {0.9, 0.1, 0.1, 1});
    ExpectFrame("fade_half", {backdrop.get(), compass.get(), flag.get(), red.get()});
}

}  // namespace
}  // namespace rendertest
