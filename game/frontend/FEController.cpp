// The front-end controllers and their manager.
#include "frontend/FEController.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "frontend/FEManager.h"
#include "gui/View.h"
#include "shell/GameData.h"

#include <cstdlib>

namespace fe {

namespace {

// The first update's frame time: 1/30 s.
math::Fixed const kFirstFrame = math::Fixed::FromRaw(2185);

void DeleteAt(Wug::ListIterator const& position) {
    Controller* const controller = static_cast<Controller*>(*position);
    Manager::m_pControllers->Remove(position);
    delete controller;
}

}  // namespace

Controller::Controller(int const priority)
    : m_bDone(false),
      m_bUpdated(false),
      m_bEnabled(true),
      m_pBuffer(nullptr),
      m_szName(nullptr),
      m_bCloseRequested(false),
      m_iPriority(priority) {}

Controller::~Controller() {}

void Controller::Update(math::Fixed) {
    m_bUpdated = true;
}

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

void Manager::AddController(Controller* const controller, char const* const name) {
    if (m_pControllers == nullptr) {
        m_pControllers = new Wug::LinkedList(nullptr);
    }
    controller->Update(kFirstFrame);
    if (name != nullptr) {
        controller->m_szName = name;
    }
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

Controller* Manager::GetController(char const* const name) {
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

void Manager::Update(math::Fixed const dt) {
    if (m_pControllers == nullptr) {
        return;
    }
    // Two walks: close, update the enabled and delete what finished; then delete what is done.
    // Each step reads the next node before the current one may go.
    for (Wug::ListIterator i = m_pControllers->First(); !i.IsEnd();) {
        Wug::ListIterator const current = i;
        ++i;
        Controller* const controller = static_cast<Controller*>(*current);
        if (controller->m_bCloseRequested) {
            controller->m_bDone = true;
            delete[] controller->m_pBuffer;
            controller->m_pBuffer = nullptr;
        }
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
        if (static_cast<Controller*>(*current)->m_bDone) {
            DeleteAt(current);
        }
    }
}

void Manager::Render2D() {
    Render(&Controller::Render2D);
}

void Manager::Render3D() {
    Render(&Controller::Render3D);
}

void Manager::Render(void (Controller::*pass)()) {
    if (m_pControllers == nullptr) {
        return;
    }
    for (Wug::ListIterator i = m_pControllers->First(); !i.IsEnd(); ++i) {
        Controller* const controller = static_cast<Controller*>(*i);
        if (controller->m_bUpdated && controller->IsEnabled()) {
            (controller->*pass)();
        }
    }
}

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
}

}  // namespace fe
