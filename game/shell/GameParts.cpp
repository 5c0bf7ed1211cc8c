// The game's parts above the shell, as the module sets them.
#include "shell/GameParts.h"

#include "shell/GameData.h"

GameParts* GameParts::s_pInstance = nullptr;

namespace {

// The parts of a game without the folders above the shell: every operation's default.
class NoParts final : public GameParts {};

NoParts l_cNoParts;

SaveOwner const* const l_apGameDataAlone[] = {&GameData::kSave};

}  // namespace

SaveOwners GameParts::GetSaveOwners() {
    return {l_apGameDataAlone, 1};
}

GameParts& GameParts::Get() {
    return s_pInstance != nullptr ? *s_pInstance : l_cNoParts;
}
