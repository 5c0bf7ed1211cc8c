// The game menu ("gamemenu", screen 2): the child chooses what to play. Six rows start mission
// mode (14), explorer mode (15), open the quiz menu (12), start a scratch-and-match or a
// supply-delivery training game (17) or a balloon derby in a zone drawn at random (18). A game
// mode closes the console and launches the hangar's vehicle; the front end starts the mode once
// the launch is over. B goes back to the main menu; Home asks the quit question.
#pragma once

#include "frontend/FERowMenu.h"

class FEGameMenu : public FERowMenu {
public:
    static constexpr char const* kLayout = "xml/game/gamemenu.xml";
    static constexpr unsigned kRows = 6;
    // The game state's training kinds the menu offers, and its number of derby zones.
    static constexpr int kScratchMatchTraining = 1;
    static constexpr int kSupplyDeliverTraining = 3;
    static constexpr int kDerbyZones = 7;

    FEGameMenu();

    // The frame of entering takes no input, Home included.
    void Update(math::Fixed dt) override;
    // No greeting: any line stops, and the row chosen last time shows highlighted.
    void Enter() override;
    // The row's game data (training kind, derby zone) written, then its screen asked for.
    void AButtonPress() override;
    // Back to the main menu without the back sound (nothing calls it).
    void Exit();

protected:
    bool HasBack() const override { return true; }
    // The back sound, then Exit.
    void GoBack(bool key) override;
    void AskToQuit() override;
    // "BackToMain": Exit.
    void OtherCall(char const* function) override;

private:
    // A game mode: the console closes and the vehicle launches.
    static void Launch();
};
