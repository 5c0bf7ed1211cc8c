// Allocation on the system's heaps: what every `new` and `delete` of the system does (the global
// operators of MEM_classic.cpp forward here), and the operators that allocate on a given heap.
#pragma once

#include "memory/MEM_Heap.h"

#include <cstddef>

namespace mem {

// Header-carrying blocks from the C library, for allocations made while no heap is current.
// Its blocks carry the same AllocationHeader as heap blocks, so any delete can dispatch.
MemorySource* GetSystemSource();
// The current heap, or the system source when no heap is current.
MemorySource* GetCurrentSource();

// `new` of one object and of an array: a block of the current heap (the system source when none
// is current). Running out of memory is the fatal assertion of line 232 or 254.
void* NewObject(std::size_t size);
void* NewArray(std::size_t size);
// The same for alignments above kGranule (up to 512 on a heap).
void* NewObjectAligned(std::size_t size, std::size_t align);
void* NewArrayAligned(std::size_t size, std::size_t align);
// The nothrow forms: null instead of the assertion.
void* TryNew(std::size_t size, std::size_t align);
// Gives a block back to the owner named in its header. Null does nothing.
void DeleteBlock(void* p);

// The out-of-memory assertion of `new` (line 232) and `new[]` (line 254).
constexpr int kNewObjectLine = 232;
constexpr int kNewArrayLine = 254;
void AssertOutOfMemory(int line);

}  // namespace mem

// Allocation on a given heap; null on failure, never the assertion. Tags are ignored.
inline void* operator new(std::size_t size, mem::Heap* heap) noexcept {
    return size <= 0xFFFFFFFFu ? heap->Alloc(static_cast<unsigned>(size), mem::kAllocFlagBits, 0)
                               : nullptr;
}
inline void* operator new[](std::size_t size, mem::Heap* heap) noexcept {
    return operator new(size, heap);
}
inline void* operator new(std::size_t size, mem::Heap* heap, char const*) noexcept {
    return operator new(size, heap);
}
inline void* operator new[](std::size_t size, mem::Heap* heap, char const*) noexcept {
    return operator new(size, heap);
}
inline void* operator new(std::size_t size, mem::Heap* heap, unsigned) noexcept {
    return operator new(size, heap);
}
inline void* operator new[](std::size_t size, mem::Heap* heap, unsigned) noexcept {
    return operator new(size, heap);
}
inline void operator delete(void* p, mem::Heap* heap) noexcept {
    if (p != nullptr) {
        static_cast<mem::MemorySource*>(heap)->Free(p);
    }
}
inline void operator delete[](void* p, mem::Heap* heap) noexcept {
    operator delete(p, heap);
}
