// The world controller: building and tearing down, the frame, the two passes, the switches
// between the globe and the land view, the zoom button and the world messages.
#include "world/World.h"

World::World() {}
World::~World() {}
void World::Init() {}
void World::Update(math::Fixed) {}
void World::Render() {}
void World::Render3D() {}
void World::RenderLoadingScreen() {}
void World::Exit() {}
void World::Shutdown() {}
void World::SetCurrentZone(char const*) {}
void World::GotoLand() {}
void World::GotoGlobe() {}
void World::SetDerbyMission(char const*) {}
void World::ProcessMessageSystem() {}
bool World::Call(char const*, gui::Param const*, int) { return true; }
void World::AnimFinished(gui::View*, char const*) {}
void World::FlashZoomIcon(math::Fixed) {}
void World::SetZoomIconFlash(math::Fixed) {}
void World::ShowZoomButton(bool) {}
void World::ChangePicture(gui::View*, char const*, bool) {}
