// The game menu.
#include "frontend/FEGameMenu.h"

#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "frontend/FrontendState.h"
#include "gui/View.h"
#include "shell/GameData.h"

#include <cstdlib>

namespace {

// Ordered as the Row enum below: entry n is the voice of row n.
char const* const kRowVoices[FEGameMenu::kRows] = {
    "FE_GEN_PLAY_MENU_001",    "FE_GEN_PLAY_MENU_002",    "FE_GEN_PLAY_MENU_003",
    "FE_GEN_TRAIN_MGMENU_002", "FE_GEN_TRAIN_MGMENU_004", "FE_GEN_TRAIN_MENU_002"};

// Row indices in the layout's order, matched against m_uiCurrentItem in AButtonPress.
enum Row { kMission, kExplorer, kQuizMenu, kScratchTraining, kSupplyTraining, kDerby };

}  // namespace

FEGameMenu::FEGameMenu() : FERowMenu(kLayout, kRows, kRowVoices) {}

void FEGameMenu::Update(math::Fixed const dt) {
    UpdateRows(dt, true);
}

void FEGameMenu::Enter() {
    // Any dialogue stops before Arrive, and the remembered row is highlighted again without its
    // voice.
    GameData::s_pData->StopDialogue();
    Arrive();
    SelectItem(m_uiCurrentItem, m_uiCurrentItem, false, false);
}

void FEGameMenu::Launch() {
    // Shared by the game modes: the console closes, static shows and the vehicle is shown.
    FEConsole::ShowConsole(false, false);
    FEConsole::ShowStatic(true);
    FEConsole::ShowPlane(true);
}

void FEGameMenu::AButtonPress() {
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    PlaySound("PESK_MenuSelectSfx_6");
    // The select sound plays even while the root is disabled, but then no row is acted on.
    if (!ViewActive()) {
        return;
    }
    switch (m_uiCurrentItem) {
        case kMission:
            // Both branches hide the view and ask for mission mode; only the console setup
            // differs.
            if (data->m_bHasPlayedCompassRose) {
                Launch();
            } else {
                // The compass-rose story comes first and launches the vehicle when it ends; the
                // monitor stays up meanwhile.
                FEConsole::ActivateButton(false);
                FEConsole::BackButton(false);
                FEConsole::ShowConsole(false, true);
                FEConsole::ShowStatic(true);
                FEConsole::PauseConsole();
                FEConsole::ShowPlane(false);
            }
            HideView();
            FrontendState::s_eNextScreen = kScreenStartMission;
            break;
        case kExplorer:
            HideView();
            FrontendState::s_eNextScreen = kScreenStartExplorer;
            Launch();
            break;
        case kQuizMenu:
            HideView();
            FrontendState::s_eNextScreen = kScreenQuizMenu;
            // The quiz menu is another front-end screen, so the console is paused behind static
            // rather than closed and nothing launches.
            FEConsole::ShowStatic(true);
            FEConsole::PauseConsole();
            break;
        case kScratchTraining:
        case kSupplyTraining:
            // Row 3 stores kScratchMatchTraining (1) and row 4 stores kSupplyDeliverTraining (3)
            // before the training screen is asked for.
            data->m_iTrainingType = m_uiCurrentItem == kScratchTraining ? kScratchMatchTraining
                                                                        : kSupplyDeliverTraining;
            HideView();
            FrontendState::s_eNextScreen = kScreenStartTraining;
            Launch();
            break;
        case kDerby:
            // The remainder of std::rand() by 7 picks a zone from 0 to 6.
            data->m_iDerbyZone = std::rand() % kDerbyZones;
            HideView();
            FrontendState::s_eNextScreen = kScreenStartDerby;
            Launch();
            break;
        // An index past the six rows does nothing.
        default:
            break;
    }
}

void FEGameMenu::Exit() {
    GameData::s_pData->StopDialogue();
    HideView();
    // The back button is switched off on the way back to the main menu.
    FEConsole::BackButton(false);
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    FrontendState::s_eNextScreen = kScreenMainMenu;
}

void FEGameMenu::GoBack(bool const key) {
    BackPressed(key);
    Exit();
}

void FEGameMenu::AskToQuit() {
    PlaySound("PESK_HomeSfx_6");
    HideView();
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    FrontendState::s_eNextScreen = kScreenQuit;
}

void FEGameMenu::OtherCall(char const* const function) {
    if (str::equals(function, "BackToMain", true)) {
        Exit();
    }
}
