// The minigame training menu.
#include "frontend/FEMiniGames.h"

#include "io/IO_Input.h"
#include "shell/GameData.h"

namespace {

// Row voices in row order, one per minigame, matching the training kinds Choose stores.
char const* const kRowVoices[FEMiniGames::kRows] = {
    "FE_GEN_TRAIN_MGMENU_001", "FE_GEN_TRAIN_MGMENU_002", "FE_GEN_TRAIN_MGMENU_003",
    "FE_GEN_TRAIN_MGMENU_004"};

// kLevelDown and kLevelUp are tested against the pressed buttons in NoChoice, only while cheats
// are on.
constexpr ButtonMask kLevelDown = 0x80;
constexpr ButtonMask kLevelUp = 0x100;

}  // namespace

FEMiniGames::FEMiniGames() : FEChoiceMenu(kLayout, kRows, kRowVoices, 0, kScreenTraining) {
    // Past either end the row is said again.
    m_eEdge = kEdgeRepeat;
}

void FEMiniGames::Choose(unsigned const row) {
    // The row number is stored as the training kind, so row 2 gives training type 2.
    GameData::s_pData->m_iTrainingType = static_cast<int>(row);
    LeaveForGame(kScreenStartTraining);
}

void FEMiniGames::NoChoice() {
    GameData* const data = GameData::s_pData;
    if (!data->m_bCheatsEnabled) {
        return;
    }
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    // The two tests are independent, so both buttons in one frame at level 1 lower then raise it
    // back to 1; the bounds keep the level within 0 to kTopLevel.
    if ((pressed & kLevelDown) != 0 && data->m_iCurrLevel > 0) {
        --data->m_iCurrLevel;
    }
    if ((pressed & kLevelUp) != 0 && data->m_iCurrLevel < kTopLevel) {
        ++data->m_iCurrLevel;
    }
}
