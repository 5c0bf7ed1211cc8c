// The registry that shares fonts by name with a reference count.
#include "gfx/Font.h"

#include "base/Debug.h"
#include "base/Str.h"

namespace gfx {

Wug::ExpList<FontManager::tFontRes>* FontManager::s_pList = nullptr;

namespace {

// Matches by pointer, not by name, and returns -1 both when no registry exists and when the
// pointer is not in it, so GetRefCount and ReleaseFont can treat the two cases alike.
int FindFont(Font const* const font) {
    Wug::ExpList<FontManager::tFontRes> const* const list = FontManager::s_pList;
    if (list == nullptr) {
        return -1;
    }
    for (unsigned i = 0; i < list->m_uiCount; ++i) {
        if (list->m_pData[i].m_pFont == font) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DeleteEmptyList() {
    if (FontManager::s_pList != nullptr && FontManager::s_pList->m_uiCount == 0) {
        delete FontManager::s_pList;
        FontManager::s_pList = nullptr;
    }
}

}  // namespace

// A linear scan by name. A font whose .fnt failed to load is still registered, so later requests
// for that name share the empty font rather than load it again.
Font* FontManager::CreateFont(char const* const name) {
    if (s_pList == nullptr) {
        s_pList = new Wug::ExpList<tFontRes>(kListGrow);
    }
    for (unsigned i = 0; i < s_pList->m_uiCount; ++i) {
        tFontRes& entry = s_pList->m_pData[i];
        if (str::pcmp(entry.m_pFont->GetName(), name) == 0) {
            ++entry.m_iRefCount;
            return entry.m_pFont;
        }
    }
    Font* const font = new Font(name);
    s_pList->Add(tFontRes{font, 1});
    return font;
}

void FontManager::ReleaseFont(Font* const font) {
    if (s_pList == nullptr) {
        return;
    }
    if (s_pList->m_uiCount != 0) {
        int const index = FindFont(font);
        if (index < 0) {
            DebugPrintf("FontManager: released a font it does not hold\n");
            return;
        }
        tFontRes& entry = s_pList->m_pData[index];
        // A count at or below zero ends the entry. The hole is filled from the back, so the order
        // of entries, and any index FindFont gave earlier, changes: releasing A for the last time
        // from A, B, C leaves C, B.
        if (--entry.m_iRefCount <= 0) {
            delete entry.m_pFont;
            // The last entry fills the hole.
            entry = s_pList->m_pData[s_pList->m_uiCount - 1];
            --s_pList->m_uiCount;
        }
    }
    DeleteEmptyList();
}

int FontManager::GetRefCount(Font const* const font) {
    int const index = FindFont(font);
    return index < 0 ? 0 : s_pList->m_pData[index].m_iRefCount;
}

}  // namespace gfx
