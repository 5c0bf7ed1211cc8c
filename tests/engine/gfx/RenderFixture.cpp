// The render tests' GL context, render manager and .oot pictures.
#include "OotFile.h"
#include "RenderFixture.h"

#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/GlContext.h"

namespace rendertest {

Picture MakePicture(unsigned const width, unsigned const height,
                    std::function<std::uint32_t(unsigned, unsigned)> const& rgbaOf) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            std::uint32_t const value = rgbaOf(x, y);
            // Each pixel is split high byte first, so Rgba(40, 40, 200, 255) stores the bytes 40,
            // 40, 200, 255 in red, green, blue, alpha order.
            for (int shift = 24; shift >= 0; shift -= 8) {
                picture.rgba.push_back(static_cast<std::uint8_t>(value >> shift));
            }
        }
    }
    return picture;
}

void TextureDeleter::operator()(gfx::Texture* const texture) const {
    delete texture;
}

void RenderTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
    grelm::StartService(grelm::kRenderManager);
    // The call log is emptied after the context and render manager are set up, so the log holds
    // only the calls the test itself causes.
    gltest::ClearCalls();
}

void RenderTest::TearDown() {
    startup::StopEngine();
}

TexturePtr RenderTest::MakeTexture(Picture const& picture, bool const keepPixels) {
    // A Picture is tightly packed RGBA8888, so its stride is its width.
    return MakeTexture(picture.width, picture.height, picture.width, gfx::oot::kRGBA8888,
                       picture.rgba, keepPixels);
}

TexturePtr RenderTest::MakeTexture(unsigned const width, unsigned const height,
                                   unsigned const stride, unsigned const format,
                                   std::vector<std::uint8_t> const& rows, bool const keepPixels) {
    // The counter gives each texture of one test its own file name, so later textures never
    // overwrite earlier ones.
    std::string const stem = m_title.Title("picture" + std::to_string(m_uiTextures++));
    EXPECT_TRUE(support::WriteFile(
        stem + ".oot",
        textest::MakeOot({width, height, stride, format, gfx::oot::kHeaderBytes}, rows)));
    std::string const png = stem + ".png";
    TexturePtr texture(new gfx::Texture(png.c_str(), false, true));
    // Uploading is skipped when keepPixels is set, so the pixel data stays in memory for the test
    // to inspect.
    if (!keepPixels) {
        texture->VramUpload(false);
    }
    return texture;
}

capture::Image RenderTest::DrawFrame(std::function<void()> const& submit) {
    return support::DrawFrame(submit);
}

std::vector<long long> RenderTest::DrawnVertexCounts() {
    std::vector<long long> counts;
    for (gltest::Call const& call : gltest::CallsNamed("glDrawArrays")) {
        // The third argument of glDrawArrays(mode, first, count) is the number of vertices drawn.
        counts.push_back(call.args[2]);
    }
    return counts;
}

}  // namespace rendertest
