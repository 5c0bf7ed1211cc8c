// The game state: the world and the event queue, started for the chosen game mode.
#include "events/GameState.h"

GameState::~GameState() {}

void GameState::Init() {}

void GameState::Spawn() {}

void GameState::Update(math::Fixed) {}

void GameState::Render() {}

void GameState::Render3D() {}

void GameState::Exit() {}

bool GameState::IsReady() {
    return m_cWorld.m_bReady;
}
