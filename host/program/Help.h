// The host program's help page (--help, on standard output) and the short usage a wrong
// command line gets on standard error.
#pragma once

namespace host {

void PrintHelp();
void PrintUsage();

}  // namespace host
