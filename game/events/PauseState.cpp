// The pause dialogue: the exit question over the game.
#include "events/PauseState.h"

PauseState::~PauseState() {}

void PauseState::Init() {}

void PauseState::Spawn() {}

void PauseState::Update(math::Fixed) {}

void PauseState::Render() {}

void PauseState::Exit() {}

bool PauseState::Call(char const*, gui::Param const*, int) {
    return true;
}

void PauseState::AnimFinished(gui::View*, char const*) {}

void PauseState::ChangeState(MenuState) {}

void PauseState::SelectItem(unsigned, unsigned, int, bool) {}

void PauseState::AButtonPress() {}

void PauseState::BButtonPress() {}

void PauseState::SetSoundText() {}
