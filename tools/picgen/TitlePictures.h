// The title's own pictures: the opening's studio logo, title screen and slideshow slides, and the
// loading pictures of the land views and the globe, drawn with shapes, lettering from a TrueType
// font and a globe from a world map picture.
#pragma once

#include <string>

namespace picgen {

// Writes the pictures under root (the data directory, with its trailing slash) and prints each
// path; false, with a line on standard error, when the map or the font cannot be read or a
// picture cannot be written.
bool DrawTitlePictures(std::string const& root, char const* worldMap, char const* font);

}  // namespace picgen
