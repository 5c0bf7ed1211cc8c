// What the world controller's files share of the globe's objects: freeing the title and hotspot
// records, and the globe's materials file, loaded at most once at a time.
#pragma once

class World;

namespace world {

// Frees every globe hotspot and title record with their texts and clears both lists.
void FreeGlobeRecords(World& world);
// Loads or unloads "xml/game/materials.xml" for the world; a second load while the world's load
// is in force, or an unload while it is not, does nothing.
void LoadGlobeMaterials(World& world);
void UnloadGlobeMaterials(World& world);

}  // namespace world
