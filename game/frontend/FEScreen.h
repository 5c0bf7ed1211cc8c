// The common ground of the hangar's menus: a controller over one layout from "xml/game/" whose
// root view (m_pView) the menu shows and hides as its screen comes and goes. A layout that cannot
// be loaded leaves m_pView null: the menu then says so once and does nothing, and every
// operation below takes that in its stride.
#pragma once

#include "frontend/FEController.h"

namespace gui {
struct Param;
class TextBox;
class View;
}  // namespace gui

class FEScreen : public fe::Controller {
public:
    // Loads the layout with this menu as its controller, the root disabled.
    explicit FEScreen(char const* layout);
    ~FEScreen() override;

    // Draws the root with its children; the screen has now been seen, so touches count.
    void Render2D() override;
    void Render3D() override {}

    // What the front end does as it brings the menu's screen up: the root shown and enabled.
    void ShowView();
    // Leaving the screen: the root disabled and hidden.
    void HideView();
    // The root is there and enabled: the menu takes input.
    bool ViewActive() const;
    // The named view under the root; null (and nothing else) when the layout lacks it.
    gui::View* FindView(char const* name) const;

    // Owned; null when the layout could not be loaded.
    gui::View* m_pView;
    // Set by Enter, cleared by the first Render2D: the touch that opened the screen does not
    // also choose in it.
    bool m_bJustEntered;

protected:
    // The start of every Enter: the console's buttons at rest, the screen not yet drawn, the
    // root enabled.
    void Arrive();
    // Writes a debug line for each of the names (null-terminated list) the layout lacks, so that
    // a broken layout shows up once rather than as a menu that quietly ignores a view.
    void ReportMissingViews(char const* const* names) const;

    static void PlaySound(char const* id);
    // The view shown and enabled, or hidden and disabled; nothing for a null view.
    static void ShowAndEnable(gui::View* view, bool shown);
    // A two-faced picture (an arrow, a button): "<name>Normal" shown and enabled and
    // "<name>Selected" hidden and disabled at rest, the reverse while pressed.
    void ShowPressed(char const* name, bool pressed) const;
    // B going back: the console's B shown pressed when it was the key (key), and the back sound.
    static void BackPressed(bool key);
    // The number of a touch call's first parameter ("call ItemDown(2)"); false without one.
    static bool NumberParam(gui::Param const* params, int count, int& number);
    // The prompts of the A button and of touching a row twice stop for good once the child has
    // chosen that way: the counter goes past the prompts' limit and the game data is saved.
    static void CountButtonChoice();
    static void CountTouchChoice();
    // The named view under parent; null for a null parent and when it has none.
    static gui::View* Child(gui::View* parent, char const* name);
    // The view as a textbox; null for null and for a view of another type.
    static gui::TextBox* AsTextBox(gui::View* view);

    char const* m_sLayout;
};
