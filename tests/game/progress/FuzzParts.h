// What the progress fuzz targets share: one input cut at "####" into the files they write into
// their scratch title.
#pragma once

#include "support/Files.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace progress_fuzz {

constexpr char kSeparator[] = "####";

// Part index of the input (from 0); empty when the input has fewer parts.
inline std::string Part(std::string const& input, int const index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        std::size_t const next = input.find(kSeparator, start);
        if (next == std::string::npos) {
            return std::string();
        }
        start = next + std::strlen(kSeparator);
    }
    std::size_t const end = input.find(kSeparator, start);
    return input.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A file the target cannot write ends the run: nothing after it would test anything.
inline void Write(std::string const& path, std::string const& text) {
    if (!support::WriteFile(path, text)) {
        std::abort();
    }
}

}  // namespace progress_fuzz
