// The quit question.
#include "frontend/FEQuitMenu.h"

#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "frontend/FrontendState.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"

namespace {

// Names of the two answer views under the layout's root; ShowFace, Highlight, Update and Call all
// look the buttons up by these.
constexpr char kYes[] = "Yes";
constexpr char kNo[] = "No";
// Each answer's spoken word is played when it becomes highlighted. AButtonPress and Back stop both
// with StopSFXIfPlaying once the question is answered or left.
constexpr char kYesVoice[] = "FE_GEN_GLOBAL_YES_001";
constexpr char kNoVoice[] = "FE_GEN_GLOBAL_NO_001";
constexpr char kHighlightSound[] = "PESK_FieldHighlight_6";

// The pressed picture of a d-pad move shows this long: 0.125 s.
constexpr math::Fixed kFlashTime = math::Fixed::FromRaw(0x2000);

}  // namespace

// No starts highlighted and the main menu is the return screen until SetNextScreen changes it. The
// name list ends in null for ReportMissingViews.
FEQuitMenu::FEQuitMenu()
    : FEScreen(kLayout),
      m_iReturnScreen(kScreenMainMenu),
      m_bYesSelected(false),
      m_bNoSelected(true),
      m_bQuitRequested(false),
      m_bBackRequested(false),
      m_bWaitingToShow(true),
      m_bFlashing(false),
      m_fFlashTimer(0) {
    static char const* const kNeeded[] = {kYes, kNo, nullptr};
    ReportMissingViews(kNeeded);
}

// If either the button or its face is missing, nothing changes, so a layout without a "BG" child
// simply shows no highlight.
void FEQuitMenu::ShowFace(char const* const button, char const* const face, bool const show) const {
    gui::View* const answer = FindView(button);
    gui::View* const view = answer != nullptr ? answer->GetSubview(face) : nullptr;
    if (view != nullptr) {
        view->m_bVisible = show;
    }
}

void FEQuitMenu::ShowFaces(char const* const button, bool const pressed, bool const bg) const {
    ShowFace(button, "Select", pressed);
    ShowFace(button, "Normal", !pressed);
    ShowFace(button, "BG", bg);
}

// Highlight(false) shows No pressed with its highlight and Yes at rest without one. Unlike Move,
// it leaves m_bYesSelected and m_bNoSelected as they were.
void FEQuitMenu::Highlight(bool const yes) {
    ShowFaces(yes ? kYes : kNo, true, true);
    ShowFaces(yes ? kNo : kYes, false, false);
}

// One object serves every Home press, so every flag is reset here. While m_bJustEntered is set,
// Update and Call take no input.
void FEQuitMenu::Enter() {
    m_bFlashing = false;
    FEConsole::DeselectA();
    FEConsole::DeselectB();
    m_bWaitingToShow = true;
    m_bQuitRequested = m_bBackRequested = false;
    m_bNoSelected = true;
    m_bYesSelected = false;
    m_bJustEntered = true;
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    data->PauseSFX();
    data->PauseDialogue();
    PlaySound("FE_GEN_MM_EXIT_001");
    // No is highlighted but at rest, which matches m_bNoSelected being true and m_bYesSelected
    // false.
    ShowFaces(kYes, false, false);
    ShowFaces(kNo, false, true);
}

// The requests that AButtonPress set during an earlier frame's input are carried out here, after
// the view is processed.
void FEQuitMenu::Update(math::Fixed const dt) {
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    m_bUpdated = true;
    if (m_bQuitRequested) {
        Quit();
    }
    if (m_bBackRequested) {
        Exit();
    }
    // After kFlashTime the moved-to answer goes back to its rest face. Its BG stays shown, so it
    // is still the highlighted one.
    if (m_bFlashing) {
        m_fFlashTimer += dt;
        if (m_fFlashTimer > kFlashTime) {
            char const* const button = m_bYesSelected ? kYes : kNo;
            ShowFace(button, "Select", false);
            ShowFace(button, "Normal", true);
            m_bFlashing = false;
        }
    }
    // m_bWaitingToShow stays set until AButtonPress or Back clears it. So ShowView is repeated on
    // every frame where the console is ready and the monitor is up.
    if (FEConsole::s_bReady && !FEConsole::s_bMonitorDown && m_bWaitingToShow) {
        ShowView();
        FEConsole::BackButton(true);
    }
    // Input is read only with the root active, past the entry frame, and the console ready with
    // the monitor up.
    if (!ViewActive() || m_bJustEntered || !FEConsole::s_bReady || FEConsole::s_bMonitorDown) {
        return;
    }
    bool const consoleA = FEConsole::WasAPressed();
    bool const consoleB = FEConsole::WasBPressed();
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    // Only one button is handled per frame, in this order. Right moves only from Yes and Left only
    // from No, so pressing towards the side already highlighted does nothing.
    if ((pressed & io::kButtonRight) != 0) {
        if (m_bYesSelected) {
            Move(false);
        }
    } else if ((pressed & io::kButtonLeft) != 0) {
        if (m_bNoSelected) {
            Move(true);
        }
    } else if ((pressed & io::kButtonA) != 0 || consoleA) {
        if (m_pView != nullptr) {
            m_pView->m_bVisible = false;
        }
        PlaySound("PESK_MenuSelectSfx_6");
        // The console's A lights only for the pad button; a console A press passes through as it
        // is.
        if (!consoleA) {
            FEConsole::SelectA(true);
        }
        AButtonPress();
        CountButtonChoice();
    } else if ((pressed & io::kButtonB) != 0 || consoleB) {
        // The pad B passes true, so Back lights the console's B; the console's own B passes false.
        Back(!consoleB);
    }
}

void FEQuitMenu::Move(bool const yes) {
    Highlight(yes);
    m_bFlashing = true;
    m_fFlashTimer = 0;
    PlaySound(kHighlightSound);
    PlaySound(yes ? kYesVoice : kNoVoice);
    m_bYesSelected = yes;
    m_bNoSelected = !yes;
}

// Unlike No, B leaves at once rather than through m_bBackRequested. It also calls ResumeAllSound
// instead of ResumeSFX and ResumeDialogue.
void FEQuitMenu::Back(bool const key) {
    if (m_pView != nullptr) {
        m_pView->m_bVisible = false;
    }
    m_bWaitingToShow = false;
    if (key) {
        FEConsole::SelectB(true);
    }
    GameData* const data = GameData::s_pData;
    data->StopSFXIfPlaying(kYesVoice);
    data->StopSFXIfPlaying(kNoVoice);
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    data->ResumeAllSound();
    PlaySound("FE_GEN_FEND_SFX_004");
    Exit();
}

// The answer words are stopped before the ViewActive check, so they stop even when the press is
// then ignored.
void FEQuitMenu::AButtonPress() {
    GameData* const data = GameData::s_pData;
    data->StopSFXIfPlaying(kNoVoice);
    data->StopSFXIfPlaying(kYesVoice);
    if (!ViewActive()) {
        return;
    }
    m_bWaitingToShow = false;
    if (m_bYesSelected) {
        ShowFace(kYes, "Select", true);
        ShowFace(kYes, "Normal", false);
        // Quit runs on the next Update; effects and dialogue stop now.
        m_bQuitRequested = true;
        data->StopSFXIfPlaying();
        data->StopDialogue();
    } else if (m_bNoSelected) {
        ShowFace(kNo, "Select", true);
        ShowFace(kNo, "Normal", false);
        // Exit runs on the next Update, after effects and dialogue have resumed here.
        m_bBackRequested = true;
        FEConsole::ShowStatic(true);
        FEConsole::PauseConsole();
        data->ResumeSFX();
        data->ResumeDialogue();
    }
}

// Shared by Quit and Exit, so the next Enter finds No selected and no request pending.
void FEQuitMenu::Close() {
    m_bNoSelected = true;
    m_bYesSelected = false;
    m_bQuitRequested = m_bBackRequested = false;
    GameData::s_pData->StopDialogue();
    HideView();
}

void FEQuitMenu::Quit() {
    Close();
    FEConsole::ShowConsole(false, false);
    FEConsole::ActivateButton(false);
    FEConsole::BackButton(false);
    FrontendState::s_eNextScreen = kScreenLeave;
}

// Only the main menu and the journal get console changes. Any other return screen is cast and set
// as the next screen unchanged.
void FEQuitMenu::Exit() {
    Close();
    if (m_iReturnScreen == kScreenMainMenu) {
        FEConsole::PauseConsole();
        FEConsole::BackButton(false);
    } else if (m_iReturnScreen == kScreenJournal) {
        FEConsole::ShowStatic(true);
        FEConsole::ShowConsole(false, false);
        FEConsole::BackButton(false);
    }
    FrontendState::s_eNextScreen = static_cast<FrontendScreen>(m_iReturnScreen);
}

// Item 0 means Yes and any other value No. The old item is ignored.
void FEQuitMenu::SelectItem(unsigned const item, unsigned, bool const doubleClickVoice,
                            bool const buttonVoice) {
    if (!ViewActive()) {
        return;
    }
    if (buttonVoice) {
        PlaySound(item == 0 ? kYesVoice : kNoVoice);
    }
    Highlight(item == 0);
    if (doubleClickVoice) {
        GameData::s_pData->PlayDoubleClickVO();
    }
}

// A touch on an answer not yet selected highlights it and speaks its word. A touch on the selected
// one confirms it. For example, with No selected, "YesPressed" selects Yes, and a second
// "YesPressed" sets m_bQuitRequested.
void FEQuitMenu::Touch(bool const yes) {
    Highlight(yes);
    GameData::s_pData->PlayDoubleClickVO();
    PlaySound(kHighlightSound);
    if (yes ? m_bYesSelected : m_bNoSelected) {
        AButtonPress();
        return;
    }
    PlaySound(yes ? kYesVoice : kNoVoice);
    m_bYesSelected = yes;
    m_bNoSelected = !yes;
}

// Returns true for every function name, handled or not, and ignores all touches until the root is
// active and past the entry frame.
bool FEQuitMenu::Call(char const* const function, gui::Param const*, int) {
    if (!ViewActive() || m_bJustEntered) {
        return true;
    }
    if (str::equals(function, "YesPressed", true)) {
        Touch(true);
    } else if (str::equals(function, "NoPressed", true)) {
        Touch(false);
    } else if (str::equals(function, "YesReleased", true) ||
               str::equals(function, "NoReleased", true)) {
        // A release restores only the rest face; the highlight stays where Touch put it.
        char const* const button = str::equals(function, "YesReleased", true) ? kYes : kNo;
        ShowFace(button, "Select", false);
        ShowFace(button, "Normal", true);
    } else if (str::equals(function, "ResetButtons", true)) {
        ShowFace(kYes, "Select", false);
        ShowFace(kYes, "Normal", true);
        ShowFace(kNo, "Select", false);
        ShowFace(kNo, "Normal", true);
        FEConsole::DeselectA();
        FEConsole::DeselectB();
    }
    return true;
}
