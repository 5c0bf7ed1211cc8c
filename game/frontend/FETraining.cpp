// The training menu.
#include "frontend/FETraining.h"

#include "frontend/FEConsole.h"
#include "gui/View.h"
#include "shell/GameData.h"

namespace {

// One voice key per row, row 0 first; the array is sized by kRows, so more keys than rows will not
// compile.
char const* const kRowVoices[FETraining::kRows] = {"FE_GEN_TRAIN_MENU_001",
                                                   "FE_GEN_TRAIN_MENU_002"};

}  // namespace

FETraining::FETraining()
    : FEChoiceMenu(kLayout, kRows, kRowVoices, 0, kScreenGameMenu),
      m_bIntroRunning(false),
      m_bFirstUpdate(false) {
    // The highlight wraps from the last row to the first and back.
    m_eEdge = kEdgeWrap;
}

void FETraining::Update(math::Fixed const dt) {
    bool const consoleA = FEConsole::WasAPressed();
    bool const consoleB = FEConsole::WasBPressed();
    // Skipped on the first Update after the first visit's Enter, so the introduction's end is
    // checked, and the menu enabled again, only from the next frame on, once no voice line plays.
    if (m_pView != nullptr && m_bIntroRunning && !m_bFirstUpdate &&
        !GameData::s_pData->IsVoicePlaying()) {
        m_bIntroRunning = false;
        m_pView->Enable();
    }
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    m_bFirstUpdate = false;
    m_bUpdated = true;
    if (ViewActive()) {
        TakeInput(consoleA, consoleB);
    }
}

void FETraining::Enter() {
    m_bJustEntered = true;
    if (m_pView != nullptr) {
        m_pView->Enable();
    }
    SelectItem(m_uiCurrentItem, m_uiCurrentItem, false, false);
    GameData* const data = GameData::s_pData;
    if (data->m_bHasSeenTrainingMenu) {
        data->PlayDialogueByID("FE_GEN_TRAIN_INTRO_004", true);
        m_bIntroRunning = m_bFirstUpdate = false;
        return;
    }
    data->PlayDialogueByID("FE_GEN_TRAIN_INTRO_001", true);
    data->PlayDialogueByID("FE_GEN_TRAIN_INTRO_002", true);
    data->PlayDialogueByID("FE_GEN_TRAIN_INTRO_003", true);
    // The flag is saved before the introduction ends, so leaving during it does not play it again
    // on the next visit.
    data->m_bHasSeenTrainingMenu = true;
    data->Save();
    m_bIntroRunning = m_bFirstUpdate = true;
    if (m_pView != nullptr) {
        m_pView->Disable();
    }
}

void FETraining::Choose(unsigned const row) {
    // Row 0 leads to the minigame menu, and any other row leads to the derby menu.
    LeaveForMenu(row == 0 ? kScreenTrainingMiniGames : kScreenTrainingDerby);
}
