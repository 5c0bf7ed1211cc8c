// Little-endian 32-bit words in byte buffers, as the title's files store their header fields:
// for the tests that build files byte by byte or check what a writer wrote.
#pragma once

#include "support/Files.h"

#include <cstddef>
#include <cstdint>

namespace support {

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

}  // namespace support
