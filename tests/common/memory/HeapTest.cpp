// Heap allocator: its invariants under a randomised workload, its placement rules, splitting,
// sub-heaps, the master heap and the emptiness assertion.
#include "HeapTestSupport.h"
#include "memory/MEM_Heap.h"

#include "support/DebugCaptureGuard.h"
#include "vask/DebugCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using mem::FreeMemoryNode;
using mem::Heap;
using mem::kGranule;
using mem::kHeaderSize;
using mem::kMinRegion;

using heaptest::Address;

// A live block as the test sees it: where it is, what it holds.
struct LiveBlock {
    // m_uiFill is written over the first m_uiRequested bytes, which HoldsFill checks later. Split
    // tails record 0 requested bytes, so their contents are never checked.
    unsigned char* m_pBlock;
    unsigned m_uiRequested;
    unsigned char m_uiFill;
};

// Checks everything the heap promises about its free list and its storage: the free list is
// sorted by address with consistent back links, no two regions touch, every region can hold a
// free node, bytes available is the sum of the regions, and live blocks and free regions tile
// the storage exactly (so used + free == storage and nothing overlaps).
::testing::AssertionResult HeapIsConsistent(Heap const& heap, std::vector<LiveBlock> const& live) {
    struct Span {
        std::uintptr_t m_uiStart;
        std::uintptr_t m_uiSize;
    };
    std::vector<Span> spans;
    unsigned sum = 0;
    FreeMemoryNode const* prev = nullptr;
    for (FreeMemoryNode const* node = heap.GetFreeList(); node != nullptr; node = node->m_pNext) {
        if (node->m_pPrev != prev) {
            return ::testing::AssertionFailure() << "broken back link at " << node;
        }
        // Using >= rejects touching regions too, since every free must have merged them.
        if (prev != nullptr && Address(prev) + prev->m_uiSize >= Address(node)) {
            return ::testing::AssertionFailure()
                   << "regions touch, overlap or are unsorted at " << node;
        }
        if (node->m_uiSize < kMinRegion || node->m_uiSize % kGranule != 0) {
            return ::testing::AssertionFailure() << "bad region size " << node->m_uiSize;
        }
        sum += node->m_uiSize;
        spans.push_back({Address(node), node->m_uiSize});
        prev = node;
    }
    if (heap.GetFreeTail() != prev) {
        return ::testing::AssertionFailure() << "tail is not the last node";
    }
    if (sum != heap.GetBytesAvailable()) {
        return ::testing::AssertionFailure()
               << "bytes available " << heap.GetBytesAvailable() << " != free sum " << sum;
    }
    // Each live block spans from its header to the end of its usable bytes. Every block the heap
    // holds, split tails included, must be listed, or a gap is reported.
    for (LiveBlock const& block : live) {
        if (Address(block.m_pBlock) % kGranule != 0) {
            return ::testing::AssertionFailure() << "misaligned block " << block.m_pBlock;
        }
        spans.push_back({Address(block.m_pBlock) - kHeaderSize,
                         Heap::GetAllocationSize(block.m_pBlock) + kHeaderSize});
    }
    // After sorting, each span must start where the previous one ended, from the storage's start
    // to its end.
    std::sort(spans.begin(), spans.end(),
              [](Span const& a, Span const& b) { return a.m_uiStart < b.m_uiStart; });
    std::uintptr_t expected = Address(heap.GetStorage());
    for (Span const& span : spans) {
        if (span.m_uiStart != expected) {
            return ::testing::AssertionFailure()
                   << "gap or overlap at offset " << expected - Address(heap.GetStorage());
        }
        expected += span.m_uiSize;
    }
    if (expected != Address(heap.GetStorageEnd())) {
        return ::testing::AssertionFailure() << "used + free != storage";
    }
    return ::testing::AssertionSuccess();
}

bool HoldsFill(LiveBlock const& block) {
    for (unsigned i = 0; i < block.m_uiRequested; ++i) {
        if (block.m_pBlock[i] != block.m_uiFill) {
            return false;
        }
    }
    return true;
}

// A heap over its own aligned storage.
template <unsigned kSize>
struct TestHeap {
    alignas(16) unsigned char m_aStorage[kSize];
    // This member is declared after the storage so that the array is in place before the heap is
    // built on it.
    Heap m_cHeap{m_aStorage, kSize};
};

class HeapTest : public ::testing::Test {
protected:
    static constexpr unsigned kStorage = 4096;
    TestHeap<kStorage> m_cTest;
    // This is bound to the heap inside m_cTest, which is declared, and so initialised, before it.
    Heap& m_cHeap = m_cTest.m_cHeap;
    std::vector<LiveBlock> m_aLive;

    // Tests may end with live blocks; only ExpectWhole judges leaks.
    ~HeapTest() override { m_cHeap.Reset(true); }

    // Records every successful block with a fill of 0, so the consistency check can account for
    // it.
    unsigned char* Alloc(unsigned size, unsigned flags = 0) {
        unsigned char* const p = static_cast<unsigned char*>(m_cHeap.Alloc(size, flags, 0));
        if (p != nullptr) {
            m_aLive.push_back({p, size, 0});
        }
        return p;
    }
    void Free(unsigned char* p) {
        m_aLive.erase(std::find_if(m_aLive.begin(), m_aLive.end(),
                                   [p](LiveBlock const& b) { return b.m_pBlock == p; }));
        m_cHeap.Free(p);
    }
    // A whole heap is a single region at the storage's start holding every byte. Its largest block
    // is the storage minus one header.
    void ExpectWhole() {
        EXPECT_TRUE(HeapIsConsistent(m_cHeap, m_aLive));
        EXPECT_EQ(m_cHeap.GetFreeList(),
                  reinterpret_cast<FreeMemoryNode const*>(m_cTest.m_aStorage));
        EXPECT_EQ(m_cHeap.GetBytesAvailable(), kStorage);
        EXPECT_EQ(m_cHeap.GetLargestFreeMemoryBlock(), kStorage - kHeaderSize);
    }
};

TEST_F(HeapTest, RandomWorkloadKeepsInvariants) {
    // A fixed seed makes any failing step reproducible.
    std::mt19937 random(20240611);
    unsigned char fill = 1;
    for (int step = 0; step < 4000; ++step) {
        unsigned const op = random() % 10;
        if (op < 5 || m_aLive.empty()) {
            unsigned const size = random() % 8 == 0 ? random() % 900 : random() % 120;
            unsigned const align = random() % 5;  // up to 64 bytes
            unsigned const flags = align | (random() % 2 ? mem::kAllocFromBottom : 0) |
                                   (random() % 4 == 0 ? mem::kAllocZero : 0);
            unsigned char* const p = Alloc(size, flags);
            if (p != nullptr) {
                ASSERT_EQ(Address(p) % mem::s_aAlignBytes[align], 0u);
                ASSERT_GE(Heap::GetAllocationSize(p), size);
                m_aLive.back().m_uiFill = fill;
                std::memset(p, fill, size);
                // The fill cycles through 1 to 250 and never uses 0.
                fill = static_cast<unsigned char>(fill % 250 + 1);
            }
        } else if (op < 9) {
            std::size_t const index = random() % m_aLive.size();
            // Checking the fill just before freeing catches any heap write into a block that was
            // live.
            ASSERT_TRUE(HoldsFill(m_aLive[index])) << "block overwritten at step " << step;
            Free(m_aLive[index].m_pBlock);
        } else {
            LiveBlock& block = m_aLive[random() % m_aLive.size()];
            unsigned const keep = random() % (block.m_uiRequested + 1);
            // The kept part still holds its fill for its first keep bytes, and the tail is tracked
            // with nothing to check.
            unsigned char* const tail =
                static_cast<unsigned char*>(m_cHeap.SplitAllocation(block.m_pBlock, keep));
            if (tail != nullptr) {
                block.m_uiRequested = keep;
                m_aLive.push_back({tail, 0, 0});
            }
        }
        ASSERT_TRUE(HeapIsConsistent(m_cHeap, m_aLive)) << "after step " << step;
    }
    while (!m_aLive.empty()) {
        ASSERT_TRUE(HoldsFill(m_aLive.back()));
        Free(m_aLive.back().m_pBlock);
    }
    ExpectWhole();
}

TEST_F(HeapTest, SubHeapsLiveInsideParentBlocks) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        unsigned const size = 400 + random() % 800;
        // Sizes run from 400 to 1199 bytes, placed from the top or bottom at random.
        Heap* const sub = m_cHeap.CreateSubHeap(size, random() % 2 ? mem::kAllocFromBottom : 0);
        ASSERT_NE(sub, nullptr);
        ASSERT_GE(Address(sub->GetStorage()), Address(m_cTest.m_aStorage));
        // The sub-heap object lies inside the parent's storage, right after the sub-heap's own
        // storage, whose end is the object's address rounded down to a granule.
        ASSERT_LE(Address(sub) + Heap::GetHeapOverhead(), Address(m_cTest.m_aStorage) + kStorage);
        ASSERT_EQ(Address(sub->GetStorageEnd()), Address(sub) - Address(sub) % kGranule);
        std::vector<LiveBlock> inner;
        for (int i = 0; i < 30; ++i) {
            if (random() % 3 != 0 || inner.empty()) {
                unsigned const request = random() % 64;
                // random() % 3 picks alignment index 0, 1 or 2.
                void* const p = sub->Alloc(request, random() % 3, 0);
                if (p != nullptr) {
                    inner.push_back({static_cast<unsigned char*>(p), request, 0});
                }
            } else {
                std::size_t const index = random() % inner.size();
                sub->Free(inner[index].m_pBlock);
                inner.erase(inner.begin() + static_cast<long>(index));
            }
            ASSERT_TRUE(HeapIsConsistent(*sub, inner));
        }
        for (LiveBlock const& block : inner) {
            sub->Free(block.m_pBlock);
        }
        m_cHeap.DestroySubHeap(sub);
        // The parent records no live blocks, so this passes only if destroying the sub-heap
        // returned its whole block.
        ASSERT_TRUE(HeapIsConsistent(m_cHeap, m_aLive));
    }
    ExpectWhole();
}

TEST_F(HeapTest, ZeroByteRequestsGetDistinctMinimalBlocks) {
    unsigned char* const a = Alloc(0);
    unsigned char* const b = Alloc(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // A zero-byte request still costs a kMinRegion block, of which all but the header is usable.
    EXPECT_EQ(Heap::GetAllocationSize(a), kMinRegion - kHeaderSize);
    EXPECT_EQ(m_cHeap.GetBytesAvailable(), kStorage - 2 * kMinRegion);
    Free(a);
    Free(b);
    ExpectWhole();
}

TEST_F(HeapTest, DefaultSearchCarvesFromTheTopAndBottomFlagFromTheBottom) {
    unsigned char* const top = Alloc(100);
    unsigned char* const bottom = Alloc(100, mem::kAllocFromBottom);
    // need is 100 rounded up to a granule plus a header, so the top block's bytes begin need -
    // kHeaderSize below the storage's end.
    unsigned const need = ((100 + kGranule - 1) & ~(kGranule - 1)) + kHeaderSize;
    EXPECT_EQ(top, m_cTest.m_aStorage + kStorage - need + kHeaderSize);
    EXPECT_EQ(bottom, m_cTest.m_aStorage + kHeaderSize);
    // The next default block comes from the top of the remaining middle region.
    unsigned char* const next = Alloc(100);
    // The next block is carved from the top of the middle region, directly below the first.
    EXPECT_EQ(next, top - need);
    EXPECT_TRUE(HeapIsConsistent(m_cHeap, m_aLive));
    Free(bottom);
    Free(next);
    Free(top);
    ExpectWhole();
}

// A region larger than the request by less than the smallest region is handed out whole.
TEST_F(HeapTest, TooSmallRemainderIsAbsorbed) {
    for (unsigned excess = kGranule; excess < kMinRegion; excess += kGranule) {
        // The leftover after each request is a granule multiple below kMinRegion, which cannot
        // stand as a region, so the block takes the whole storage.
        unsigned char* const p = Alloc(kStorage - kHeaderSize - excess);
        ASSERT_NE(p, nullptr) << excess;
        EXPECT_EQ(Heap::GetAllocationSize(p), kStorage - kHeaderSize) << excess;
        EXPECT_EQ(m_cHeap.GetBytesAvailable(), 0u);
        EXPECT_EQ(m_cHeap.GetFreeList(), nullptr);
        EXPECT_EQ(m_cHeap.Alloc(0), nullptr);
        Free(p);
    }
    ExpectWhole();
}

TEST_F(HeapTest, FreeingInAnyOrderMergesBackToOneRegion) {
    int order[] = {0, 1, 2, 3};
    do {
        unsigned char* blocks[4];
        for (int i = 0; i < 4; ++i) {
            // The blocks of 40, 64, 88 and 112 bytes alternate between top and bottom placement.
            // Starting from the sorted order, next_permutation visits all 24 free orders.
            blocks[i] = Alloc(40 + 24 * i, i % 2 ? mem::kAllocFromBottom : 0);
        }
        for (int const i : order) {
            Free(blocks[i]);
            ASSERT_TRUE(HeapIsConsistent(m_cHeap, m_aLive));
        }
        ExpectWhole();
    } while (std::next_permutation(order, order + 4));
}

// The low-water mark keeps the worst moment through frees, and a reset starts it at what is free
// now.
TEST_F(HeapTest, LowestBytesAvailableKeepsTheWorstMomentUntilReset) {
    EXPECT_EQ(m_cHeap.GetLowestBytesAvailable(), kStorage);
    unsigned char* const a = Alloc(1000);
    unsigned char* const b = Alloc(500, mem::kAllocFromBottom);
    // worst is the lowest point reached, with both blocks live.
    unsigned const worst = m_cHeap.GetBytesAvailable();
    Free(b);
    Free(a);
    EXPECT_GT(m_cHeap.GetBytesAvailable(), worst);
    EXPECT_EQ(m_cHeap.GetLowestBytesAvailable(), worst);
    // The reset sets the mark to the current free bytes, and the following allocation lowers both
    // together.
    m_cHeap.ResetLowestBytesAvailable();
    EXPECT_EQ(m_cHeap.GetLowestBytesAvailable(), m_cHeap.GetBytesAvailable());
    Alloc(64);
    EXPECT_EQ(m_cHeap.GetLowestBytesAvailable(), m_cHeap.GetBytesAvailable());
    // Reset(true) forgets every block, so the records are cleared too, and the mark starts again
    // from the full storage.
    m_cHeap.Reset(true);
    m_aLive.clear();
    EXPECT_EQ(m_cHeap.GetLowestBytesAvailable(), kStorage);
}

TEST_F(HeapTest, ZeroFlagClearsAndDefaultKeepsOldContents) {
    unsigned char* const dirty = Alloc(200);
    std::memset(dirty, 0xAB, 200);
    Free(dirty);
    unsigned char* const kept = Alloc(200);
    // The heap is whole again, so the same request lands at the same address and shows the old
    // bytes.
    ASSERT_EQ(kept, dirty);
    EXPECT_EQ(kept[0], 0xAB);
    EXPECT_EQ(kept[199], 0xAB);
    Free(kept);
    unsigned char* const zeroed = Alloc(200, mem::kAllocZero);
    ASSERT_EQ(zeroed, dirty);
    // kAllocZero clears all 200 requested bytes of that reused block.
    EXPECT_EQ(std::count(zeroed, zeroed + 200, 0), 200);
    Free(zeroed);
}

TEST_F(HeapTest, AlignedBlocksLeaveUsableGaps) {
    struct Case {
        unsigned m_uiAlignIndex;
        unsigned m_uiFlags;
    };
    // Alignment indexes 3, 5 and 7 are tried from the top and from the bottom.
    Case const cases[] = {{3, 0}, {3, mem::kAllocFromBottom}, {5, 0}, {7, mem::kAllocFromBottom}};
    for (Case const& c : cases) {
        unsigned char* const pad = Alloc(4, mem::kAllocFromBottom);  // makes gaps likely
        unsigned char* const p = Alloc(30, c.m_uiAlignIndex | c.m_uiFlags);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Address(p) % mem::s_aAlignBytes[c.m_uiAlignIndex], 0u) << c.m_uiAlignIndex;
        EXPECT_TRUE(HeapIsConsistent(m_cHeap, m_aLive)) << c.m_uiAlignIndex;
        Free(p);
        Free(pad);
    }
    EXPECT_EQ(m_cHeap.Alloc(8, 8, 0), nullptr);  // no such alignment
    ExpectWhole();
}

TEST_F(HeapTest, OversizedRequestsFailInsteadOfWrapping) {
    // Sizes near 2^32 would wrap to small numbers if rounded in 32 bits. kStorage itself fails
    // because the header also needs room.
    unsigned const sizes[] = {0xFFFFFFFFu, 0xFFFFFFF4u, 0xFFFFFFF0u, mem::kMaxRequest + 1,
                              kStorage};
    for (unsigned const size : sizes) {
        EXPECT_EQ(m_cHeap.Alloc(size, 0, 0), nullptr) << size;
    }
    EXPECT_EQ(m_cHeap.CreateSubHeap(0xFFFFFFFFu, 0), nullptr);
    ExpectWhole();
}

TEST_F(HeapTest, SplitTurnsTheTailIntoABlockOfItsOwn) {
    unsigned char* const p = Alloc(200);
    unsigned const usable = Heap::GetAllocationSize(p);
    unsigned char* const tail = static_cast<unsigned char*>(m_cHeap.SplitAllocation(p, 50));
    ASSERT_NE(tail, nullptr);
    // keep is 50 rounded up to a granule. The tail's header follows at p + keep, and the tail's
    // bytes come one header later.
    unsigned const keep = (50 + kGranule - 1) & ~(kGranule - 1);
    EXPECT_EQ(tail, p + keep + kHeaderSize);
    EXPECT_EQ(Heap::GetAllocationSize(p), keep);
    EXPECT_EQ(Heap::GetAllocationSize(tail), usable - keep - kHeaderSize);
    // The tail is a block of its own now and must be tracked for the tiling check.
    m_aLive.push_back({tail, 0, 0});
    EXPECT_TRUE(HeapIsConsistent(m_cHeap, m_aLive));
    Free(p);
    Free(tail);
    ExpectWhole();
}

TEST_F(HeapTest, SplitRefusesTailsThatCannotStandAlone) {
    unsigned char* const p = Alloc(100);
    unsigned const usable = Heap::GetAllocationSize(p);
    // The tail must hold a header with room to spare and be able to become a free region.
    unsigned const smallestTail = std::max(kMinRegion, kHeaderSize + kGranule);
    // The cases are: keeping the whole block, a tail one granule short of the smallest tail, more
    // than the block holds, and a size that would wrap when rounded.
    unsigned const refused[] = {usable, usable - smallestTail + kGranule, usable + 1, 0xFFFFFFFFu};
    for (unsigned const size : refused) {
        EXPECT_EQ(m_cHeap.SplitAllocation(p, size), nullptr) << size;
        EXPECT_EQ(Heap::GetAllocationSize(p), usable) << size;
    }
    // A tail of exactly the smallest size is accepted. The fixture's reset handles the blocks left
    // live.
    EXPECT_NE(m_cHeap.SplitAllocation(p, usable - smallestTail), nullptr);
}

TEST_F(HeapTest, ResetForgetsBlocksAndReleaseMemoryMerges) {
    Alloc(300);
    Alloc(10, mem::kAllocFromBottom);
    m_cHeap.Reset(true);
    m_aLive.clear();
    ExpectWhole();

    alignas(16) unsigned char storage[512];
    Heap heap(storage, 256);
    // Memory released right after the storage merges with its single region into one 512-byte
    // region.
    heap.ReleaseMemory(storage + 256, 256);
    ASSERT_EQ(heap.GetFreeList(), reinterpret_cast<FreeMemoryNode const*>(storage));
    EXPECT_EQ(heap.GetFreeList()->m_uiSize, 512u);
    EXPECT_EQ(heap.GetBytesAvailable(), 512u);
    heap.ReleaseMemory(storage, kMinRegion - kGranule);  // too small to hold a node: ignored
    EXPECT_EQ(heap.GetBytesAvailable(), 512u);
}

TEST_F(HeapTest, OutOfMemoryCallbackNeedsUserData) {
    struct Record {
        int m_iCalls = 0;
        unsigned m_uiSize = 0;
    } record;
    auto const callback = [](void* user, unsigned size) {
        ++static_cast<Record*>(user)->m_iCalls;
        static_cast<Record*>(user)->m_uiSize = size;
    };
    // With null user data the callback is not invoked, even though the request fails.
    m_cHeap.SetOutOfMemoryCallback(callback, nullptr);
    EXPECT_EQ(m_cHeap.Alloc(kStorage), nullptr);
    EXPECT_EQ(record.m_iCalls, 0);
    m_cHeap.SetOutOfMemoryCallback(callback, &record);
    EXPECT_EQ(m_cHeap.Alloc(kStorage + 1), nullptr);
    EXPECT_EQ(record.m_iCalls, 1);
    // The callback receives the request rounded up to a granule.
    EXPECT_EQ(record.m_uiSize, (kStorage + 1 + kGranule - 1) & ~(kGranule - 1));
}

TEST_F(HeapTest, DefragOnlyWarns) {
    unsigned char* const p = Alloc(64);
    support::DebugCaptureGuard const quiet;
    // Defrag changes nothing; it only emits the warning, which is read back through
    // CopyDebugCapture.
    m_cHeap.Defrag();
    char text[256];
    Halvorin::Vask::CopyDebugCapture(text, sizeof(text));
    EXPECT_STREQ(text,
                 "WARNING! Heap defrag not implemented yet! Heap is leak free though (0 defrag "
                 "blocks)!\n");
    EXPECT_TRUE(HeapIsConsistent(m_cHeap, m_aLive));
    Free(p);
}

TEST(HeapStorage, TooSmallStorageServesNothingAndIsEmpty) {
    alignas(16) unsigned char storage[kMinRegion];
    // One byte short of kMinRegion rounds down to kMinRegion - kGranule, which is too small for
    // any region.
    Heap heap(storage, kMinRegion - 1);
    EXPECT_EQ(heap.GetFreeList(), nullptr);
    EXPECT_EQ(heap.Alloc(0), nullptr);
    EXPECT_EQ(heap.GetLargestFreeMemoryBlock(), 0u);
    EXPECT_EQ(heap.GetStorageEnd() - heap.GetStorage(), static_cast<long>(kMinRegion - kGranule));
}

TEST(HeapStorage, SubHeapNeedsRoomForItsObject) {
    TestHeap<1024> test;
    // A single granule cannot hold the Heap object. A request of exactly the overhead succeeds but
    // leaves the sub-heap no storage.
    EXPECT_EQ(test.m_cHeap.CreateSubHeap(kGranule, 0), nullptr);
    Heap* const sub = test.m_cHeap.CreateSubHeap(Heap::GetHeapOverhead(), 0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Alloc(0), nullptr);
    test.m_cHeap.DestroySubHeap(sub);
    // Destroying the sub-heap returns all 1024 bytes to the parent.
    EXPECT_EQ(test.m_cHeap.GetBytesAvailable(), 1024u);
}

TEST(HeapDeathTest, DestroyingANonEmptyHeapAsserts) {
    // The heap is destroyed with a block still live, so its destructor's emptiness assertion ends
    // the child process with code 1.
    auto const leak = [] {
        TestHeap<256> test;
        test.m_cHeap.Alloc(16);
    };
    EXPECT_EXIT(leak(), ::testing::ExitedWithCode(1),
                ::testing::Eq(std::string(
                    "*** ASSERT failed in \"memory/MEM_Heap\" at line 196.\n*** Expression: "
                    "m_pFree == m_pFreeTail && m_pFree == "
                    "reinterpret_cast<FreeMemoryNode*>(m_pStorage) Message: \"\"\n")));
}

TEST(MasterHeap, CreateAndDestroy) {
    ASSERT_TRUE(mem::CreateMasterHeap(64 * 1024));
    ASSERT_NE(mem::g_pMasterHeap, nullptr);
    EXPECT_EQ(mem::g_pMasterHeap->GetBytesAvailable(), 64u * 1024);
    EXPECT_EQ(Address(mem::g_pMasterHeap->GetStorage()) % kGranule, 0u);
    void* const p = mem::g_pMasterHeap->Alloc(1000);
    EXPECT_NE(p, nullptr);
    // The reset drops the live block so that destroying the master heap does not assert.
    mem::g_pMasterHeap->Reset(true);
    EXPECT_TRUE(mem::DestroyMasterHeap());
    EXPECT_EQ(mem::g_pMasterHeap, nullptr);
}

TEST(MasterHeap, MissingStorageIsReported) {
    support::DebugCaptureGuard const quiet;
    // A size of -1 cannot be obtained, so creation returns false, leaves g_pMasterHeap null and
    // reports the message.
    bool const created = mem::CreateMasterHeap(-1);
    char text[256];
    Halvorin::Vask::CopyDebugCapture(text, sizeof(text));
    EXPECT_FALSE(created);
    EXPECT_EQ(mem::g_pMasterHeap, nullptr);
    EXPECT_STREQ(text, "Not enough mem to allocate master heap!\n");
}

}  // namespace
