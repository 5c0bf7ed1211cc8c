// The stand-in for the story dialogue.
#include "shell/StartupState.h"

#include "shell/StateManager.h"

void StartupState::Update(math::Fixed) {
    // Screen 0: the main menu.
    StateManager::s_pInstance->RequestNewState(kStateFrontend, nullptr, nullptr);
}
