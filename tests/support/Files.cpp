// Whole files read and written with the C library.
#include "support/Files.h"

#include <sys/stat.h>

#include <cstdio>

namespace support {

// Reads 4096-byte chunks until fread returns 0, so a file that cannot be opened gives an empty
// buffer, just as an empty file does.
Bytes ReadFile(std::string const& path) {
    Bytes out;
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return out;
    }
    unsigned char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        out.insert(out.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return out;
}

bool WriteFile(std::string const& path, void const* const data, std::size_t const size) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // Failures, such as a folder that already exists, are ignored, and fopen reports the
        // outcome; the search starts at 1 so a leading '/' makes no empty prefix.
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool const written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose is checked as well because it flushes buffered bytes and can fail.
    return std::fclose(file) == 0 && written;
}

}  // namespace support
