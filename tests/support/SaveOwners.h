// Every owner of a save file, in the order the game wipes them, for tests that treat the six
// alike. A test including this links the progress systems.
#pragma once

#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/FunFacts.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "shell/GameParts.h"
#include "shell/SaveFile.h"

namespace support {

inline SaveOwner const* const kSaveOwners[] = {&GameData::kSave,   &MissionSystem::kSave,
                                               &QuizSystem::kSave, &AdventureCards::kSave,
                                               &FunFacts::kSave,   &BadgeSystem::kSave};

// Deletes every owner's files and copies, each pack's too, as the guest's exit does.
inline void WipeSaves() {
    for (SaveOwner const* const owner : kSaveOwners) {
        SaveFile::Wipe(*owner);
    }
}

// The progress saves wiped through the game's parts, as the module's parts wipe them; installed
// for its life.
class WipingParts final : public GameParts {
public:
    WipingParts() : m_pBefore(GameParts::s_pInstance) { GameParts::s_pInstance = this; }
    ~WipingParts() { GameParts::s_pInstance = m_pBefore; }
    WipingParts(WipingParts const&) = delete;
    WipingParts& operator=(WipingParts const&) = delete;

    void WipeProgressSaves() override {
        for (SaveOwner const* const owner : kSaveOwners) {
            if (owner != &GameData::kSave) {
                SaveFile::Wipe(*owner);
            }
        }
    }

private:
    GameParts* const m_pBefore;
};

}  // namespace support
