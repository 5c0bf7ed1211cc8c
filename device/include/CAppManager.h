// Host stand-in for the device platform's application manager as an application sees it: the
// reason the running application is asked to end, leaving it, starting another module over it,
// and the learning log. The host's side is AppManagerHost.h.
#pragma once

#include <glibmm/ustring.h>

namespace LogData {
class CLogData;
}

// The current player's learning log: a file of JSON lines, one record a line
// ({"record":kind,"time":milliseconds,...the record's arguments by name}), in the player's
// profile directory (the guest's in the package's local data, beside the guest's saves).
class CLogFile {
public:
    // True while a player with a profile is current: any player but the guest.
    bool IsProfileSet() const;
    // Appends the record, stamped with the kernel timer's milliseconds, and flushes it to the
    // disk before returning, so that a crash loses nothing already logged. A failure is written
    // on standard error; the caller goes on.
    void Append(LogData::CLogData const& record);
};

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
    // The learning log the running application appends to.
    CLogFile& GetLogFile();

private:
    CAppManager() = default;

    CLogFile m_cLogFile;
};
