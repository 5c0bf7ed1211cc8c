// The new-adventure question.
#include "frontend/FENewGame.h"

#include "frontend/FEConsole.h"
#include "gui/View.h"

namespace {

char const* const kRowVoices[FENewGame::kRows] = {"FE_GEN_GLOBAL_YES_001", "FE_GEN_GLOBAL_NO_001"};

enum Row { kYes, kNo };

}  // namespace

FENewGame::FENewGame() : FEChoiceMenu(kLayout, kRows, kRowVoices, kNo, kScreenGameSub) {
    m_bMoveDoubleClick = true;
}

void FENewGame::Choose(unsigned const row) {
    if (row == kNo) {
        Exit();
        return;
    }
    // The menu is only hidden: the mission starts once the console has closed.
    m_pView->m_bVisible = false;
    FEConsole::ShowConsole(false, false);
    FEConsole::ShowPlane(true);
    FrontendState::s_eNextScreen = kScreenStartMission;
}
