// Fixed and dynamic slice pools.
#include "memory/MEM_Pool.h"

#include <new>

namespace mem {

namespace {

// Works in 64 bits so that a value near the 32-bit limit plus a header cannot wrap before
// rounding; for example value 36 with granule 16 gives (36 + 15) / 16 * 16 = 48.
std::uint64_t RoundUp(std::uint64_t const value, std::uint64_t const granule) {
    return (value + granule - 1) / granule * granule;
}

// Block storage for count slices of the given stride, 0 when it would not fit 32 bits.
unsigned BlockStorage(unsigned const stride, unsigned const count) {
    // The 64-bit product shows a 32-bit overflow: stride 32 times count 0x10000000 is 0x200000000,
    // so the result is 0 and the dynamic pool refuses to grow.
    std::uint64_t const bytes = static_cast<std::uint64_t>(stride) * count;
    return bytes <= 0xFFFFFFFFu ? static_cast<unsigned>(bytes) : 0;
}

}  // namespace

// ---- MemoryPool

MemoryPool::MemoryPool(unsigned char* storage, unsigned const size, unsigned const slice)
    : m_pStorage(storage),
      m_uiStorageSize(size),
      m_uiSliceSize(SliceStride(slice)),
      m_pFreeHead(nullptr) {
    // Must run after the initializers, since Reset reads the stride and storage size set above.
    Reset(true);
}

unsigned MemoryPool::SliceStride(unsigned const slice) {
    // Each slice carries its own AllocationHeader: slice 20 on a 64-bit host is 20 + 16 = 36,
    // rounded to 48; on the 32-bit device it is 20 + 12 = 32.
    return static_cast<unsigned>(RoundUp(std::uint64_t{slice} + kHeaderSize, kGranule));
}

unsigned MemoryPool::ComputeRequiredSize(unsigned const slice, unsigned const count) {
    return count * SliceStride(slice);
}

// Threads every whole slice into the free list in address order.
void MemoryPool::Reset(bool) {
    m_pFreeHead = nullptr;
    // A zero stride gives no slices instead of a division by zero; bytes left over after the last
    // whole slice are never used.
    unsigned const count = m_uiSliceSize != 0 ? m_uiStorageSize / m_uiSliceSize : 0;
    // Walking from the last slice down and pushing each on the front leaves the list ascending
    // from the lowest address.
    for (unsigned i = count; i > 0; --i) {
        tFreeSlice* const slice =
            reinterpret_cast<tFreeSlice*>(m_pStorage + (i - 1) * m_uiSliceSize);
        // The free record overlays the slice's header bytes, which Alloc overwrites.
        slice->m_uiMarker = kFreeMarker;
        slice->m_pNext = m_pFreeHead;
        m_pFreeHead = slice;
    }
}

void* MemoryPool::Alloc() {
    tFreeSlice* const slice = m_pFreeHead;
    if (slice == nullptr) {
        return nullptr;
    }
    m_pFreeHead = slice->m_pNext;
    AllocationHeader* const header = reinterpret_cast<AllocationHeader*>(slice);
    header->m_pOwner = this;
    // Flag bits stay clear; the owner set above is what lets HeaderOf(p)->m_pOwner find this pool
    // again.
    header->m_uiSizeWord = m_uiSliceSize - kHeaderSize;
    header->m_uiMarker = 0;
    return reinterpret_cast<unsigned char*>(slice) + kHeaderSize;
}

void* MemoryPool::Alloc(unsigned const size) {
    // Summed in 64 bits so that a size near the 32-bit limit cannot wrap past the check.
    if (std::uint64_t{size} + kHeaderSize > m_uiSliceSize) {
        return nullptr;
    }
    return Alloc();
}

void MemoryPool::Free(void* const p) {
    if (p == nullptr) {
        return;
    }
    // The header sits at the slice start, so stepping back over it recovers the slice; nothing
    // checks that p came from this pool.
    tFreeSlice* const slice =
        reinterpret_cast<tFreeSlice*>(static_cast<unsigned char*>(p) - kHeaderSize);
    slice->m_uiMarker = kFreeMarker;
    slice->m_pNext = m_pFreeHead;
    m_pFreeHead = slice;
}

// ---- SimpleMemoryPool

SimpleMemoryPool::SimpleMemoryPool(unsigned char* storage, unsigned const size,
                                   unsigned const slice)
    : m_pStorage(storage),
      m_uiStorageSize(size),
      m_uiSliceSize(SliceStride(slice)),
      m_pFreeHead(nullptr) {
    Reset(true);
}

unsigned SimpleMemoryPool::SliceStride(unsigned const slice) {
    // A slice must hold the free link: slice 5 on a 64-bit host becomes 8, slice 12 becomes 16.
    std::uint64_t const atLeast = slice > sizeof(tFreeSlice) ? slice : sizeof(tFreeSlice);
    return static_cast<unsigned>(RoundUp(atLeast, sizeof(void*)));
}

void SimpleMemoryPool::Reset(bool) {
    m_pFreeHead = nullptr;
    unsigned const count = m_uiStorageSize / m_uiSliceSize;
    for (unsigned i = count; i > 0; --i) {
        tFreeSlice* const slice =
            reinterpret_cast<tFreeSlice*>(m_pStorage + (i - 1) * m_uiSliceSize);
        slice->m_pNext = m_pFreeHead;
        m_pFreeHead = slice;
    }
}

void* SimpleMemoryPool::Alloc() {
    tFreeSlice* const slice = m_pFreeHead;
    if (slice != nullptr) {
        // The link lives in the slice's own first bytes, so nothing is written on allocation.
        m_pFreeHead = slice->m_pNext;
    }
    return slice;
}

void* SimpleMemoryPool::Alloc(unsigned const size) {
    return size <= m_uiSliceSize ? Alloc() : nullptr;
}

void SimpleMemoryPool::Free(void* const p) {
    if (p == nullptr) {
        return;
    }
    tFreeSlice* const slice = static_cast<tFreeSlice*>(p);
    slice->m_pNext = m_pFreeHead;
    m_pFreeHead = slice;
}

bool SimpleMemoryPool::IsValidAllocAddress(void const* const p) const {
    unsigned char const* const address = static_cast<unsigned char const*>(p);
    // The end excludes a trailing partial slice and the modulo rejects interior pointers: with
    // stride 16 and storage 40, the end is at offset 32, offset 16 passes and offset 20 fails.
    unsigned char const* const end = m_pStorage + m_uiStorageSize / m_uiSliceSize * m_uiSliceSize;
    return address >= m_pStorage && address < end &&
           static_cast<unsigned>(address - m_pStorage) % m_uiSliceSize == 0;
}

// ---- Dynamic pools

template <typename Pool>
DynamicPoolBase<Pool>::DynamicPoolBase(MemorySource* const source, unsigned const slice,
                                       unsigned const slicesPerBlock)
    : m_pHeap(source),
      m_pFirst(nullptr),
      m_uiSlice(slice),
      m_uiBlockStorageSize(BlockStorage(Pool::SliceStride(slice), slicesPerBlock)) {}

template <typename Pool>
void* DynamicPoolBase<Pool>::Alloc() {
    tBlock* previous = nullptr;
    for (tBlock* block = m_pFirst; block != nullptr; block = block->m_pNext) {
        void* const slice = block->m_pPool->Alloc();
        if (slice != nullptr) {
            // The block that served moves to the front, so the next Alloc tries it first.
            if (previous != nullptr) {
                previous->m_pNext = block->m_pNext;
                block->m_pNext = m_pFirst;
                m_pFirst = block;
            }
            return slice;
        }
        previous = block;
    }
    // A block size below the storage size means adding kBlockHeaderSize wrapped past 32 bits.
    if (m_uiBlockStorageSize == 0 || GetBlockSize() < m_uiBlockStorageSize) {
        return nullptr;  // no slice per block, or a block beyond 32 bits
    }
    unsigned char* const memory = static_cast<unsigned char*>(m_pHeap->Alloc(GetBlockSize()));
    if (memory == nullptr) {
        return nullptr;
    }
    tBlock* const block = reinterpret_cast<tBlock*>(memory);
    // The pool object sits right after the links, and its storage starts at kBlockHeaderSize,
    // which is granule-rounded.
    block->m_pPool = new (memory + sizeof(tBlock))
        Pool(memory + kBlockHeaderSize, m_uiBlockStorageSize, m_uiSlice);
    block->m_pNext = m_pFirst;
    m_pFirst = block;
    return block->m_pPool->Alloc();
}

template <typename Pool>
void* DynamicPoolBase<Pool>::Alloc(unsigned const size) {
    // Compared against the requested slice size, not the stride.
    return size <= m_uiSlice ? Alloc() : nullptr;
}

template <typename Pool>
void DynamicPoolBase<Pool>::Reset(bool) {
    while (m_pFirst != nullptr) {
        tBlock* const block = m_pFirst;
        m_pFirst = block->m_pNext;
        // The pool was built with placement new, so its destructor runs by hand before the whole
        // block, links first, goes back to the source.
        block->m_pPool->~Pool();
        m_pHeap->Free(block);
    }
}

template <typename Pool>
unsigned DynamicPoolBase<Pool>::GetBlockCount() const {
    unsigned count = 0;
    for (tBlock const* block = m_pFirst; block != nullptr; block = block->m_pNext) {
        ++count;
    }
    return count;
}

template class DynamicPoolBase<MemoryPool>;
template class DynamicPoolBase<SimpleMemoryPool>;

DynamicMemoryPool::DynamicMemoryPool(MemorySource* const heap, unsigned const slice,
                                     unsigned const slicesPerBlock)
    : DynamicPoolBase<MemoryPool>(heap, slice, slicesPerBlock) {}

void DynamicMemoryPool::Free(void* const p) {
    if (p != nullptr) {
        // The header names the block's own MemoryPool, so no block search is needed; the block is
        // not moved to the front.
        HeaderOf(p)->m_pOwner->Free(p);
    }
}

DynamicSimpleMemoryPool::DynamicSimpleMemoryPool(MemorySource* const heap, unsigned const slice,
                                                 unsigned const slicesPerBlock)
    : DynamicPoolBase<SimpleMemoryPool>(heap, slice, slicesPerBlock) {}

void DynamicSimpleMemoryPool::Free(void* const p) {
    // Without headers, the owning block is found by a linear search over every block.
    for (tBlock* block = m_pFirst; block != nullptr; block = block->m_pNext) {
        if (block->m_pPool->IsValidAllocAddress(p)) {
            block->m_pPool->Free(p);
            return;
        }
    }
}

}  // namespace mem
