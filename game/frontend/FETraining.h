// The training menu (screen 10): minigame training (the minigame menu, screen 13) or balloon-derby
// training (the derby menu, screen 11); the highlight goes round at either end. B goes back to
// the game menu. The first visit plays a three-line introduction during which the menu takes no
// input; later visits one line.
#pragma once

#include "frontend/FEChoiceMenu.h"

class FETraining : public FEChoiceMenu {
public:
    static constexpr char const* kLayout = "xml/game/trainingmenu.xml";
    static constexpr unsigned kRows = 2;

    FETraining();

    // The console's button touches are read (and so dropped while the menu is disabled) first of
    // all; the menu comes back once the introduction is over.
    void Update(math::Fixed dt) override;
    // Leaves the console's buttons as they are; the introduction or the later visits' line.
    void Enter() override;

    // The introduction is playing: the menu stays disabled until no line plays.
    bool m_bIntroRunning;
    // Set by the first visit's Enter, cleared at the end of every Update.
    bool m_bFirstUpdate;

protected:
    void Choose(unsigned row) override;
};
