// The quiz menu ("quizmenu", screen 12, reached from the game menu and come back to after a
// quiz): one page per quiz group of the first quiz set, five rows to a page, each with the quiz's
// name and a lock or a check mark, the child's rank, and left and right arrows that turn the
// pages. A on an open quiz stores it in the game data and starts quiz mode (screen 16); B goes
// back to the game menu, Home asks the quit question. The menu is the learning log's game "QZM"
// from Enter until it leaves towards the game menu or the quit question.
// On the first visit a spoken introduction runs while the page takes no input; later visits speak
// the rank, announce newly opened quizzes and jump to the newest open quiz, whose name blinks.
// The layout holds five rows tagged 0 to 4 under "items", each with the pictures "Selection",
// "Lock" and "Check" and a textbox "Text" whose touch calls "ItemDown" with the row; an optional
// textbox "rank"; the arrows "LeftArrow" and "RightArrow" with their pictures "LeftArrowNormal",
// "LeftArrowSelected", "RightArrowNormal" and "RightArrowSelected", whose touches call
// "QuizMenuLeftPressed", "QuizMenuLeftReleased", "QuizMenuRightPressed", "QuizMenuRightReleased"
// and "ArrowReset".
#pragma once

#include "frontend/FEScreen.h"
#include "frontend/FrontendState.h"
#include "math/Fixed.h"

namespace gui {
class TextBox;
}  // namespace gui

class FEQuizMenu : public FEScreen {
public:
    static constexpr char const* kLayout = "xml/game/quizmenu.xml";
    static constexpr unsigned kRows = 5;
    // The learning log's name of the menu's game scope.
    static constexpr char const* kLogName = "QZM";

    FEQuizMenu();

    bool Call(char const* function, gui::Param const* params, int count) override;
    void Update(math::Fixed dt) override;
    void Enter() override;

    // The page's names, locks, check marks and the rank; highlightRow's name lit when its quiz is
    // open.
    void UpdateTable(unsigned highlightRow);
    // Only row newItem's "Selection" shown; with rowVoice the quiz's name and description, with
    // doubleClickVoice the double-touch prompt. oldItem is not used.
    void SelectItem(unsigned newItem, unsigned oldItem, bool doubleClickVoice, bool rowVoice);
    // An open quiz starts, a locked one says so.
    void AButtonPress();
    // Makes the newest open quiz in reading order the highlighted one and blinks its name.
    void FindLastUnlockedQuiz();
    // Back to the game menu without the back sound (nothing calls it).
    void Exit();

    unsigned m_uiCurrentItem;
    // 1 to m_uiNumGroups.
    unsigned m_uiCurrentGroup;
    unsigned m_uiNumGroups;
    // The rows of the page that hold a quiz.
    unsigned m_uiNumItems;
    // The last row of the page whose quiz is open or complete: the one whose name blinks.
    unsigned m_uiBlinkItem;
    unsigned m_uiNewQuizGroup;
    math::Fixed m_fBlinkTimer;
    bool m_bBlinkNewQuiz;
    // Set by the first visit's Enter and cleared at the end of every Update: the introduction's
    // checks skip the frame it was queued in.
    bool m_bFirstUpdate;
    bool m_bIntroRunning;
    bool m_bBlinkArrows;
    // An arrow shows pressed after a d-pad page turn, for kArrowFlash.
    bool m_bArrowFlash;
    math::Fixed m_fArrowTimer;
    // The blink's phase, flipped every 0.75 s.
    bool m_bBlinkOn;
    // The introduction's arrows line has been queued.
    bool m_bIntroStage2;

private:
    // The row's view under "items"; null past the layout's rows.
    gui::View* Row(unsigned row) const;
    gui::TextBox* RowText(unsigned row) const;
    // The quiz of that row of the shown page is open (or complete).
    bool IsOpen(unsigned row) const;
    // The previous or the next page, going round at the ends, on row 0 and without a voice.
    void TurnPage(bool next);
    void SetArrow(bool left, bool pressed);
    void ArrowsAtRest();
    void ShowArrows(bool shown);
    // The first visit's introduction, once no line plays.
    void UpdateIntroduction();
    void UpdateBlink(math::Fixed dt);
    // The lines of a later visit's Enter, and the jump to the newest open quiz.
    void Announce();
    // Leaving for the game menu or the quit question: the game scope closed, the view hidden and
    // the console paused.
    void Leave(FrontendScreen next);
};
