// The scratch title tree: made, set into the device stand-in, and removed.
#include "support/ScratchTitle.h"

#include "HostSettings.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"

#include <ftw.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace support {

namespace {

int RemoveEntry(char const* path, struct stat const*, int, struct FTW*) {
    return std::remove(path);
}

}  // namespace

ScratchTitle::ScratchTitle(char const* const tag) {
    std::string pattern = std::string("/dev/shm/gt_") + tag + "_XXXXXX";
    char const* made = mkdtemp(&pattern[0]);
    if (made == nullptr) {
        pattern = std::string("/tmp/gt_") + tag + "_XXXXXX";
        made = mkdtemp(&pattern[0]);
    }
    if (made == nullptr) {
        std::perror("ScratchTitle: mkdtemp");
        std::abort();
    }
    m_sRoot = made;
    for (char const* const sub :
         {"/title", "/profiles", "/profiles/player1", "/local", "/local/pkg"}) {
        mkdir((m_sRoot + sub).c_str(), 0755);
    }
    HostSetTitlePath(Title().c_str());
    HostSetProfilePath((m_sRoot + "/profiles/").c_str());
    HostSetLocalDataPath((m_sRoot + "/local/").c_str());
    HostSetPackageID("pkg");
    HostSetPlayerID(1);
}

ScratchTitle::~ScratchTitle() {
    startup::StopFiles();
    HostResetSettings();
    if (m_bKeep) {
        std::fprintf(stderr, "ScratchTitle: kept %s\n", m_sRoot.c_str());
    } else {
        nftw(m_sRoot.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

ScratchTitle const& FuzzTitle(char const* const tag) {
    static DebugCaptureGuard const s_quiet;
    static ScratchTitle const s_title(tag);
    return s_title;
}

}  // namespace support
