// The state in which the child plays: the world (globe, land view) and the event queue. It makes
// the event manager and deletes it again, starts play for the game mode the front end chose, and
// lays the pause dialogue over itself when Home is pressed.
#pragma once

#include "shell/BaseState.h"
#include "world/World.h"

class GameState : public BaseState {
public:
    // Where a balloon derby of a region flies: the zone made current and the derby's activator.
    struct DerbyRegion {
        char const* m_szZone;
        char const* m_szMission;
    };

    static constexpr char const* kHomeSound = "PESK_HomeSfx_6";

    // Regions 0 to 6; null for any other.
    static DerbyRegion const* FindDerbyRegion(int region);
    // The game ids training mode picks from for a training kind (0 drag and match, 1 scratch
    // and match, 2 beat the clock, 3 supply delivery): the one at index, null past the last or
    // for any other kind.
    static char const* TrainingGameID(int kind, unsigned index);
    // The training game of that kind (the game data's training kind) picked by a random number
    // (its remainder by the kind's count of games); false for no such kind.
    static bool PickTrainingGame(int kind, unsigned random, char const*& gameID, int& logID);

    GameState() = default;
    ~GameState() override;

    void Init() override;
    void Spawn() override;
    void Update(math::Fixed dt) override;
    void Render() override;
    void Render3D() override;
    void Exit() override;
    bool IsReady() override;

    World& GetWorld() { return m_cWorld; }

private:
    World m_cWorld;
};
