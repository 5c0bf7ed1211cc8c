// The controller interface's defaults: every notice is ignored and every call accepted.
#include "gui/ViewController.h"

namespace gui {

bool ViewController::Call(char const*, Param const*, int) {
    return true;
}

void ViewController::AnimFinished(View*, char const*) {}
void ViewController::ViewTouched(View*) {}
void ViewController::ViewTouchDown(View*) {}
void ViewController::ViewTouchUp(View*) {}
void ViewController::ViewTouchLeave(View*) {}
void ViewController::ViewFirstTouch(View*) {}
void ViewController::ViewTouchEnter(View*) {}
void ViewController::ViewTouchInside(View*) {}
void ViewController::ViewGotFocus(View*) {}
void ViewController::ViewLostFocus(View*) {}

}  // namespace gui
