// The badges menu ("badges", screen 4, reached from the options): the badges of the badge list in
// file order through a window of six rows that scrolls one badge at a time. Each row shows the
// badge's name and, for a badge not yet earned, a lock; moving onto a badge speaks its name, A
// says how it was earned or how to earn it. Entering announces the badges earned since the last
// visit. B goes back to the options, Home asks the quit question.
// The layout holds six rows tagged 0 to 5 under "items", each with a textbox "Text", a picture
// "Lock" and a picture "Selection"; the arrows "UpArrow" and "DownArrow" with their pictures
// "UpArrowNormal", "UpArrowSelected", "DownArrowNormal" and "DownArrowSelected". Its touches call
// "ItemDown" with the row, "UpPressed", "UpReleased", "DownPressed", "DownReleased" and
// "ArrowReset".
#pragma once

#include "frontend/FEScreen.h"
#include "frontend/FrontendState.h"

class FEBadges : public FEScreen {
public:
    static constexpr char const* kLayout = "xml/game/badgesmenu.xml";
    static constexpr unsigned kRows = 6;

    FEBadges();

    bool Call(char const* function, gui::Param const* params, int count) override;
    void Update(math::Fixed dt) override;
    void Enter() override;

    // The rows' names, locks and highlight colour, and the arrows, for the window's badges.
    void UpdateTable();
    // Only row newItem's "Selection" shown; with doubleClickVoice the double-touch prompt.
    void SelectItem(unsigned newItem, unsigned oldItem, bool doubleClickVoice, bool rowVoice);
    void MoveUp();
    void MoveDown();
    // The highlighted badge's lines: how it was earned, or how to earn it.
    void AButtonPress();
    // Back to the options without the back sound (nothing calls it).
    void Exit();

    // The highlighted row of the window, and the highlighted badge of the list.
    unsigned m_uiCurrentItem;
    unsigned m_uiCurrentBadge;
    bool m_bArrowFlash;
    math::Fixed m_fArrowTimer;

private:
    // The number of rows the window shows: six, or fewer when the list is shorter.
    unsigned WindowRows() const;
    // The arrow's pictures: pressed, or at rest.
    void SetArrow(bool up, bool pressed);
    void ArrowsAtRest();
    // The next screen asked for once the view is hidden and the console paused.
    void Leave(FrontendScreen next);
};
