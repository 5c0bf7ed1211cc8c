// Drag and match's pictures: the continent maps its questions play on (drawn from the world map),
// the flags, landmarks and animals the child drags, the labelled places they are dropped on, the
// places' highlight ring and the tray the pictures wait in.
#pragma once

#include <string>

namespace picgen {

// Writes the pictures under root (the data directory, with its trailing slash) and prints each
// path; false, with a line on standard error, when the map or the font cannot be read or a
// picture cannot be written.
bool DrawDragMatchPictures(std::string const& root, char const* worldMap, char const* font);

}  // namespace picgen
