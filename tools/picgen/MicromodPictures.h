// The vehicles-and-themes menu's pictures (a bright row, a tick, a padlock, the little plane that
// points at the highlighted row, the scroll arrows at rest and pressed) and the micromods' own:
// each vehicle in the hangar (the green biplane and the blue seaplane with their propeller
// frames, the striped balloon), and each theme's hangar and monitor (a night garden under the
// moon, a coral reef, a starry night, snowy peaks), the monitor lettered with the theme's name;
// written under root (which ends with '/').
#pragma once

#include <string>

namespace picgen {

bool DrawMicromodPictures(std::string const& root, char const* font);

}  // namespace picgen
