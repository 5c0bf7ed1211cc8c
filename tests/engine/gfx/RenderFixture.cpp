// The render tests' GL context, render manager and .oot pictures.
#include "GlContext.h"
#include "RenderFixture.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace rendertest {

namespace {

void PutWord(std::vector<std::uint8_t>& bytes, unsigned const word, std::uint32_t const value) {
    for (unsigned i = 0; i < 4; ++i) {
        bytes[word * 4 + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

Picture MakePicture(unsigned const width, unsigned const height,
                    std::function<std::uint32_t(unsigned, unsigned)> const& rgbaOf) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            std::uint32_t const value = rgbaOf(x, y);
            for (int shift = 24; shift >= 0; shift -= 8) {
                picture.rgba.push_back(static_cast<std::uint8_t>(value >> shift));
            }
        }
    }
    return picture;
}

void WriteOot(std::string const& path, unsigned const width, unsigned const height,
              unsigned const stride, unsigned const format, std::vector<std::uint8_t> const& rows) {
    std::vector<std::uint8_t> bytes(gfx::oot::kHeaderBytes, 0);
    PutWord(bytes, gfx::oot::kWordWidth, width);
    PutWord(bytes, gfx::oot::kWordHeight, height);
    PutWord(bytes, gfx::oot::kWordStride, stride);
    PutWord(bytes, gfx::oot::kWordFormat, format);
    PutWord(bytes, gfx::oot::kWordDataOffset, gfx::oot::kHeaderBytes);
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

void TextureDeleter::operator()(gfx::Texture* const texture) const {
    delete texture;
}

void RenderTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(gltest::StartGl(m_pPlatform));
    gfx::RenderManager::m_pInstance = new gfx::RenderManager;
    gfx::RenderManager::m_pInstance->Init(gfx::RenderManager::kDefaultVertexBufferSize);
    gltest::ClearCalls();
}

void RenderTest::TearDown() {
    delete gfx::RenderManager::m_pInstance;
    gfx::RenderManager::m_pInstance = nullptr;
    for (std::string const& file : m_files) {
        std::remove(file.c_str());
    }
    gltest::StopGl(m_pPlatform);
}

TexturePtr RenderTest::MakeTexture(Picture const& picture, bool const keepPixels) {
    return MakeTexture(picture.width, picture.height, picture.width, gfx::oot::kRGBA8888,
                       picture.rgba, keepPixels);
}

TexturePtr RenderTest::MakeTexture(unsigned const width, unsigned const height,
                                   unsigned const stride, unsigned const format,
                                   std::vector<std::uint8_t> const& rows, bool const keepPixels) {
    std::string const stem = ::testing::TempDir() + "render_test_" +
                             std::to_string(m_files.size()) + "_" + std::to_string(getpid());
    std::string const file = stem + ".oot";
    WriteOot(file, width, height, stride, format, rows);
    m_files.push_back(file);
    std::string const png = stem + ".png";
    TexturePtr texture(new gfx::Texture(png.c_str(), false, true));
    if (!keepPixels) {
        texture->VramUpload(false);
    }
    return texture;
}

capture::Image RenderTest::DrawFrame(std::function<void()> const& submit) {
    return gltest::DrawFrame(submit);
}

std::vector<long long> RenderTest::DrawnVertexCounts() {
    std::vector<long long> counts;
    for (gltest::Call const& call : gltest::CallsNamed("glDrawArrays")) {
        counts.push_back(call.args[2]);
    }
    return counts;
}

}  // namespace rendertest
