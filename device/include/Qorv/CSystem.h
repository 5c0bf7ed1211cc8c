// Host stand-in for the platform's system service: who is playing (see HostSettings.h).
#pragma once

namespace Qorv {

typedef int tPlayerID;

// The guest player: no profile directory; saves go to the package's local data.
constexpr tPlayerID kGuestPlayerID = 3;

class CSystem {
public:
    CSystem() = default;
    tPlayerID GetCurrentPlayerID() const;
};

}  // namespace Qorv
