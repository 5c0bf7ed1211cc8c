// The heap watch: mem::Heap::Alloc wrapped at link time.
#include "HeapWatch.h"

#include "memory/MEM_Heap.h"

namespace {

// Starts at ~0u, above any real free count, so the first watched allocation always replaces it.
unsigned l_uiLowestFree = ~0u;

}  // namespace

// mem::Heap::Alloc(unsigned, unsigned, unsigned); `this` comes first.
extern "C" void* __real__ZN3mem4Heap5AllocEjjj(mem::Heap* heap, unsigned size, unsigned flags,
                                               unsigned tag);
// C linkage keeps these names unmangled, so they match the symbols the linker's --wrap option
// pairs with the real mem::Heap::Alloc.
extern "C" void* __wrap__ZN3mem4Heap5AllocEjjj(mem::Heap* heap, unsigned size, unsigned flags,
                                               unsigned tag);
void* __wrap__ZN3mem4Heap5AllocEjjj(mem::Heap* const heap, unsigned const size,
                                    unsigned const flags, unsigned const tag) {
    // The real allocation runs first, so the free count read next already excludes this block.
    void* const block = __real__ZN3mem4Heap5AllocEjjj(heap, size, flags, tag);
    // Only the master heap is watched; allocations from any other heap pass through unrecorded.
    if (heap == mem::g_pMasterHeap && heap->GetBytesAvailable() < l_uiLowestFree) {
        l_uiLowestFree = heap->GetBytesAvailable();
    }
    return block;
}

namespace bench {

void ResetHeapWatch() {
    l_uiLowestFree = ~0u;
}

unsigned LowestHeapFree() {
    return l_uiLowestFree;
}

}  // namespace bench
