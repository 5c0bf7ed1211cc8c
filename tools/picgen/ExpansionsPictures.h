// The expansions menu's pictures (a plate per pack row, lettered with the pack's name, and the
// marker at the highlighted row) and the sample islands pack's own pictures (its adventure
// cards' postcards and its volcano hotspot icon), written under root (which ends with '/'); the
// words are lettered in the title's font.
#pragma once

#include <string>

namespace picgen {

bool DrawExpansionsPictures(std::string const& root, char const* font);

}  // namespace picgen
