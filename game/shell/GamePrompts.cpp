// The game data store's hotspot icons and sparkle bursts.
#include "base/Debug.h"
#include "io/IO_File.h"
#include "shell/FireworkSplash.h"
#include "shell/GameData.h"
#include "xml/Document.h"

#include <cstdio>

namespace {

constexpr char const* kIconsFile = "xml/design/icons.xml";
constexpr math::Fixed kFireworkSize = 60;

}  // namespace

void GameData::ParseIconsFromXml() {
    // A state built without an end before it (the opening slideshow) must not list icons twice.
    FreeHotspotIcons(m_lIcons);
    io::File* file = nullptr;
    char path[io::File::MAX_FILENAME_LENGTH];
    if (m_szPackDir != nullptr) {
        int const length = std::snprintf(path, sizeof(path), "%s/xml/icons.xml", m_szPackDir);
        if (length > 0 && static_cast<unsigned>(length) < sizeof(path)) {
            file = io::File::OpenFullPath(path, io::File::kReadBinary);
        }
    } else {
        std::snprintf(path, sizeof(path), "%s", kIconsFile);
        file = io::File::Open(path, io::File::kReadBinary, false);
    }
    if (file == nullptr) {
        DebugPrintf("GameData: no hotspot icons, %s cannot be opened\n", path);
        return;
    }
    xml::Document const document(file);
    ReadHotspotIcons(m_lIcons, document, m_szPackDir);
}

void GameData::RebuildFireworks() {
    DeleteFireworks();
    for (FireworkSplash*& firework : m_pFireworks) {
        firework = new FireworkSplash;
        firework->m_fWidth = kFireworkSize;
        firework->m_fHeight = kFireworkSize;
    }
}

void GameData::DeleteFireworks() {
    for (FireworkSplash*& firework : m_pFireworks) {
        delete firework;
        firework = nullptr;
    }
}
