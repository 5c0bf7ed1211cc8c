// What the drawing benchmarks share: the host's GL surface stand-in on one rasteriser thread with
// the state cache started, and a square RGBA picture uploaded from bytes made on the spot.
#pragma once

#include "gfx/State.h"
#include "gfx/Texture.h"
#include "platform/TobbPlatform.h"
#include "vask/OpenGLConfig.h"

#include <cstdlib>

namespace benchgl {

// The platform object; ready tells whether the GL surface came up.
inline grelm::TobbPlatform* StartGl(bool& ready) {
    setenv("LP_NUM_THREADS", "1", 1);
    grelm::TobbPlatform::Init(0, 60);
    grelm::TobbPlatform* const platform =
        static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
    ready = platform->m_pGLConfig->GetFailure() == nullptr;
    gfx::State::Init();
    return platform;
}

inline void StopGl(grelm::TobbPlatform* const platform) {
    grelm::TobbPlatform::Cleanup();
    delete platform;
    grelm::Platform::m_pPlatform = nullptr;
}

// size x size pixels, byte i being byteOf(i); owned by the caller.
template <typename ByteOf>
gfx::Texture* UploadedPicture(unsigned const size, ByteOf const byteOf) {
    gfx::Texture* const texture = new gfx::Texture;
    texture->m_uiBpp = 32;
    texture->m_uiChannelKind = gfx::Texture::kChannelsRGBA;
    for (unsigned& bits : texture->m_aChannelBits) {
        bits = 8;
    }
    unsigned char* const pixels = new unsigned char[size * size * 4];
    for (unsigned i = 0; i < size * size * 4; ++i) {
        pixels[i] = static_cast<unsigned char>(byteOf(i));
    }
    texture->ReplaceResident(pixels, size, size);
    texture->VramUpload(false);
    return texture;
}

}  // namespace benchgl
