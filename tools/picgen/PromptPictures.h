// The button prompt's pictures, the sparkle and the hotspot icons, written under root (which
// ends with '/').
#pragma once

#include <string>

bool WritePromptPictures(std::string const& root);
