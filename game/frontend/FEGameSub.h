// The adventure menu (screen 8): continue the adventure (row 0) or start a new one (row 1), both
// leading to mission mode (screen 14). Row 0 is offered only when there is an adventure to
// continue; then a new one is first confirmed (screen 9). B goes back to the game menu.
#pragma once

#include "frontend/FEChoiceMenu.h"

class FEGameSub : public FEChoiceMenu {
public:
    static constexpr char const* kLayout = "xml/game/gamesub.xml";
    static constexpr unsigned kRows = 2;

    FEGameSub();

    // Row 0 enabled and highlighted when the adventure can be continued; otherwise row 0
    // disabled and row 1 highlighted.
    void Enter() override;

    // An expansion pack is active or the first mission's globe has been seen, the player is not
    // the guest, and a game save exists.
    static bool CanContinue();

    // Row 0 is offered (as of the last Enter).
    bool m_bCanContinue;

protected:
    void Choose(unsigned row) override;
    // Without row 0 the d-pad does not move: down does nothing, up is left to A, B and Home.
    bool Step(int step) override;
    // Without row 0 a touch on another row is ignored.
    void TouchRow(unsigned row) override;
};
