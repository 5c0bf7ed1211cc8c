// The six-row list menus' window, arrows and keys.
#include "frontend/FEScrollMenu.h"

#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "shell/GameData.h"

namespace {

// How long an arrow shows pressed after a d-pad move.
constexpr math::Fixed kArrowFlash = math::Fixed::FromRaw(0x2000);

}  // namespace

FEScrollMenu::FEScrollMenu(char const* const layout)
    : FEScreen(layout), m_uiCurrentItem(0), m_bArrowFlash(false), m_fArrowTimer(0) {}

unsigned FEScrollMenu::WindowRows() const {
    // Example: a list of four entries shows four rows, and a list of ten shows six.
    unsigned const count = EntryCount();
    return count < kRows ? count : kRows;
}

gui::View* FEScrollMenu::Row(unsigned const row) const {
    gui::View* const items = FindView("items");
    return items != nullptr ? items->GetChildByID(static_cast<int>(row)) : nullptr;
}

void FEScrollMenu::ShowArrows(unsigned const currentEntry) {
    // Example with ten entries: at entry 0 the up arrow is hidden, and at entry 9 the down arrow
    // is. An empty list at entry 0 hides both.
    ShowAndEnable(FindView("UpArrow"), currentEntry > 0);
    ShowAndEnable(FindView("DownArrow"), currentEntry + 1 < EntryCount());
}

void FEScrollMenu::SetArrow(bool const up, bool const pressed) {
    ShowPressed(up ? "UpArrow" : "DownArrow", pressed);
}

void FEScrollMenu::ArrowsAtRest() {
    SetArrow(true, false);
    SetArrow(false, false);
}

void FEScrollMenu::Update(math::Fixed const dt) {
    // The flash from a d-pad move ends once more than kArrowFlash has passed. An arrow pressed by
    // touch sets no flash and waits for its release call.
    if (m_bArrowFlash) {
        m_fArrowTimer += dt;
        if (m_fArrowTimer > kArrowFlash) {
            ArrowsAtRest();
            m_bArrowFlash = false;
        }
    }
    BeforeProcess();
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    m_bUpdated = true;
    if (!ViewActive()) {
        return;
    }
    bool const consoleA = FEConsole::WasAPressed();
    bool const consoleB = FEConsole::WasBPressed();
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    bool const down = (pressed & io::kButtonDown) != 0;
    if (down || (pressed & io::kButtonUp) != 0) {
        // Restarting the timer keeps the arrow pressed for a full flash even when moves follow
        // each other. Down wins when both are held, and the up arrow lights only for up.
        m_bArrowFlash = true;
        m_fArrowTimer = math::Fixed(0);
        SetArrow(!down, true);
        if (down) {
            MoveDown();
        } else {
            MoveUp();
        }
        GameData::s_pData->PlayButtonVO();
    } else if ((pressed & io::kButtonA) != 0 || consoleA) {
        // The console's A shows pressed only when the pad key made the choice.
        if (!consoleA) {
            FEConsole::SelectA(true);
        }
        CountButtonChoice();
        AButtonPress();
    } else if ((pressed & io::kButtonB) != 0 || consoleB) {
        // Here B always goes back: the back sound plays, then the dialogue stops and the menu
        // leaves for the options.
        BackPressed(!consoleB);
        Exit();
    } else if ((pressed & io::kButtonHome) != 0) {
        PlaySound("PESK_HomeSfx_6");
        // Home leaves for the quit question after its sound.
        Leave(kScreenQuit);
    }
}

bool FEScrollMenu::Call(char const* const function, gui::Param const* const params,
                        int const count) {
    // Touches before the first draw, or while the root is disabled, do nothing; every call returns
    // true.
    if (!ViewActive() || m_bJustEntered) {
        return true;
    }
    if (str::equals(function, "ItemDown", true)) {
        int row = 0;
        // A row past the list's end (or the window's) shows no entry to choose.
        if (!NumberParam(params, count, row) || row < 0 ||
            static_cast<unsigned>(row) >= WindowRows()) {
            return true;
        }
        // Touching the highlighted row again chooses it, counted as a touch choice.
        if (static_cast<unsigned>(row) == m_uiCurrentItem) {
            CountTouchChoice();
            AButtonPress();
        } else {
            TouchRow(static_cast<unsigned>(row));
        }
    } else if (str::equals(function, "UpPressed", true) ||
               str::equals(function, "DownPressed", true)) {
        bool const up = str::equals(function, "UpPressed", true);
        // Unlike a d-pad move, a touch on an arrow starts no flash; the arrow stays pressed until
        // its release call or "ArrowReset".
        SetArrow(up, true);
        if (up) {
            MoveUp();
        } else {
            MoveDown();
        }
        GameData::s_pData->PlayButtonVO();
    } else if (str::equals(function, "UpReleased", true)) {
        SetArrow(true, false);
    } else if (str::equals(function, "DownReleased", true)) {
        SetArrow(false, false);
    } else if (str::equals(function, "ArrowReset", true)) {
        ArrowsAtRest();
        FEConsole::DeselectA();
        FEConsole::DeselectB();
    }
    return true;
}

void FEScrollMenu::Leave(FrontendScreen const next) {
    // The view is hidden first so the menu takes no more input, and the next screen is asked for
    // last.
    HideView();
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    FrontendState::s_eNextScreen = next;
}

void FEScrollMenu::Exit() {
    // Any line being spoken stops before the menu leaves.
    GameData::s_pData->StopDialogue();
    Leave(kScreenOptions);
}
