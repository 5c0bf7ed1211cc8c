// The hotspot icons of "icons.xml": a hotspot type's normal and lit icon pictures, including
// those an expansion pack adds.
#pragma once

#include "core/List.h"

namespace xml {
class Document;
}

// One entry; the texts are heap copies owned by the game data store (GameData::HotspotIcon).
struct HotspotIcon {
    char* m_szRegular;
    char* m_szLit;
    char* m_szType;
    // The two pictures are full paths inside the active expansion pack.
    bool m_bExpansion;
};

using HotspotIconList = Wug::List<HotspotIcon*>;

// The first icon whose type equals type exactly (case-sensitive), or null.
HotspotIcon const* FindHotspotIcon(HotspotIconList const& icons, char const* type);

// Appends an icon per entry of the document, in file order: the children "icon" and, while
// packDir is set, "expansion_icon" (pictures "<packDir>/<picture>") of its first top-level
// element. A missing attribute leaves its text empty.
void ReadHotspotIcons(HotspotIconList& icons, xml::Document const& document, char const* packDir);

// Frees every icon with its texts, then the list's array.
void FreeHotspotIcons(HotspotIconList& icons);
