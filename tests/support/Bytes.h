// Byte buffers for the tests that build files byte by byte or check what a writer wrote:
// little-endian 32-bit words, as the title's files store their header fields, and noise that
// LZMA cannot shrink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace support {

using Bytes = std::vector<unsigned char>;

// The word at byte offset at.
inline std::uint32_t GetWord(Bytes const& bytes, std::size_t const at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

inline void PutWord(Bytes& bytes, std::size_t const at, std::uint32_t const value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// size bytes of a linear congruential sequence: the same bytes for the same seed.
inline Bytes Noise(std::size_t const size, unsigned const seed) {
    Bytes out(size);
    unsigned state = seed;
    for (unsigned char& byte : out) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return out;
}

}  // namespace support
