// Supply delivery's pictures: a map for each sample game (a road from the depot to the place the
// goods go, with five squares of it missing), the five road tiles that fill those squares, the
// marker of a missing square, the tray, the timer, and the delivery truck seen from above in
// sixteen directions with the description spritepack builds its pack from; written under root
// (which ends with '/').
#pragma once

#include <string>

namespace picgen {

bool DrawSupplyDeliverPictures(std::string const& root, char const* font);

}  // namespace picgen
