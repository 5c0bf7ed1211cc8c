// The treasure hunt's pictures: the radar of its heads-up display with the sweep that turns over
// it, the white plate behind the count of places found, and the big timer bar's frame and fill
// (shared by every event with a full-width timer), written under root (which ends with '/').
#pragma once

#include <string>

namespace picgen {

bool DrawHuntPictures(std::string const& root);

}  // namespace picgen
