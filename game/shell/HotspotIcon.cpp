// The hotspot icon table: reading "icons.xml", looking an icon up, freeing the table.
#include "shell/HotspotIcon.h"

#include "base/Str.h"
#include "xml/Document.h"

#include <cstring>

namespace {

// Null becomes an empty string, so every text field of an icon holds a heap copy for
// FreeHotspotIcons to free.
char* Copy(char const* const text) {
    return str::dup(text != nullptr ? text : "");
}

// "<packDir>/<picture>" on the heap, as long as it needs to be; empty without a picture.
char* PackPath(char const* const packDir, char const* const picture) {
    if (picture == nullptr) {
        return Copy(nullptr);
    }
    // The size covers both parts, the slash and the terminator. For example, "packs/a" (7) and
    // "x.png" (5) give 7 + 1 + 5 + 1 = 14.
    std::size_t const size = std::strlen(packDir) + 1 + std::strlen(picture) + 1;
    char* const path = new char[size];
    str::cpy(path, static_cast<unsigned>(size), packDir);
    str::cat(path, static_cast<unsigned>(size), "/");
    str::cat(path, static_cast<unsigned>(size), picture);
    return path;
}

}  // namespace

HotspotIcon const* FindHotspotIcon(HotspotIconList const& icons, char const* const type) {
    for (unsigned i = 0; i < icons.m_uiCount; ++i) {
        if (str::equals(icons[i]->m_szType, type, true)) {
            return icons[i];
        }
    }
    return nullptr;
}

void ReadHotspotIcons(HotspotIconList& icons, xml::Document const& document,
                      char const* const packDir) {
    // Only the root's first child is read; the entries are that element's children, and any later
    // siblings are ignored.
    xml::Element const* const top =
        document.m_pRoot != nullptr ? document.m_pRoot->IterateChildren(nullptr) : nullptr;
    if (top == nullptr) {
        return;
    }
    for (xml::Element const* entry = top->IterateChildren(nullptr); entry != nullptr;
         entry = top->IterateChildren(entry)) {
        bool const expansion = str::equals(entry->m_pName, "expansion_icon", true);
        // An "expansion_icon" is kept only while a pack is set, so PackPath always receives a
        // non-null directory.
        if (!str::equals(entry->m_pName, "icon", true) && !(expansion && packDir != nullptr)) {
            continue;
        }
        char const* const regular = entry->GetAttribute("reg_filename");
        char const* const lit = entry->GetAttribute("lit_filename");
        HotspotIcon* const icon = new HotspotIcon;
        icon->m_szRegular = expansion ? PackPath(packDir, regular) : Copy(regular);
        icon->m_szLit = expansion ? PackPath(packDir, lit) : Copy(lit);
        icon->m_szType = Copy(entry->GetAttribute("type"));
        icon->m_bExpansion = expansion;
        icons.Add(icon);
    }
}

// The count and data are reset afterwards, so the list can be refilled by a new read.
void FreeHotspotIcons(HotspotIconList& icons) {
    for (unsigned i = 0; i < icons.m_uiCount; ++i) {
        delete[] icons[i]->m_szRegular;
        delete[] icons[i]->m_szLit;
        delete[] icons[i]->m_szType;
        delete icons[i];
    }
    mem::DeleteBlock(icons.m_pData);
    icons.m_pData = nullptr;
    icons.m_uiCount = 0;
}
