// The globe's hotspot badges (world/3D/): the mission flag open, locked and complete, the
// headquarters' house, the explorer's star and map pin, and the quiz's question badges, each
// plain and lit.
#pragma once

#include <string>

namespace picgen {

// Writes the pictures under root (the data directory, with its trailing slash) and prints each
// path; false, with a line on standard error, when one cannot be written.
bool DrawGlobePictures(std::string const& root);

}  // namespace picgen
