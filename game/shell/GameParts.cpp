// The game's parts above the shell, as the module sets them.
#include "shell/GameParts.h"

GameParts* GameParts::s_pInstance = nullptr;

namespace {

// The parts of a game without the folders above the shell: every operation's default.
class NoParts final : public GameParts {};

NoParts l_cNoParts;

}  // namespace

GameParts& GameParts::Get() {
    return s_pInstance != nullptr ? *s_pInstance : l_cNoParts;
}
