// The options menu's pictures: its five row buttons (vehicles and themes, badges, home base,
// credits, cheats) with their monitor cards, the plate under the sound switches, and the cheats
// page's row plates and magic-wand card. Written under root (which ends with '/').
#pragma once

#include <string>

namespace picgen {

bool DrawOptionsPictures(std::string const& root, char const* font);

}  // namespace picgen
