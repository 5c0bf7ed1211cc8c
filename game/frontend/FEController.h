// The base of every front-end screen (the hangar console and each menu): a view controller
// that its manager updates and draws while it is enabled.
#pragma once

#include "gui/ViewController.h"
#include "math/Fixed.h"

namespace gui {
class View;
}  // namespace gui

namespace fe {

class Controller : public gui::ViewController {
public:
    // Starts lifting a leftover opaque screen fade (a quarter of a second), so that the first
    // screen built after a state change shows quickly.
    explicit Controller(int priority);
    virtual ~Controller();
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    // Marks the controller updated: only updated controllers are drawn.
    virtual void Update(math::Fixed dt);
    virtual void Render2D() {}
    virtual void Render3D() {}
    virtual void DialogBoxResult(int) {}
    virtual void Enable() { m_bEnabled = true; }
    virtual void Disable() { m_bEnabled = false; }
    virtual bool IsEnabled() { return m_bEnabled; }
    // Called when the front end switches to the controller's screen.
    virtual void Enter() {}
    // Starts (or stops) the view's animations prefix1, prefix2 ... up to prefix20; the first
    // missing number ends the walk.
    virtual void AddAllAnims(char const* prefix, gui::View* view);
    virtual void RemoveAllAnims(char const* prefix, gui::View* view);
    virtual bool IsOverlay() const { return false; }
    virtual bool IgnoreModal() { return false; }

    // Loads a layout; with setController the root reports to this controller. The controller
    // takes the root's name (not copied). The root is the caller's to delete.
    gui::View* LoadGuiFromXml(char const* file, bool setController);

    bool m_bDone;
    bool m_bUpdated;
    bool m_bEnabled;
    // Optional block of the controller's, freed by the manager when it closes the controller.
    char* m_pBuffer;
    // Not owned: the name given to the manager, or the root view's.
    char const* m_szName;
    bool m_bCloseRequested;
    // Lower values come first in the manager's list and are drawn first.
    int m_iPriority;
};

}  // namespace fe
