// The globe world's own pictures: the zoom button's four looks, the night sky behind the globe
// and the tutorial's pen.
#pragma once

#include <string>

namespace picgen {

// Writes the pictures under root (the data directory, with its trailing slash) and prints each
// path; false, with a line on standard error, when one cannot be written.
bool DrawWorldPictures(std::string const& root);

}  // namespace picgen
