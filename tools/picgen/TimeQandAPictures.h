// Beat the clock's pictures: the flag and animal cards the child taps (each labelled), their
// frame, the timer bar, the tutorial's circles, the backgrounds of the sample games and the grid
// quiz's lettered and numbered map of Asia, written under root (which ends with '/').
#pragma once

#include <string>

namespace picgen {

bool DrawTimeQandAPictures(std::string const& root, char const* worldMap, char const* font);

}  // namespace picgen
