// The front end's controllers: a list ordered by priority that owns them, updated once a frame
// after the current state and drawn in list order, and a stack of modal controllers that take
// the updates from the list while they are up. With no controller registered every call does
// nothing, so the state manager makes them in every state.
#pragma once

#include "math/Fixed.h"

namespace Wug {
class LinkedList;
}  // namespace Wug

namespace fe {

class Controller;

class Manager {
public:
    // The controller kinds of the by-kind registration, which builds nothing.
    enum eController {
        kControllerNone = 0,
    };
    // Called when a modal controller has finished, before the manager deletes it.
    typedef void (*CloseCallback)(Controller* controller, void* user);

    struct tModalEntry {
        Controller* m_pController;
        CloseCallback m_pfnOnClose;  // may be null
        void* m_pUserData;
    };

    static constexpr int kModalStackSize = 16;

    // Registers a controller (the list owns it): its first update (1/30 s) so that it can be
    // drawn at once, its name (the pointer, not a copy) when given, then its place before the
    // first controller of greater or equal priority. The random generator restarts from the
    // child's explorer points.
    static void AddController(Controller* controller, char const* name);
    // Does nothing.
    static void AddController(eController kind, char const* name);
    // As AddController, but always first in the list and without reseeding.
    static void AddControllerToFront(Controller* controller, char const* name);
    // Gives the controller its first update, names it when a name is given and pushes it on the
    // modal stack (which then owns it). A push onto a full stack is refused with a debug line:
    // the controller stays the caller's.
    static bool AddModalController(Controller* controller, char const* name,
                                   CloseCallback onClose, void* user);
    // The first controller of that name, ignoring case: the modal ones from the bottom of the
    // stack up, then the listed ones in order. Null when none.
    static Controller* GetController(char const* name);
    // Whether a listed controller has exactly that name (the modal ones are not searched).
    static bool HasController(char const* name);
    // One frame: closes, updates the enabled ones and deletes the finished ones; while a modal
    // controller is up only it and the listed ones that ignore it are updated. Overlays come
    // last.
    static void Update(math::Fixed dt);
    // The updated and enabled controllers in list order, then the top modal one over them.
    static void Render2D();
    static void Render3D();
    // Deletes every listed controller and the list, then every modal one. Without a list it
    // does nothing.
    static void Cleanup();

    // Null before the first AddController and after Cleanup.
    static Wug::LinkedList* m_pControllers;
    static tModalEntry m_aModalStack[kModalStackSize];
    // The top modal entry; -1 when the stack is empty.
    static int m_iCurrModal;

private:
    // Creates the list, gives the controller its first update and names it.
    static void Register(Controller* controller, char const* name);
    // Close requests, updates and deletions of the list's overlays or of its other controllers.
    static void UpdateList(math::Fixed dt, bool overlays);
    // The listed controllers that ignore the modal one, while one is up.
    static void UpdateUnderModal(math::Fixed dt);
    // The top modal controller's frame; it is popped and deleted once it is done.
    static void UpdateModal(math::Fixed dt);
    // One pass of the updated and enabled controllers, in list order, then the top modal one.
    static void Render(void (Controller::*pass)());
};

}  // namespace fe
