// The balloon derby's pictures: the big timer bar along the bottom of the land view (a stopwatch
// and a frame whose window shows the fill drawn under it, and the fill the derby shrinks from the
// right) and the count panel at the top with its little balloon; written under root (which ends
// with '/').
#pragma once

#include <string>

namespace picgen {

// false, with a line on standard error, when a picture cannot be written.
bool DrawDerbyPictures(std::string const& root);

}  // namespace picgen
