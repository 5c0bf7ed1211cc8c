// The quiz menu.
#include "frontend/FEQuizMenu.h"

#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "gui/Event.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "learning/Logger.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"

namespace {

constexpr math::Fixed kOne = math::Fixed::FromRaw(0x10000);
constexpr gfx::Color4 kWhite = {kOne, kOne, kOne, kOne};
// (1, 0.2, 0, 1): the highlighted quiz, when it is open.
constexpr gfx::Color4 kOpenHighlight = {kOne, math::Fixed::FromRaw(0x3333), math::Fixed(0), kOne};
// How long an arrow shows pressed after a d-pad page turn.
constexpr math::Fixed kArrowFlash = math::Fixed::FromRaw(0x2000);
// Half a blink: a blinking name or arrow is shown, then hidden, this long.
constexpr math::Fixed kBlinkTime = math::Fixed::FromRaw(0xc000);

constexpr char kHighlightSound[] = "PESK_FieldHighlight_6";

// The quiz of a row on page group; null for an empty row, and for a page past the quiz file's
// groups (a quiz file without groups leaves every page empty).
QuizSystem::Quiz* QuizAt(unsigned const row, unsigned const group, unsigned const groups) {
    // Groups are numbered from 1. With groups equal to 3, group 0 or 4 gives null without asking
    // QuizSystem. A row past a group's last quiz is left to GetQuiz, and the unbounded row walk in
    // FindLastUnlockedQuiz ends only when this returns null.
    QuizSystem const* const quizzes = QuizSystem::m_pInstance;
    if (quizzes == nullptr || group < 1 || group > groups) {
        return nullptr;
    }
    return quizzes->GetQuiz(static_cast<int>(row), static_cast<int>(group));
}

void SetVisible(gui::View* const view, bool const visible) {
    if (view != nullptr) {
        view->m_bVisible = visible;
    }
}

void SetColor(gui::TextBox* const text, gfx::Color4 const& color) {
    if (text != nullptr) {
        text->m_color = color;
        text->ColorChanged();
    }
}

// Enter starts the log under kLogName and Leave stops it. Nothing is logged when no logger exists.
void Log(bool const start) {
    CLogger* const logger = CLogger::m_pInstance;
    if (logger == nullptr) {
        return;
    }
    if (start) {
        logger->LogGameStart(FEQuizMenu::kLogName);
    } else {
        logger->LogGameStop();
    }
}

// Every introduction and announcement line goes through here with the second argument true.
// SelectItem and AButtonPress pass false for their lines.
void Queue(char const* const id) {
    GameData::s_pData->PlayDialogueByID(id, true);
}

// With a pack directory set, Announce leaves out the "FE_GEN__QUIZM_INTRO_007" line.
bool PackActive() {
    return GameData::s_pData->m_szPackDir != nullptr;
}

}  // namespace

// The group count is read once, here. With no quiz system it is 0 and every page is empty.
FEQuizMenu::FEQuizMenu()
    : FEScreen(kLayout),
      m_uiCurrentItem(0),
      m_uiCurrentGroup(1),
      m_uiNumGroups(QuizSystem::m_pInstance != nullptr
                        ? QuizSystem::m_pInstance->GetTotalQuizGroups()
                        : 0),
      m_uiNumItems(0),
      m_uiBlinkItem(0),
      m_uiNewQuizGroup(1),
      m_fBlinkTimer(0),
      m_bBlinkNewQuiz(false),
      m_bFirstUpdate(true),
      m_bIntroRunning(false),
      m_bBlinkArrows(false),
      m_bArrowFlash(false),
      m_fArrowTimer(0),
      m_bBlinkOn(false),
      m_bIntroStage2(false) {
    static char const* const kNeeded[] = {"items", "LeftArrow", "RightArrow", nullptr};
    ReportMissingViews(kNeeded);
    FEConsole::InitMenu(m_pView, kRows, false);
}

// Rows are found by child ID under "items"; a row at or past kRows gives null.
gui::View* FEQuizMenu::Row(unsigned const row) const {
    gui::View* const items = FindView("items");
    return items != nullptr && row < kRows ? items->GetChildByID(static_cast<int>(row)) : nullptr;
}

gui::TextBox* FEQuizMenu::RowText(unsigned const row) const {
    return AsTextBox(Child(Row(row), "Text"));
}

bool FEQuizMenu::IsOpen(unsigned const row) const {
    QuizSystem::Quiz const* const quiz = QuizAt(row, m_uiCurrentGroup, m_uiNumGroups);
    return quiz != nullptr && quiz->m_eState != QuizSystem::kLocked;
}

// Every row's selection bar and name are hidden first, then each row holding a quiz is shown
// again: its name, a lock when locked, a check when complete. m_uiNumItems counts those rows.
void FEQuizMenu::UpdateTable(unsigned const highlightRow) {
    m_uiNumItems = 0;
    m_uiBlinkItem = 0;
    for (unsigned row = 0; row < kRows; ++row) {
        gui::View* const view = Row(row);
        SetVisible(Child(view, "Selection"), false);
        SetVisible(Child(view, "Text"), false);
    }
    QuizSystem const* const quizzes = QuizSystem::m_pInstance;
    if (gui::TextBox* const rank = AsTextBox(FindView("rank"))) {
        char const* const name =
            quizzes != nullptr ? quizzes->GetRankName(quizzes->GetCurrentRankIndex()) : nullptr;
        rank->SetText(name != nullptr ? name : "");
    }
    bool unfinished = false;
    for (unsigned row = 0; row < kRows; ++row) {
        gui::View* const view = Row(row);
        if (view == nullptr) {
            // A missing row view ends the loop, so the rows after it stay hidden.
            break;
        }
        gui::View* const lock = Child(view, "Lock");
        gui::View* const check = Child(view, "Check");
        gui::TextBox* const text = RowText(row);
        QuizSystem::Quiz const* const quiz = QuizAt(row, m_uiCurrentGroup, m_uiNumGroups);
        if (quiz == nullptr) {
            SetVisible(lock, false);
            SetVisible(check, false);
            ShowAndEnable(Child(view, "Text"), false);
            continue;
        }
        if (text != nullptr) {
            text->SetText(quizzes->GetQuizName(static_cast<int>(row),
                                               static_cast<int>(m_uiCurrentGroup)));
        }
        ShowAndEnable(Child(view, "Text"), true);
        ++m_uiNumItems;
        bool const open = quiz->m_eState != QuizSystem::kLocked;
        bool const complete = quiz->m_eState == QuizSystem::kComplete;
        SetVisible(lock, !open);
        SetVisible(check, complete);
        unfinished = unfinished || (open && !complete);
        SetColor(text, kWhite);
        // Each open row overwrites m_uiBlinkItem, so it ends on the page's last open row. For
        // example, rows 0 and 1 open with row 2 locked gives 1; a page with none open gives 0.
        if (open) {
            m_uiBlinkItem = row;
        }
    }
    // The flag is only ever cleared here, never set. Once the player turns away from the marked
    // page, or every quiz is done, the blinking stops until FindLastUnlockedQuiz or
    // UpdateIntroduction sets it again.
    bool const newQuizPage = unfinished && quizzes != nullptr && !quizzes->CompletedAllQuizzes() &&
                             m_uiCurrentGroup == m_uiNewQuizGroup;
    m_bBlinkNewQuiz = m_bBlinkNewQuiz && (m_bIntroRunning || newQuizPage);
    // Only an open quiz gets the highlight colour; a locked or empty highlighted row stays white.
    if (IsOpen(highlightRow)) {
        SetColor(RowText(highlightRow), kOpenHighlight);
    }
}

// The whole page is rebuilt on every move. The bar is shown last because UpdateTable has just
// hidden all of them. With rowVoice, the quiz's name plays at once, its description is queued, and
// the quiz is marked as clicked.
void FEQuizMenu::SelectItem(unsigned const newItem, unsigned, bool const doubleClickVoice,
                            bool const rowVoice) {
    if (!ViewActive()) {
        return;
    }
    UpdateTable(newItem);
    GameData* const data = GameData::s_pData;
    QuizSystem::Quiz const* const quiz = QuizAt(newItem, m_uiCurrentGroup, m_uiNumGroups);
    if (rowVoice && quiz != nullptr) {
        data->PlayDialogueByID(quiz->m_szNameVo, false);
        data->PlayDialogueByID(quiz->m_szInfoVo, true);
        QuizSystem::m_pInstance->SetBeenClicked(static_cast<int>(newItem),
                                                static_cast<int>(m_uiCurrentGroup), true);
    }
    if (doubleClickVoice) {
        data->PlayDoubleClickVO();
    }
    SetVisible(Child(Row(newItem), "Selection"), true);
}

void FEQuizMenu::AButtonPress() {
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    QuizSystem::Quiz const* const quiz = QuizAt(m_uiCurrentItem, m_uiCurrentGroup, m_uiNumGroups);
    // An empty row (or an empty page) has nothing to choose.
    if (!ViewActive() || quiz == nullptr) {
        return;
    }
    if (quiz->m_eState == QuizSystem::kLocked) {
        PlaySound("FE_GEN_FEND_SFX_003");
        data->PlayDialogueByID("FE_GEN_QUIZ_MENU_001", false);
        return;
    }
    PlaySound("PESK_MenuSelectSfx_6");
    // Read by the quiz start screen, and by Enter when the menu is reached again, to reopen on
    // this page.
    data->m_iQuizIndex = static_cast<int>(m_uiCurrentItem);
    data->m_iQuizGroup = static_cast<int>(m_uiCurrentGroup);
    // The game scope stays open: the quiz is played in it.
    HideView();
    FrontendState::s_eNextScreen = kScreenStartQuiz;
    FEConsole::ShowConsole(false, false);
    FEConsole::ShowStatic(true);
    FEConsole::ShowPlane(true);
}

// The walk goes page by page and row by row, stopping at the first locked quiz. For example, with
// two groups, group 1 all open and group 2 holding an open row 0 and a locked row 1, the result is
// row 0 of group 2. With the very first quiz locked, it stays at row 0 of group 1.
void FEQuizMenu::FindLastUnlockedQuiz() {
    unsigned row = 0;
    unsigned group = 1;
    // The walk stops at the first quiz not open; the newest open quiz is the one before it, or
    // the last quiz of all when none is locked.
    bool locked = false;
    for (unsigned g = 1; g <= m_uiNumGroups && !locked; ++g) {
        for (unsigned i = 0;; ++i) {
            QuizSystem::Quiz const* const quiz = QuizAt(i, g, m_uiNumGroups);
            if (quiz == nullptr) {
                break;
            }
            if (quiz->m_eState == QuizSystem::kLocked) {
                locked = true;
                break;
            }
            row = i;
            group = g;
        }
    }
    m_uiCurrentItem = row;
    m_uiCurrentGroup = group;
    // The new quiz is then marked to blink on this page only; UpdateTable checks m_uiNewQuizGroup
    // against the page shown.
    m_uiNewQuizGroup = group;
    m_bBlinkNewQuiz = true;
}

void FEQuizMenu::SetArrow(bool const left, bool const pressed) {
    ShowPressed(left ? "LeftArrow" : "RightArrow", pressed);
}

void FEQuizMenu::ArrowsAtRest() {
    SetArrow(true, false);
    SetArrow(false, false);
}

void FEQuizMenu::ShowArrows(bool const shown) {
    SetVisible(FindView("LeftArrow"), shown);
    SetVisible(FindView("RightArrow"), shown);
}

void FEQuizMenu::Enter() {
    Arrive();
    Log(true);
    m_bBlinkArrows = false;
    GameData* const data = GameData::s_pData;
    data->StopDialogue();
    ArrowsAtRest();
    // A stored group of 0 opens the last page, a negative one or one past the count opens page 1,
    // and any other is used as it is. The row kept from the last visit stays.
    unsigned const group = static_cast<unsigned>(data->m_iQuizGroup);
    if (data->m_iQuizGroup == 0) {
        m_uiCurrentGroup = m_uiNumGroups;
    } else if (data->m_iQuizGroup < 0 || group > m_uiNumGroups) {
        m_uiCurrentGroup = 1;
    } else {
        m_uiCurrentGroup = group;
    }
    m_bBlinkNewQuiz = false;
    SelectItem(m_uiCurrentItem, m_uiCurrentItem, false, false);
    // The first visit is saved at once, four lines are queued, and UpdateIntroduction takes over
    // from the next Update on.
    if (!data->m_bHasSeenQuizMenu) {
        data->m_bHasSeenQuizMenu = true;
        data->Save();
        for (char const* const line : {"FE_GEN__QUIZM_INTRO_001", "FE_GEN__QUIZM_INTRO_002",
                                       "FE_GEN__QUIZM_INTRO_003", "FE_GEN__QUIZM_INTRO_004"}) {
            Queue(line);
        }
        m_bFirstUpdate = m_bIntroRunning = true;
        // The page takes no input until the introduction is over.
        if (m_pView != nullptr) {
            m_pView->Disable();
        }
    } else {
        m_bIntroStage2 = m_bIntroRunning = m_bFirstUpdate = false;
        Announce();
    }
    // Drawn again because Announce may have moved the row and page through FindLastUnlockedQuiz.
    SelectItem(m_uiCurrentItem, m_uiCurrentItem, false, false);
}

// The rank index from QuizSystem, plus one, is appended to "FE_GEN_QUIZ_RANK_"; with no quiz
// system index 0 is used. The branches after that are exclusive, checked in order: everything
// complete, everything unlocked, a new unlock, the first quiz finished, and otherwise the
// first-time hint.
void FEQuizMenu::Announce() {
    GameData* const data = GameData::s_pData;
    QuizSystem* const quizzes = QuizSystem::m_pInstance;
    Queue("FE_GEN__QUIZM_INTRO_006");
    char rank[24];
    FormatNumberedSoundID(rank, sizeof rank, "FE_GEN_QUIZ_RANK_",
                          (quizzes != nullptr ? quizzes->GetCurrentRankIndex() : 0) + 1);
    Queue(rank);
    if (quizzes == nullptr) {
        return;
    }
    if (quizzes->CompletedAllQuizzes()) {
        Queue("FE_GEN__QUIZM_INTRO_008");
        return;
    }
    // A fresh unlock is cleared and saved here too, so the unlock line from the next branch never
    // plays once everything is open. The unlock-all sound plays only when more than one quiz
    // exists.
    if (quizzes->UnlockedAllQuizzes() || data->m_bAllQuizzesOpen) {
        if (quizzes->GetTotalQuizCount() > 1) {
            PlaySound("QM_GEN_QUIZM_UNLOCK_003");
            Queue("QM_GEN_QUIZM_UNLOCK_004");
        }
        if (!PackActive()) {
            Queue("FE_GEN__QUIZM_INTRO_007");
        }
        if (quizzes->m_bNewQuizUnlocked) {
            FindLastUnlockedQuiz();
            quizzes->m_bNewQuizUnlocked = false;
            quizzes->Save();
        }
    } else if (quizzes->m_bNewQuizUnlocked) {
        PlaySound("QM_GEN_QUIZM_UNLOCK_001");
        Queue("QM_GEN_QUIZM_UNLOCK_002");
        if (!PackActive()) {
            Queue("FE_GEN__QUIZM_INTRO_007");
        }
        FindLastUnlockedQuiz();
        quizzes->m_bNewQuizUnlocked = false;
        quizzes->Save();
    } else if (quizzes->m_bHasCompletedFirstQuiz) {
        if (!PackActive()) {
            Queue("FE_GEN__QUIZM_INTRO_007");
        }
        FindLastUnlockedQuiz();
    } else {
        Queue("FE_GEN__QUIZM_INTRO_005");
        FindLastUnlockedQuiz();
    }
}

// Stage one waits until the four queued lines have finished, then queues "FE_GEN__QUIZM_INTRO_010"
// and blinks the arrows. Stage two waits for that line, then enables the page and blinks row 0's
// name.
void FEQuizMenu::UpdateIntroduction() {
    GameData* const data = GameData::s_pData;
    if (!m_bIntroStage2 && !data->IsVoicePlaying()) {
        m_bIntroStage2 = true;
        Queue("FE_GEN__QUIZM_INTRO_010");
        m_bBlinkArrows = true;
        m_fBlinkTimer = math::Fixed(0);
        m_bBlinkOn = false;
    }
    if (m_bIntroStage2 && !data->IsVoicePlaying()) {
        m_bIntroRunning = false;
        if (m_pView != nullptr) {
            m_pView->Enable();
        }
        Queue("FE_GEN__QUIZM_INTRO_005");
        m_bBlinkNewQuiz = true;
        // Group 0 matches no page, so the new intro blink lasts only until UpdateTable next runs
        // with m_bIntroRunning false, at the next move, touch or page turn.
        m_uiNewQuizGroup = 0;
        m_bBlinkArrows = false;
        m_uiBlinkItem = 0;
    }
}

// Each time the timer passes kBlinkTime, the blinking parts are set to the current phase, and then
// the phase flips. Starting from off, they are hidden after 0.75 s and shown again after 1.5 s.
void FEQuizMenu::UpdateBlink(math::Fixed const dt) {
    // An empty page has no name to blink or bring back.
    gui::View* const blinkText =
        m_uiBlinkItem < m_uiNumItems ? Child(Row(m_uiBlinkItem), "Text") : nullptr;
    if (m_bBlinkNewQuiz || m_bBlinkArrows) {
        m_fBlinkTimer += dt;
        if (m_fBlinkTimer > kBlinkTime) {
            if (m_bBlinkNewQuiz) {
                SetVisible(blinkText, m_bBlinkOn);
            }
            if (m_bBlinkArrows) {
                ShowArrows(m_bBlinkOn);
            }
            m_bBlinkOn = !m_bBlinkOn;
            m_fBlinkTimer = math::Fixed(0);
        }
    }
    // Once blinking stops, the arrows and the name are forced visible, whichever phase they
    // stopped in.
    if (!m_bBlinkArrows) {
        ShowArrows(true);
    }
    if (!m_bBlinkNewQuiz) {
        SetVisible(blinkText, true);
    }
}

// Pages wrap around. With 3 groups, next from page 3 gives 1 and previous from page 1 gives 3. The
// highlight always returns to row 0.
void FEQuizMenu::TurnPage(bool const next) {
    if (next) {
        m_uiCurrentGroup = m_uiCurrentGroup >= m_uiNumGroups ? 1 : m_uiCurrentGroup + 1;
    } else {
        m_uiCurrentGroup = m_uiCurrentGroup <= 1 ? m_uiNumGroups : m_uiCurrentGroup - 1;
    }
    PlaySound(kHighlightSound);
    m_uiCurrentItem = 0;
    SelectItem(0, 0, false, false);
}

// Every way out stops the log, hides the root and pauses the console before setting the next
// screen.
void FEQuizMenu::Leave(FrontendScreen const next) {
    Log(false);
    HideView();
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    FrontendState::s_eNextScreen = next;
}

void FEQuizMenu::Exit() {
    Leave(kScreenGameMenu);
}

// The arrow flash and the introduction run before input, and even while the root is inactive. The
// introduction is skipped on the frame right after Enter set m_bFirstUpdate.
void FEQuizMenu::Update(math::Fixed const dt) {
    if (m_bArrowFlash) {
        m_fArrowTimer += dt;
        if (m_fArrowTimer > kArrowFlash) {
            ArrowsAtRest();
            m_bArrowFlash = false;
        }
    }
    if (m_bIntroRunning && !m_bFirstUpdate) {
        UpdateIntroduction();
    }
    UpdateBlink(dt);
    if (m_pView != nullptr) {
        m_pView->Process(dt);
    }
    m_bFirstUpdate = false;
    m_bUpdated = true;
    if (!ViewActive()) {
        return;
    }
    GameData* const data = GameData::s_pData;
    bool const consoleA = FEConsole::WasAPressed();
    bool const consoleB = FEConsole::WasBPressed();
    ButtonMask const pressed = io::Input::s_uiQueryPressed;
    bool const left = (pressed & io::kButtonLeft) != 0;
    // A page turned takes no other button in its frame; like every change below, it is laid out
    // by the view's step at the end, so that the frame shows the new page's names with its locks.
    if (left || (pressed & io::kButtonRight) != 0) {
        m_bArrowFlash = true;
        m_fArrowTimer = math::Fixed(0);
        m_bBlinkArrows = false;
        SetArrow(left, true);
        TurnPage(!left);
    } else if ((pressed & io::kButtonDown) != 0) {
        // On an empty page there is no last row to stop at.
        if (m_uiNumItems != 0 && m_uiCurrentItem + 1 < m_uiNumItems) {
            SelectItem(m_uiCurrentItem + 1, m_uiCurrentItem, false, true);
            ++m_uiCurrentItem;
            PlaySound(kHighlightSound);
        }
        data->PlayButtonVO();
    } else if ((pressed & io::kButtonUp) != 0) {
        if (m_uiCurrentItem > 0) {
            SelectItem(m_uiCurrentItem - 1, m_uiCurrentItem, false, true);
            --m_uiCurrentItem;
            PlaySound(kHighlightSound);
        }
        data->PlayButtonVO();
    } else if ((pressed & io::kButtonA) != 0 || consoleA) {
        if (!consoleA) {
            FEConsole::SelectA(true);
        }
        CountButtonChoice();
        AButtonPress();
    } else if ((pressed & io::kButtonB) != 0 || consoleB) {
        // Row and page go back to the start and are drawn, then the menu leaves for the game menu.
        BackPressed(!consoleB);
        data->StopDialogue();
        m_uiCurrentItem = 0;
        m_uiCurrentGroup = 1;
        SelectItem(0, 0, false, false);
        Leave(kScreenGameMenu);
    } else if ((pressed & io::kButtonHome) != 0) {
        // Home leaves for the quit question. Leave stops the log here too.
        PlaySound("PESK_HomeSfx_6");
        Leave(kScreenQuit);
    }
    if (m_pView != nullptr) {
        m_pView->Process(math::Fixed(0));
    }
}

bool FEQuizMenu::Call(char const* const function, gui::Param const* const params,
                      int const count) {
    if (!ViewActive() || m_bJustEntered) {
        return true;
    }
    // The touch's number is the row. A touch on the highlighted row confirms it like A; a touch on
    // any other row holding a quiz moves the highlight there, with both voices.
    if (str::equals(function, "ItemDown", true)) {
        int row = 0;
        // Only a row holding a quiz can be touched.
        if (!NumberParam(params, count, row) || row < 0 ||
            static_cast<unsigned>(row) >= m_uiNumItems) {
            return true;
        }
        unsigned const newItem = static_cast<unsigned>(row);
        if (newItem == m_uiCurrentItem) {
            CountTouchChoice();
            AButtonPress();
            return true;
        }
        SelectItem(newItem, m_uiCurrentItem, true, true);
        m_uiCurrentItem = newItem;
        PlaySound(kHighlightSound);
    } else if (str::equals(function, "QuizMenuLeftPressed", true) ||
               str::equals(function, "QuizMenuRightPressed", true)) {
        // A touched arrow turns the page without the timed flash; the matching release event puts
        // it back at rest.
        bool const left = str::equals(function, "QuizMenuLeftPressed", true);
        m_bBlinkArrows = false;
        SetArrow(left, true);
        TurnPage(!left);
    } else if (str::equals(function, "QuizMenuLeftReleased", true)) {
        SetArrow(true, false);
    } else if (str::equals(function, "QuizMenuRightReleased", true)) {
        SetArrow(false, false);
    } else if (str::equals(function, "ArrowReset", true)) {
        ArrowsAtRest();
        FEConsole::DeselectA();
        FEConsole::DeselectB();
    }
    return true;
}
