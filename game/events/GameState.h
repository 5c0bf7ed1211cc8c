// The state in which the child plays: the world (globe, land view) and the event queue. It makes
// the event manager and deletes it again, starts play for the game mode the front end chose, and
// lays the pause dialogue over itself when Home is pressed.
#pragma once

#include "shell/BaseState.h"
#include "world/World.h"

class GameState : public BaseState {
public:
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
