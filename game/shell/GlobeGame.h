// The game object: starts the game on the engine (archive, touch rate, random seed, the game
// data store, the first state), hands each frame to the state manager, draws the 3D pass then
// the 2D pass, and ends the game.
#pragma once

#include "gamebase/TobbGame.h"

class GlobeGame : public tobb::TobbGame {
public:
    // A frame is never longer than this for the game: 0x199A, 0.1000061 s.
    static constexpr int kMaxFrameTime = 0x199A;

    // g_pGame becomes this.
    GlobeGame();
    ~GlobeGame() override;

    void Update(math::Fixed dt) override;
    // The base's frame, but none while the current state is ending (the screen keeps the last).
    void Render(math::Fixed dt) override;
    void Cleanup() override;
    void Suspend() override;
    void Resume() override;
    void Render2D(math::Fixed dt) override;
    void Render3D(math::Fixed dt) override;
    // The game's own start-up; the base's Init(int, int) stays reachable beside it.
    using tobb::TobbGame::Init;
    virtual void Init();

    // The frame time as the game sees it: at most kMaxFrameTime; nothing raises a smaller one.
    static math::Fixed ClampFrameTime(math::Fixed dt);
};

// The game object while it exists; written only by its constructor and destructor.
extern GlobeGame* g_pGame;
