// The front end's main menu until the title's own menus come: the sample title's menu screen
// ("xml/game/menu.xml"). Its mode buttons close the hangar console, launch the vehicle and ask the
// front end for the mode's screen, which starts the game state in that mode; choosing a zone
// makes it the headquarters and saves the game data; Home leaves the title (the quit question
// comes with the menus); with cheats on, Hint plays a round of progress (ProgressCheat.h).
#pragma once

#include "frontend/FEController.h"

namespace gui {
class View;
}  // namespace gui

class SampleMenu : public fe::Controller {
public:
    static constexpr char const* kLayout = "xml/game/menu.xml";
    static constexpr char const* kSelectSound = "PESK_MenuSelectSfx_6";
    // The balloon derby's region: Europe, whose land view the sample title has.
    static constexpr int kDerbyZone = 6;
    static constexpr int kTrainingKinds = 4;

    // Loads the layout, hidden: the front end brings it up.
    SampleMenu();
    ~SampleMenu() override;

    void Update(math::Fixed dt) override;
    void Render2D() override;
    // Shows the screen, plays the title's theme and says which headquarters the save holds.
    void Enter() override;
    // "Choose(zone, number)": the zone becomes the headquarters, saved at once.
    // "StartMission", "StartExplorer", "StartQuiz", "StartTraining", "StartDerby",
    // "StartHeadquarters": the game data takes the mode and its choices (the first open quiz;
    // the training kind s_iNextTraining, which then moves on to the next kind; the derby in
    // kDerbyZone), the select sound plays, the console closes and launches the vehicle (before
    // the compass-rose story it keeps the monitor and does not launch), the front end is asked
    // for the mode's screen and the screen hides. With no open quiz, or no quiz system, the quiz
    // button only says so.
    bool Call(char const* function, gui::Param const* params, int count) override;

    // The training kind the next press plays, 0 to kTrainingKinds - 1; it outlives the front end
    // so that each visit plays the next kind.
    static int s_iNextTraining;

    gui::View* m_pView;
};
