// The vehicles-and-themes menu.
#include "frontend/FEMicromods.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "progress/MicromodSystem.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"

namespace {

// The numbered lines' ids fit in this.
constexpr unsigned kLineSize = 24;

using Micromod = MicromodSystem::Micromod;

// Zero while no MicromodSystem exists, so every lookup below sees an empty list instead of
// dereferencing null.
unsigned MicromodCount() {
    MicromodSystem const* const micromods = MicromodSystem::m_pInstance;
    return micromods != nullptr ? micromods->m_lMicromods.m_uiCount : 0;
}

// Null for any index at or past the count, including every index while the system is missing;
// callers test for null instead of bounds.
Micromod* GetMicromod(unsigned const index) {
    return index < MicromodCount() ? MicromodSystem::m_pInstance->m_lMicromods[index] : nullptr;
}

// Micromod index + 1 spoken in the numbered line of that stem; queue: after the lines playing.
void PlayNumberedLine(char const* const stem, unsigned const index, bool const queue) {
    // With stem "FE_GEN_MMOD_NAME_" and index 2, the number 3 is formatted onto the stem in this
    // kLineSize buffer.
    char id[kLineSize];
    FormatNumberedSoundID(id, sizeof id, stem, index + 1);
    GameData::s_pData->PlayDialogueByID(id, queue);
}

void SetVisible(gui::View* const view, bool const visible) {
    if (view != nullptr) {
        view->m_bVisible = visible;
    }
}

// Both the row and its "Text" child may be missing; either gives a silent no-op.
void SetTextColor(gui::View* const row, gfx::Color4 const& color) {
    if (gui::View* const text = row != nullptr ? row->GetSubview("Text") : nullptr) {
        text->m_color = color;
        text->ColorChanged();
    }
}

}  // namespace

FEMicromods::FEMicromods()
    : FEScrollMenu(kLayout), m_uiCurrentMod(0), m_bIntroRunning(false), m_bFirstUpdate(false) {
    static char const* const kNeeded[] = {"items", "UpArrow", "DownArrow", nullptr};
    ReportMissingViews(kNeeded);
    // The "items" test sits in the loop condition, so a layout without it logs no per-row
    // messages; ReportMissingViews has already named it.
    for (unsigned row = 0; FindView("items") != nullptr && row < kRows; ++row) {
        if (Row(row) == nullptr) {
            DebugPrintf("FEMicromods: %s has no row %u\n", kLayout, row);
        }
    }
    FEConsole::InitMenu(m_pView, kRows, false);
}

unsigned FEMicromods::EntryCount() const {
    return MicromodCount();
}

void FEMicromods::PlaySound() {
    GameData* const data = GameData::s_pData;
    // The current line stops before anything new plays, so fast scrolling never stacks micromod
    // names.
    data->StopDialogue();
    Micromod const* const micromod = GetMicromod(m_uiCurrentMod);
    if (micromod == nullptr) {
        return;
    }
    // Owned: only its name. Not owned: its numbered info line, then the shared "_010" line queued
    // after it.
    if (micromod->m_bUnlocked) {
        PlayNumberedLine("FE_GEN_MMOD_NAME_", m_uiCurrentMod, false);
    } else {
        PlayNumberedLine("FE_GEN_MMOD_INFON_", m_uiCurrentMod, false);
        data->PlayDialogueByID("FE_GEN_MMOD_INFON_010", true);
    }
}

void FEMicromods::SelectItem(unsigned const newItem, unsigned const oldItem,
                             bool const doubleClickVoice, bool) {
    // Nothing changes while the view is disabled, for example during the first visit's
    // introduction.
    if (!ViewActive()) {
        return;
    }
    if (doubleClickVoice) {
        GameData::s_pData->PlayDoubleClickVO();
    }
    SetTextColor(Row(oldItem), kRowWhite);
    // m_uiCurrentMod - m_uiCurrentItem is the list index at the window's top row; adding newItem
    // gives the micromod that row shows. With micromod 7 on row 5 the top is 2, so row 3 shows
    // micromod 5.
    Micromod const* const shown = GetMicromod(m_uiCurrentMod - m_uiCurrentItem + newItem);
    SetTextColor(Row(newItem), shown != nullptr && shown->m_bUnlocked ? kRowLit : kRowWhite);
    SetVisible(Child(Row(newItem), "Selection"), true);
}

void FEMicromods::UpdateTable(unsigned const row) {
    // The window's top micromod: with m_uiCurrentMod 6 on row 5, rows 0 to 5 show micromods 1 to
    // 6.
    unsigned const first = m_uiCurrentMod - m_uiCurrentItem;
    for (unsigned i = 0; i < kRows; ++i) {
        gui::View* const view = Row(i);
        if (view == nullptr) {
            continue;
        }
        // A list shorter than the window leaves its last rows empty.
        Micromod const* const micromod = GetMicromod(first + i);
        // Rows past the list's end are hidden and their text is blanked, so a short list shows no
        // stale names.
        view->m_bVisible = micromod != nullptr;
        SetVisible(Child(view, "Selection"), false);
        if (gui::TextBox* const text = AsTextBox(Child(view, "Text"))) {
            text->SetText(micromod != nullptr ? micromod->m_szName : "");
        }
        SetTextColor(view, kRowWhite);
        SetVisible(Child(view, "Check"), micromod != nullptr && micromod->m_bActive);
        SetVisible(Child(view, "Lock"), micromod != nullptr && !micromod->m_bUnlocked);
    }
    // Every row has just been set back to white with "Selection" hidden, so this call leaves only
    // the given row lit.
    SelectItem(row, row, false, true);
    ShowArrows(m_uiCurrentMod);
}

void FEMicromods::MoveUp() {
    // At micromod 0 nothing moves and no sound plays, but the table is still redrawn.
    if (m_uiCurrentMod > 0) {
        --m_uiCurrentMod;
        PlaySound(kHighlightSound);
        PlaySound();
    }
    // When the highlight is already on row 0, only m_uiCurrentMod drops, so the computed top index
    // falls by one and the window scrolls up.
    if (m_uiCurrentItem > 0) {
        SelectItem(m_uiCurrentItem - 1, m_uiCurrentItem, false, true);
        --m_uiCurrentItem;
    }
    // Otherwise the window has scrolled up: only the micromod changed.
    UpdateTable(m_uiCurrentItem);
}

void FEMicromods::MoveDown() {
    // From micromod 5 on row 5, if the window's last row is 5, the micromod becomes 6 and the row
    // stays 5, so the top moves from 0 to 1.
    if (m_uiCurrentMod + 1 < MicromodCount()) {
        ++m_uiCurrentMod;
        PlaySound(kHighlightSound);
        PlaySound();
        // The highlight goes down to the window's last row, then the window scrolls.
        if (m_uiCurrentItem + 1 < WindowRows()) {
            SelectItem(m_uiCurrentItem + 1, m_uiCurrentItem, false, true);
            ++m_uiCurrentItem;
        }
    }
    UpdateTable(m_uiCurrentItem);
}

void FEMicromods::AButtonPress() {
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    Micromod const* const micromod = GetMicromod(m_uiCurrentMod);
    if (micromod == nullptr) {
        return;
    }
    // A micromod not yet owned gives the refusal sound and line; nothing is toggled or saved.
    if (!micromod->m_bUnlocked) {
        PlaySound("FE_GEN_FEND_SFX_003");
        data->PlayDialogueByID("FE_GEN_MMOD_MENU_001", false);
        return;
    }
    PlaySound("PESK_MenuSelectSfx_6");
    MicromodSystem* const micromods = MicromodSystem::m_pInstance;
    if (micromod->m_bActive) {
        micromods->Deactivate(m_uiCurrentMod);
    } else {
        micromods->Activate(m_uiCurrentMod);
        // Only switching on speaks the micromod's info line; switching off is silent apart from
        // the select sound.
        PlayNumberedLine("FE_GEN_MMOD_INFO_", m_uiCurrentMod, false);
    }
    UpdateTable(m_uiCurrentItem);
    // Only a theme re-skins the console, and only after the table shows the new state.
    if (str::equals(micromod->m_szType, MicromodSystem::kTheme, true)) {
        FEConsole::ChangeTheme();
    }
    // Saved after every toggle, since the game data keeps the active vehicle and theme.
    data->Save();
}

void FEMicromods::Enter() {
    Arrive();
    ArrowsAtRest();
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    // Each visit starts at the top of the list with the highlight on row 0.
    m_uiCurrentItem = m_uiCurrentMod = 0;
    SelectItem(0, 0, false, false);
    UpdateTable(0);
    if (data->m_bHasSeenMicromodMenu) {
        data->PlayDialogueByID("FE_GEN_MMOD_INTRO_004", true);
        m_bIntroRunning = m_bFirstUpdate = false;
        return;
    }
    for (char const* const line :
         {"FE_GEN_MMOD_INTRO_001", "FE_GEN_MMOD_INTRO_002", "FE_GEN_MMOD_INTRO_003"}) {
        data->PlayDialogueByID(line, true);
    }
    // Both flags are set so that BeforeProcess skips the frame after Enter, when the queued lines
    // may not have started yet.
    m_bIntroRunning = m_bFirstUpdate = true;
    if (m_pView != nullptr) {
        m_pView->Disable();
    }
    // Marked seen and saved at once, so leaving during the introduction still never plays it
    // again.
    data->m_bHasSeenMicromodMenu = true;
    data->Save();
}

void FEMicromods::BeforeProcess() {
    // Trace: Enter sets both flags; the next BeforeProcess only clears m_bFirstUpdate; later ones
    // enable the view on the first frame with no voice playing.
    if (!m_bFirstUpdate && m_bIntroRunning && !GameData::s_pData->IsVoicePlaying()) {
        m_bIntroRunning = false;
        if (m_pView != nullptr) {
            m_pView->Enable();
        }
    }
    m_bFirstUpdate = false;
}

void FEMicromods::TouchRow(unsigned const newItem) {
    // A touched row becomes a list index from the window's top: micromod 7 on row 5 gives top 2,
    // so touching row 1 gives micromod 3.
    m_uiCurrentMod = m_uiCurrentMod - m_uiCurrentItem + newItem;
    PlaySound();
    // The old row is passed before m_uiCurrentItem changes so its text returns to white; the true
    // flag plays the double-touch prompt.
    SelectItem(newItem, m_uiCurrentItem, true, true);
    m_uiCurrentItem = newItem;
    UpdateTable(newItem);
    PlaySound(kHighlightSound);
}
