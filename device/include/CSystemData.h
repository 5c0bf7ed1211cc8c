// Host stand-in for the platform's system-data service: where the title, the player profiles
// and the packages' local data live (see HostSettings.h for how they are set).
#pragma once

#include "Qorv/CSystem.h"

class CSystemData {
public:
    static CSystemData* Instance();

    // Every directory ends with '/', so a file name can be appended directly. A returned text
    // stays valid until the next call of the same function or a settings change.
    char const* GetCurrentTitlePath() const;
    char const* GetDataProfileGamePath(Qorv::tPlayerID player) const;
    // The scope (the platform's -2 for the package's own data) is not interpreted here.
    char const* GetLocalDataPath(int scope, char const* packageID) const;
    char const* GetCurrentGamePackageID() const;
    // The full path of one of the platform's stock sounds: the name in the system sounds'
    // directory, whether or not it is there.
    char const* FindAudio(char const* name) const;
    // The directory of the tutorial modules.
    char const* GetBaseTutorialPath() const;

private:
    CSystemData() = default;
};
