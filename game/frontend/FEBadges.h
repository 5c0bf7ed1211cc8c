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

#include "frontend/FEScrollMenu.h"

class FEBadges : public FEScrollMenu {
public:
    static constexpr char const* kLayout = "xml/game/badgesmenu.xml";

    FEBadges();

    void Enter() override;

    // The rows' names, locks and highlight colour, and the arrows, for the window's badges.
    void UpdateTable();
    // Only row newItem's "Selection" shown; with doubleClickVoice the double-touch prompt.
    void SelectItem(unsigned newItem, unsigned oldItem, bool doubleClickVoice, bool rowVoice);
    void MoveUp() override;
    void MoveDown() override;
    // The highlighted badge's lines: how it was earned, or how to earn it.
    void AButtonPress() override;

    // The highlighted badge of the list.
    unsigned m_uiCurrentBadge;

protected:
    unsigned EntryCount() const override;
    void TouchRow(unsigned row) override;
};
