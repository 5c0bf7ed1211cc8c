// The game data as the world's files use it: the game mode, the expansion pack, the voice
// channel and the rand() choice between two lines.
#pragma once

#include "shell/GameData.h"

#include <cstdlib>

namespace world {

inline GameData& Data() {
    return *GameData::s_pData;
}

inline int Mode() {
    return Data().m_iGameMode;
}

inline bool NoPack() {
    return Data().m_szPackDir == nullptr;
}

inline bool NoVoice() {
    return !Data().IsVoicePlaying();
}

inline void Say(char const* const id, bool const queued) {
    Data().PlayDialogueByID(id, queued);
}

// rand() odd picks the first.
inline char const* Either(char const* const odd, char const* const even) {
    return (std::rand() & 1) != 0 ? odd : even;
}

}  // namespace world
