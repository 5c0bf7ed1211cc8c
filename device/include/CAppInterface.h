// Host stand-in for the device platform's application interface: what an application module
// hands the application manager from its CreateApp, and the calls the manager makes on it.
#pragma once

#include <glibmm/ustring.h>

class CAppInterface {
public:
    CAppInterface() = default;
    virtual ~CAppInterface();
    CAppInterface(CAppInterface const&) = delete;
    CAppInterface& operator=(CAppInterface const&) = delete;

    // Once, before the first Update.
    virtual void Enter() = 0;
    // Once per display frame.
    virtual void Update() = 0;
    // Once, at the end; the manager releases the object afterwards.
    virtual void Exit() = 0;
    // Around the device's sleep.
    virtual void Suspend() {}
    virtual void Resume() {}

    // The platform's own; applications leave them alone.
    bool m_bPlatformFlag = false;
    Glib::ustring m_sPlatformText;
};
