// Slice pools: fixed pools with and without headers, and the dynamic pools over a heap.
#include "memory/MEM_Pool.h"

#include "memory/MEM_classic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using mem::kGranule;
using mem::kHeaderSize;

struct alignas(16) Storage {
    unsigned char m_aBytes[1024];
};

TEST(MemoryPool, HandsOutHeaderCarryingSlicesUntilExhausted) {
    Storage storage;
    mem::MemoryPool pool(storage.m_aBytes, 100, 8);
    // The mask rounds the 8 requested bytes plus the header up to a whole kGranule, which only
    // works when kGranule is a power of two; for example a 23-byte total with 8-byte granules
    // becomes (23 + 7) & ~7 = 24.
    unsigned const stride = (8 + kHeaderSize + kGranule - 1) & ~(kGranule - 1);
    EXPECT_EQ(mem::MemoryPool::SliceStride(8), stride);
    // The usable size is the stride less the header, so after rounding it can exceed the 8 bytes
    // asked for.
    EXPECT_EQ(pool.GetSliceSize(), stride - kHeaderSize);
    // Every slice carries its own header, so seven slices cost seven whole strides.
    EXPECT_EQ(mem::MemoryPool::ComputeRequiredSize(8, 7), 7 * stride);
    // Integer division drops any tail of the 100-byte buffer shorter than a stride.
    unsigned const count = 100 / stride;  // 5 slices of 20 bytes on the device

    std::vector<void*> slices;
    for (unsigned i = 0; i < count; ++i) {
        void* const p = pool.Alloc(8);
        // Slices are handed out in address order, each pointer starting just past its header.
        ASSERT_EQ(p, storage.m_aBytes + i * stride + kHeaderSize);
        auto const* header = reinterpret_cast<mem::AllocationHeader const*>(
            static_cast<unsigned char*>(p) - kHeaderSize);
        // The header names the owning pool, which is how a plain DeleteBlock finds its way back.
        EXPECT_EQ(header->m_pOwner, &pool);
        // The heap's size query reads the same header layout and reports the usable size, not the
        // stride.
        EXPECT_EQ(mem::Heap::GetAllocationSize(p), stride - kHeaderSize);
        slices.push_back(p);
    }
    EXPECT_EQ(pool.Alloc(), nullptr);

    mem::DeleteBlock(slices[2]);  // a plain delete finds the pool through the header
    // Freeing overwrites the first 32-bit word of the slice's header with the pool's marker.
    auto const* freed = reinterpret_cast<std::uint32_t const*>(
        static_cast<unsigned char*>(slices[2]) - kHeaderSize);
    EXPECT_EQ(*freed, mem::MemoryPool::kFreeMarker);
    // The only free slice is the one just freed, so it is handed straight back.
    EXPECT_EQ(pool.Alloc(), slices[2]);
    EXPECT_EQ(pool.Alloc(pool.GetSliceSize() + 1), nullptr);

    // After Reset(true), allocation starts again at the first slice of the buffer.
    pool.Reset(true);
    EXPECT_EQ(pool.Alloc(), slices[0]);
}

TEST(SimpleMemoryPool, FreeListIsLifoAndAddressCheckIsExact) {
    Storage storage;
    unsigned const slice = mem::SimpleMemoryPool::SliceStride(12);
    // Half a slice at the end is too short to use, so this pool holds exactly three slices.
    unsigned const size = 3 * slice + slice / 2;  // a partial slice at the end
    mem::SimpleMemoryPool pool(storage.m_aBytes, size, 12);
    void* const a = pool.Alloc();
    void* const b = pool.Alloc();
    // This form has no header, so a request equal to the whole stride still fits.
    void* const c = pool.Alloc(slice);
    EXPECT_EQ(a, storage.m_aBytes);
    EXPECT_EQ(c, storage.m_aBytes + 2 * slice);
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.Alloc(slice + 1), nullptr);
    // The free list is last-in, first-out: b was freed last and comes back first.
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.Alloc(), b);

    struct Case {
        unsigned m_uiOffset;
        bool m_bValid;
    };
    // Only exact slice starts count, so mid-slice offsets fail. The partial tail at 3 * slice, the
    // end and anything past it lie outside every whole slice.
    Case const cases[] = {{0, true},     {slice, true},        {2 * slice, true},
                          {4, false},    {slice + 4, false},   {3 * slice, false},
                          {size, false}, {size + slice, false}};
    for (Case const& c : cases) {
        EXPECT_EQ(pool.IsValidAllocAddress(storage.m_aBytes + c.m_uiOffset), c.m_bValid)
            << c.m_uiOffset;
    }
    EXPECT_FALSE(pool.IsValidAllocAddress(storage.m_aBytes - slice));
}

// A 0- or 1-byte request still gets one pointer's width, and one byte past a pointer takes two.
TEST(SimpleMemoryPool, SlicesHoldAtLeastAPointer) {
    EXPECT_EQ(mem::SimpleMemoryPool::SliceStride(0), sizeof(void*));
    EXPECT_EQ(mem::SimpleMemoryPool::SliceStride(1), sizeof(void*));
    EXPECT_EQ(mem::SimpleMemoryPool::SliceStride(sizeof(void*) + 1), 2 * sizeof(void*));
}

// Each test builds its pools over this 8192-byte heap, so the heap's free byte count shows exactly
// what the pools took.
class DynamicPoolTest : public ::testing::Test {
protected:
    alignas(16) unsigned char m_aStorage[8192];
    mem::Heap m_cHeap{m_aStorage, sizeof(m_aStorage)};

    // What one pool block costs the heap, header included.
    unsigned BlockCost(unsigned blockSize) const {
        // Rounds the block up to a granule and adds the heap header, with kMinRegion as the floor;
        // for example, with 16-byte granules a 100-byte block needs 112 bytes plus the header.
        unsigned const need = ((blockSize + kGranule - 1) & ~(kGranule - 1)) + kHeaderSize;
        return need > mem::kMinRegion ? need : mem::kMinRegion;
    }
};

TEST_F(DynamicPoolTest, GrowsByBlocksAndPrefersTheLastBlockThatServed) {
    {
        // Twelve-byte slices, sixteen per block. No block is taken from the heap until the first
        // Alloc.
        mem::DynamicSimpleMemoryPool pool(&m_cHeap, 12, 16);
        unsigned const slice = mem::SimpleMemoryPool::SliceStride(12);
        EXPECT_GT(pool.GetBlockSize(), 16 * slice);  // the slices plus links and pool object
        unsigned const cost = BlockCost(pool.GetBlockSize());
        EXPECT_EQ(pool.GetBlockCount(), 0u);

        std::vector<void*> slices;
        for (int i = 0; i < 32; ++i) {
            slices.push_back(pool.Alloc());
            ASSERT_NE(slices.back(), nullptr);
            // The first 16 slices fill one block, and the 17th makes the pool take a second.
            EXPECT_EQ(pool.GetBlockCount(), i < 16 ? 1u : 2u);
        }
        // Two blocks were taken, and each cost its rounded size plus header.
        EXPECT_EQ(m_cHeap.GetBytesAvailable(), sizeof(m_aStorage) - 2 * cost);
        // The 17th slice came from a new block, which went to the front.
        EXPECT_NE(slices[16], slices[0]);

        // Front block full: a slice freed in the older block is found and that block moves up.
        pool.Free(slices[3]);
        EXPECT_EQ(pool.Alloc(), slices[3]);
        pool.Free(slices[20]);
        pool.Free(slices[5]);
        EXPECT_EQ(pool.Alloc(), slices[5]);
        EXPECT_EQ(pool.Alloc(), slices[20]);

        int foreign = 0;
        // A pointer inside no block of the pool, and null, leave the free lists as they were.
        pool.Free(&foreign);  // ignored
        pool.Free(nullptr);
        EXPECT_EQ(pool.Alloc(16), nullptr);

        // Reset(true) gives every block back to the heap, and the pool can still grow again
        // afterwards.
        pool.Reset(true);
        EXPECT_EQ(pool.GetBlockCount(), 0u);
        EXPECT_EQ(m_cHeap.GetBytesAvailable(), sizeof(m_aStorage));
        EXPECT_NE(pool.Alloc(12), nullptr);
    }
    EXPECT_EQ(m_cHeap.GetBytesAvailable(), sizeof(m_aStorage));
}

TEST_F(DynamicPoolTest, HeaderFormFreesThroughTheSliceOwner) {
    // Forty-byte slices with headers, four per block, so eight allocations need two blocks.
    mem::DynamicMemoryPool pool(&m_cHeap, 40, 4);
    std::vector<void*> slices;
    for (int i = 0; i < 8; ++i) {
        slices.push_back(pool.Alloc(40));
        ASSERT_NE(slices.back(), nullptr);
        EXPECT_GE(mem::Heap::GetAllocationSize(slices.back()), 40u);
    }
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_EQ(pool.Alloc(41), nullptr);
    // DeleteBlock reaches the pool through the slice header, just as pool.Free does.
    mem::DeleteBlock(slices[1]);
    pool.Free(slices[6]);
    // Slice 6 lies in the newer block at the front, so it is found before slice 1 in the older
    // block.
    EXPECT_EQ(pool.Alloc(), slices[6]);
    EXPECT_EQ(pool.Alloc(), slices[1]);
}

TEST_F(DynamicPoolTest, ExhaustedHeapGivesNull) {
    // A thousand 64-byte slices cannot fit in the 8192-byte heap, so the first Alloc finds no
    // block.
    mem::DynamicSimpleMemoryPool pool(&m_cHeap, 64, 1000);
    EXPECT_EQ(pool.Alloc(), nullptr);
    mem::DynamicSimpleMemoryPool huge(&m_cHeap, 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(huge.Alloc(), nullptr);
    EXPECT_EQ(m_cHeap.GetBytesAvailable(), sizeof(m_aStorage));
}

TEST_F(DynamicPoolTest, PlacementOperatorsUseThePool) {
    struct Pair {
        int m_iA;
        int m_iB;
    };
    mem::DynamicSimpleMemoryPool pool(&m_cHeap, sizeof(Pair), 4);
    // The placement form takes its storage from the pool, which grows its first block here.
    Pair* const pair = new (&pool) Pair{1, 2};
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    // The matching placement delete returns the slot, and the next Alloc hands it back.
    operator delete(pair, &pool);
    EXPECT_EQ(pool.Alloc(), pair);
    struct Big {
        char m_aBytes[64];
    };
    // A type larger than the slice yields null from the placement new.
    EXPECT_EQ(new (&pool) Big, nullptr);
}

}  // namespace
