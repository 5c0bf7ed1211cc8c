// The button prompt's pictures and the sparkle, written under root (which
// ends with '/').
#pragma once

#include <string>

bool WritePromptPictures(std::string const& root);
