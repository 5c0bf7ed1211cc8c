// The badge pop-up's pictures: the empty box and one medal per kind of badge, written under root
// (which ends with '/').
#pragma once

#include <string>

bool WriteBadgePictures(std::string const& root);
