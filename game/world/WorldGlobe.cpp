// The globe's objects: the sphere models and the equator ring, the zones file with the zones,
// their titles and hotspots, flashing, and aiming the globe at a zone.
#include "world/World.h"

void World::InitGlobe() {}
void World::LoadGlobeZones() {}
void World::LoadZoneData() {}
void World::ParseZoneFromXml(xml::Element const*, char const*, bool) {}
void World::ParseTitleFromXml(xml::Element const*, char const*, char const*) {}
void World::ParseHotspotFromXml(xml::Element const*, char const*) {}
void World::ShutdownGlobe() {}
void World::UpdateHotspotActors() {}
void World::FlashHotspots(char const*, bool) {}
void World::FlashTitles(bool, bool, bool) {}
void World::LookAtZone(char const*) {}
void World::LookAtHq() {}
math::Vec3D World::FindNearestHotspot() const { return math::Vec3D::ZERO; }
