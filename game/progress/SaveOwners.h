// The owners of the game's save files, as the module hands them to the shell.
#pragma once

#include "shell/SaveFile.h"

namespace progress {

// The game data's save first, then the missions', quizzes', adventure cards', fun facts' and
// badges': the order the game wipes them in.
SaveOwners GetSaveOwners();

}  // namespace progress
