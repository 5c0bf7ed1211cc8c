// One heap kept for the whole fuzz process and made current while an input runs. The archive's
// LZMA decoders take their blocks from the current heap (a 512 KiB dictionary each): served from
// storage mapped once, they no longer cost the sanitizers a fresh mapping and its clearing per
// entry. Plain new and delete still go to the C library (the fuzz targets link no replaced
// operators), where the sanitizers see every block exactly.
#pragma once

#include "memory/MEM_Heap.h"

#include <cstdlib>

namespace support {

class FuzzHeapScope {
public:
    FuzzHeapScope() { mem::PushHeap(&Shared()); }
    // Every block of the input must have come back: a decoder left behind ends the run.
    ~FuzzHeapScope() {
        mem::PopHeap();
        if (Shared().GetBytesAvailable() != s_uiEmpty) {
            std::abort();
        }
    }
    FuzzHeapScope(FuzzHeapScope const&) = delete;
    FuzzHeapScope& operator=(FuzzHeapScope const&) = delete;

private:
    static constexpr unsigned kStorageBytes = 8u << 20;

    static mem::Heap& Shared() {
        // Never freed: the heap serves the process to its end.
        static mem::Heap* const s_pHeap = [] {
            void* const storage = std::aligned_alloc(mem::kGranule, kStorageBytes);
            if (storage == nullptr) {
                std::abort();
            }
            mem::Heap* const heap =
                new mem::Heap(static_cast<unsigned char*>(storage), kStorageBytes);
            s_uiEmpty = heap->GetBytesAvailable();
            return heap;
        }();
        return *s_pHeap;
    }

    static inline unsigned s_uiEmpty = 0;
};

}  // namespace support
