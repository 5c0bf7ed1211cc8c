// The host program's default run: the game module loaded and driven as the device's
// application manager drives it (see ModuleRun.cpp for the options).
#pragma once

namespace host {

// The whole run from the command line; the program's exit status.
int RunModule(int argc, char** argv);

// Removes every occurrence of the option from the arguments; true when there was one.
bool TakeOption(int& argc, char** argv, char const* option);

}  // namespace host
