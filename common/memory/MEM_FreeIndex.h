// The index a large heap keeps beside its free list, so that first fit and the neighbours of a
// freed block are found without walking the list. Internal to the heap.
#pragma once

#include "memory/MEM_Heap.h"

#include <cstdint>

namespace mem {

// The storage is cut into buckets of 2^shift bytes; each free node belongs to the bucket its
// start lies in (a node outside the storage, added by ReleaseMemory, to the first or last
// bucket, so that every bucket's nodes stay one run of the address-ordered list). Per bucket:
// its lowest and highest node, and in a max tree over the buckets a bound on the size of its
// largest node, so that a bucket whose bound is below a request is skipped. The bound is exact
// while the bucket's largest node is known (m_pLargestNode); it then follows that node as it
// shrinks, down to the bound on the bucket's other nodes. Without a known largest node the
// bound may exceed every node until a search that walked the whole bucket settles it. The index
// lives in one malloc block outside the heap's storage.
class FreeIndex {
public:
    static constexpr unsigned kNone = ~0u;

    // Null when the storage is too small to need an index or malloc refuses; the heap then walks
    // its list.
    static FreeIndex* Create(unsigned char const* storage, unsigned size);
    static void Destroy(FreeIndex* index);

    // Forgets every node.
    void Clear();

    // Told after each change to the free list: a node joined it, left it from between prev
    // and next, grew or shrank.
    void Added(FreeMemoryNode* node);
    void Removed(FreeMemoryNode const* node, FreeMemoryNode* prev, FreeMemoryNode* next);
    void Grown(FreeMemoryNode* node);
    void Shrunk(FreeMemoryNode* node);
    // The first node that accept takes, in the order of a walk of the list from the top down
    // (from the bottom up with kUp). Buckets whose bound is below need are skipped whole; a
    // bucket walked to its end without a taker has its bound settled (alignment may have ruled
    // out a node large enough).
    template <bool kUp, typename Accept>
    FreeMemoryNode* Search(unsigned need, Accept const& accept);

    // The rightmost bucket below end, or the leftmost at or after begin, holding a node of at
    // least need bytes; kNone when there is none.
    unsigned LastBucketHolding(unsigned end, unsigned need) const;
    unsigned FirstBucketHolding(unsigned begin, unsigned need) const;
    // The lowest node that starts above address, or null.
    FreeMemoryNode* FirstAbove(std::uintptr_t address) const;

private:
    FreeIndex() = default;
    static std::uintptr_t Address(void const* p) { return reinterpret_cast<std::uintptr_t>(p); }
    unsigned BucketOf(std::uintptr_t address) const;
    // Makes node the bucket's known largest node, the others bounded by others.
    void Lead(unsigned bucket, FreeMemoryNode* node, unsigned others);
    void Store(unsigned bucket, unsigned bound);

    std::uintptr_t m_uiBase;
    unsigned m_uiShift;
    unsigned m_uiBuckets;  // covering the storage
    unsigned m_uiLeaves;   // m_uiBuckets rounded up to a power of two
    FreeMemoryNode** m_pLowest;
    FreeMemoryNode** m_pHighest;
    FreeMemoryNode** m_pLargestNode;  // null when not known
    unsigned* m_pOthers;  // bound on the nodes other than the largest, while that is known
    // Max tree of the bounds: entry 1 is the root, entries i * 2 and i * 2 + 1 its children,
    // the leaves start at m_uiLeaves, and a spare entry follows them. 0 means no node.
    unsigned* m_pLargest;
};

inline unsigned FreeIndex::BucketOf(std::uintptr_t const address) const {
    if (address < m_uiBase) {
        return 0;
    }
    std::uintptr_t const bucket = (address - m_uiBase) >> m_uiShift;
    return bucket < m_uiBuckets ? static_cast<unsigned>(bucket) : m_uiBuckets - 1;
}

inline void FreeIndex::Lead(unsigned const bucket, FreeMemoryNode* const node,
                            unsigned const others) {
    m_pLargestNode[bucket] = node;
    m_pOthers[bucket] = others;
    Store(bucket, node->m_uiSize);
}

inline void FreeIndex::Added(FreeMemoryNode* const node) {
    unsigned const bucket = BucketOf(Address(node));
    if (m_pLowest[bucket] == nullptr) {
        m_pLowest[bucket] = node;
        m_pHighest[bucket] = node;
        Lead(bucket, node, 0);
        return;
    }
    if (Address(node) < Address(m_pLowest[bucket])) {
        m_pLowest[bucket] = node;
    } else if (Address(node) > Address(m_pHighest[bucket])) {
        m_pHighest[bucket] = node;
    }
    unsigned const bound = m_pLargest[m_uiLeaves + bucket];
    if (node->m_uiSize >= bound) {
        Lead(bucket, node, bound);
    } else if (m_pLargestNode[bucket] != nullptr && node->m_uiSize > m_pOthers[bucket]) {
        m_pOthers[bucket] = node->m_uiSize;
    }
}

// A bucket's nodes are one run of the list, so a removed end is replaced by its neighbour.
inline void FreeIndex::Removed(FreeMemoryNode const* const node, FreeMemoryNode* const prev,
                               FreeMemoryNode* const next) {
    unsigned const bucket = BucketOf(Address(node));
    if (m_pLowest[bucket] == node) {
        if (m_pHighest[bucket] == node) {
            m_pLowest[bucket] = nullptr;
            m_pHighest[bucket] = nullptr;
            m_pLargestNode[bucket] = nullptr;
            Store(bucket, 0);
            return;
        }
        m_pLowest[bucket] = next;
    } else if (m_pHighest[bucket] == node) {
        m_pHighest[bucket] = prev;
    }
    if (m_pLowest[bucket] == m_pHighest[bucket]) {
        Lead(bucket, m_pLowest[bucket], 0);
    } else if (m_pLargestNode[bucket] == node) {
        m_pLargestNode[bucket] = nullptr;
        Store(bucket, m_pOthers[bucket]);
    }
}

inline void FreeIndex::Grown(FreeMemoryNode* const node) {
    unsigned const bucket = BucketOf(Address(node));
    unsigned const bound = m_pLargest[m_uiLeaves + bucket];
    if (m_pLargestNode[bucket] == node) {
        Store(bucket, node->m_uiSize);
    } else if (node->m_uiSize >= bound) {
        Lead(bucket, node, bound);
    } else if (m_pLargestNode[bucket] != nullptr && node->m_uiSize > m_pOthers[bucket]) {
        m_pOthers[bucket] = node->m_uiSize;
    }
}

inline void FreeIndex::Shrunk(FreeMemoryNode* const node) {
    unsigned const bucket = BucketOf(Address(node));
    if (m_pLargestNode[bucket] != node) {
        return;  // the bound still holds
    }
    unsigned const others = m_pOthers[bucket];
    if (node->m_uiSize >= others) {
        Store(bucket, node->m_uiSize);
    } else {
        m_pLargestNode[bucket] = nullptr;
        Store(bucket, others);
    }
}

template <bool kUp, typename Accept>
FreeMemoryNode* FreeIndex::Search(unsigned const need, Accept const& accept) {
    unsigned bucket = kUp ? FirstBucketHolding(0, need) : LastBucketHolding(m_uiLeaves, need);
    while (bucket != kNone) {
        FreeMemoryNode* const last = kUp ? m_pHighest[bucket] : m_pLowest[bucket];
        FreeMemoryNode* largest = nullptr;
        unsigned largestSize = 0;
        unsigned others = 0;
        for (FreeMemoryNode* node = kUp ? m_pLowest[bucket] : m_pHighest[bucket];;
             node = kUp ? node->m_pNext : node->m_pPrev) {
            if (accept(node)) {
                return node;
            }
            // Without branches: whether a node is the largest so far is as good as random.
            unsigned const size = node->m_uiSize;
            bool const larger = size >= largestSize;
            unsigned const second = larger ? largestSize : size;
            others = second > others ? second : others;
            largest = larger ? node : largest;
            largestSize = larger ? size : largestSize;
            if (node == last) {
                break;
            }
        }
        Lead(bucket, largest, others);
        bucket = kUp ? FirstBucketHolding(bucket + 1, need) : LastBucketHolding(bucket, need);
    }
    return nullptr;
}

inline void FreeIndex::Store(unsigned const bucket, unsigned const bound) {
    unsigned i = m_uiLeaves + bucket;
    if (bound >= m_pLargest[i]) {
        for (; i != 0 && m_pLargest[i] < bound; i /= 2) {
            m_pLargest[i] = bound;
        }
        return;
    }
    m_pLargest[i] = bound;
    for (i /= 2; i != 0; i /= 2) {
        unsigned const left = m_pLargest[2 * i];
        unsigned const right = m_pLargest[2 * i + 1];
        unsigned const value = left > right ? left : right;
        if (m_pLargest[i] == value) {
            break;
        }
        m_pLargest[i] = value;
    }
}

}  // namespace mem
