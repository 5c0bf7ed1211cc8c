// The badges menu.
#include "frontend/FEBadges.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "gui/Event.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/BadgeSystem.h"
#include "shell/GameData.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The raw value of one whole in the fixed-point format, from which every colour channel below is
// built, so channels run from 0 to kOne.
constexpr math::Fixed kOne = math::Fixed::FromRaw(0x10000);
constexpr gfx::Color4 kWhite = {kOne, kOne, kOne, kOne};
// (1, 0.2, 0, 1): the highlighted badge, once earned.
constexpr gfx::Color4 kEarnedHighlight = {kOne, math::Fixed::FromRaw(0x3333), math::Fixed(0),
                                          kOne};
// How long an arrow shows pressed after a d-pad move.
constexpr math::Fixed kArrowFlash = math::Fixed::FromRaw(0x2000);

// Played for each step of the highlight, whether it comes from the d-pad (MoveUp, MoveDown) or
// from touching another row (Call's "ItemDown").
constexpr char kHighlightSound[] = "PESK_FieldHighlight_6";

// Zero when the badge system has no instance, so the arrows, WindowRows and GetBadge all treat the
// menu as empty rather than reading through a null instance.
unsigned BadgeCount() {
    BadgeSystem const* const badges = BadgeSystem::m_pInstance;
    return badges != nullptr ? badges->m_lBadges.m_uiCount : 0;
}

// Null for any index at or past the count, which includes every index when the badge system is
// absent; the callers read null as an empty row.
BadgeSystem::Badge const* GetBadge(unsigned const index) {
    return index < BadgeCount() ? BadgeSystem::m_pInstance->m_lBadges[index] : nullptr;
}

}  // namespace

// Starts with the window at the top of the list: row r shows badge r, and a list shorter than
// kRows leaves the remaining rows with empty text.
FEBadges::FEBadges()
    : FEScreen(kLayout),
      m_uiCurrentItem(0),
      m_uiCurrentBadge(0),
      m_bArrowFlash(false),
      m_fArrowTimer(0) {
    // The list ends at the null entry.
    static char const* const kNeeded[] = {"items", "UpArrow", "DownArrow", nullptr};
    ReportMissingViews(kNeeded);
    // Badge 0 is current at first, so there is nothing above it to reach.
    ShowAndEnable(FindView("UpArrow"), false);
    gui::View* const items = FindView("items");
    for (unsigned row = 0; row < kRows; ++row) {
        gui::View* const view =
            items != nullptr ? items->GetChildByID(static_cast<int>(row)) : nullptr;
        // A missing row is reported only when "items" itself exists; a missing "items" has already
        // been reported by ReportMissingViews.
        if (items != nullptr && view == nullptr) {
            DebugPrintf("FEBadges: %s has no row %u\n", kLayout, row);
        }
        BadgeSystem::Badge const* const badge = GetBadge(row);
        if (gui::TextBox* const text = AsTextBox(Child(view, "Text"))) {
            text->SetText(badge != nullptr ? badge->m_szName : "");
        }
    }
    // Passing false keeps the layout's row positions; InitMenu then only whitens each of the kRows
    // rows.
    FEConsole::InitMenu(m_pView, kRows, false);
}

// The number of rows that can hold a badge, the smaller of the count and kRows: 3 badges give 3,
// 20 badges give kRows.
unsigned FEBadges::WindowRows() const {
    unsigned const count = BadgeCount();
    return count < kRows ? count : kRows;
}

void FEBadges::UpdateTable() {
    gui::View* const items = FindView("items");
    if (items == nullptr) {
        return;
    }
    // The index of the badge in the top row. Every move keeps m_uiCurrentItem no greater than
    // m_uiCurrentBadge: badge 9 highlighted on row 2 puts badge 7 at the top.
    unsigned const first = m_uiCurrentBadge - m_uiCurrentItem;
    for (unsigned row = 0; row < kRows; ++row) {
        gui::View* const view = items->GetChildByID(static_cast<int>(row));
        if (view == nullptr) {
            continue;
        }
        // A list shorter than the window leaves its last rows empty.
        BadgeSystem::Badge const* const badge = GetBadge(first + row);
        view->m_bVisible = badge != nullptr;
        if (gui::TextBox* const text = AsTextBox(Child(view, "Text"))) {
            text->SetText(badge != nullptr ? badge->m_szName : "");
            // Only an earned badge on the highlighted row takes the highlight colour; a locked one
            // stays white and shows its lock instead.
            bool const lit = row == m_uiCurrentItem && badge != nullptr && badge->m_bUnlocked;
            text->m_color = lit ? kEarnedHighlight : kWhite;
            text->ColorChanged();
        }
        if (gui::View* const lock = Child(view, "Lock")) {
            lock->m_bVisible = badge != nullptr && !badge->m_bUnlocked;
        }
    }
    unsigned const count = BadgeCount();
    // Both arrows follow the badge, not the window: up shows whenever a badge lies above the
    // current one, even when the highlight is on the top row.
    ShowAndEnable(FindView("UpArrow"), m_uiCurrentBadge > 0);
    ShowAndEnable(FindView("DownArrow"), m_uiCurrentBadge + 1 < count);
}

// Every row's "Selection" is hidden first, so exactly one shows afterwards; oldItem and the last
// flag are not used here.
void FEBadges::SelectItem(unsigned const newItem, unsigned, bool const doubleClickVoice, bool) {
    gui::View* const items = FindView("items");
    for (unsigned row = 0; items != nullptr && row < kRows; ++row) {
        if (gui::View* const selection =
                Child(items->GetChildByID(static_cast<int>(row)), "Selection")) {
            selection->m_bVisible = false;
        }
    }
    if (doubleClickVoice) {
        GameData::s_pData->PlayDoubleClickVO();
    }
    if (items != nullptr) {
        if (gui::View* const selection =
                Child(items->GetChildByID(static_cast<int>(newItem)), "Selection")) {
            selection->m_bVisible = true;
        }
    }
}

// The badge and the row move separately: on the top row only the badge index falls, so first
// (badge minus row) falls and the window scrolls up by one.
void FEBadges::MoveUp() {
    if (m_uiCurrentBadge > 0) {
        --m_uiCurrentBadge;
        GameData::s_pData->PlayDialogueByID(GetBadge(m_uiCurrentBadge)->m_szVoName, false);
    }
    if (m_uiCurrentItem > 0) {
        PlaySound(kHighlightSound);
        // Called before the decrement so that the row being left is still m_uiCurrentItem.
        SelectItem(m_uiCurrentItem - 1, m_uiCurrentItem, false, true);
        --m_uiCurrentItem;
    }
    // Otherwise the window has scrolled up: only the badge changed.
    UpdateTable();
}

// On the last badge nothing moves and only the table is redrawn.
void FEBadges::MoveDown() {
    unsigned const count = BadgeCount();
    if (m_uiCurrentBadge + 1 < count) {
        ++m_uiCurrentBadge;
        GameData::s_pData->PlayDialogueByID(GetBadge(m_uiCurrentBadge)->m_szVoName, false);
        // The highlight goes down to the window's last row, then the window scrolls.
        if (m_uiCurrentItem + 1 < WindowRows()) {
            PlaySound(kHighlightSound);
            SelectItem(m_uiCurrentItem + 1, m_uiCurrentItem, false, true);
            ++m_uiCurrentItem;
        }
    }
    UpdateTable();
}

void FEBadges::AButtonPress() {
    BadgeSystem::Badge const* const badge = GetBadge(m_uiCurrentBadge);
    // Ignored while the root is disabled, and when there is no badge at all.
    if (!ViewActive() || badge == nullptr) {
        return;
    }
    GameData* const data = GameData::s_pData;
    // The current line is stopped first so the badge's own lines follow at once.
    data->StopDialogue();
    if (badge->m_bUnlocked) {
        PlaySound("PESK_MenuSelectSfx_6");
        data->PlayDialogueByID(badge->m_szVoOpen, true);
        char line[32];
        // A random suffix from 1 to 4: rand() returning 10 gives 10 % 4 + 1 = 3 and so
        // "FE_GEN_BADGE_OPENT_003"; the text fits well inside the 32-byte buffer.
        std::snprintf(line, sizeof line, "FE_GEN_BADGE_OPENT_00%d", std::rand() % 4 + 1);
        data->PlayDialogueByID(line, true);
        // The opening sound is stopped before it plays, so a second press starts it over.
        data->StopSFXIfPlaying("FE_GEN_BADGE_OPENO_001");
        PlaySound("FE_GEN_BADGE_OPENO_001");
    } else {
        PlaySound("FE_GEN_FEND_SFX_003");
        data->PlayDialogueByID(badge->m_szVoLocked, true);
    }
}

// A pressed arrow shows its Selected picture and hides its Normal one; a released arrow the
// reverse. Only one arrow changes per call.
void FEBadges::SetArrow(bool const up, bool const pressed) {
    ShowAndEnable(FindView(up ? "UpArrowNormal" : "DownArrowNormal"), !pressed);
    ShowAndEnable(FindView(up ? "UpArrowSelected" : "DownArrowSelected"), pressed);
}

void FEBadges::ArrowsAtRest() {
    SetArrow(true, false);
    SetArrow(false, false);
}

// Each visit starts again on badge 0 in the top row, whatever was highlighted when the menu was
// left.
void FEBadges::Enter() {
    Arrive();
    ArrowsAtRest();
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    m_uiCurrentItem = m_uiCurrentBadge = 0;
    SelectItem(0, 0, false, false);
    UpdateTable();
    data->PlayDialogueByID("FE_GEN_BADGES_INTRO_001", true);
    BadgeSystem* const badges = BadgeSystem::m_pInstance;
    // The announcement is skipped without a badge system or when no badge has been earned since it
    // last played.
    if (badges == nullptr || badges->m_uiNumNewBadgesEarned == 0) {
        return;
    }
    // One new badge and several new badges have their own pair of lines.
    bool const one = badges->m_uiNumNewBadgesEarned == 1;
    data->PlayDialogueByID(one ? "FE_GEN_BADGES_INTRO_002" : "FE_GEN_BADGES_INTRO_004", true);
    data->PlayDialogueByID(one ? "FE_GEN_BADGES_INTRO_003" : "FE_GEN_BADGES_INTRO_005", true);
    // Cleared and saved at once, so the announcement plays only on the first visit after the
    // badges were earned.
    badges->m_uiNumNewBadgesEarned = 0;
    badges->Save();
}

// Hides this menu, puts static on the console's monitor and pauses the panel, then names the
// screen the front end moves to next.
void FEBadges::Leave(FrontendScreen const next) {
    HideView();
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    FrontendState::s_eNextScreen = next;
}

void FEBadges::Exit() {
    GameData::s_pData->StopDialogue();
    Leave(kScreenOptions);
}

void FEBadges::Update(math::Fixed const dt) {
    // The pressed arrow picture from a d-pad move goes back to rest once kArrowFlash has passed.
    if (m_bArrowFlash) {
        m_fArrowTimer += dt;
        if (m_fArrowTimer > kArrowFlash) {
            ArrowsAtRest();
            m_bArrowFlash = false;
        }
    }
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    // Marked updated before the active test, so a frame counts even when its input is ignored.
    m_bUpdated = true;
    if (!ViewActive()) {
        return;
    }
    // Both console flags are read, and so cleared, every frame before any branch; otherwise a
    // console press could be left over and act in a later frame.
    bool const consoleA = FEConsole::WasAPressed();
    bool const consoleB = FEConsole::WasBPressed();
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    bool const down = (pressed & io::kButtonDown) != 0;
    // Up and down win over A, B and Home, and down wins when both are held.
    if (down || (pressed & io::kButtonUp) != 0) {
        m_bArrowFlash = true;
        m_fArrowTimer = math::Fixed(0);
        // !down is true only for an up press, so it flashes the up arrow.
        SetArrow(!down, true);
        if (down) {
            MoveDown();
        } else {
            MoveUp();
        }
        GameData::s_pData->PlayButtonVO();
    } else if ((pressed & io::kButtonA) != 0 || consoleA) {
        // A key press shows the console's A pressed for a short time (timed); a console touch has
        // already shown it.
        if (!consoleA) {
            FEConsole::SelectA(true);
        }
        CountButtonChoice();
        AButtonPress();
    } else if ((pressed & io::kButtonB) != 0 || consoleB) {
        // The flag tells BackPressed whether a key rather than the console's B made the press.
        BackPressed(!consoleB);
        Exit();
    } else if ((pressed & io::kButtonHome) != 0) {
        PlaySound("PESK_HomeSfx_6");
        Leave(kScreenQuit);
    }
}

bool FEBadges::Call(char const* const function, gui::Param const* const params, int const count) {
    // Touches are ignored while the root is disabled and on the frame of entering, and every call
    // reports itself handled.
    if (!ViewActive() || m_bJustEntered) {
        return true;
    }
    if (str::equals(function, "ItemDown", true)) {
        int row = 0;
        // A row past the list's end (or the window's) shows no badge to choose.
        if (!NumberParam(params, count, row) || row < 0 ||
            static_cast<unsigned>(row) >= WindowRows()) {
            return true;
        }
        unsigned const newItem = static_cast<unsigned>(row);
        // Touching the highlighted row again acts as A.
        if (newItem == m_uiCurrentItem) {
            CountTouchChoice();
            AButtonPress();
            return true;
        }
        PlaySound(kHighlightSound);
        // Keeps the window where it is, so the badge is first plus the new row: badge 9 on row 2
        // with row 4 touched gives 9 - 2 + 4 = 11.
        m_uiCurrentBadge = m_uiCurrentBadge - m_uiCurrentItem + newItem;
        SelectItem(newItem, m_uiCurrentItem, true, true);
        m_uiCurrentItem = newItem;
        GameData::s_pData->PlayDialogueByID(GetBadge(m_uiCurrentBadge)->m_szVoName, false);
        UpdateTable();
    } else if (str::equals(function, "UpPressed", true) ||
               str::equals(function, "DownPressed", true)) {
        bool const up = str::equals(function, "UpPressed", true);
        // The same step as the d-pad's; the matching "UpReleased" or "DownReleased" puts the arrow
        // back at rest.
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
        // Both arrows back at rest and both console buttons shown released.
        ArrowsAtRest();
        FEConsole::DeselectA();
        FEConsole::DeselectB();
    }
    return true;
}
