// What the host program's demos of the game's parts have before they make those parts, as a
// state of the game has it: the text table (the fonts' pages are named by language) and the game
// data store with its sound channels, sound ids and sounds on.
#pragma once

#include <memory>

class GameData;

namespace host {

class DemoState {
public:
    DemoState();
    ~DemoState();
    DemoState(DemoState const&) = delete;
    DemoState& operator=(DemoState const&) = delete;

    // Needs the engine started with the title's archive.
    void Start();
    // The sound stopped, the store and the text table released; nothing when not started.
    void Stop();

    GameData* GetData() const { return m_pData.get(); }

private:
    std::unique_ptr<GameData> m_pData;
    bool m_bTextLoaded = false;
};

}  // namespace host
