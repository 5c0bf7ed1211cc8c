// The stand-ins for the menus still to be built.
#include "frontend/FEStandInMenu.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "frontend/FrontendState.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"

FEStandInMenu::tKind const FEStandInMenu::s_aKinds[] = {
    {kScreenMicromods, "micromods", "TXT_FE_MICROMODS", nullptr, kScreenOptions, kBackPause,
     kChooseNothing},
};
// Counted from the table's size, so an added entry is counted with no other change; with the one
// entry it is 1.
unsigned const FEStandInMenu::s_uiKindCount = sizeof(s_aKinds) / sizeof(s_aKinds[0]);

namespace {

// Only a view whose type name is "textbox" takes the key; a missing view or a null key, such as
// the micromods entry's choose label, leaves the layout's own text.
void SetText(gui::View* const view, char const* const key) {
    if (view != nullptr && key != nullptr && str::cmp(view->GetTypeName(), "textbox") == 0) {
        static_cast<gui::TextBox*>(view)->SetText(key);
    }
}

}  // namespace

// A linear search where the first entry with that screen wins; the pointer is into the static
// table, so it stays valid for the program's life.
FEStandInMenu::tKind const* FEStandInMenu::FindKind(int const screen) {
    for (tKind const& kind : s_aKinds) {
        if (kind.m_iScreen == screen) {
            return &kind;
        }
    }
    return nullptr;
}

// m_kind is a reference, so kind has to be an entry of s_aKinds or another object that outlives
// the screen.
FEStandInMenu::FEStandInMenu(tKind const& kind) : FEScreen(kLayout), m_kind(kind) {
    static char const* const kNeeded[] = {"Title", "Choose", nullptr};
    ReportMissingViews(kNeeded);
    SetText(FindView("Title"), kind.m_sTitle);
    SetText(FindView("ChooseLabel"), kind.m_sChooseLabel);
    // The button shows only when the kind has a choice, so the micromods entry's Choose button is
    // hidden.
    if (gui::View* const choose = FindView("Choose")) {
        choose->m_bVisible = kind.m_eChoice != kChooseNothing;
    }
}

void FEStandInMenu::Enter() {
    Arrive();
}

void FEStandInMenu::Update(math::Fixed const dt) {
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    m_bUpdated = true;
    // The view is processed and the update flagged even while input is ignored; A is tested before
    // B and B before Home, so only the first of several presses in one frame acts.
    if (!ViewActive() || m_bJustEntered) {
        return;
    }
    bool const consoleA = FEConsole::WasAPressed();
    bool const consoleB = FEConsole::WasBPressed();
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    if ((pressed & io::kButtonA) != 0 || consoleA) {
        // A from the pad marks the console's A as selected too, so the console shows the press
        // wherever it came from.
        if (!consoleA) {
            FEConsole::SelectA(true);
        }
        AButtonPress();
    } else if ((pressed & io::kButtonB) != 0 || consoleB) {
        BackPressed(!consoleB);
        Exit();
    } else if ((pressed & io::kButtonHome) != 0) {
        AskToQuit();
    }
}

void FEStandInMenu::AButtonPress() {
    if (!ViewActive() || m_kind.m_eChoice == kChooseNothing) {
        return;
    }
    GameData* const data = GameData::s_pData;
    // For the quiz choice, the game data's quiz group and index go to FindFirstOpenQuiz; with no
    // quiz system or no open quiz, the menu stays as it is apart from a debug line.
    if (m_kind.m_eChoice == kChooseQuiz) {
        QuizSystem const* const quizzes = QuizSystem::m_pInstance;
        if (quizzes == nullptr ||
            !quizzes->FindFirstOpenQuiz(data->m_iQuizGroup, data->m_iQuizIndex)) {
            DebugPrintf("FEStandInMenu: no open quiz to play\n");
            return;
        }
    }
    PlaySound("PESK_MenuSelectSfx_6");
    data->StopDialogue();
    HideView();
    FEConsole::ShowConsole(false, false);
    if (m_kind.m_eChoice == kChooseQuiz) {
        FEConsole::ShowStatic(true);
    }
    FEConsole::ShowPlane(true);
    // The quiz choice asks for the quiz start, and any other choice asks for the headquarters
    // screen, which the front end starts without waiting for the launch.
    FrontendState::s_eNextScreen =
        m_kind.m_eChoice == kChooseQuiz ? kScreenStartQuiz : kScreenChooseHeadquarters;
}

void FEStandInMenu::LeaveScreen() {
    HideView();
    FEConsole::ShowStatic(true);
    if (m_kind.m_eBack == kBackFromJournal) {
        FEConsole::ShowConsole(true, false);
    } else {
        FEConsole::PauseConsole();
    }
}

void FEStandInMenu::Exit() {
    GameData::s_pData->StopDialogue();
    LeaveScreen();
    if (m_kind.m_eBack == kBackToMainMenu) {
        FEConsole::BackButton(false);
    }
    FrontendState::s_eNextScreen = static_cast<FrontendScreen>(m_kind.m_iBackScreen);
}

void FEStandInMenu::AskToQuit() {
    PlaySound("PESK_HomeSfx_6");
    LeaveScreen();
    FrontendState::s_eNextScreen = kScreenQuit;
}

// Returns true whatever the name, and unknown names do nothing; "BackToMain" goes back without the
// BackPressed call that B makes.
bool FEStandInMenu::Call(char const* const function, gui::Param const*, int) {
    if (!ViewActive() || m_bJustEntered) {
        return true;
    }
    if (str::equals(function, "Choose", true)) {
        AButtonPress();
    } else if (str::equals(function, "BackToMain", true)) {
        PlaySound("FE_GEN_FEND_SFX_004");
        Exit();
    } else if (str::equals(function, "ResetButtons", true)) {
        FEConsole::DeselectA();
        FEConsole::DeselectB();
    }
    return true;
}
