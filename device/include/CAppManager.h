// Host stand-in for the device platform's application manager as an application sees it: the
// reason the running application is asked to end, leaving it, and starting another module over
// it. The host's side is AppManagerHost.h.
#pragma once

#include <glibmm/ustring.h>

class CAppManager {
public:
    static CAppManager* Instance();

    // Asks the manager to end the running application: it calls Exit after the current Update
    // and drops the application.
    void PopApp();
    // Starts the module at path over the running application, with a parameter text.
    void PushApp(Glib::ustring const& path, Glib::ustring const& parameters);
    // Why the running application is asked to end: 1 the user, 2 to 6 the system, 0 unknown.
    unsigned char GetExitReason() const;

private:
    CAppManager() = default;
};
