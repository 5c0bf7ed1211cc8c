// A save file's text as the tests compare it.
#pragma once

#include "io/IO_KeptFile.h"

#include <cstddef>
#include <string>

namespace support {

// How a sealed save's last line begins.
inline std::string const kSealStart = io::KeptFile::kSealStart;

// The text without its seal line: a save as a release before the seal wrote it, or a sealed
// one to change as damage would, then to be judged without the seal.
inline std::string Unsealed(std::string const& text) {
    std::size_t const at = text.rfind(kSealStart);
    return at == std::string::npos ? text : text.substr(0, at);
}

// The text with the seal its writer adds (io::KeptFile::Write).
inline std::string Sealed(std::string const& text) {
    char seal[io::KeptFile::kSealSize + 1];
    io::KeptFile::Seal(text.data(), static_cast<int>(text.size()), seal);
    return text + seal;
}

// The save's lines without its two magic-number lines, which every save draws anew, and without
// its seal, which changes with them.
inline std::string WithoutMagicLines(std::string const& text) {
    std::string kept;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t const end = text.find('\n', start);
        std::size_t const next = end == std::string::npos ? text.size() : end + 1;
        std::string const line = text.substr(start, next - start);
        if (line.find("MagicNumber value=") == std::string::npos &&
            line.compare(0, kSealStart.size(), kSealStart) != 0) {
            kept += line;
        }
        start = next;
    }
    return kept;
}

}  // namespace support
