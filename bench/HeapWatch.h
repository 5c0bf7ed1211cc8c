// The master heap's lowest free byte count, watched after every allocation from it. A benchmark
// that uses it compiles HeapWatch.cpp and links with LINKER:--wrap=_ZN3mem4Heap5AllocEjjj, so
// that every mem::Heap::Alloc goes through the watch.
#pragma once

namespace bench {

// Starts a new watch: the lowest free count is forgotten.
void ResetHeapWatch();
// The lowest free byte count of the master heap since the last reset; ~0u when nothing was taken
// from it since.
unsigned LowestHeapFree();

}  // namespace bench
