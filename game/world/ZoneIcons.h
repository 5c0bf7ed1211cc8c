// What the zone's reader and its update share with the hotspot interaction: the treasure-hunt
// marker record and the swap of an icon's picture.
#pragma once

#include "math/Fixed.h"
#include "world/Zone.h"

namespace gui {
class View;
}

namespace world {

constexpr char kTreasureIcon[] = "Icons/Icon_TreasureHunt.png";
constexpr char kTreasureLitIcon[] = "Icons/Icon_TreasureHunt_lit.png";
// A marker the hotspots file places sits this far right of its activator's icon centre.
constexpr math::Fixed kFileMarkerOffset = 55;

// A marker record (type "treasure_hunt", the treasure icons, treasure marker set) with its icon
// view named name under parent (may be null); every other field zero.
ZoneHotspot* NewTreasureMarker(char const* name, gui::View* parent);
// The icon view's material emptied and the picture at path added.
void ShowIcon(ZoneHotspot const* hotspot, char const* path, bool fullPath);

}  // namespace world
