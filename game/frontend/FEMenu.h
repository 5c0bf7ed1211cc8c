// The hangar's main menu ("mainmenu", screen 0): four rows leading to the game menu, the journal,
// the options menu and the expansions menu. It greets the child, and names each row as the
// highlight moves; B does nothing here.
#pragma once

#include "frontend/FERowMenu.h"

class FEMenu : public FERowMenu {
public:
    static constexpr char const* kLayout = "xml/game/mainmenu.xml";
    static constexpr unsigned kRows = 4;

    // Loads the layout disabled, its "Editor" hidden and disabled, and lays the rows out.
    FEMenu();

    void Update(math::Fixed dt) override;
    // The greeting (queued): a welcome on the very first visit, else a new adventure card's
    // prompt when one was dealt; then, unless the card was spoken of, a line asking to choose.
    // The row chosen last time shows highlighted, silently.
    void Enter() override;
    // Rows 0, 2, 3: screens 2, 6, 7 over the console (its B button comes up); row 1: the
    // journal, which takes the whole screen (screen 5).
    void AButtonPress() override;

protected:
    // Home: the quit question (screen 21), which returns here.
    void AskToQuit() override;
};
