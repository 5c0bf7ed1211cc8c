// The main menu.
#include "frontend/FEMenu.h"

#include "frontend/FEConsole.h"
#include "frontend/FrontendState.h"
#include "gui/View.h"
#include "progress/AdventureCards.h"
#include "shell/GameData.h"

#include <cstdlib>

namespace {

// Row voices in row order, handed to FERowMenu by the constructor; they must line up entry for
// entry with kRowScreens, because AButtonPress indexes both with m_uiCurrentItem.
char const* const kRowVoices[FEMenu::kRows] = {"FE_GEN_MAIN_MENU_001", "FE_GEN_MAIN_MENU_004",
                                               "FE_GEN_MAIN_MENU_007", "FE_GEN_MAIN_MENU_006"};
// The screen each row opens; AButtonPress checks m_uiCurrentItem < kRows before reading it, and
// the kScreenJournal entry takes its own console path.
FrontendScreen const kRowScreens[FEMenu::kRows] = {kScreenGameMenu, kScreenJournal, kScreenOptions,
                                                   kScreenExpansions};
// Enter picks from these with std::rand() % 4, so the array must keep at least four entries.
char const* const kChooseVoices[] = {"FE_GEN_CHOOSE_OPTION_001", "FE_GEN_CHOOSE_OPTION_006",
                                     "FE_GEN_CHOOSE_OPTION_007", "FE_GEN_CHOOSE_OPTION_008"};

// A random bit picks the "_001"-style variant a or b.
char const* EitherOf(char const* const a, char const* const b) {
    // Even rand() results give a and odd ones give b, so each variant comes up about half the
    // time.
    return std::rand() % 2 == 0 ? a : b;
}

}  // namespace

FEMenu::FEMenu() : FERowMenu(kLayout, kRows, kRowVoices) {
    static char const* const kNeeded[] = {"Editor", nullptr};
    ReportMissingViews(kNeeded);
    // FindView gives null when the layout has no "Editor"; ReportMissingViews above only reports
    // the gap, so the hiding is skipped rather than crashing.
    if (gui::View* const editor = FindView("Editor")) {
        editor->m_bVisible = false;
        editor->Disable();
    }
}

void FEMenu::Update(math::Fixed const dt) {
    UpdateRows(dt, false);
}

void FEMenu::Enter() {
    Arrive();
    GameData* const data = GameData::s_pData;
    AdventureCards* const cards = AdventureCards::m_pInstance;
    // The flag is set and saved before the lines are queued, so a later Enter never repeats the
    // welcome, even if this one is cut short; both lines are queued, welcome first.
    if (!data->m_bHasSeenMainMenu) {
        data->m_bHasSeenMainMenu = true;
        data->Save();
        data->PlayDialogueByID(EitherOf("FE_GEN_CHOOSE_OPTION_004", "FE_GEN_CHOOSE_OPTION_005"),
                               true);
        data->PlayDialogueByID(kChooseVoices[std::rand() % 4], true);
    } else if (cards != nullptr && cards->m_bHasUnlockedNewCard) {
        data->PlayDialogueByID(EitherOf("FE_GEN_MMENU_PROMPT_004", "FE_GEN_MMENU_PROMPT_005"),
                               true);
        // Clearing and saving the flag limits the card prompt to one visit per dealt card; this
        // branch queues no choose line.
        cards->m_bHasUnlockedNewCard = false;
        cards->Save();
    } else {
        data->PlayDialogueByID(kChooseVoices[std::rand() % 4], true);
    }
    // Old and new row are the same and both voice flags are false, so the last row is re-lit
    // without speaking.
    SelectItem(m_uiCurrentItem, m_uiCurrentItem, false, false);
}

void FEMenu::AButtonPress() {
    PlaySound("PESK_MenuSelectSfx_6");
    // The select sound plays before this check, so an ignored press still clicks.
    if (!ViewActive() || m_uiCurrentItem >= kRows) {
        return;
    }
    HideView();
    // Only the journal stops the dialogue and closes the whole console; the other rows pause the
    // console under static and show its back button.
    if (kRowScreens[m_uiCurrentItem] == kScreenJournal) {
        GameData::s_pData->StopDialogue();
        // The journal takes the whole screen: the buttons, the console and the monitor close.
        FEConsole::ShowConsole(false, false);
        FEConsole::ShowStatic(true);
    } else {
        FEConsole::ShowStatic(true);
        FEConsole::PauseConsole();
        // The next menus have a back action.
        FEConsole::BackButton(true);
    }
    // The next screen is set last, after the console has been told how to change.
    FrontendState::s_eNextScreen = kRowScreens[m_uiCurrentItem];
}

// Unlike the journal path, the console stays paused under static with its back button up while the
// quit question shows.
void FEMenu::AskToQuit() {
    PlaySound("PESK_HomeSfx_6");
    HideView();
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    FEConsole::BackButton(true);
    FrontendState::s_eNextScreen = kScreenQuit;
}
