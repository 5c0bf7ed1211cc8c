// Fuzz target: any bytes as "icons.xml", read by the game data store as the title's file (first
// byte even) or as an active pack's (odd), the rest being the file. Every icon must come out
// with its three texts, expansion entries only with a pack and inside it.
#include "base/Str.h"
#include "shell/GameData.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    support::ScratchTitle const& title = support::FuzzTitle("iconsfuzz");
    bool const pack = (data[0] & 1) != 0;
    std::string const directory = title.Local("pack");
    std::string const path =
        pack ? directory + "/xml/icons.xml" : title.Title("xml/design/icons.xml");
    if (!support::WriteFile(path, data + 1, size - 1)) {
        return 0;
    }
    GameData store;
    store.m_szPackDir = pack ? str::dup(directory.c_str()) : nullptr;
    store.ParseIconsFromXml();
    for (unsigned i = 0; i < store.m_lIcons.m_uiCount; ++i) {
        HotspotIcon const* const icon = store.m_lIcons[i];
        if (icon->m_szRegular == nullptr || icon->m_szLit == nullptr || icon->m_szType == nullptr ||
            (icon->m_bExpansion && !pack)) {
            std::fprintf(stderr, "icon %u is incomplete or from no pack\n", i);
            std::abort();
        }
        if (icon->m_bExpansion && icon->m_szRegular[0] != '\0' &&
            std::strncmp(icon->m_szRegular, directory.c_str(), directory.size()) != 0) {
            std::fprintf(stderr, "expansion icon %u outside the pack: %s\n", i, icon->m_szRegular);
            std::abort();
        }
    }
    // A reader's lookup by type finds the first icon of that type.
    for (unsigned i = 0; i < store.m_lIcons.m_uiCount; ++i) {
        HotspotIcon const* const found =
            FindHotspotIcon(store.m_lIcons, store.m_lIcons[i]->m_szType);
        if (found == nullptr || std::strcmp(found->m_szType, store.m_lIcons[i]->m_szType) != 0) {
            std::fprintf(stderr, "the type of icon %u finds no icon of that type\n", i);
            std::abort();
        }
        for (unsigned j = 0; store.m_lIcons[j] != found; ++j) {
            if (std::strcmp(store.m_lIcons[j]->m_szType, found->m_szType) == 0) {
                std::fprintf(stderr, "icon %u of the type comes before the one found\n", j);
                std::abort();
            }
        }
    }
    store.CleanUp();
    return 0;
}
