// The render tests' world: a real OpenGL ES 1 context on the EGL surface stand-in, the state
// cache started, a render manager with the engine's vertex buffer, the GL call log, and small
// textures written as .oot files into a scratch title and uploaded.
#pragma once

#include "GlRecorder.h"
#include "capture/Image.h"
#include "gfx/RenderManager.h"
#include "gfx/State.h"
#include "gfx/Texture.h"
#include "gfx/VertexBuffer.h"
#include "platform/TobbPlatform.h"
#include "support/ScratchTitle.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rendertest {

// Pixels of an RGBA8888 picture, rows top to bottom.
struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgba;
};

// A picture made pixel by pixel: the function gives red, green, blue, alpha.
Picture MakePicture(unsigned width, unsigned height,
                    std::function<std::uint32_t(unsigned x, unsigned y)> const& rgbaOf);
inline std::uint32_t Rgba(unsigned r, unsigned g, unsigned b, unsigned a) {
    return (r << 24) | (g << 16) | (b << 8) | a;
}

struct TextureDeleter {
    void operator()(gfx::Texture* texture) const;
};
using TexturePtr = std::unique_ptr<gfx::Texture, TextureDeleter>;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The picture written to a temporary .oot, read and uploaded. keepPixels reads it without
    // uploading, so its pixel data stays in memory.
    TexturePtr MakeTexture(Picture const& picture, bool keepPixels = false);
    // Any layout, its stored rows given as bytes.
    TexturePtr MakeTexture(unsigned width, unsigned height, unsigned stride, unsigned format,
                           std::vector<std::uint8_t> const& rows, bool keepPixels);

    gfx::RenderManager& Manager() { return *gfx::RenderManager::m_pInstance; }
    gfx::VertexBuffer& Buffer() { return *Manager().GetVertexBuffer(); }

    // One frame of the 2D pass on an opaque black screen: what submit queues is drawn by the
    // end of the pass. The frame read back, its alpha made opaque as the display shows it.
    static capture::Image DrawFrame(std::function<void()> const& submit);

    // The vertex counts of the draws logged since the log was cleared.
    static std::vector<long long> DrawnVertexCounts();

    support::ScratchTitle const m_title{"render"};
    grelm::TobbPlatform* m_pPlatform = nullptr;

private:
    unsigned m_uiTextures = 0;
};

}  // namespace rendertest
