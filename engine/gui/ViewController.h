// The interface through which a view tree reports to the object that owns the screen: "call"
// actions of its layout, the natural end of its animations, and its touch transitions.
#pragma once

namespace gui {

class View;
struct Param;

// A view reaches its controller through View::GetController (its own, else the nearest
// ancestor's). Owners usually derive from it as a second base. A controller that deletes the
// calling tree does so with View::Destroy, which defers the deletion until the tree has finished
// reporting.
class ViewController {
public:
    // params points at count arguments as parsed from the layout; the views ignore the result.
    virtual bool Call(char const* function, Param const* params, int count);
    // view is the view the animation ran on.
    virtual void AnimFinished(View* view, char const* anim);
    virtual void ViewTouched(View* view);
    virtual void ViewTouchDown(View* view);
    virtual void ViewTouchUp(View* view);
    virtual void ViewTouchLeave(View* view);
    virtual void ViewFirstTouch(View* view);
    virtual void ViewTouchEnter(View* view);
    // The views never call the last three; they are part of the interface for owners.
    virtual void ViewTouchInside(View* view);
    virtual void ViewGotFocus(View* view);
    virtual void ViewLostFocus(View* view);

protected:
    // Views never own or delete their controller.
    ~ViewController() = default;
};

}  // namespace gui
