// The game's master heap made current around the game's own work only. The module's heap-backed
// allocation operators serve the module alone on the device; a benchmark that links them in runs
// the game through In, so that what the benchmark itself allocates comes from the system.
#pragma once

#include "memory/MEM_Heap.h"

namespace bench {

class GameHeap {
public:
    // Runs work with the game's heap current (none before the game has made it), and keeps the
    // heap the work leaves current for the next time.
    template <typename Work>
    void In(Work const& work) {
        mem::g_pCurrentHeap = m_pHeap;
        work();
        m_pHeap = mem::g_pCurrentHeap;
        mem::g_pCurrentHeap = nullptr;
    }

private:
    mem::Heap* m_pHeap = nullptr;
};

}  // namespace bench
