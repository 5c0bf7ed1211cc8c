// The one list of the game's save owners.
#include "progress/SaveOwners.h"

#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/FunFacts.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"

namespace progress {

namespace {

// Each entry points at one owner's static kSave, and GetSaveOwners hands out this array itself, so
// the order here is the order every caller walks.
SaveOwner const* const kOwners[] = {&GameData::kSave,   &MissionSystem::kSave,
                                    &QuizSystem::kSave, &AdventureCards::kSave,
                                    &FunFacts::kSave,   &BadgeSystem::kSave};

}  // namespace

SaveOwners GetSaveOwners() {
    // The count is the array's length, worked out at compile time (6 here), so an owner added to
    // kOwners needs no other change.
    return {kOwners, static_cast<int>(sizeof(kOwners) / sizeof(kOwners[0]))};
}

}  // namespace progress
