// Fuzz inputs that feed several files at once: the bytes cut at a separator into parts.
#pragma once

#include <cstring>
#include <string>

namespace support {

// Part index (from 0) of the input cut at every separator; empty when there are fewer parts.
inline std::string FuzzPart(std::string const& input, int const index,
                            char const* const separator = "####") {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        std::size_t const next = input.find(separator, start);
        if (next == std::string::npos) {
            return std::string();
        }
        start = next + std::strlen(separator);
    }
    std::size_t const end = input.find(separator, start);
    return input.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace support
