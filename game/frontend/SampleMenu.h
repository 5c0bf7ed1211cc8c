// The front end's main menu until the title's own menus come: the sample title's menu screen
// ("xml/game/menu.xml"). Choosing a zone makes it the headquarters and saves the game data;
// Home leaves the title (the quit question comes with the menus); with cheats on, Hint plays a
// round of progress (ProgressCheat.h).
#pragma once

#include "frontend/FEController.h"

namespace gui {
class View;
}  // namespace gui

class SampleMenu : public fe::Controller {
public:
    static constexpr char const* kLayout = "xml/game/menu.xml";

    // Loads the layout, hidden: the front end brings it up.
    SampleMenu();
    ~SampleMenu() override;

    void Update(math::Fixed dt) override;
    void Render2D() override;
    // Shows the screen, plays the title's theme and says which headquarters the save holds.
    void Enter() override;
    // "Choose(zone, number)": the zone becomes the headquarters, saved at once.
    bool Call(char const* function, gui::Param const* params, int count) override;

    gui::View* m_pView;
};
