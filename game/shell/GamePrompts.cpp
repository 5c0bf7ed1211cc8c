// The game data store's hotspot icons, read from the title's or the active pack's icons file.
#include "base/Debug.h"
#include "io/IO_File.h"
#include "shell/GameData.h"
#include "xml/Document.h"

namespace {

constexpr char const* kIconsFile = "xml/design/icons.xml";

}  // namespace

void GameData::ParseIconsFromXml() {
    // A state built without an end before it (the opening slideshow) must not list icons twice.
    FreeHotspotIcons(m_lIcons);
    char path[io::File::MAX_FILENAME_LENGTH];
    io::File* const file = OpenPackOrTitleFile(kIconsFile, "xml/icons.xml", path, sizeof(path));
    if (file == nullptr) {
        DebugPrintf("GameData: no hotspot icons, %s cannot be opened\n", path);
        return;
    }
    xml::Document const document(file, path);
    ReadHotspotIcons(m_lIcons, document, m_szPackDir);
    if (m_lIcons.m_uiCount == 0) {
        DebugPrintf("GameData: no hotspot icons in %s\n", path);
    }
}
