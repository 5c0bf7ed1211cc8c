// Host stand-in for the platform's record of installed downloadable content: for a player, the
// directories of the items the device installed (see HostSettings.h for installing them).
#pragma once

#include "Qorv/CSystem.h"

#include <glibmm/ustring.h>

namespace Qorv {

// A copy of the list, owned by the platform's side: every special member lives there, so the
// list can be taken, copied and dropped by code with an allocator of its own.
class CMicroDownloads {
public:
    // The player's directories in install order; none for the guest or an unknown player.
    static CMicroDownloads get(tPlayerID player);

    CMicroDownloads(CMicroDownloads const& other);
    CMicroDownloads& operator=(CMicroDownloads const& other);
    ~CMicroDownloads();

    unsigned size() const;
    // i below size().
    Glib::ustring const& operator[](unsigned i) const;

private:
    CMicroDownloads();

    struct tList;
    tList* m_pList;
};

}  // namespace Qorv
