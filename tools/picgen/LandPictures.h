// The land view's own pictures: the hotspot icons (plain and lit), the compass rose's face and
// its eight arrows, the storm cloud's lightning atlas, the explorer points' box, and a flight's
// radar ring and the white of its picture's flash.
#pragma once

#include <string>

namespace picgen {

// Writes the pictures under root (the data directory, with its trailing slash) and prints each
// path; false, with a line on standard error, when one cannot be written.
bool DrawLandPictures(std::string const& root);

}  // namespace picgen
