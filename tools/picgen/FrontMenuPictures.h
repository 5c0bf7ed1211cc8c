// The hangar menus' pictures: the monitor's glass, the main and game menus' row buttons with
// their words, a big picture per row for the monitor, the highlight arrow; the quit question's
// panel and its Yes and No buttons; the stand-in menus' card, sign and buttons. Written under
// root (which ends with '/'); the words are lettered in the title's font.
#pragma once

#include <string>

namespace picgen {

bool DrawFrontMenuPictures(std::string const& root, char const* font);

}  // namespace picgen
