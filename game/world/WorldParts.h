// What the world controller's files share of the globe's objects: freeing the title and hotspot
// records, and the globe's materials file, loaded at most once at a time.
#pragma once

class World;

namespace world {

// Frees every globe hotspot and title record with their texts and clears both lists.
void FreeGlobeRecords(World& world);
// Loads or unloads "xml/game/materials.xml"; a second load while it is loaded, or an unload
// while it is not, does nothing.
void LoadGlobeMaterials();
void UnloadGlobeMaterials();

}  // namespace world
