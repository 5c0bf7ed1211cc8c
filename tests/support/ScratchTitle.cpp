// The scratch title tree: made, set into the device stand-in, and removed.
#include "support/ScratchTitle.h"

#include "HostSettings.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"

#include <sys/stat.h>

namespace support {

ScratchTitle::ScratchTitle(char const* const tag) : m_dir(tag) {
    for (char const* const sub : {"title", "profiles", "profiles/player1", "local", "local/pkg"}) {
        mkdir(m_dir.Path(sub).c_str(), 0755);
    }
    HostSetTitlePath(Title().c_str());
    HostSetProfilePath(m_dir.Path("profiles/").c_str());
    HostSetLocalDataPath(m_dir.Path("local/").c_str());
    HostSetPackageID("pkg");
    HostSetPlayerID(1);
}

// The tree itself goes with m_dir, after the file layer has let go of it.
ScratchTitle::~ScratchTitle() {
    startup::StopFiles();
    HostResetSettings();
}

ScratchTitle const& FuzzTitle(char const* const tag) {
    static DebugCaptureGuard const s_quiet;
    static ScratchTitle const s_title(tag);
    return s_title;
}

}  // namespace support
