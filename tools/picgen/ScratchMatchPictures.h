// Scratch and match's pictures: the hidden scenes (landmarks, animals and rivers of the
// continents, each labelled with its place), the scratch covers, the labelled answer icons with
// their glow frame, the side panel and the timer; written under root (which ends with '/').
#pragma once

#include <string>

namespace picgen {

// false, with a line on standard error, when the font cannot be read or a picture written.
bool DrawScratchMatchPictures(std::string const& root, char const* font);

}  // namespace picgen
