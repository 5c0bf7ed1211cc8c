// Whole files as bytes, for the tests, the fuzz targets and the benchmarks.
#pragma once

#include "support/Bytes.h"

#include <cstddef>
#include <string>

namespace support {

// The file's bytes; empty when it cannot be read.
Bytes ReadFile(std::string const& path);
inline std::string ReadText(std::string const& path) {
    Bytes const bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Replaces the file with the bytes, making the folders of its path that are missing. False when
// it cannot be written whole.
bool WriteFile(std::string const& path, void const* data, std::size_t size);
inline bool WriteFile(std::string const& path, Bytes const& bytes) {
    return WriteFile(path, bytes.data(), bytes.size());
}
inline bool WriteFile(std::string const& path, std::string const& text) {
    return WriteFile(path, text.data(), text.size());
}

}  // namespace support
