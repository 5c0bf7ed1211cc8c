// The badges menu.
#include "frontend/FEBadges.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "progress/BadgeSystem.h"
#include "shell/GameData.h"

#include <cstdio>
#include <cstdlib>

namespace {

unsigned BadgeCount() {
    BadgeSystem const* const badges = BadgeSystem::m_pInstance;
    return badges != nullptr ? badges->m_lBadges.m_uiCount : 0;
}

BadgeSystem::Badge const* GetBadge(unsigned const index) {
    return index < BadgeCount() ? BadgeSystem::m_pInstance->m_lBadges[index] : nullptr;
}

}  // namespace

FEBadges::FEBadges() : FEScrollMenu(kLayout), m_uiCurrentBadge(0) {
    static char const* const kNeeded[] = {"items", "UpArrow", "DownArrow", nullptr};
    ReportMissingViews(kNeeded);
    ShowAndEnable(FindView("UpArrow"), false);
    gui::View* const items = FindView("items");
    for (unsigned row = 0; row < kRows; ++row) {
        gui::View* const view =
            items != nullptr ? items->GetChildByID(static_cast<int>(row)) : nullptr;
        if (items != nullptr && view == nullptr) {
            DebugPrintf("FEBadges: %s has no row %u\n", kLayout, row);
        }
        BadgeSystem::Badge const* const badge = GetBadge(row);
        if (gui::TextBox* const text = AsTextBox(Child(view, "Text"))) {
            text->SetText(badge != nullptr ? badge->m_szName : "");
        }
    }
    FEConsole::InitMenu(m_pView, kRows, false);
}

unsigned FEBadges::EntryCount() const {
    return BadgeCount();
}

void FEBadges::UpdateTable() {
    gui::View* const items = FindView("items");
    if (items == nullptr) {
        return;
    }
    unsigned const first = m_uiCurrentBadge - m_uiCurrentItem;
    for (unsigned row = 0; row < kRows; ++row) {
        gui::View* const view = items->GetChildByID(static_cast<int>(row));
        if (view == nullptr) {
            continue;
        }
        // A list shorter than the window leaves its last rows empty.
        BadgeSystem::Badge const* const badge = GetBadge(first + row);
        view->m_bVisible = badge != nullptr;
        if (gui::TextBox* const text = AsTextBox(Child(view, "Text"))) {
            text->SetText(badge != nullptr ? badge->m_szName : "");
            bool const lit = row == m_uiCurrentItem && badge != nullptr && badge->m_bUnlocked;
            text->m_color = lit ? kRowLit : kRowWhite;
            text->ColorChanged();
        }
        if (gui::View* const lock = Child(view, "Lock")) {
            lock->m_bVisible = badge != nullptr && !badge->m_bUnlocked;
        }
    }
    ShowArrows(m_uiCurrentBadge);
}

void FEBadges::SelectItem(unsigned const newItem, unsigned, bool const doubleClickVoice, bool) {
    gui::View* const items = FindView("items");
    for (unsigned row = 0; items != nullptr && row < kRows; ++row) {
        if (gui::View* const selection =
                Child(items->GetChildByID(static_cast<int>(row)), "Selection")) {
            selection->m_bVisible = false;
        }
    }
    if (doubleClickVoice) {
        GameData::s_pData->PlayDoubleClickVO();
    }
    if (items != nullptr) {
        if (gui::View* const selection =
                Child(items->GetChildByID(static_cast<int>(newItem)), "Selection")) {
            selection->m_bVisible = true;
        }
    }
}

void FEBadges::MoveUp() {
    if (m_uiCurrentBadge > 0) {
        --m_uiCurrentBadge;
        GameData::s_pData->PlayDialogueByID(GetBadge(m_uiCurrentBadge)->m_szVoName, false);
    }
    if (m_uiCurrentItem > 0) {
        PlaySound(kHighlightSound);
        SelectItem(m_uiCurrentItem - 1, m_uiCurrentItem, false, true);
        --m_uiCurrentItem;
    }
    // Otherwise the window has scrolled up: only the badge changed.
    UpdateTable();
}

void FEBadges::MoveDown() {
    unsigned const count = BadgeCount();
    if (m_uiCurrentBadge + 1 < count) {
        ++m_uiCurrentBadge;
        GameData::s_pData->PlayDialogueByID(GetBadge(m_uiCurrentBadge)->m_szVoName, false);
        // The highlight goes down to the window's last row, then the window scrolls.
        if (m_uiCurrentItem + 1 < WindowRows()) {
            PlaySound(kHighlightSound);
            SelectItem(m_uiCurrentItem + 1, m_uiCurrentItem, false, true);
            ++m_uiCurrentItem;
        }
    }
    UpdateTable();
}

void FEBadges::AButtonPress() {
    BadgeSystem::Badge const* const badge = GetBadge(m_uiCurrentBadge);
    if (!ViewActive() || badge == nullptr) {
        return;
    }
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    if (badge->m_bUnlocked) {
        PlaySound("PESK_MenuSelectSfx_6");
        data->PlayDialogueByID(badge->m_szVoOpen, true);
        char line[32];
        std::snprintf(line, sizeof line, "FE_GEN_BADGE_OPENT_00%d", std::rand() % 4 + 1);
        data->PlayDialogueByID(line, true);
        data->StopSFXIfPlaying("FE_GEN_BADGE_OPENO_001");
        PlaySound("FE_GEN_BADGE_OPENO_001");
    } else {
        PlaySound("FE_GEN_FEND_SFX_003");
        data->PlayDialogueByID(badge->m_szVoLocked, true);
    }
}

void FEBadges::Enter() {
    Arrive();
    ArrowsAtRest();
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    m_uiCurrentItem = m_uiCurrentBadge = 0;
    SelectItem(0, 0, false, false);
    UpdateTable();
    data->PlayDialogueByID("FE_GEN_BADGES_INTRO_001", true);
    BadgeSystem* const badges = BadgeSystem::m_pInstance;
    if (badges == nullptr || badges->m_uiNumNewBadgesEarned == 0) {
        return;
    }
    bool const one = badges->m_uiNumNewBadgesEarned == 1;
    data->PlayDialogueByID(one ? "FE_GEN_BADGES_INTRO_002" : "FE_GEN_BADGES_INTRO_004", true);
    data->PlayDialogueByID(one ? "FE_GEN_BADGES_INTRO_003" : "FE_GEN_BADGES_INTRO_005", true);
    badges->m_uiNumNewBadgesEarned = 0;
    badges->Save();
}

void FEBadges::TouchRow(unsigned const newItem) {
    PlaySound(kHighlightSound);
    m_uiCurrentBadge = m_uiCurrentBadge - m_uiCurrentItem + newItem;
    SelectItem(newItem, m_uiCurrentItem, true, true);
    m_uiCurrentItem = newItem;
    GameData::s_pData->PlayDialogueByID(GetBadge(m_uiCurrentBadge)->m_szVoName, false);
    UpdateTable();
}
