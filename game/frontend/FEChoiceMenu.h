// The further choice menus: continue or start the adventure (FEGameSub), confirm a new one
// (FENewGame), choose what to train (FETraining), which minigame (FEMiniGames) or which derby
// region (FEBalloonDerby). Row menus without monitor pictures whose B goes back to the screen
// before them; the game menu offers their choices directly, so the front end builds none of
// them and shows none of their screens (8 to 11 and 13).
#pragma once

#include "frontend/FERowMenu.h"
#include "frontend/FrontendState.h"

class FEChoiceMenu : public FERowMenu {
public:
    // firstRow: highlighted until the child moves; back: the screen B goes back to.
    FEChoiceMenu(char const* layout, unsigned rows, char const* const* rowVoices, unsigned firstRow,
                 FrontendScreen back);

    // Keys count from the frame of entering; touches wait for the first drawing.
    void Update(math::Fixed dt) override;
    // The console's buttons at rest, the root enabled, the highlighted row shown silently.
    void Enter() override;
    // The line stops and the choice sound plays; then, unless the root is disabled, the
    // highlighted row is chosen (Choose).
    void AButtonPress() final;
    // Back without the back sound (nothing calls it); nothing without the layout.
    void Exit();

    FrontendScreen const m_eBackScreen;

protected:
    virtual void Choose(unsigned row) = 0;

    bool HasBack() const override { return true; }
    // The back sound, then Exit.
    void GoBack(bool key) override;
    // Home: the quit question.
    void AskToQuit() override;

    // Leaving for another menu over the console: the root hidden, static and the panel's pause.
    void LeaveForMenu(FrontendScreen screen);
    // Starting a game mode: the root hidden, the vehicle shown and the console closing.
    void LeaveForGame(FrontendScreen screen);
};
