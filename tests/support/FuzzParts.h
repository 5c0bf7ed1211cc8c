// A fuzz input cut into the files a target reads: parts apart by "####", a missing part empty,
// each written where its reader looks for it.
#pragma once

#include "support/Files.h"
#include "support/SaveText.h"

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

// Whether a save's text line holds the name as it is: no double quote, no control byte but tab,
// line feed and carriage return, and short enough for the line. The writer leaves any other name
// out, with what goes with it, so that does not come back.
inline bool SaveLineHolds(char const* const name) {
    constexpr std::size_t kLongName = 900;
    if (name == nullptr) {
        return true;  // written as an empty text
    }
    for (char const* byte = name; *byte != '\0'; ++byte) {
        unsigned char const c = static_cast<unsigned char>(*byte);
        if (c == '"' || c == 0x7f || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            return false;
        }
    }
    return std::strlen(name) < kLongName;
}

// A save part as written to the profile: with a first byte '!' the rest is sealed as the save's
// writer seals it, so that the owner reads it as written whatever it holds; otherwise as it is,
// a save without a seal.
inline std::string SavePart(std::string const& part) {
    return part.empty() || part[0] != '!' ? part : Sealed(part.substr(1));
}

// Ends the process when the file cannot be written: nothing after it would test anything.
inline void WriteFuzzPart(std::string const& path, std::string const& text) {
    if (!WriteFile(path, text)) {
        std::abort();
    }
}

}  // namespace support
