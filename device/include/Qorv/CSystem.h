// Host stand-in for the platform's system service: who is playing, the locale and the developer
// cheats setting (see HostSettings.h).
#pragma once

#include <glibmm/ustring.h>

namespace Qorv {

typedef int tPlayerID;

// The guest player: no profile directory; saves go to the package's local data.
constexpr tPlayerID kGuestPlayerID = 3;

class CSystem {
public:
    CSystem() = default;
    tPlayerID GetCurrentPlayerID() const;
    // The platform's developer cheats setting.
    bool AreCheatsEnabled() const;
    // The device's locale, such as "en-us" or "en-gb".
    Glib::ustring GetLocale() const;
};

}  // namespace Qorv
