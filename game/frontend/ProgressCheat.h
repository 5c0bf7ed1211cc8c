// With cheats on, the Hint button on the options page plays one round of progress as the game's
// own flow would end it, so that a run of the title (or a script of the host program) can earn
// and show badges quickly.
#pragma once

namespace fe {

// Completes the first open mission (groups in order, then balloon missions) and wins the first
// open quiz in 42.5 seconds; each system that does not exist, or has nothing open, is left out.
// A debug line names what was played.
void PlayProgressRound();

}  // namespace fe
