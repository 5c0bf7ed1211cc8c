// The free-list index of large heaps: bucket ends and a max tree kept in step with the list.
#include "MEM_FreeIndex.h"

#include <cstdlib>
#include <new>

namespace mem {

namespace {

// Below this the list is short enough to walk.
constexpr unsigned kIndexMinStorage = 16 * 1024;
// Buckets of at least 64 bytes, and at most 1,024 of them: a 7 MiB heap gets 8 KiB buckets and
// an index of 36 KiB (on a 64-bit host).
constexpr unsigned kMinShift = 6;
constexpr unsigned kMaxBuckets = 1024;

}  // namespace

FreeIndex* FreeIndex::Create(unsigned char const* const storage, unsigned const size) {
    if (size < kIndexMinStorage) {
        return nullptr;
    }
    unsigned shift = kMinShift;
    while (((static_cast<std::uint64_t>(size) - 1) >> shift) + 1 > kMaxBuckets) {
        ++shift;
    }
    unsigned const buckets =
        static_cast<unsigned>(((static_cast<std::uint64_t>(size) - 1) >> shift) + 1);
    unsigned leaves = 2;
    while (leaves < buckets) {
        leaves *= 2;
    }
    std::size_t const bytes = sizeof(FreeIndex) + 3 * leaves * sizeof(FreeMemoryNode*) +
                              (3 * leaves + 1) * sizeof(unsigned);
    void* const block = std::malloc(bytes);
    if (block == nullptr) {
        return nullptr;
    }
    FreeIndex* const index = new (block) FreeIndex();
    index->m_uiBase = Address(storage);
    index->m_uiShift = shift;
    index->m_uiBuckets = buckets;
    index->m_uiLeaves = leaves;
    index->m_pLowest = reinterpret_cast<FreeMemoryNode**>(index + 1);
    index->m_pHighest = index->m_pLowest + leaves;
    index->m_pLargestNode = index->m_pHighest + leaves;
    index->m_pOthers = reinterpret_cast<unsigned*>(index->m_pLargestNode + leaves);
    index->m_pLargest = index->m_pOthers + leaves;
    index->Clear();
    return index;
}

void FreeIndex::Destroy(FreeIndex* const index) {
    if (index != nullptr) {
        index->~FreeIndex();
        std::free(index);
    }
}

void FreeIndex::Clear() {
    for (unsigned i = 0; i < m_uiLeaves; ++i) {
        m_pLowest[i] = nullptr;
        m_pHighest[i] = nullptr;
        m_pLargestNode[i] = nullptr;
        m_pOthers[i] = 0;
    }
    for (unsigned i = 0; i <= 2 * m_uiLeaves; ++i) {
        m_pLargest[i] = 0;
    }
}

// The searches climb from a leaf until a sibling on the wanted side holds a large enough node,
// then descend towards that side. Each level costs one branch that is taken once (the sibling's
// side is tested without a branch: the tree has a spare 0 entry past its end for it), and the
// descent none, since which way a search goes is as good as random.
unsigned FreeIndex::LastBucketHolding(unsigned const end, unsigned const need) const {
    if (end == 0 || m_pLargest[1] < need) {
        return kNone;
    }
    // The default search mostly ends within a few hundred KiB of the top, a few levels up.
    unsigned const last = end < m_uiBuckets ? end : m_uiBuckets;
    unsigned i = m_uiLeaves + last - 1;
    if (m_pLargest[i] >= need) {
        return last - 1;
    }
    while (!(((i & 1) != 0) & (m_pLargest[i - 1] >= need))) {
        i /= 2;
        if (i <= 1) {
            return kNone;
        }
    }
    --i;
    while (i < m_uiLeaves) {
        i = 2 * i + 1;
        i -= m_pLargest[i] < need ? 1 : 0;
    }
    return i - m_uiLeaves;
}

unsigned FreeIndex::FirstBucketHolding(unsigned const begin, unsigned const need) const {
    if (begin >= m_uiLeaves || m_pLargest[1] < need) {
        return kNone;
    }
    unsigned i = m_uiLeaves + begin;
    if (m_pLargest[i] >= need) {
        return begin;
    }
    while (!(((i & 1) == 0) & (m_pLargest[i + 1] >= need))) {
        i /= 2;
        if (i <= 1) {
            return kNone;
        }
    }
    ++i;
    while (i < m_uiLeaves) {
        i = 2 * i;
        i += m_pLargest[i] < need ? 1 : 0;
    }
    return i - m_uiLeaves;
}

FreeMemoryNode* FreeIndex::FirstAbove(std::uintptr_t const address) const {
    unsigned const bucket = BucketOf(address);
    FreeMemoryNode* const highest = m_pHighest[bucket];
    if (highest != nullptr && Address(highest) > address) {
        FreeMemoryNode* node = m_pLowest[bucket];
        while (Address(node) <= address) {
            node = node->m_pNext;
        }
        return node;
    }
    unsigned const next = FirstBucketHolding(bucket + 1, 1);
    return next != kNone ? m_pLowest[next] : nullptr;
}

}  // namespace mem
