// The sample title's data.arc as the build made it: its pictures come back as textures of the
// sizes and layouts texconv chose, its material file names them, and one is drawn.
#include "TextureFixture.h"

#include "core/Shareable.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"
#include "support/SampleTitle.h"

#include <GLES/gl.h>

#include <string>

namespace {

using gfx::Material;
using gfx::MaterialManager;
using gfx::State;
using gfx::Texture;
using gfx::TextureManager;

// Fixture that, after the texture fixture's setup, points the platform at the sample title. The
// assertion's message names the archive path, so a failed setup shows which data.arc was expected,
// and the test stops there.
class SampleDataTest : public textest::TextureTest {
protected:
    void SetUp() override {
        textest::TextureTest::SetUp();
        ASSERT_TRUE(support::UseSampleTitle(m_pPlatform)) << GT_SAMPLE_DATA_DIR "data.arc";
    }
};

TEST_F(SampleDataTest, PicturesBecomeTexturesOfTheirLayout) {
    struct Case {
        char const* path;
        unsigned width, height, bpp, channels, tiles;
    };
    // Each row gives a picture and the texture it must yield. For example, sea.png comes back as
    // 640 x 96 at 16 bpp in two tiles, while compass.png is the only one kept at 32 bpp with RGBA
    // channels.
    Case const cases[] = {
        {"stock/missingimage.png", 64, 64, 16, Texture::kChannelsRGB, 1},
        {"images/sea.png", 640, 96, 16, Texture::kChannelsRGB, 2},
        {"images/compass.png", 64, 64, 32, Texture::kChannelsRGBA, 1},
        {"images/flag.png", 48, 32, 16, Texture::kChannelsRGB, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.path);
        Texture* const texture = TextureManager::CreateTexture(c.path, true, false, false);
        EXPECT_EQ(texture->m_uiWidth, c.width);
        EXPECT_EQ(texture->m_uiHeight, c.height);
        EXPECT_EQ(texture->m_uiBpp, c.bpp);
        EXPECT_EQ(texture->m_uiChannelKind, c.channels);
        EXPECT_TRUE(texture->m_bInVRAM);
        EXPECT_EQ(texture->m_uiTileCount, c.tiles);
        // Each texture is released within its own pass, so no case depends on one left by another.
        TextureManager::ReleaseTexture(texture);
    }
    EXPECT_EQ(support::Captured(), "") << "nothing was missing";
}

TEST_F(SampleDataTest, TheStockMissingImageStandsIn) {
    // Stdout is captured around the request so the texture layer's note about the absent picture
    // is swallowed and thrown away.
    testing::internal::CaptureStdout();
    Texture* const texture = TextureManager::CreateTexture("images/none.png", true, false, false);
    testing::internal::GetCapturedStdout();
    // The name keeps the requested path with .oot in place of .png, but the width of 64 matches
    // stock/missingimage.png in the test above.
    EXPECT_STREQ(texture->m_sName, "images/none.oot");
    EXPECT_EQ(texture->m_uiWidth, 64u);
    EXPECT_TRUE(texture->m_bInVRAM);
    TextureManager::ReleaseTexture(texture);
}

TEST_F(SampleDataTest, MaterialFileNamesThePictures) {
    MaterialManager::LoadMaterials("materials/sample.xml", nullptr);
    struct Case {
        char const* name;
        char const* texture;
        bool blend;
    };
    // Only compass blends, and it is the one picture kept as RGBA above. None of the three
    // materials depends on depth testing.
    Case const cases[] = {
        {"sea", "images/sea.oot", false},
        {"compass", "images/compass.oot", true},
        {"flag", "images/flag.oot", false},
    };
    for (Case const& c : cases) {
        Wug::sptr<Material> const material = MaterialManager::GetMaterial(c.name);
        ASSERT_EQ(material->m_iTextureCount, 1) << c.name;
        EXPECT_STREQ(material->m_aTextures[0]->m_sName, c.texture);
        EXPECT_TRUE(material->IsLoadedInVRAM());
        EXPECT_EQ(material->m_bBlend, c.blend);
        EXPECT_FALSE(material->m_bDepthTest);
    }
    // Loading the file brought exactly three textures into being, and unloading it takes all three
    // away.
    EXPECT_EQ(TextureManager::GetCount(), 3u);
    MaterialManager::UnloadMaterials("materials/sample.xml");
    EXPECT_EQ(TextureManager::GetCount(), 0u);
}

// The flag through its material, one texel per pixel: three bands of 16 pixels in the colours
// picgen gave them (565 keeps them within a few steps).
TEST_F(SampleDataTest, TheFlagDrawsItsBands) {
    MaterialManager::LoadMaterials("materials/sample.xml", nullptr);
    Wug::sptr<Material> const flag = MaterialManager::GetMaterial("flag");
    Texture const* const texture = flag->m_aTextures[0];
    // Clearing to opaque black makes any pixel the quad leaves uncovered read as zero in the check
    // at the end.
    State::SetClearColor(0, 0, 0, 1);
    State::ClearFramebuffer(true);
    State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    // Culling is turned off both in the state and on the material, so the winding of the two
    // triangles cannot hide them.
    State::SetCullMode(State::kCullNone);
    flag->m_eCullMode = State::kCullNone;
    flag->Apply(2228);
    State::LoadMdlView();
    // The values are GL_FIXED 16.16: 48 << 16 is 48.0 and 32 << 16 is 32.0. This makes the quad
    // exactly the flag's 48 x 32 size.
    GLfixed const r = 48 << 16;
    GLfixed const b = 32 << 16;
    // The raw pad values serve as the far texture coordinates, so the quad's corners map onto the
    // picture's own area.
    GLfixed const u = texture->GetPadX().Raw();
    GLfixed const v = texture->GetPadY().Raw();
    // There are two triangles of three xyz vertices: (0,0)-(r,0)-(r,b) and (0,0)-(r,b)-(0,b). The
    // texture coordinates below follow the same vertex order.
    GLfixed const vertices[] = {0, 0, 0, r, 0, 0, r, b, 0, 0, 0, 0, r, b, 0, 0, b, 0};
    GLfixed const uv[] = {0, 0, u, 0, u, v, 0, 0, u, v, 0, v};
    glVertexPointer(3, GL_FIXED, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, uv);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    State::End2D(false);
    capture::Image const frame = support::ReadFrame();

    struct Band {
        unsigned x;
        unsigned char r, g, b;
    };
    // The three bands occupy x 0-15, 16-31 and 32-47, so x 8, 24 and 40 are their centres. Row 16
    // is halfway down the 32 rows, and 8 steps per channel allows for 565 rounding.
    Band const bands[] = {{8, 0, 160, 60}, {24, 250, 210, 0}, {40, 0, 70, 180}};
    for (Band const& band : bands) {
        unsigned char const* const p = frame.Pixel(band.x, 16);
        EXPECT_NEAR(p[0], band.r, 8) << "band at " << band.x;
        EXPECT_NEAR(p[1], band.g, 8);
        EXPECT_NEAR(p[2], band.b, 8);
    }
    // x 60 lies past the quad's right edge at 48, so it must still hold the clear colour.
    unsigned char const* const outside = frame.Pixel(60, 16);
    EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
    MaterialManager::UnloadMaterials("materials/sample.xml");
}

}  // namespace
