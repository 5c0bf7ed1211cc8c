// The heap allocator, the heap stack globals and the master heap.
#include "memory/MEM_Heap.h"

#include "MEM_FreeIndex.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace mem {

unsigned const s_aAlignBytes[kAlignCount] = {4, 8, 16, 32, 64, 128, 256, 512};

Heap* g_pMasterHeap = nullptr;
Heap* g_pCurrentHeap = nullptr;
Heap* g_aCurrentHeapStack[kHeapStackSize] = {};
int g_iCurrentHeapStackDepth = -1;
Wug::Mutex g_memLock;

namespace {

// What CreateMasterHeap took from malloc, for DestroyMasterHeap to give back.
void* l_pMasterHeapObject = nullptr;
void* l_pMasterHeapStorage = nullptr;

std::uintptr_t Address(void const* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

FreeMemoryNode* NodeAt(std::uintptr_t address) {
    return reinterpret_cast<FreeMemoryNode*>(address);
}

std::uint64_t RoundToGranule(std::uint64_t const size) {
    return (size + kGranule - 1) & ~static_cast<std::uint64_t>(kGranule - 1);
}

}  // namespace

Heap::Heap(unsigned char* storage, unsigned const size)
    : m_pStorage(storage),
      m_pStorageEnd(storage + (size & ~(kGranule - 1))),
      m_uiBytesAvailable(0),
      m_uiLowestAvailable(0),
      m_pFree(nullptr),
      m_pFreeTail(nullptr),
      m_pOutOfMemory(nullptr),
      m_pCallbackData(nullptr),
      m_pIndex(FreeIndex::Create(storage, static_cast<unsigned>(m_pStorageEnd - m_pStorage))) {
    InitFreeList();
}

Heap::~Heap() {
    if (!IsEmpty()) {
        WugReleaseAssert(
            "\"\"", "memory/MEM_Heap", 196,
            "m_pFree == m_pFreeTail && m_pFree == reinterpret_cast<FreeMemoryNode*>(m_pStorage)");
    }
    FreeIndex::Destroy(m_pIndex);
}

void Heap::InitFreeList() {
    m_uiBytesAvailable = static_cast<unsigned>(m_pStorageEnd - m_pStorage);
    m_uiLowestAvailable = m_uiBytesAvailable;
    m_pFree = nullptr;
    m_pFreeTail = nullptr;
    if (m_pIndex != nullptr) {
        m_pIndex->Clear();
    }
    if (m_uiBytesAvailable >= kMinRegion) {
        FreeMemoryNode* const node = reinterpret_cast<FreeMemoryNode*>(m_pStorage);
        node->m_pPrev = nullptr;
        node->m_pNext = nullptr;
        node->m_uiSize = m_uiBytesAvailable;
        m_pFree = node;
        m_pFreeTail = node;
        if (m_pIndex != nullptr) {
            m_pIndex->Added(node);
        }
    }
}

// Empty means one free region covering the whole storage: a single node at the start alone
// would also pass with live blocks at the top, where the default search puts them (memory added
// by ReleaseMemory may make the region larger than the storage). A storage
// too small for any block never had a free node, and is always empty.
bool Heap::IsEmpty() const {
    unsigned const size = static_cast<unsigned>(m_pStorageEnd - m_pStorage);
    if (size < kMinRegion) {
        return m_pFree == nullptr;
    }
    return m_pFree == m_pFreeTail && m_pFree == reinterpret_cast<FreeMemoryNode*>(m_pStorage) &&
           m_pFree->m_uiSize >= size;
}

void Heap::Reset(bool) {
    InitFreeList();
}

void Heap::Defrag() {
    DebugPrintf(
        "WARNING! Heap defrag not implemented yet! Heap is leak free though (%d defrag "
        "blocks)!\n",
        0);
}

void* Heap::Alloc(unsigned const size) {
    return Alloc(size, 0, 0);
}

void* Heap::Alloc(unsigned const size, unsigned const flags, unsigned const tag) {
    std::uint64_t const rounded = RoundToGranule(size);
    if (rounded > kMaxRequest) {
        return nullptr;
    }
    unsigned need = static_cast<unsigned>(rounded) + kHeaderSize;
    if (need < kMinRegion) {
        need = kMinRegion;
    }
    m_mutex.Lock();
    unsigned char* const header = FindFreeMemory(need, flags);
    if (header == nullptr) {
        m_mutex.Unlock();
        if (m_pOutOfMemory != nullptr && m_pCallbackData != nullptr) {
            m_pOutOfMemory(m_pCallbackData, static_cast<unsigned>(rounded));
        }
        return nullptr;
    }
    void* const block = InitializeAllocation(header, need, flags, tag);
    if ((flags & kAllocZero) != 0) {
        std::memset(block, 0, static_cast<std::size_t>(rounded));
    }
    m_mutex.Unlock();
    return block;
}

inline void* Heap::InitializeAllocation(unsigned char* const header, unsigned const blockSize,
                                        unsigned const flags, unsigned) {
    AllocationHeader* const h = reinterpret_cast<AllocationHeader*>(header);
    h->m_pOwner = this;
    h->m_uiSizeWord = (blockSize - kHeaderSize) | (flags & kAllocFlagBits);
    h->m_uiMarker = 0;
    return header + kHeaderSize;
}

// One first-fit search: the request and, once a region fits, where in it the block goes.
struct Heap::Fit {
    unsigned m_uiNeed;  // header included
    std::uintptr_t m_uiAlign;
    bool m_bFromBottom;
    unsigned m_uiTaken;       // need plus a remainder too small to stay free
    std::uintptr_t m_uiGap;   // bytes left free in front of the header
    std::uintptr_t m_uiRest;  // bytes left free after the block

    bool Try(FreeMemoryNode const* const node) {
        if (node->m_uiSize < m_uiNeed) {
            return false;
        }
        std::uintptr_t const alignMask = ~(m_uiAlign - 1);
        std::uintptr_t const start = Address(node);
        std::uintptr_t const end = start + node->m_uiSize;
        std::uintptr_t block = (start + kHeaderSize + m_uiAlign - 1) & alignMask;
        std::uintptr_t gap = block - start - kHeaderSize;
        if (gap != 0 && gap < kMinRegion) {
            // A gap must be able to stay free on its own: skip one more alignment step.
            block = (start + kHeaderSize + kMinRegion + m_uiAlign - 1) & alignMask;
            gap = block - start - kHeaderSize;
        }
        if (block - kHeaderSize + m_uiNeed > end) {
            return false;
        }
        std::uintptr_t rest = end - (block - kHeaderSize + m_uiNeed);
        m_uiTaken = m_uiNeed;
        if (!m_bFromBottom && rest % m_uiAlign == 0 && rest >= kMinRegion) {
            gap += rest;  // the block ends exactly at the region's end
            rest = 0;
        } else if (rest < kMinRegion) {
            m_uiTaken += static_cast<unsigned>(rest);  // absorbed instead of left as a fragment
            rest = 0;
        }
        m_uiGap = gap;
        m_uiRest = rest;
        return true;
    }
};

// need includes the header and may grow by a remainder too small to stay free. Returns the
// header address, or null when no region fits.
inline unsigned char* Heap::FindFreeMemory(unsigned& need, unsigned const flags) {
    unsigned const alignIndex = flags & kAllocAlignMask;
    if (alignIndex >= kAlignCount) {
        return nullptr;
    }
    Fit fit = {need, s_aAlignBytes[alignIndex], (flags & kAllocFromBottom) != 0, 0, 0, 0};
    FreeMemoryNode* const node = m_pIndex != nullptr ? SearchIndex(fit) : SearchList(fit);
    if (node == nullptr) {
        return nullptr;
    }
    need = fit.m_uiTaken;
    CarveBlock(node, need, fit.m_uiGap, fit.m_uiRest);
    return reinterpret_cast<unsigned char*>(Address(node) + fit.m_uiGap);
}

// The first region that fits, from the highest address down (from the lowest up with the
// bottom flag).
FreeMemoryNode* Heap::SearchList(Fit& fit) const {
    if (fit.m_bFromBottom) {
        for (FreeMemoryNode* node = m_pFree; node != nullptr; node = node->m_pNext) {
            if (fit.Try(node)) {
                return node;
            }
        }
        return nullptr;
    }
    for (FreeMemoryNode* node = m_pFreeTail; node != nullptr; node = node->m_pPrev) {
        if (fit.Try(node)) {
            return node;
        }
    }
    return nullptr;
}

// The same region as SearchList, found through the index.
FreeMemoryNode* Heap::SearchIndex(Fit& fit) {
    auto const accept = [&fit](FreeMemoryNode const* const node) { return fit.Try(node); };
    return fit.m_bFromBottom ? m_pIndex->Search<true>(fit.m_uiNeed, accept)
                             : m_pIndex->Search<false>(fit.m_uiNeed, accept);
}

// Takes need bytes at node + gap out of the free list, leaving gap bytes free in front and rest
// bytes free behind.
void Heap::CarveBlock(FreeMemoryNode* const node, unsigned const need, std::uintptr_t const gap,
                      std::uintptr_t const rest) {
    m_uiBytesAvailable -= need;
    if (m_uiBytesAvailable < m_uiLowestAvailable) {
        m_uiLowestAvailable = m_uiBytesAvailable;
    }
    std::uintptr_t const start = Address(node);
    unsigned const size = node->m_uiSize;
    if (rest == 0) {
        if (gap == 0) {
            FreeMemoryNode* const prev = node->m_pPrev;
            FreeMemoryNode* const next = node->m_pNext;
            RemoveFreeMemoryNode(node);
            if (m_pIndex != nullptr) {
                m_pIndex->Removed(node, prev, next);
            }
        } else {
            node->m_uiSize -= need;
            if (m_pIndex != nullptr) {
                m_pIndex->Shrunk(node);
            }
        }
        return;
    }
    if (gap == 0) {
        FreeMemoryNode* const tail = NodeAt(start + need);
        tail->m_pPrev = node->m_pPrev;
        tail->m_pNext = node->m_pNext;
        tail->m_uiSize = size - need;
        SetPrevNext(tail->m_pPrev, tail);
        SetNextPrev(tail->m_pNext, tail);
        if (m_pIndex != nullptr) {
            m_pIndex->Removed(node, tail->m_pPrev, tail->m_pNext);
            m_pIndex->Added(tail);
        }
        return;
    }
    FreeMemoryNode* const tail = NodeAt(start + size - rest);
    tail->m_uiSize = static_cast<unsigned>(rest);
    tail->m_pPrev = node;
    tail->m_pNext = node->m_pNext;
    SetNextPrev(node->m_pNext, tail);
    node->m_pNext = tail;
    node->m_uiSize = static_cast<unsigned>(gap);
    if (m_pIndex != nullptr) {
        m_pIndex->Shrunk(node);
        m_pIndex->Added(tail);
    }
}

void Heap::RemoveFreeMemoryNode(FreeMemoryNode* const node) {
    SetPrevNext(node->m_pPrev, node->m_pNext);
    SetNextPrev(node->m_pNext, node->m_pPrev);
}

// Sets the previous link of next, or the tail when there is no next node.
void Heap::SetNextPrev(FreeMemoryNode* const next, FreeMemoryNode* const value) {
    if (next != nullptr) {
        next->m_pPrev = value;
    } else {
        m_pFreeTail = value;
    }
}

// Sets the next link of prev, or the head when there is no previous node.
void Heap::SetPrevNext(FreeMemoryNode* const prev, FreeMemoryNode* const value) {
    if (prev != nullptr) {
        prev->m_pNext = value;
    } else {
        m_pFree = value;
    }
}

void Heap::Free(void* const p) {
    if (p == nullptr) {
        return;
    }
    m_mutex.Lock();
    unsigned const size = (HeaderOf(p)->m_uiSizeWord & kSizeMask) + kHeaderSize;
    InsertFreeRegion(reinterpret_cast<unsigned char*>(HeaderOf(p)), size);
    m_mutex.Unlock();
}

void Heap::ReleaseMemory(void* const region, unsigned const size) {
    if (region == nullptr || size < kMinRegion) {
        return;  // too small to hold a free node
    }
    InsertFreeRegion(static_cast<unsigned char*>(region), size);
}

// Finds the regions on either side (through the index, or one upward walk) and merges with
// both neighbours.
void Heap::InsertFreeRegion(unsigned char* const region, unsigned const size) {
    m_uiBytesAvailable += size;
    FreeMemoryNode* const node = reinterpret_cast<FreeMemoryNode*>(region);
    std::uintptr_t const start = Address(region);
    FreeMemoryNode* next = nullptr;
    if (m_pIndex != nullptr) {
        next = m_pIndex->FirstAbove(start);
    } else {
        for (next = m_pFree; next != nullptr && Address(next) <= start; next = next->m_pNext) {
        }
    }
    FreeMemoryNode* const prev = next != nullptr ? next->m_pPrev : m_pFreeTail;
    if (prev != nullptr && Address(prev) + prev->m_uiSize == start) {
        prev->m_uiSize += size;
        if (next != nullptr && Address(prev) + prev->m_uiSize == Address(next)) {
            prev->m_uiSize += next->m_uiSize;
            prev->m_pNext = next->m_pNext;
            SetNextPrev(prev->m_pNext, prev);
            if (m_pIndex != nullptr) {
                m_pIndex->Removed(next, prev, prev->m_pNext);
            }
        }
        if (m_pIndex != nullptr) {
            m_pIndex->Grown(prev);
        }
        return;
    }
    node->m_pPrev = prev;
    SetPrevNext(prev, node);
    if (next != nullptr && start + size == Address(next)) {
        node->m_pNext = next->m_pNext;
        SetNextPrev(node->m_pNext, node);
        node->m_uiSize = size + next->m_uiSize;
        if (m_pIndex != nullptr) {
            m_pIndex->Removed(next, node, node->m_pNext);
        }
    } else {
        node->m_pNext = next;
        SetNextPrev(next, node);
        node->m_uiSize = size;
    }
    if (m_pIndex != nullptr) {
        m_pIndex->Added(node);
    }
}

unsigned Heap::GetAllocationSize(void const* const block) {
    return HeaderOf(block)->m_uiSizeWord & kSizeMask;
}

unsigned Heap::GetLargestFreeMemoryBlock() const {
    unsigned largest = 0;
    for (FreeMemoryNode const* node = m_pFree; node != nullptr; node = node->m_pNext) {
        if (node->m_uiSize > largest) {
            largest = node->m_uiSize;
        }
    }
    return largest > kHeaderSize ? largest - kHeaderSize : 0;
}

Heap* Heap::CreateSubHeap(unsigned const size, unsigned const flags) {
    std::uint64_t const rounded = RoundToGranule(size);
    if (rounded < GetHeapOverhead() || rounded > kMaxRequest) {
        return nullptr;  // no room for the sub-heap object itself
    }
    unsigned const blockSize = static_cast<unsigned>(rounded);
    unsigned char* const block = static_cast<unsigned char*>(Alloc(blockSize, flags, 0));
    if (block == nullptr) {
        return nullptr;
    }
    void* const object = block + blockSize - GetHeapOverhead();
    return new (object) Heap(block, blockSize - GetHeapOverhead());
}

void Heap::DestroySubHeap(Heap* const sub) {
    if (sub == nullptr) {
        return;
    }
    unsigned char* const block = sub->m_pStorage;
    sub->~Heap();
    Free(block);
}

void* Heap::SplitAllocation(void* const block, unsigned const newSize) {
    AllocationHeader* const header = HeaderOf(block);
    std::uint64_t keep = RoundToGranule(newSize);
    if (keep + kHeaderSize < kMinRegion) {
        keep = kMinRegion - kHeaderSize;  // the kept block must still become a free region
    }
    std::uint64_t const usable = header->m_uiSizeWord & kSizeMask;
    if (keep >= usable) {
        return nullptr;
    }
    std::uint64_t const leftover = usable - keep;
    if (leftover <= kHeaderSize || leftover < kMinRegion) {
        return nullptr;
    }
    header->m_uiSizeWord =
        static_cast<std::uint32_t>(keep) | (header->m_uiSizeWord & kAllocFlagBits);
    unsigned char* const tail = static_cast<unsigned char*>(block) + keep;
    return InitializeAllocation(tail, static_cast<unsigned>(leftover), 0, 0);
}

void Heap::SetOutOfMemoryCallback(OutOfMemoryCallback const callback, void* const userData) {
    m_pOutOfMemory = callback;
    m_pCallbackData = userData;
}

bool CreateMasterHeap(int const size) {
    void* const object = size >= 0 ? std::malloc(sizeof(Heap)) : nullptr;
    void* const storage = object != nullptr ? std::malloc(static_cast<std::size_t>(size)) : nullptr;
    if (storage == nullptr) {
        std::free(object);
        DebugPrintf("Not enough mem to allocate master heap!\n");
        return false;
    }
    l_pMasterHeapObject = object;
    l_pMasterHeapStorage = storage;
    g_pMasterHeap =
        new (object) Heap(static_cast<unsigned char*>(storage), static_cast<unsigned>(size));
    return true;
}

bool DestroyMasterHeap() {
    if (g_pMasterHeap != nullptr) {
        g_pMasterHeap->~Heap();
        g_pMasterHeap = nullptr;
    }
    std::free(l_pMasterHeapStorage);
    std::free(l_pMasterHeapObject);
    l_pMasterHeapStorage = nullptr;
    l_pMasterHeapObject = nullptr;
    return true;
}

}  // namespace mem
