// The sample 2D scene's pictures (data/scenes/2d): the meadow's sky, its hills and the hills'
// walk mask, written under root (which ends with '/').
#pragma once

#include <string>

namespace picgen {

bool DrawScenePictures(std::string const& root);

}  // namespace picgen
