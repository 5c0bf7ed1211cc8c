// The first state until the title's splash state comes: it goes straight on to the front end's
// main menu, as the splash and the opening slideshow will in the end.
#pragma once

#include "shell/BaseState.h"

class StartupState : public BaseState {
public:
    void Spawn() override {}
    // The first update asks for the front end on its main menu.
    void Update(math::Fixed dt) override;
};
