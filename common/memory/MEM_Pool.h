// Pools of equal-sized slices: fixed pools over caller-owned storage (with or without the block
// header) and dynamic pools that chain such pools in blocks taken from a memory source.
#pragma once

#include "memory/MEM_Heap.h"

#include <cstddef>
#include <cstdint>

namespace mem {

// Slices carry an AllocationHeader, so a plain delete returns them here. Free slices are LIFO.
class MemoryPool final : public MemorySource {
public:
    // Marks a free slice; the next free slice follows it (the record follows the pointer size).
    static constexpr std::uint32_t kFreeMarker = 0xBADA110C;

    MemoryPool(unsigned char* storage, unsigned size, unsigned slice);
    ~MemoryPool() {}

    void Reset(bool unused);
    void* Alloc();
    void* Alloc(unsigned size) override;
    void Free(void* p) override;

    unsigned GetSliceSize() const { return m_uiSliceSize - kHeaderSize; }
    // Storage needed for count slices of the requested size.
    static unsigned ComputeRequiredSize(unsigned slice, unsigned count);
    // Bytes one slice of the requested size takes, header included.
    static unsigned SliceStride(unsigned slice);

private:
    struct tFreeSlice {
        std::uint32_t m_uiMarker;
        tFreeSlice* m_pNext;
    };

    unsigned char* m_pStorage;
    unsigned m_uiStorageSize;
    unsigned m_uiSliceSize;
    tFreeSlice* m_pFreeHead;
};

// Bare slices without header; only the pool that handed a slice out can take it back.
class SimpleMemoryPool final : public MemorySource {
public:
    SimpleMemoryPool(unsigned char* storage, unsigned size, unsigned slice);
    ~SimpleMemoryPool() {}

    void Reset(bool unused);
    void* Alloc();
    void* Alloc(unsigned size) override;
    void Free(void* p) override;

    // True for the start of one of this pool's whole slices.
    bool IsValidAllocAddress(void const* p) const;
    unsigned GetSliceSize() const { return m_uiSliceSize; }
    // Bytes one slice of the requested size takes: at least a pointer, a multiple of one.
    static unsigned SliceStride(unsigned slice);

private:
    struct tFreeSlice {
        tFreeSlice* m_pNext;
    };

    unsigned char* m_pStorage;
    unsigned m_uiStorageSize;
    unsigned m_uiSliceSize;
    tFreeSlice* m_pFreeHead;
};

// A growable pool: blocks of slicesPerBlock slices, each block one allocation of the source
// holding {pool pointer, next block, pool object, storage}. The block that last served a slice
// is kept at the front; blocks are given back only by Reset and the destructor.
template <typename Pool>
class DynamicPoolBase : public MemorySource {
public:
    DynamicPoolBase(MemorySource* source, unsigned slice, unsigned slicesPerBlock);
    ~DynamicPoolBase() { Reset(true); }
    DynamicPoolBase(DynamicPoolBase const&) = delete;
    DynamicPoolBase& operator=(DynamicPoolBase const&) = delete;

    void* Alloc();
    void* Alloc(unsigned size) override;
    void Reset(bool unused);

    unsigned GetBlockCount() const;
    // Bytes one block takes from the source: links, pool object and slices.
    unsigned GetBlockSize() const { return kBlockHeaderSize + m_uiBlockStorageSize; }

protected:
    struct tBlock {
        Pool* m_pPool;
        tBlock* m_pNext;
    };
    // Links and pool object, rounded so that the slices start on the granule.
    static constexpr unsigned kBlockHeaderSize =
        (sizeof(tBlock) + sizeof(Pool) + kGranule - 1) & ~(kGranule - 1);

    MemorySource* m_pHeap;
    tBlock* m_pFirst;
    unsigned m_uiSlice;
    unsigned m_uiBlockStorageSize;  // 0 when the block would not fit 32 bits
};

class DynamicMemoryPool final : public DynamicPoolBase<MemoryPool> {
public:
    DynamicMemoryPool(MemorySource* heap, unsigned slice, unsigned slicesPerBlock);
    // Returns the slice to the pool named in its header.
    void Free(void* p) override;
};

class DynamicSimpleMemoryPool final : public DynamicPoolBase<SimpleMemoryPool> {
public:
    DynamicSimpleMemoryPool(MemorySource* heap, unsigned slice, unsigned slicesPerBlock);
    // Returns the slice to the block that owns it; a foreign pointer is ignored.
    void Free(void* p) override;
};

extern template class DynamicPoolBase<MemoryPool>;
extern template class DynamicPoolBase<SimpleMemoryPool>;

}  // namespace mem

// Allocation from a pool: its virtual Alloc(size) and Free. Null when the pool cannot serve.
#define MEM_POOL_OPERATORS(PoolType)                                                           \
    inline void* operator new(std::size_t size, PoolType* pool) noexcept {                     \
        return size <= 0xFFFFFFFFu                                                             \
                   ? static_cast<mem::MemorySource*>(pool)->Alloc(static_cast<unsigned>(size)) \
                   : nullptr;                                                                  \
    }                                                                                          \
    inline void* operator new[](std::size_t size, PoolType* pool) noexcept {                   \
        return operator new(size, pool);                                                       \
    }                                                                                          \
    inline void operator delete(void* p, PoolType* pool) noexcept {                            \
        if (p != nullptr) {                                                                    \
            static_cast<mem::MemorySource*>(pool)->Free(p);                                    \
        }                                                                                      \
    }                                                                                          \
    inline void operator delete[](void* p, PoolType* pool) noexcept {                          \
        operator delete(p, pool);                                                              \
    }

MEM_POOL_OPERATORS(mem::MemoryPool)
MEM_POOL_OPERATORS(mem::SimpleMemoryPool)
MEM_POOL_OPERATORS(mem::DynamicMemoryPool)
MEM_POOL_OPERATORS(mem::DynamicSimpleMemoryPool)

#undef MEM_POOL_OPERATORS
