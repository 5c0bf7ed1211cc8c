// The host program's default run: the game module loaded and driven as the device's
// application manager drives it (its options: Options.cpp).
#pragma once

#include "Options.h"

namespace host {

// The whole run from the command line the table has read; the program's exit status.
int RunModule(CommandLine const& line);

// Removes every occurrence of the option from the arguments; true when there was one.
bool TakeOption(int& argc, char** argv, char const* option);

}  // namespace host
