// The scratch directory: made with mkdtemp, removed depth first without following links.
#include "support/ScratchDir.h"

#include <ftw.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

namespace support {

namespace {

// Called by nftw for each entry. With FTW_DEPTH a directory comes after everything in it, so
// std::remove finds it empty; a nonzero return ends the walk.
int RemoveEntry(char const* path, struct stat const*, int, struct FTW*) {
    return std::remove(path);
}

}  // namespace

ScratchDir::ScratchDir(char const* const tag) {
    for (char const* const parent : {"/dev/shm", "/tmp"}) {
        std::string pattern = std::string(parent) + "/gt_" + tag + "_XXXXXX";
        // mkdtemp replaces the six X's in the buffer itself, so pattern then holds the name it
        // made.
        if (mkdtemp(&pattern[0]) != nullptr) {
            m_sRoot = pattern;
            return;
        }
    }
    std::perror("ScratchDir: mkdtemp");
    std::abort();
}

ScratchDir::~ScratchDir() {
    if (m_bKeep) {
        std::fprintf(stderr, "ScratchDir: kept %s\n", m_sRoot.c_str());
    } else {
        nftw(m_sRoot.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

}  // namespace support
