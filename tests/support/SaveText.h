// A save file's text as the tests compare it.
#pragma once

#include <cstddef>
#include <string>

namespace support {

// The save's lines without its two magic-number lines, which every save draws anew.
inline std::string WithoutMagicLines(std::string const& text) {
    std::string kept;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t const end = text.find('\n', start);
        std::size_t const next = end == std::string::npos ? text.size() : end + 1;
        std::string const line = text.substr(start, next - start);
        if (line.find("MagicNumber value=") == std::string::npos) {
            kept += line;
        }
        start = next;
    }
    return kept;
}

}  // namespace support
