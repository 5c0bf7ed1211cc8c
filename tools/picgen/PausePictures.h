// The pause dialogue's pictures (the friendly monitor that slides in, the big YES and NO buttons
// with their pressed looks, the glow of the selected answer, the answer markers and the line under
// them), written under root (which ends with '/').
#pragma once

#include <string>

bool WritePausePictures(std::string const& root);
