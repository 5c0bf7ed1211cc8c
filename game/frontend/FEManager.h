// The front end's controllers: a list ordered by priority that owns them, updated once a frame
// after the current state and drawn in list order. With no controller registered every call
// does nothing, so the state manager makes them in every state.
#pragma once

#include "math/Fixed.h"

namespace Wug {
class LinkedList;
}  // namespace Wug

namespace fe {

class Controller;

class Manager {
public:
    // Registers a controller (the list owns it): its first update (1/30 s) so that it can be
    // drawn at once, its name (the pointer, not a copy) when given, then its place before the
    // first controller of greater or equal priority. The random generator restarts from the
    // child's explorer points.
    static void AddController(Controller* controller, char const* name);
    // The first listed controller of that name, ignoring case; null when none.
    static Controller* GetController(char const* name);
    // Whether a listed controller has exactly that name.
    static bool HasController(char const* name);
    // One frame: closes, updates the enabled ones and deletes the finished ones.
    static void Update(math::Fixed dt);
    // The updated and enabled controllers in list order.
    static void Render2D();
    static void Render3D();
    // Deletes every controller and the list.
    static void Cleanup();

    // Null before the first AddController and after Cleanup.
    static Wug::LinkedList* m_pControllers;

private:
    // One pass of the updated and enabled controllers, in list order.
    static void Render(void (Controller::*pass)());
};

}  // namespace fe
