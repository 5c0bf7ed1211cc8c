// The game data store's hotspot icons, read from the title's or the active pack's icons file.
#include "base/Debug.h"
#include "io/IO_File.h"
#include "shell/GameData.h"
#include "xml/Document.h"

#include <cstdio>

namespace {

constexpr char const* kIconsFile = "xml/design/icons.xml";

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
