// Touches and buttons on the globe and the land view: turning and tilting the globe, picking
// hotspots and titles with a ray from the camera, and what a release does in each game mode.
#include "world/World.h"

void World::ProcessGlobeInput(math::Fixed) {}
void World::ProcessLandInput(math::Fixed) {}
void World::CalculatePickingRay(math::Vec2D&) {}
void World::CheckCollision() {}
bool World::IntersectRaySphere(math::Vec3D&, math::Vec3D&, math::Matrix4&, math::BoundingSphere&, math::Vec3D*) { return false; }
void World::GlobeHotspotOnDown() {}
void World::GlobeHotspotOnUp() {}
void World::GlobeTitleOnDown() {}
void World::GlobeTitleOnUp() {}
void World::TurnGlobe(math::Fixed) {}
void World::SetPitch(math::Fixed) {}
