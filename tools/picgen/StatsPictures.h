// The stats screen's pictures (the steamer trunk's frames, the count's signs, the play-again
// buttons) and the adventure cards' postcards, written under root (which ends with '/').
#pragma once

#include <string>

bool WriteStatsPictures(std::string const& root);
