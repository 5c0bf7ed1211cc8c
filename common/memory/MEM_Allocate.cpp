// What `new` and `delete` do: the current heap with the out-of-memory assertion, the C library
// source used while no heap is current, and the release through the block's owner.
#include "memory/MEM_classic.h"

#include <cstdint>
#include <cstdlib>

namespace mem {

namespace {

// The header sits right before the block; the raw malloc block starts 2^marker bytes earlier,
// a power of two that holds the header and keeps the block aligned as asked.
class SystemMemorySource : public MemorySource {
public:
    constexpr SystemMemorySource() = default;

    void* Alloc(unsigned const size) override { return AllocAligned(size, kGranule); }

    void* AllocAligned(std::size_t const size, std::size_t const align) {
        if (size > kSizeMask) {
            return nullptr;
        }
        unsigned shift = 0;
        while ((std::size_t{1} << shift) < kHeaderSize || (std::size_t{1} << shift) < align) {
            ++shift;
        }
        std::size_t const offset = std::size_t{1} << shift;
        void* raw = nullptr;
        if (align <= alignof(std::max_align_t)) {
            raw = std::malloc(offset + size);
        } else if (posix_memalign(&raw, align, offset + size) != 0) {
            raw = nullptr;
        }
        if (raw == nullptr) {
            return nullptr;
        }
        unsigned char* const block = static_cast<unsigned char*>(raw) + offset;
        AllocationHeader* const header = reinterpret_cast<AllocationHeader*>(block - kHeaderSize);
        header->m_pOwner = this;
        header->m_uiSizeWord = static_cast<std::uint32_t>(size) | kAllocFlagBits;
        header->m_uiMarker = static_cast<unsigned char>(shift);
        return block;
    }

    void Free(void* const p) override {
        if (p == nullptr) {
            return;
        }
        std::free(static_cast<unsigned char*>(p) - (std::size_t{1} << HeaderOf(p)->m_uiMarker));
    }
};

// Constant-initialised, so it serves allocations made before any dynamic initialiser runs, and
// never destroyed, so it serves those made after static destruction began.
SystemMemorySource l_cSystemSource;

// Heap alignment index for align (a power of two), or -1 when no heap can honour it.
int AlignIndex(std::size_t const align) {
    for (unsigned i = 0; i < kAlignCount; ++i) {
        if (s_aAlignBytes[i] >= align) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void* Allocate(std::size_t const size, std::size_t const align) {
    Heap* const heap = g_pCurrentHeap;
    if (heap == nullptr) {
        return l_cSystemSource.AllocAligned(size, align);
    }
    int const index = align <= kGranule ? 0 : AlignIndex(align);
    if (index < 0 || size > 0xFFFFFFFFu) {
        return nullptr;
    }
    return heap->Alloc(static_cast<unsigned>(size), kAllocFlagBits | static_cast<unsigned>(index),
                       0);
}

void* AllocateOrAssert(std::size_t const size, std::size_t const align, int const line) {
    void* const pResult = Allocate(size, align);
    if (pResult == nullptr) {
        AssertOutOfMemory(line);
    }
    return pResult;
}

}  // namespace

MemorySource* GetSystemSource() {
    return &l_cSystemSource;
}

MemorySource* GetCurrentSource() {
    Heap* const heap = g_pCurrentHeap;
    return heap != nullptr ? static_cast<MemorySource*>(heap) : &l_cSystemSource;
}

void AssertOutOfMemory(int const line) {
    WugReleaseAssert("\"Out of memory!\"", "memory/MEM_classic", line, "pResult");
}

void* NewObject(std::size_t const size) {
    return AllocateOrAssert(size, kGranule, kNewObjectLine);
}

void* NewArray(std::size_t const size) {
    return AllocateOrAssert(size, kGranule, kNewArrayLine);
}

void* NewObjectAligned(std::size_t const size, std::size_t const align) {
    return AllocateOrAssert(size, align, kNewObjectLine);
}

void* NewArrayAligned(std::size_t const size, std::size_t const align) {
    return AllocateOrAssert(size, align, kNewArrayLine);
}

void* TryNew(std::size_t const size, std::size_t const align) {
    return Allocate(size, align);
}

void DeleteBlock(void* const p) {
    if (p != nullptr) {
        HeaderOf(p)->m_pOwner->Free(p);
    }
}

}  // namespace mem
