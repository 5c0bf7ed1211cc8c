// The options menu and its cheats page.
#include "frontend/FEOptions.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "frontend/FrontendState.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"

namespace {

// Row 4, Cheats, has no line.
char const* const kRowVoices[FEOptions::kCheatsRow + 1] = {
    "FE_GEN_MAIN_MENU_002", "FE_GEN_MAIN_MENU_003", "FE_GEN_OPTION_MENU_003",
    "FE_GEN_OPTION_MENU_004", nullptr};

// Options rows in page order; kCheatsRow comes after kCredits and is matched by its own case in
// AButtonPress.
enum Row { kMicromods, kBadges, kHeadquarters, kCredits };
// Each value is a row tag under the cheats layout's "items": AButtonPress and SetLocaleText find
// rows by these numbers, and ApplyCheat switches on them, so the order must match the layout.
enum Cheat {
    kAllMissions,
    kAllQuizzes,
    kQuizLevelUp,
    kQuizLevelDown,
    kLockQuizLevel,
    kAllBadges,
    kAllCards,
    kLocale
};

constexpr math::Fixed kOne = math::Fixed::FromRaw(0x10000);
// A cheat just carried out.
constexpr gfx::Color4 kDoneColor = {math::Fixed(0), kOne, math::Fixed(0), kOne};

// Showing makes the page visible before enabling it; hiding disables it before making it
// invisible. CheatsShowing reads m_bDisabled, so the enabled state marks which page is active.
void ShowPage(gui::View* const page, bool const shown) {
    if (page == nullptr) {
        return;
    }
    if (shown) {
        page->m_bVisible = true;
        page->Enable();
    } else {
        page->Disable();
        page->m_bVisible = false;
    }
}

// The view's type name is checked before the cast; any other view gives null, which SetTextOf then
// ignores.
gui::TextBox* TextBoxOf(gui::View* const view) {
    return view != nullptr && str::cmp(view->GetTypeName(), "textbox") == 0
               ? static_cast<gui::TextBox*>(view)
               : nullptr;
}

void SetTextOf(gui::View* const view, char const* const text) {
    if (gui::TextBox* const box = TextBoxOf(view)) {
        box->SetText(text);
    }
}

// Read once when the screen is built: the cheats row exists only if cheats were on then, and
// turning them on later leaves this instance at kRows rows.
unsigned OptionRows() {
    GameData const* const data = GameData::s_pData;
    return data != nullptr && data->m_bCheatsEnabled ? FEOptions::kRows + 1 : FEOptions::kRows;
}

}  // namespace

FEOptions::FEOptions()
    : FERowMenu(kLayout, OptionRows(), kRowVoices), m_pCheatsView(nullptr), m_uiCurrentCheat(0) {
    static char const* const kNeeded[] = {"Cheats", "Music", "SFX", nullptr};
    ReportMissingViews(kNeeded);
    // Down on the last row and up on the first say that row again.
    m_eEdge = kEdgeRepeat;
    // The cheats page is a second layout owned by this screen and deleted in the destructor;
    // without it the cheats row leads nowhere.
    m_pCheatsView = LoadGuiFromXml(kCheatsLayout, true);
    if (m_pCheatsView == nullptr) {
        DebugPrintf("FEOptions: %s could not be loaded; there is no cheats page\n", kCheatsLayout);
    }
    ShowPage(m_pCheatsView, false);
    SetLocaleText();
    if (gui::View* const cheats = FindView("Cheats")) {
        // m_uiNumItems exceeds kRows only when OptionRows added the cheats row, so the "Cheats"
        // entry shows exactly then.
        cheats->m_bVisible = m_uiNumItems > kRows;
    }
    FEConsole::InitMenu(m_pCheatsView, kCheats, true);
}

FEOptions::~FEOptions() {
    delete m_pCheatsView;
}

bool FEOptions::CheatsShowing() const {
    // Both conditions are needed: the options page must be inactive and the cheats page loaded and
    // enabled.
    return !OptionsShowing() && m_pCheatsView != nullptr && !m_pCheatsView->m_bDisabled;
}

void FEOptions::SetLocaleText() {
    gui::View* const items = m_pCheatsView != nullptr ? m_pCheatsView->GetSubview("items") : nullptr;
    gui::View* const row = items != nullptr ? items->GetChildByID(kLocale) : nullptr;
    // Only logs when the cheats page loaded but its locale row is missing or not a textbox.
    if (m_pCheatsView != nullptr && TextBoxOf(row) == nullptr) {
        DebugPrintf("FEOptions: %s has no locale textbox tagged %d\n", kCheatsLayout, kLocale);
    }
    // The label follows the flag; it is set when the screen is built and again after each locale
    // cheat.
    SetTextOf(row, GameData::s_pData->m_bLocaleUSorCA ? "Local Is US" : "Local Is UK");
}

void FEOptions::SetSoundText() {
    GameData const* const data = GameData::s_pData;
    SetTextOf(FindView("Music"), data->m_bMusicOn ? "Music On" : "Music Off");
    SetTextOf(FindView("SFX"), data->m_bSFXOn ? "SFX On" : "SFX Off");
}

void FEOptions::Enter() {
    Arrive();
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    data->PlayDialogueByID("FE_GEN_OPTION_INTRO_001", true);
    SelectItem(m_uiCurrentItem, m_uiCurrentItem, false, false);
    SetSoundText();
}

void FEOptions::SelectItem(unsigned const newItem, unsigned const oldItem,
                           bool const doubleClickVoice, bool const rowVoice) {
    // The call goes to whichever page is active; the cheats page is highlighted by HighlightRow on
    // its own "items" and "SelectedItem".
    if (OptionsShowing()) {
        FERowMenu::SelectItem(newItem, oldItem, doubleClickVoice, rowVoice);
    } else if (CheatsShowing()) {
        HighlightRow(m_pCheatsView->GetSubview("items"), m_pCheatsView->GetSubview("SelectedItem"),
                     newItem, oldItem);
    }
}

char const* FEOptions::RowVoice(unsigned const row) const {
    return row < kCheatsRow ? kRowVoices[row] : nullptr;
}

bool FEOptions::Step(int const step) {
    if (!CheatsShowing()) {
        return FERowMenu::Step(step);
    }
    unsigned const last = kCheats - 1;
    // At an end the same cheat is re-selected with no highlight sound: from cheat 0 with step -1
    // it stays 0. The button voice plays either way, and the cheats page always reports the step
    // as handled.
    bool const atEdge = step > 0 ? m_uiCurrentCheat >= last : m_uiCurrentCheat == 0;
    if (atEdge) {
        SelectItem(m_uiCurrentCheat, m_uiCurrentCheat, false, true);
    } else {
        unsigned const next = step > 0 ? m_uiCurrentCheat + 1 : m_uiCurrentCheat - 1;
        SelectItem(next, m_uiCurrentCheat, false, true);
        m_uiCurrentCheat = next;
        PlaySound("PESK_FieldHighlight_6");
    }
    GameData::s_pData->PlayButtonVO();
    return true;
}

void FEOptions::Update(math::Fixed const dt) {
    // Both pages are processed every frame, even the hidden one, before input is considered.
    if (m_pCheatsView != nullptr) {
        m_pCheatsView->Process(dt);
    }
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    m_bUpdated = true;
    // Input is taken only while one page is active, so after HideView or the quit question,
    // console presses do nothing here.
    if (!OptionsShowing() && !CheatsShowing()) {
        return;
    }
    bool const consoleA = FEConsole::WasAPressed();
    bool const consoleB = FEConsole::WasBPressed();
    TakeInput(consoleA, consoleB);
}

void FEOptions::Render2D() {
    // The cheats page is drawn after the options view, so it sits on top when both are visible.
    FEScreen::Render2D();
    if (m_pCheatsView != nullptr) {
        m_pCheatsView->Render(true);
    }
}

bool FEOptions::Call(char const* const function, gui::Param const* const params, int const count) {
    // While the options page is active and not just entered, touches go to the row menu; otherwise
    // only "ItemDown" on the cheats page is handled and every other call is swallowed.
    if (OptionsShowing() && !m_bJustEntered) {
        return FERowMenu::Call(function, params, count);
    }
    int row = 0;
    if (!CheatsShowing() || !str::equals(function, "ItemDown", true) ||
        !NumberParam(params, count, row)) {
        return true;
    }
    // A tag outside the cheats list is logged and ignored, so a stray tag can't index past the
    // last cheat.
    if (row < 0 || static_cast<unsigned>(row) >= kCheats) {
        DebugPrintf("FEOptions: %s has no row %d to touch\n", kCheatsLayout, row);
        return true;
    }
    unsigned const cheat = static_cast<unsigned>(row);
    // Touching the highlighted cheat again counts as a touch choice and acts as A; touching
    // another cheat only moves the highlight, with the double-touch prompt.
    if (cheat == m_uiCurrentCheat) {
        CountTouchChoice();
        AButtonPress();
        return true;
    }
    SelectItem(cheat, m_uiCurrentCheat, true, true);
    m_uiCurrentCheat = cheat;
    PlaySound("PESK_FieldHighlight_6");
    return true;
}

void FEOptions::AButtonPress() {
    GameData::s_pData->StopDialogue();
    PlaySound("PESK_MenuSelectSfx_6");
    if (CheatsShowing()) {
        gui::View* const items = m_pCheatsView->GetSubview("items");
        int const tag = static_cast<int>(m_uiCurrentCheat);
        // The row of the cheat carried out is recoloured with kDoneColor before the cheat is
        // applied.
        if (gui::View* const row = items != nullptr ? items->GetChildByID(tag) : nullptr) {
            row->m_color = kDoneColor;
            row->ColorChanged();
        }
        ApplyCheat(m_uiCurrentCheat);
        return;
    }
    if (!OptionsShowing()) {
        return;
    }
    switch (m_uiCurrentItem) {
        case kMicromods:
        case kBadges:
            HideView();
            FEConsole::ShowStatic(true);
            FEConsole::PauseConsole();
            // Micromods and Badges share the console's static-and-pause path and differ only in
            // the screen chosen.
            FrontendState::s_eNextScreen =
                m_uiCurrentItem == kMicromods ? kScreenMicromods : kScreenBadges;
            break;
        case kHeadquarters:
            // The globe takes the whole screen: the console closes and the vehicle launches.
            HideView();
            FrontendState::s_eNextScreen = kScreenChooseHeadquarters;
            FEConsole::ShowPlane(true);
            FEConsole::ShowConsole(false, false);
            break;
        case kCredits:
            HideView();
            FEConsole::ShowStatic(true);
            FEConsole::PauseConsole();
            FEConsole::ActivateButton(false);
            FrontendState::s_eNextScreen = kScreenCredits;
            break;
        case kCheatsRow:
            // The options page is hidden before the cheats page shows, so SelectItem already sees
            // the cheats page and lights cheat 0; the old cheat is passed so its highlight is
            // cleared.
            ShowPage(m_pView, false);
            ShowPage(m_pCheatsView, true);
            SelectItem(0, m_uiCurrentCheat, false, false);
            m_uiCurrentCheat = 0;
            break;
        default:
            break;
    }
}

// None saves: the open flags act through the progress systems, the level changes save the quiz
// file, the rest lasts until the systems are built again.
void FEOptions::ApplyCheat(unsigned const row) {
    GameData* const data = GameData::s_pData;
    QuizSystem* const quizzes = QuizSystem::m_pInstance;
    switch (row) {
        case kAllMissions:
            // Outside mission mode this cheat does nothing.
            if (data->m_iGameMode == kModeMission) {
                data->m_bAllMissionsOpen = true;
            }
            break;
        case kAllQuizzes:
            // The flag is set even when no quiz system exists.
            data->m_bAllQuizzesOpen = true;
            if (quizzes != nullptr) {
                quizzes->UnlockAllQuizzes();
            }
            break;
        case kQuizLevelUp:
        case kQuizLevelDown:
            if (quizzes == nullptr) {
                break;
            }
            if (row == kQuizLevelUp) {
                quizzes->SetLevelUp();
            } else {
                quizzes->SetLevelDown();
            }
            break;
        case kLockQuizLevel:
            // A toggle: a second use undoes the first.
            data->m_bQuizLevelLocked = !data->m_bQuizLevelLocked;
            break;
        case kAllBadges:
            if (BadgeSystem* const badges = BadgeSystem::m_pInstance) {
                badges->UnlockAllBadges();
            }
            break;
        case kAllCards:
            if (AdventureCards* const cards = AdventureCards::m_pInstance) {
                cards->UnlockAllCards();
            }
            break;
        case kLocale:
            // The flag flips, then the row's label is rewritten to match.
            data->m_bLocaleUSorCA = !data->m_bLocaleUSorCA;
            SetLocaleText();
            break;
        default:
            break;
    }
}

void FEOptions::Exit() {
    GameData::s_pData->StopDialogue();
    // From the options page B leaves for the main menu; from the cheats page it returns to the
    // options page.
    if (m_pView != nullptr && m_pView->m_bVisible) {
        HideView();
        FEConsole::ShowStatic(true);
        FEConsole::PauseConsole();
        FEConsole::BackButton(false);
        FrontendState::s_eNextScreen = kScreenMainMenu;
    } else if (m_pCheatsView != nullptr && m_pCheatsView->m_bVisible) {
        // The options page as it was left: its highlight stays, nothing is said.
        ShowPage(m_pCheatsView, false);
        ShowPage(m_pView, true);
    }
}

// The back press is registered before the leave, for both pages.
void FEOptions::GoBack(bool const key) {
    BackPressed(key);
    Exit();
}

void FEOptions::AskToQuit() {
    PlaySound("PESK_HomeSfx_6");
    // Whichever page is active is hidden, then the console shows static while the quit question
    // opens.
    ShowPage(CheatsShowing() ? m_pCheatsView : m_pView, false);
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    FrontendState::s_eNextScreen = kScreenQuit;
}

void FEOptions::OtherCall(char const* const function) {
    // A "BackToMain" touch behaves like B: from the cheats page it returns to the options page,
    // not to the main menu.
    if (str::equals(function, "BackToMain", true)) {
        Exit();
    }
}

