// The front-end controllers and their manager.
#include "frontend/FEController.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "frontend/FEManager.h"
#include "gfx/ColorQuad.h"
#include "gfx/FadeManager.h"
#include "gui/View.h"
#include "shell/GameData.h"

#include <cstdio>
#include <cstdlib>

namespace fe {

namespace {

// The first update's frame time: 1/30 s.
math::Fixed const kFirstFrame = math::Fixed::FromRaw(2185);
// How long a new screen takes to lift a leftover fade, in seconds.
math::Fixed const kFadeClearTime = math::Fixed(1) / 4;
// The numbered animations run from 1 up to this.
int const kLastNumberedAnim = 20;
// The name of a numbered animation: the prefix and up to two digits.
unsigned const kAnimNameSize = 36;

// Starts lifting the fade when it covers the screen at all and is not lifting already.
void ClearFade() {
    gfx::FadeManager* const fade = gfx::FadeManager::m_pInstance;
    if (fade == nullptr || fade->m_color.a <= 0 || fade->m_iMode == gfx::FadeManager::kFadingIn) {
        return;
    }
    // The lift starts from the fade's current alpha with its elapsed time at zero, and the mode is
    // set last; an already lifting fade returned above, so it is never restarted or counted twice.
    fade->m_fFadeInTime = kFadeClearTime;
    fade->m_fStartAlpha = fade->m_color.a;
    fade->m_fElapsed = 0;
    fade->m_bFinished = false;
    fade->m_iMode = gfx::FadeManager::kFadingIn;
    ++fade->m_iFadeInCount;
    if (fade->m_pQuad != nullptr) {
        fade->m_pQuad->SetHidden(false);
    }
}

// Calls f with the name of each of the view's animations prefix1, prefix2 ... until one is missing.
template <typename F>
void ForEachNumberedAnim(char const* const prefix, gui::View* const view, F const& f) {
    if (prefix == nullptr || view == nullptr) {
        return;
    }
    // With kLastNumberedAnim at 20 the number has at most two digits, and snprintf keeps the name
    // within the buffer.
    char name[kAnimNameSize];
    // The walk stops at the first gap: with "Idle1", "Idle2" and "Idle4" on the view, only "Idle1"
    // and "Idle2" reach f, and never more than twenty names.
    for (int number = 1; number <= kLastNumberedAnim; ++number) {
        std::snprintf(name, sizeof name, "%s%d", prefix, number);
        if (!view->HaveAnim(name)) {
            return;
        }
        f(name);
    }
}

// Reads the controller before its node is removed; the list holds untyped pointers, hence the
// cast. Callers step their own iterator past the node first.
void DeleteAt(Wug::ListIterator const& position) {
    Controller* const controller = static_cast<Controller*>(*position);
    Manager::m_pControllers->Remove(position);
    delete controller;
}

}  // namespace

// A new controller starts enabled, not done and not yet updated, so Render skips it until its
// first Update; building one also lifts any fade left over.
Controller::Controller(int const priority)
    : m_bDone(false),
      m_bUpdated(false),
      m_bEnabled(true),
      m_pBuffer(nullptr),
      m_szName(nullptr),
      m_bCloseRequested(false),
      m_iPriority(priority) {
    ClearFade();
}

Controller::~Controller() {}

// Render draws only controllers with m_bUpdated set, so an override that skips this base call
// stays undrawn.
void Controller::Update(math::Fixed) {
    m_bUpdated = true;
}

// The add and remove pair takes the same numbered names, so RemoveAllAnims undoes AddAllAnims on
// the same view and prefix.
void Controller::AddAllAnims(char const* const prefix, gui::View* const view) {
    ForEachNumberedAnim(prefix, view,
                        [view](char const* const name) { view->AddAnimation(view->FindAnim(name)); });
}

void Controller::RemoveAllAnims(char const* const prefix, gui::View* const view) {
    ForEachNumberedAnim(prefix, view,
                        [view](char const* const name) { view->RemoveAnimation(name); });
}

// The controller takes the root's name, so GetController can find it by its layout; with
// setController the root also points back at this controller.
gui::View* Controller::LoadGuiFromXml(char const* const file, bool const setController) {
    gui::View* const root = gui::View::LoadFromXml(file);
    if (root != nullptr && setController) {
        root->m_pController = this;
    }
    if (root != nullptr) {
        m_szName = root->m_sName;
    }
    return root;
}

Wug::LinkedList* Manager::m_pControllers = nullptr;
Manager::tModalEntry Manager::m_aModalStack[Manager::kModalStackSize] = {};
// -1 means an empty modal stack; otherwise it is the index of the top entry.
int Manager::m_iCurrModal = -1;

// Creates the list on first use. The one update at 1/30 s marks the controller updated, so it
// draws from the next render; a null name keeps the one its layout gave.
void Manager::Register(Controller* const controller, char const* const name) {
    if (m_pControllers == nullptr) {
        m_pControllers = new Wug::LinkedList(nullptr);
    }
    controller->Update(kFirstFrame);
    if (name != nullptr) {
        controller->m_szName = name;
    }
}

// Sorted insert: the new controller goes before the first one of equal or higher priority, so
// priorities 1, 3, 5 plus a new 3 give 1, new 3, 3, 5; lower priorities update and draw first.
void Manager::AddController(Controller* const controller, char const* const name) {
    Register(controller, name);
    Wug::ListIterator position = m_pControllers->First();
    while (!position.IsEnd() &&
           static_cast<Controller*>(*position)->m_iPriority < controller->m_iPriority) {
        ++position;
    }
    m_pControllers->InsertBefore(position, controller);
    // Each front-end build restarts the menus' random choices from the explorer points.
    if (GameData::s_pData != nullptr) {
        std::srand(GameData::s_pData->m_uiNumExplorerPoints);
    }
}

// This overload does nothing.
void Manager::AddController(eController, char const*) {}

// Ignores priority: the controller updates and draws before every listed one.
void Manager::AddControllerToFront(Controller* const controller, char const* const name) {
    Register(controller, name);
    m_pControllers->PushFront(controller);
}

// A modal controller is kept only on the stack, not in the list. With kModalStackSize at 4,
// indexes 0 to 3 fill and a fifth push returns false.
bool Manager::AddModalController(Controller* const controller, char const* const name,
                                 CloseCallback const onClose, void* const user) {
    if (m_iCurrModal + 1 >= kModalStackSize) {
        DebugPrintf("FE Manager: the modal stack is full; %s is not pushed\n",
                    name != nullptr ? name : "");
        return false;
    }
    controller->Update(kFirstFrame);
    if (name != nullptr) {
        controller->m_szName = name;
    }
    ++m_iCurrModal;
    m_aModalStack[m_iCurrModal] = {controller, onClose, user};
    return true;
}

// Searches the modal stack bottom to top, then the list in priority order; names compare
// case-insensitively and the first match wins.
Controller* Manager::GetController(char const* const name) {
    for (int i = 0; i <= m_iCurrModal; ++i) {
        Controller* const controller = m_aModalStack[i].m_pController;
        if (controller != nullptr && controller->m_szName != nullptr &&
            str::icmp(controller->m_szName, name) == 0) {
            return controller;
        }
    }
    if (m_pControllers == nullptr) {
        return nullptr;
    }
    for (Wug::ListIterator i = m_pControllers->First(); !i.IsEnd(); ++i) {
        Controller* const controller = static_cast<Controller*>(*i);
        if (controller->m_szName != nullptr && str::icmp(controller->m_szName, name) == 0) {
            return controller;
        }
    }
    return nullptr;
}

// Looks only at the list; a controller pushed as modal is not found here.
bool Manager::HasController(char const* const name) {
    if (m_pControllers == nullptr) {
        return false;
    }
    for (Wug::ListIterator i = m_pControllers->First(); !i.IsEnd(); ++i) {
        if (str::equals(static_cast<Controller*>(*i)->m_szName, name, true)) {
            return true;
        }
    }
    return false;
}

namespace {

// A close request finishes the controller and frees its block.
void Close(Controller* const controller) {
    // The buffer is freed here, so a closing controller loses it before any further update could
    // run.
    if (controller->m_bCloseRequested) {
        controller->m_bDone = true;
        delete[] controller->m_pBuffer;
        controller->m_pBuffer = nullptr;
    }
}

}  // namespace

void Manager::UpdateList(math::Fixed const dt, bool const overlays) {
    // Two walks: close, update the enabled and delete what finished; then delete what is done.
    // Each step reads the next node before the current one may go.
    for (Wug::ListIterator i = m_pControllers->First(); !i.IsEnd();) {
        Wug::ListIterator const current = i;
        ++i;
        Controller* const controller = static_cast<Controller*>(*current);
        // One call handles only overlays or only the rest; Update runs the overlays after the
        // others.
        if (controller->IsOverlay() != overlays) {
            continue;
        }
        // Closing first means a requested controller gets no more updates and is deleted in this
        // same walk.
        Close(controller);
        if (!controller->m_bDone && controller->IsEnabled()) {
            controller->Update(dt);
        }
        if (controller->m_bDone) {
            DeleteAt(current);
        }
    }
    // An update may have finished another controller.
    for (Wug::ListIterator i = m_pControllers->First(); !i.IsEnd();) {
        Wug::ListIterator const current = i;
        ++i;
        Controller* const controller = static_cast<Controller*>(*current);
        if (controller->IsOverlay() == overlays && controller->m_bDone) {
            DeleteAt(current);
        }
    }
}

// Only the top modal entry runs; the caller ensures m_iCurrModal is at least 0.
void Manager::UpdateModal(math::Fixed const dt) {
    Controller* const top = m_aModalStack[m_iCurrModal].m_pController;
    Close(top);
    if (top->IsEnabled()) {
        top->Update(dt);
    }
    if (!top->m_bDone) {
        return;
    }
    // The entry is copied so the callback and its user data stay at hand even if the callback
    // changes the stack.
    tModalEntry const entry = m_aModalStack[m_iCurrModal];
    if (entry.m_pfnOnClose != nullptr) {
        entry.m_pfnOnClose(entry.m_pController, entry.m_pUserData);
        // The callback may have changed the top entry; its controller goes.
        delete m_aModalStack[m_iCurrModal].m_pController;
    } else {
        delete entry.m_pController;
    }
    // The emptied slot is cleared so Render and GetController find no stale pointer.
    m_aModalStack[m_iCurrModal] = {};
    --m_iCurrModal;
}

// Under a modal, list controllers that finished are deleted, and only those that ignore the modal
// keep updating.
void Manager::UpdateUnderModal(math::Fixed const dt) {
    if (m_pControllers == nullptr) {
        return;
    }
    for (Wug::ListIterator i = m_pControllers->First(); !i.IsEnd();) {
        Wug::ListIterator const current = i;
        ++i;
        Controller* const controller = static_cast<Controller*>(*current);
        if (controller->m_bDone) {
            DeleteAt(current);
        } else if (controller->IgnoreModal() && controller->IsEnabled()) {
            controller->Update(dt);
        }
    }
}

// A modal stack takes the place of the ordinary pass; the overlay pass runs in either case
// whenever the list exists.
void Manager::Update(math::Fixed const dt) {
    if (m_iCurrModal >= 0) {
        UpdateModal(dt);
        UpdateUnderModal(dt);
    } else if (m_pControllers == nullptr) {
        return;
    } else {
        UpdateList(dt, false);
    }
    if (m_pControllers != nullptr) {
        UpdateList(dt, true);
    }
}

void Manager::Render2D() {
    Render(&Controller::Render2D);
}

void Manager::Render3D() {
    Render(&Controller::Render3D);
}

// The modal top draws after every listed controller, so it lies over them; each needs an update
// first and must be enabled.
void Manager::Render(void (Controller::*pass)()) {
    if (m_pControllers != nullptr) {
        for (Wug::ListIterator i = m_pControllers->First(); !i.IsEnd(); ++i) {
            Controller* const controller = static_cast<Controller*>(*i);
            if (controller->m_bUpdated && controller->IsEnabled()) {
                (controller->*pass)();
            }
        }
    }
    if (m_iCurrModal >= 0) {
        Controller* const top = m_aModalStack[m_iCurrModal].m_pController;
        if (top != nullptr && top->m_bUpdated && top->IsEnabled()) {
            (top->*pass)();
        }
    }
}

// Deletes the listed controllers front first, naming each, then the list itself; null lets the
// next AddController build a new one. The modal stack is emptied top down, leaving m_iCurrModal at
// -1.
void Manager::Cleanup() {
    if (m_pControllers == nullptr) {
        return;
    }
    while (!m_pControllers->IsEmpty()) {
        Wug::ListIterator const first = m_pControllers->First();
        Controller* const controller = static_cast<Controller*>(*first);
        m_pControllers->Remove(first);
        DebugPrintf("Destroying FE Controller: %s\n",
                    controller->m_szName != nullptr ? controller->m_szName : "");
        delete controller;
    }
    delete m_pControllers;
    m_pControllers = nullptr;
    for (; m_iCurrModal >= 0; --m_iCurrModal) {
        delete m_aModalStack[m_iCurrModal].m_pController;
        m_aModalStack[m_iCurrModal] = {};
    }
}

}  // namespace fe
