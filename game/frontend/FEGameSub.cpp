// The adventure menu.
#include "frontend/FEGameSub.h"

#include "frontend/FEConsole.h"
#include "gui/View.h"
#include "shell/GameData.h"

namespace {

// Indexed by the Row enum: continue first, then new adventure.
char const* const kRowVoices[FEGameSub::kRows] = {"FE_GEN_MISSN_MENU_001", "FE_GEN_MISSN_MENU_002"};

enum Row { kContinue, kNewAdventure };

}  // namespace

FEGameSub::FEGameSub()
    : FEChoiceMenu(kLayout, kRows, kRowVoices, kContinue, kScreenGameMenu), m_bCanContinue(false) {}

bool FEGameSub::CanContinue() {
    GameData const* const data = GameData::s_pData;
    // The globe counts as seen when m_bFirstTimeMissionGlobeView is false; that or an active pack,
    // plus a non-guest player and an existing save, are all required.
    return (data->m_szPackDir != nullptr || !data->m_bFirstTimeMissionGlobeView) &&
           !data->m_bGuest && data->SaveExists();
}

void FEGameSub::Enter() {
    Arrive();
    // Computed again on each entry, so a save made since the last visit is picked up.
    m_bCanContinue = CanContinue();
    if (gui::View* const row = Row(kContinue)) {
        if (m_bCanContinue) {
            row->Enable();
        } else {
            row->Disable();
        }
    }
    // Without an adventure to continue, the highlight starts on the new-adventure row.
    m_uiCurrentItem = m_bCanContinue ? kContinue : kNewAdventure;
    SelectItem(m_uiCurrentItem, m_uiCurrentItem, false, false);
}

void FEGameSub::Choose(unsigned const row) {
    if (row == kContinue) {
        LeaveForGame(kScreenStartMission);
        return;
    }
    if (m_bCanContinue) {
        // The adventure so far would be lost: the child confirms first.
        LeaveForMenu(kScreenNewGame);
        return;
    }
    // With nothing to lose the new adventure starts at once; if the compass-rose story has not
    // played, the console stays paused behind static instead of closing.
    HideView();
    if (GameData::s_pData->m_bHasPlayedCompassRose) {
        FEConsole::ShowConsole(false, false);
    } else {
        // The compass-rose story comes first, over the console.
        FEConsole::PauseConsole();
        FEConsole::ShowStatic(true);
    }
    FEConsole::ShowPlane(true);
    FrontendState::s_eNextScreen = kScreenStartMission;
}

bool FEGameSub::Step(int const step) {
    if (!m_bCanContinue) {
        // Without row 0, down returns true and up returns false, and the highlight stays on row 1.
        return step > 0;
    }
    return FEChoiceMenu::Step(step);
}

void FEGameSub::TouchRow(unsigned const row) {
    if (m_bCanContinue) {
        FEChoiceMenu::TouchRow(row);
    }
}
