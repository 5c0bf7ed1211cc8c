// The host program's passport screen (xml/game/passport.xml), which the menu's buttons open: the
// child types a name into its field, and its button reports the name.
#pragma once

#include "gui/ViewController.h"
#include "math/Fixed.h"

namespace gui {
class View;
}

namespace host {

class PassportScreen : public gui::ViewController {
public:
    PassportScreen() = default;
    ~PassportScreen() { Close(); }
    PassportScreen(PassportScreen const&) = delete;
    PassportScreen& operator=(PassportScreen const&) = delete;

    // Loads the screen unless it is open; false, with a line on standard error, when the layout
    // cannot be loaded.
    bool Open();
    void Close();
    bool IsOpen() const { return m_pScreen != nullptr; }
    void Update(math::Fixed dt);
    // Over everything else of the 2D pass.
    void Render() const;

    // "Done": one line on standard output with the name typed so far.
    bool Call(char const* function, gui::Param const* params, int count) override;

private:
    gui::View* m_pScreen = nullptr;
};

}  // namespace host
