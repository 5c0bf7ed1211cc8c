// The sample menu's pictures: its big game-mode buttons, each with its picture in a white disc
// at the left, and the smaller headquarters buttons of the three zones, written under root
// (which ends with '/'). The words come from the text table, in text boxes over them.
#pragma once

#include <string>

bool WriteMenuPictures(std::string const& root);
