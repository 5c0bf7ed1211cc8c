// The minigame training menu (screen 13): four rows, one per minigame, each starting its
// training game (screen 17). B goes back to the training menu. With cheats on, the device's
// buttons 0x80 and 0x100 lower and raise the level the training is played at (0 to 2).
#pragma once

#include "frontend/FEChoiceMenu.h"

class FEMiniGames : public FEChoiceMenu {
public:
    static constexpr char const* kLayout = "xml/game/trainingminigames.xml";
    static constexpr unsigned kRows = 4;
    static constexpr int kTopLevel = 2;

    FEMiniGames();

protected:
    // The training kind is the row: 0 drag and match, 1 scratch and match, 2 beat the clock,
    // 3 supply delivery.
    void Choose(unsigned row) override;
    void NoChoice() override;
};
