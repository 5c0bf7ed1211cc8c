// What the globe world's guide says on its own: the globe's entry per game mode, the first-time
// tutorials with the pen that shows a drag, the prompts after a while without input, and the
// headquarters choice.
#include "world/World.h"

void World::Enter() {}
void World::ProcessMMTutorial(math::Fixed) {}
void World::ProcessQMTutorial(math::Fixed) {}
void World::ProcessEMTutorial(math::Fixed) {}
void World::ProcessHQTutorial(math::Fixed) {}
void World::ProcessGlobeInactivity(math::Fixed) {}
void World::ProcessContInactivity(math::Fixed) {}
void World::ProcessGlobeTutorialInactivity(math::Fixed) {}
void World::ProcessContTutorialInactivity(math::Fixed) {}
void World::EnableHQ(char const*) {}
