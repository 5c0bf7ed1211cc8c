// The stand-in for the story dialogue.
#include "shell/StoryStandIn.h"

#include "shell/StateManager.h"

void StoryStandIn::Update(math::Fixed) {
    // Screen 0: the main menu.
    StateManager::s_pInstance->RequestNewState(kStateFrontend, nullptr, nullptr);
}
