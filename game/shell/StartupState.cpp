// The stand-in for the splash state.
#include "shell/StartupState.h"

#include "shell/StateManager.h"

void StartupState::Update(math::Fixed) {
    // Screen 0: the main menu.
    StateManager::s_pInstance->RequestNewState(kStateFrontend, nullptr, nullptr);
}
