// The new-adventure question (screen 9): yes (row 0) starts mission mode (screen 14), no (row 1,
// highlighted at first) goes back to the adventure menu (screen 8), as B does. The d-pad's moves
// also play the double-touch prompt.
#pragma once

#include "frontend/FEChoiceMenu.h"

class FENewGame : public FEChoiceMenu {
public:
    static constexpr char const* kLayout = "xml/game/newgame.xml";
    static constexpr unsigned kRows = 2;

    FENewGame();

protected:
    void Choose(unsigned row) override;
};
