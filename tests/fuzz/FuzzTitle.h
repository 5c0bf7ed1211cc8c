// What the file-reading fuzz targets share: a private title directory made once per process
// (in memory when /dev/shm is there) and set as the stand-in's title path, with the debug echo
// off; and writing an input into it.
#pragma once

#include "HostSettings.h"
#include "vask/DebugCapture.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The directory, with its trailing slash. tag names it, e.g. "oot" gives gt_fuzz_oot_XXXXXX.
inline std::string MakeTitleDirectory(char const* const tag) {
    std::string pattern = std::string("/dev/shm/gt_fuzz_") + tag + "_XXXXXX";
    char const* made = mkdtemp(&pattern[0]);
    if (made == nullptr) {
        pattern = std::string("/tmp/gt_fuzz_") + tag + "_XXXXXX";
        made = mkdtemp(&pattern[0]);
    }
    if (made == nullptr) {
        std::abort();
    }
    std::string const directory = std::string(made) + "/";
    HostSetTitlePath(directory.c_str());
    Halvorin::Vask::SetDebugEcho(false);
    return directory;
}

inline void WriteFile(std::string const& path, std::uint8_t const* const data,
                      std::size_t const size) {
    FILE* const out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::abort();
    }
    if (size != 0) {
        std::fwrite(data, 1, size, out);
    }
    std::fclose(out);
}

}  // namespace fuzz
