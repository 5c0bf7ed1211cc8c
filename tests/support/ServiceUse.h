// A game state's worth of use of every engine service, everything of it left for the next
// teardown to end: what the lifecycle test and benchmark run between two rebuilds.
#pragma once

namespace support {

// Needs the engine built and the sample title's archive loaded (UseSampleTitle). With the text
// table loaded, as a state has it, the sample menu and passport screens (every widget, the atlas
// cache) each loaded, run for half a second, queued and drawn, then deleted; the theme music
// started and left to play; the screen fade under way; script glue, an entity type and an
// automatic material made. False when a screen cannot be loaded.
bool UseTheServices();

}  // namespace support
