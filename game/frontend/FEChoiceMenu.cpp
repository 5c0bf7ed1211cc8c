// The further choice menus' common ground.
#include "frontend/FEChoiceMenu.h"

#include "frontend/FEConsole.h"
#include "gui/View.h"
#include "shell/GameData.h"

FEChoiceMenu::FEChoiceMenu(char const* const layout, unsigned const rows,
                           char const* const* const rowVoices, unsigned const firstRow,
                           FrontendScreen const back)
    : FERowMenu(layout, rows, rowVoices, false), m_eBackScreen(back) {
    // Set after the base is built, so Enter shows this row highlighted until the child moves.
    m_uiCurrentItem = firstRow;
}

void FEChoiceMenu::Update(math::Fixed const dt) {
    UpdateRows(dt, false);
}

void FEChoiceMenu::Enter() {
    Arrive();
    // Old and new row are the same, so only the highlight is drawn and no line is spoken.
    SelectItem(m_uiCurrentItem, m_uiCurrentItem, false, false);
}

void FEChoiceMenu::AButtonPress() {
    GameData::s_pData->StopDialogue();
    PlaySound("PESK_MenuSelectSfx_6");
    // The choice sound plays even when the root is disabled; only the choice waits for an active
    // view.
    if (ViewActive()) {
        Choose(m_uiCurrentItem);
    }
}

void FEChoiceMenu::Exit() {
    // Without the layout nothing happens, not even stopping the line.
    if (m_pView == nullptr) {
        return;
    }
    GameData::s_pData->StopDialogue();
    LeaveForMenu(m_eBackScreen);
}

void FEChoiceMenu::GoBack(bool const key) {
    BackPressed(key);
    Exit();
}

void FEChoiceMenu::AskToQuit() {
    PlaySound("PESK_HomeSfx_6");
    LeaveForMenu(kScreenQuit);
}

void FEChoiceMenu::LeaveForMenu(FrontendScreen const screen) {
    HideView();
    // The console stays up with static on the monitor and its panel paused for the next menu.
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    FrontendState::s_eNextScreen = screen;
}

void FEChoiceMenu::LeaveForGame(FrontendScreen const screen) {
    HideView();
    // Unlike LeaveForMenu, the vehicle is shown and the console closes fully (monitor included),
    // which later lets the vehicle's launch begin.
    FEConsole::ShowPlane(true);
    FEConsole::ShowConsole(false, false);
    FrontendState::s_eNextScreen = screen;
}
