// Every owner of a save file, the game's own list in the order the game wipes them, for tests
// that treat the six alike. A test including this links the progress systems.
#pragma once

#include "progress/SaveOwners.h"
#include "shell/GameData.h"
#include "shell/GameParts.h"
#include "shell/SaveFile.h"

namespace support {

inline SaveOwners const kSaveOwners = progress::GetSaveOwners();

// Deletes every owner's files and copies, each pack's too, as the guest's exit does.
inline void WipeSaves() {
    for (SaveOwner const* const owner : kSaveOwners) {
        SaveFile::Wipe(*owner);
    }
}

// The game's parts as the module's hand the shell every owner of a save (the saves wiped with
// the game data, the keys a text is told to be another save's by); installed for its life.
class OwnersParts final : public GameParts {
public:
    OwnersParts() : m_pBefore(GameParts::s_pInstance) { GameParts::s_pInstance = this; }
    ~OwnersParts() { GameParts::s_pInstance = m_pBefore; }
    OwnersParts(OwnersParts const&) = delete;
    OwnersParts& operator=(OwnersParts const&) = delete;

    SaveOwners GetSaveOwners() override { return progress::GetSaveOwners(); }

private:
    GameParts* const m_pBefore;
};

}  // namespace support
