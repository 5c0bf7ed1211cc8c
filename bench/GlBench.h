// What the drawing benchmarks share besides the engine start-up: a square RGBA picture uploaded
// from bytes made on the spot.
#pragma once

#include "gfx/Texture.h"

namespace benchgl {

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
