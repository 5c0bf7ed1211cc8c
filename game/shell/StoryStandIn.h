// The stand-in for the story dialogue until it comes: it goes straight on to the front end's
// main menu, as the story will in the end.
#pragma once

#include "shell/BaseState.h"

class StoryStandIn : public BaseState {
public:
    void Spawn() override {}
    // The first update asks for the front end on its main menu.
    void Update(math::Fixed dt) override;
};
