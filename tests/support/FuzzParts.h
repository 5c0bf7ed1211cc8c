// A fuzz input cut into the files a target reads: parts apart by "####", a missing part empty,
// each written where its reader looks for it.
#pragma once

#include "support/Files.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace support {

constexpr char kFuzzPartSeparator[] = "####";

// Part index (from 0) of the input.
inline std::string FuzzPart(std::string const& input, int const index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        std::size_t const next = input.find(kFuzzPartSeparator, start);
        if (next == std::string::npos) {
            return std::string();
        }
        start = next + std::strlen(kFuzzPartSeparator);
    }
    std::size_t const end = input.find(kFuzzPartSeparator, start);
    return input.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Ends the process when the file cannot be written: nothing after it would test anything.
inline void WriteFuzzPart(std::string const& path, std::string const& text) {
    if (!WriteFile(path, text)) {
        std::abort();
    }
}

}  // namespace support
