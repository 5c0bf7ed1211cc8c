// .oot files built byte by byte for the renderer's tests: the header words, patterned pixel
// rows, and well-formed files of any layout.
#pragma once

#include "gfx/Texture.h"
#include "support/Files.h"

#include <cstddef>

namespace textest {

using support::Bytes;
using support::PutWord;

// Header fields of a .oot file; every other word is zero.
struct OotHeader {
    unsigned width;
    unsigned height;
    unsigned stride;
    unsigned format;
    unsigned offset;
};

inline Bytes MakeOot(OotHeader const& header, Bytes const& data) {
    Bytes bytes(gfx::oot::kHeaderBytes, 0);
    bytes.reserve(bytes.size() + data.size());
    PutWord(bytes, 4 * gfx::oot::kWordWidth, header.width);
    PutWord(bytes, 4 * gfx::oot::kWordHeight, header.height);
    PutWord(bytes, 4 * gfx::oot::kWordStride, header.stride);
    PutWord(bytes, 4 * gfx::oot::kWordFormat, header.format);
    PutWord(bytes, 4 * gfx::oot::kWordDataOffset, header.offset);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Bytes that differ from their neighbours, so a misplaced row or column shows.
inline Bytes Pattern(std::size_t const size, unsigned const seed) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<unsigned char>((i * 7 + (i >> 8) * 13 + seed) & 0xFF);
    }
    return out;
}

inline unsigned BitsPerPixel(unsigned const format) {
    static unsigned const kBits[gfx::oot::kFormatCount] = {16, 16, 16, 32, 1, 1, 1, 8};
    return kBits[format];
}

inline std::size_t RowBytes(unsigned const stride, unsigned const format) {
    return ((static_cast<std::size_t>(stride) * BitsPerPixel(format) - 1) >> 3) + 1;
}

// A well-formed file of rows stored rows of stride pixels, filled with Pattern(seed).
inline Bytes ValidOot(unsigned const width, unsigned const height, unsigned const stride,
                      unsigned const rows, unsigned const format, unsigned const seed = 1) {
    return MakeOot({width, height, stride, format, gfx::oot::kHeaderBytes},
                   Pattern(RowBytes(stride, format) * rows, seed));
}

}  // namespace textest
