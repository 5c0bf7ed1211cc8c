// The hangar console's pictures: the bright hangar with its bunting, lamps and open doorway onto
// the airfield, its two sliding doors, a lamp's glow, the friendly monitor and the five frames of
// its static, the console panel with its A and B buttons (lettered with the text table's words in
// the title's font) at rest and pressed, and the biplane seen from the front with its propeller
// starting up, and its shadow; written under root (which ends with '/').
#pragma once

#include <string>

namespace picgen {

bool DrawConsolePictures(std::string const& root, char const* font);

}  // namespace picgen
