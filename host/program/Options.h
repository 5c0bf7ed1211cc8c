// The program's options by the runs that take them, for the line a wrong command line gets on
// standard error before the usage: the argument named, and the option a mistyped one was meant
// to be.
#pragma once

#include <string>

namespace host {

// The two parsers: the game module's run (ModuleRun.cpp) and the demos' (main.cpp).
enum class Run { kModule, kDemos };

// Says what is wrong with an argument the run's parser does not take, then the usage: an option
// of the run without its value (valueFollows false), an option of the other run, or an unknown
// one, with the option of the run nearest in spelling when one is near (a letter or two added,
// dropped, changed or swapped).
void ReportWrongArgument(std::string const& argument, bool valueFollows, Run run);
// "globetrotter-host: " and what is wrong on the command line, then the usage.
void ReportWrongCommandLine(std::string const& what);

}  // namespace host
