// The heap against a plain first-fit walk of its free list, kept here as the oracle: over
// randomised traces both must choose the same address for every allocation and hold the same
// free list after every operation, with and without the index (small heaps walk), in sub-heaps
// and with memory released outside the storage.
#include "HeapTestSupport.h"
#include "memory/MEM_Heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

using mem::AllocationHeader;
using mem::FreeMemoryNode;
using mem::Heap;
using mem::kGranule;
using mem::kHeaderSize;
using mem::kMinRegion;

using heaptest::Address;

// The allocator as a single walk of the address-ordered list: first fit from the top (from the
// bottom with the flag), merging on free in the same upward pass.
class WalkHeap {
public:
    // Construction delegates to Reset, so a fresh oracle and a reset one start identically.
    WalkHeap(unsigned char* storage, unsigned size) { Reset(storage, size); }

    // Rounds the size down to a multiple of kGranule. Storage below kMinRegion leaves the list
    // empty, but the rounded size still counts as available.
    void Reset(unsigned char* storage, unsigned size) {
        m_pStorage = storage;
        m_uiAvailable = size & ~(kGranule - 1);
        m_pFree = nullptr;
        m_pTail = nullptr;
        if (m_uiAvailable >= kMinRegion) {
            m_pFree = m_pTail = reinterpret_cast<FreeMemoryNode*>(storage);
            *m_pFree = {nullptr, nullptr, m_uiAvailable};
        }
    }

    // Rounding is done in 64 bits so that sizes near 2^32 cannot wrap to a small request. Requests
    // above kMaxRequest, or with an alignment index of kAlignCount or more, fail. Each block costs
    // its rounded size plus a header, and never less than kMinRegion. By default the list is
    // walked from the tail backwards, so higher regions are tried first.
    unsigned char* Alloc(unsigned size, unsigned flags) {
        std::uint64_t const rounded =
            (std::uint64_t{size} + kGranule - 1) & ~std::uint64_t{kGranule - 1};
        if (rounded > mem::kMaxRequest || (flags & mem::kAllocAlignMask) >= mem::kAlignCount) {
            return nullptr;
        }
        unsigned need = static_cast<unsigned>(rounded) + kHeaderSize;
        need = need < kMinRegion ? kMinRegion : need;
        std::uintptr_t const align = mem::s_aAlignBytes[flags & mem::kAllocAlignMask];
        bool const fromBottom = (flags & mem::kAllocFromBottom) != 0;
        for (FreeMemoryNode* n = fromBottom ? m_pFree : m_pTail; n != nullptr;
             n = fromBottom ? n->m_pNext : n->m_pPrev) {
            std::uintptr_t const start = Address(n);
            std::uintptr_t const end = start + n->m_uiSize;
            // The first address at or above start + kHeaderSize that is a multiple of align.
            std::uintptr_t block = (start + kHeaderSize + align - 1) & ~(align - 1);
            // A front gap that is nonzero but below kMinRegion could not become a free region, so
            // the block moves to the next aligned address past kMinRegion. For example, with a
            // 16-byte header, kMinRegion 32, align 64 and start 32: block 64 leaves a 16-byte gap,
            // so block becomes 128 and the gap becomes 80.
            if (block - start - kHeaderSize != 0 && block - start - kHeaderSize < kMinRegion) {
                block = (start + kHeaderSize + kMinRegion + align - 1) & ~(align - 1);
            }
            std::uintptr_t gap = block - start - kHeaderSize;
            // The region is skipped if it is smaller than need or if the aligned block would run
            // past its end.
            if (n->m_uiSize < need || block - kHeaderSize + need > end) {
                continue;
            }
            std::uintptr_t rest = end - (block - kHeaderSize + need);
            // When searching from the top and the leftover is a multiple of align, the block
            // slides up by the leftover and stays aligned. It then ends at the region's top and
            // the leftover joins the front gap. A leftover below kMinRegion is given to the block
            // instead.
            if (!fromBottom && rest % align == 0 && rest >= kMinRegion) {
                gap += rest;
                rest = 0;
            } else if (rest < kMinRegion) {
                need += static_cast<unsigned>(rest);
                rest = 0;
            }
            // gap + need + rest now equals the region's size.
            Carve(n, need, gap, rest);
            AllocationHeader* const header = reinterpret_cast<AllocationHeader*>(start + gap);
            // The size word holds the usable bytes, which excludes the header.
            header->m_uiSizeWord = need - kHeaderSize;
            return reinterpret_cast<unsigned char*>(header + 1);
        }
        return nullptr;
    }

    void Free(unsigned char* block) {
        AllocationHeader* const header = reinterpret_cast<AllocationHeader*>(block) - 1;
        Release(reinterpret_cast<unsigned char*>(header),
                (header->m_uiSizeWord & mem::kSizeMask) + kHeaderSize);
    }

    // Inserts a region into the address-ordered list, merging it with the regions that touch it.
    // available grows by the full size even when the region merges.
    void Release(unsigned char* region, unsigned size) {
        m_uiAvailable += size;
        FreeMemoryNode* const node = reinterpret_cast<FreeMemoryNode*>(region);
        for (FreeMemoryNode* q = m_pFree; q != nullptr; q = q->m_pNext) {
            // The region goes in front of the first node above it, taking over that node's back
            // link.
            if (Address(q) > Address(region)) {
                node->m_pPrev = q->m_pPrev;
                (node->m_pPrev != nullptr ? node->m_pPrev->m_pNext : m_pFree) = node;
                // If the region ends exactly where q starts, it absorbs q, taking q's forward link
                // and size.
                if (Address(region) + size == Address(q)) {
                    node->m_pNext = q->m_pNext;
                    (node->m_pNext != nullptr ? node->m_pNext->m_pPrev : m_pTail) = node;
                    node->m_uiSize = size + q->m_uiSize;
                } else {
                    node->m_pNext = q;
                    q->m_pPrev = node;
                    node->m_uiSize = size;
                }
                return;
            }
            // A node that ends where the region starts grows to cover it, and then also swallows
            // its successor if the two now touch. Either way no node is added.
            if (Address(q) + q->m_uiSize == Address(region)) {
                q->m_uiSize += size;
                FreeMemoryNode* const next = q->m_pNext;
                if (next != nullptr && Address(q) + q->m_uiSize == Address(next)) {
                    q->m_uiSize += next->m_uiSize;
                    q->m_pNext = next->m_pNext;
                    (q->m_pNext != nullptr ? q->m_pNext->m_pPrev : m_pTail) = q;
                }
                return;
            }
        }
        *node = {m_pTail, nullptr, size};
        (m_pTail != nullptr ? m_pTail->m_pNext : m_pFree) = node;
        m_pTail = node;
    }

    // Mirrors SplitAllocation. keep is newSize rounded up to a granule, then raised so that keep
    // plus a header reaches kMinRegion. The tail must be able to hold more than a header and to
    // become a free region later, or the split is refused and the block is left unchanged.
    unsigned char* Split(unsigned char* block, unsigned newSize) {
        AllocationHeader* const header = reinterpret_cast<AllocationHeader*>(block) - 1;
        std::uint64_t keep = (std::uint64_t{newSize} + kGranule - 1) & ~std::uint64_t{kGranule - 1};
        keep = keep + kHeaderSize < kMinRegion ? kMinRegion - kHeaderSize : keep;
        std::uint64_t const usable = header->m_uiSizeWord & mem::kSizeMask;
        if (keep >= usable || usable - keep <= kHeaderSize || usable - keep < kMinRegion) {
            return nullptr;
        }
        header->m_uiSizeWord = static_cast<std::uint32_t>(keep);
        // The tail's header sits directly after the kept bytes, and its usable size excludes that
        // header.
        AllocationHeader* const tail = reinterpret_cast<AllocationHeader*>(block + keep);
        tail->m_uiSizeWord = static_cast<std::uint32_t>(usable - keep - kHeaderSize);
        return reinterpret_cast<unsigned char*>(tail + 1);
    }

    FreeMemoryNode const* List() const { return m_pFree; }
    FreeMemoryNode const* Tail() const { return m_pTail; }
    unsigned Available() const { return m_uiAvailable; }

private:
    // Removes need bytes from region n. With nothing left over, n is unlinked. With only a front
    // gap, n shrinks in place. With only a rest, a node at n + need takes n's links. With both, n
    // keeps the gap and a new node for the rest is linked after it.
    void Carve(FreeMemoryNode* n, unsigned need, std::uintptr_t gap, std::uintptr_t rest) {
        m_uiAvailable -= need;
        if (rest == 0 && gap == 0) {
            (n->m_pPrev != nullptr ? n->m_pPrev->m_pNext : m_pFree) = n->m_pNext;
            (n->m_pNext != nullptr ? n->m_pNext->m_pPrev : m_pTail) = n->m_pPrev;
        } else if (rest == 0) {
            n->m_uiSize -= need;
        } else if (gap == 0) {
            FreeMemoryNode* const tail = reinterpret_cast<FreeMemoryNode*>(Address(n) + need);
            *tail = {n->m_pPrev, n->m_pNext, n->m_uiSize - need};
            (tail->m_pPrev != nullptr ? tail->m_pPrev->m_pNext : m_pFree) = tail;
            (tail->m_pNext != nullptr ? tail->m_pNext->m_pPrev : m_pTail) = tail;
        } else {
            FreeMemoryNode* const tail =
                reinterpret_cast<FreeMemoryNode*>(Address(n) + n->m_uiSize - rest);
            *tail = {n, n->m_pNext, static_cast<unsigned>(rest)};
            (n->m_pNext != nullptr ? n->m_pNext->m_pPrev : m_pTail) = tail;
            n->m_pNext = tail;
            n->m_uiSize = static_cast<unsigned>(gap);
        }
    }

    unsigned char* m_pStorage;
    unsigned m_uiAvailable;
    FreeMemoryNode* m_pFree;
    FreeMemoryNode* m_pTail;
};

// A free list as (offset from the buffer's start, size) pairs, checking its back links.
std::vector<std::pair<std::uintptr_t, unsigned>> Regions(FreeMemoryNode const* node,
                                                         FreeMemoryNode const* tail,
                                                         unsigned char const* buffer) {
    // Offsets from each buffer's start let lists in two different buffers be compared. The back
    // links and the tail are checked on the way.
    std::vector<std::pair<std::uintptr_t, unsigned>> regions;
    FreeMemoryNode const* prev = nullptr;
    for (; node != nullptr; prev = node, node = node->m_pNext) {
        EXPECT_EQ(node->m_pPrev, prev);
        regions.emplace_back(Address(node) - Address(buffer), node->m_uiSize);
    }
    EXPECT_EQ(prev, tail);
    return regions;
}

// The largest block that can be served is the biggest region minus a header. It is zero when no
// region exceeds a header.
unsigned Largest(std::vector<std::pair<std::uintptr_t, unsigned>> const& regions) {
    unsigned largest = 0;
    for (auto const& region : regions) {
        largest = region.second > largest ? region.second : largest;
    }
    return largest > kHeaderSize ? largest - kHeaderSize : 0;
}

// Two buffers of identical layout (aligned beyond any block alignment, so that placements
// depend on offsets alone): the heap's storage lies between two pads that the trace may give
// to the heap with ReleaseMemory.
struct Twin {
    static constexpr unsigned kPad = 4096;
    unsigned m_uiSize;
    unsigned char* m_pHeapBuffer;
    unsigned char* m_pWalkBuffer;
    Heap* m_pHeap;
    WalkHeap* m_pWalk;

    explicit Twin(unsigned size) : m_uiSize(size) {
        // The length is rounded up to a multiple of 4096, as aligned_alloc requires for this
        // alignment. The heap's storage starts kPad bytes in.
        std::size_t const bytes = (size + 2 * kPad + 4095) & ~std::size_t{4095};
        m_pHeapBuffer = static_cast<unsigned char*>(std::aligned_alloc(4096, bytes));
        m_pWalkBuffer = static_cast<unsigned char*>(std::aligned_alloc(4096, bytes));
        m_pHeap = new Heap(m_pHeapBuffer + kPad, size);
        m_pWalk = new WalkHeap(m_pWalkBuffer + kPad, size);
    }
    ~Twin() {
        // Heap's destructor asserts that the storage is one free region again, so live blocks and
        // pad regions must be dropped first.
        m_pHeap->Reset(true);  // released pads may have grown the list past the storage
        delete m_pHeap;
        delete m_pWalk;
        std::free(m_pHeapBuffer);
        std::free(m_pWalkBuffer);
    }
};

// A block on each side, and where it came from: the parent heap or the sub-heap.
struct Pair {
    unsigned char* m_pHeapBlock;
    unsigned char* m_pWalkBlock;
    // This is the bound for a later split of the block. Split tails record 0, so splitting them
    // again asks for zero bytes.
    unsigned m_uiRequested;
};

class HeapIndexTest : public ::testing::TestWithParam<unsigned> {
protected:
    std::mt19937 m_cRandom;
    int m_iOperations = 0;

    // The mix is 55% under 300 bytes, 30% from 300 to 2299, 12% up to a sixteenth of the heap, and
    // 3% up to 1.25 times the heap. That last share is where failing requests mostly come from.
    unsigned Size(unsigned const heapSize) {
        unsigned const kind = m_cRandom() % 100;
        return kind < 55   ? m_cRandom() % 300
               : kind < 85 ? 300 + m_cRandom() % 2000
               : kind < 97 ? m_cRandom() % (heapSize / 16 + 1)
                           : m_cRandom() % (heapSize + heapSize / 4);
    }

    unsigned Flags() {
        // A third of the requests get an alignment index below kAlignCount, a third search from
        // the bottom and a fifth ask for zeroing. kAllocFlagBits is set on every request.
        unsigned const align = m_cRandom() % 3 == 0 ? m_cRandom() % mem::kAlignCount : 0;
        return align | (m_cRandom() % 3 == 0 ? mem::kAllocFromBottom : 0) |
               (m_cRandom() % 5 == 0 ? mem::kAllocZero : 0) | mem::kAllocFlagBits;
    }

    // Both sides must agree on the free list, the bytes available and the largest block.
    void Compare(Heap const& heap, unsigned char const* heapBuffer, WalkHeap const& walk,
                 unsigned char const* walkBuffer, int step) {
        auto const got = Regions(heap.GetFreeList(), heap.GetFreeTail(), heapBuffer);
        auto const want = Regions(walk.List(), walk.Tail(), walkBuffer);
        ASSERT_EQ(got, want) << "free lists differ after step " << step;
        ASSERT_EQ(heap.GetBytesAvailable(), walk.Available()) << step;
        ASSERT_EQ(heap.GetLargestFreeMemoryBlock(), Largest(want)) << step;
        // Counts every comparison; the total is reported as a test property.
        ++m_iOperations;
    }

    // One random operation on a heap and its oracle.
    void Step(Heap& heap, unsigned char const* heapBuffer, WalkHeap& walk,
              unsigned char const* walkBuffer, unsigned const heapSize, std::vector<Pair>& live,
              int const step) {
        unsigned const op = m_cRandom() % 100;
        // 55% of steps allocate, and allocation is also forced when nothing is live. 40% free a
        // random block and 5% split one.
        if (op < 55 || live.empty()) {
            unsigned const size = Size(heapSize);
            unsigned const flags = Flags();
            unsigned char* const a = static_cast<unsigned char*>(heap.Alloc(size, flags, 0));
            unsigned char* const b = walk.Alloc(size, flags);
            // Both sides must fail together, and a success must land at the same offset with the
            // same usable size.
            ASSERT_EQ(a == nullptr, b == nullptr) << step;
            if (a == nullptr) {
                return;
            }
            ASSERT_EQ(Address(a) - Address(heapBuffer), Address(b) - Address(walkBuffer)) << step;
            ASSERT_EQ(Heap::GetAllocationSize(a),
                      (reinterpret_cast<AllocationHeader*>(b) - 1)->m_uiSizeWord & mem::kSizeMask);
            if ((flags & mem::kAllocZero) != 0) {
                for (unsigned i = 0; i < size; ++i) {
                    ASSERT_EQ(a[i], 0) << step;
                }
            }
            // Garbage in the blocks: nothing may depend on their contents.
            std::memset(a, 0xA5, size < 64 ? size : 64);
            std::memset(b, 0x5A, size < 64 ? size : 64);
            live.push_back({a, b, size});
        } else if (op < 95) {
            std::size_t const index = m_cRandom() % live.size();
            heap.Free(live[index].m_pHeapBlock);
            walk.Free(live[index].m_pWalkBlock);
            // Swap-remove: the last entry fills the freed slot, which changes later random picks
            // identically on both sides.
            live[index] = live.back();
            live.pop_back();
        } else {
            Pair& block = live[m_cRandom() % live.size()];
            // keep ranges from 0 to the recorded request, so the split may leave no room for a
            // tail and be refused on both sides.
            unsigned const keep = m_cRandom() % (block.m_uiRequested + 1);
            unsigned char* const a =
                static_cast<unsigned char*>(heap.SplitAllocation(block.m_pHeapBlock, keep));
            unsigned char* const b = walk.Split(block.m_pWalkBlock, keep);
            ASSERT_EQ(a == nullptr, b == nullptr) << step;
            if (a != nullptr) {
                ASSERT_EQ(Address(a) - Address(heapBuffer), Address(b) - Address(walkBuffer));
                block.m_uiRequested = keep;
                live.push_back({a, b, 0});
            }
        }
        Compare(heap, heapBuffer, walk, walkBuffer, step);
    }
};

TEST_P(HeapIndexTest, SameAddressesAndFreeListsAsTheWalk) {
    unsigned const size = GetParam();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // Each size gets its own six seeds, so every instantiation runs different traces.
        m_cRandom.seed(seed * 7919 + size);
        Twin twin(size);
        Heap& heap = *twin.m_pHeap;
        WalkHeap& walk = *twin.m_pWalk;
        std::vector<Pair> live;
        // Pad pieces given to the heap, below and above the storage; the last piece of each pad
        // touches the storage, so regions merge across its edges.
        std::vector<std::pair<unsigned, unsigned>> pads = {{0, 1024},
                                                           {1536, 1024},
                                                           {Twin::kPad - 512, 512},
                                                           {Twin::kPad + size, 256},
                                                           {Twin::kPad + size + 1024, 2048}};
        // A sub-heap with its own oracle lives across parent steps.
        Pair subBlock = {nullptr, nullptr, 0};
        Heap* sub = nullptr;
        WalkHeap* subWalk = nullptr;
        std::vector<Pair> subLive;
        for (int step = 0; step < 4000; ++step) {
            unsigned const what = m_cRandom() % 1000;
            // About 3 steps in 1000 give the heap a pad while any remain. Pads are taken from the
            // back of the list, so the higher, detached pad comes first.
            if (what < 3 && !pads.empty()) {
                auto const [offset, bytes] = pads.back();
                pads.pop_back();
                heap.ReleaseMemory(twin.m_pHeapBuffer + offset, bytes);
                walk.Release(twin.m_pWalkBuffer + offset, bytes);
                Compare(heap, twin.m_pHeapBuffer, walk, twin.m_pWalkBuffer, step);
            } else if (what < 8 && sub == nullptr) {
                // The sub-heap must match a plain parent block of the rounded request with the
                // same flags. On the oracle side, that block minus Heap::GetHeapOverhead() becomes
                // the sub-heap's storage.
                unsigned const request = 2048 + m_cRandom() % (size / 2);
                unsigned const flags = Flags();
                sub = heap.CreateSubHeap(request, flags);
                if (sub == nullptr) {
                    // Creation can fail when the parent has no room, and then nothing changed, so
                    // there is nothing to compare.
                    continue;
                }
                unsigned const rounded = (request + kGranule - 1) & ~(kGranule - 1);
                unsigned char* const block = walk.Alloc(rounded, flags);
                ASSERT_NE(block, nullptr) << step;
                // The sub-heap's storage must begin at the offset where the oracle placed the
                // parent block.
                ASSERT_EQ(sub->GetStorage() - twin.m_pHeapBuffer, block - twin.m_pWalkBuffer);
                subBlock = {const_cast<unsigned char*>(sub->GetStorage()), block, rounded};
                subWalk = new WalkHeap(block, rounded - Heap::GetHeapOverhead());
                Compare(heap, twin.m_pHeapBuffer, walk, twin.m_pWalkBuffer, step);
            } else if (what < 10 && sub != nullptr) {
                // The sub-heap is emptied before DestroySubHeap, since a heap with live blocks
                // asserts when destroyed.
                for (Pair const& block : subLive) {
                    sub->Free(block.m_pHeapBlock);
                }
                subLive.clear();
                heap.DestroySubHeap(sub);
                walk.Free(subBlock.m_pWalkBlock);
                delete subWalk;
                sub = nullptr;
                Compare(heap, twin.m_pHeapBuffer, walk, twin.m_pWalkBuffer, step);
            } else if (what < 400 && sub != nullptr) {
                unsigned const subSize =
                    static_cast<unsigned>(sub->GetStorageEnd() - sub->GetStorage());
                ASSERT_NO_FATAL_FAILURE(Step(*sub, twin.m_pHeapBuffer, *subWalk, twin.m_pWalkBuffer,
                                             subSize, subLive, step));
            } else {
                ASSERT_NO_FATAL_FAILURE(
                    Step(heap, twin.m_pHeapBuffer, walk, twin.m_pWalkBuffer, size, live, step));
            }
        }
        if (sub != nullptr) {
            for (Pair const& block : subLive) {
                sub->Free(block.m_pHeapBlock);
            }
            heap.DestroySubHeap(sub);
            walk.Free(subBlock.m_pWalkBlock);
            delete subWalk;
        }
        // Freed in a random order, every region merges back.
        while (!live.empty()) {
            std::size_t const index = m_cRandom() % live.size();
            heap.Free(live[index].m_pHeapBlock);
            walk.Free(live[index].m_pWalkBlock);
            live[index] = live.back();
            live.pop_back();
            // Step -1 marks comparisons made during teardown.
            ASSERT_NO_FATAL_FAILURE(
                Compare(heap, twin.m_pHeapBuffer, walk, twin.m_pWalkBuffer, -1));
        }
        // Reset forgets everything, pads included, and the index with it.
        heap.Reset(true);
        // The oracle restarts on the heap's storage alone, without the pads.
        walk.Reset(twin.m_pWalkBuffer + Twin::kPad, size);
        ASSERT_NO_FATAL_FAILURE(Compare(heap, twin.m_pHeapBuffer, walk, twin.m_pWalkBuffer, -2));
        // After the reset, one block spanning the whole storage must be served.
        void* const all = heap.Alloc(size - kHeaderSize, 0, 0);
        ASSERT_NE(all, nullptr);
        heap.Free(all);
    }
    RecordProperty("operations", m_iOperations);
}

// 4 KiB walks the list; the larger heaps use the index with buckets of 64 bytes to 4 KiB.
INSTANTIATE_TEST_SUITE_P(Sizes, HeapIndexTest,
                         ::testing::Values(4096u, 20000u, 96u * 1024, 1024u * 1024,
                                           4u * 1024 * 1024));

}  // namespace
