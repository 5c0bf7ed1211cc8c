// The heap allocator, the heap stack globals and the master heap.
#include "memory/MEM_Heap.h"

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
      m_pFree(nullptr),
      m_pFreeTail(nullptr),
      m_pOutOfMemory(nullptr),
      m_pCallbackData(nullptr) {
    InitFreeList();
}

Heap::~Heap() {
    if (!IsEmpty()) {
        WugReleaseAssert(
            "\"\"", "memory/MEM_Heap", 196,
            "m_pFree == m_pFreeTail && m_pFree == reinterpret_cast<FreeMemoryNode*>(m_pStorage)");
    }
}

void Heap::InitFreeList() {
    m_uiBytesAvailable = static_cast<unsigned>(m_pStorageEnd - m_pStorage);
    m_pFree = nullptr;
    m_pFreeTail = nullptr;
    if (m_uiBytesAvailable >= kMinRegion) {
        FreeMemoryNode* const node = reinterpret_cast<FreeMemoryNode*>(m_pStorage);
        node->m_pPrev = nullptr;
        node->m_pNext = nullptr;
        node->m_uiSize = m_uiBytesAvailable;
        m_pFree = node;
        m_pFreeTail = node;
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

void* Heap::InitializeAllocation(unsigned char* const header, unsigned const blockSize,
                                 unsigned const flags, unsigned) {
    AllocationHeader* const h = reinterpret_cast<AllocationHeader*>(header);
    h->m_pOwner = this;
    h->m_uiSizeWord = (blockSize - kHeaderSize) | (flags & kAllocFlagBits);
    h->m_uiMarker = 0;
    return header + kHeaderSize;
}

// need includes the header and may grow by a remainder too small to stay free. Returns the
// header address, or null when no region fits.
unsigned char* Heap::FindFreeMemory(unsigned& need, unsigned const flags) {
    unsigned const alignIndex = flags & kAllocAlignMask;
    if (alignIndex >= kAlignCount) {
        return nullptr;
    }
    std::uintptr_t const align = s_aAlignBytes[alignIndex];
    std::uintptr_t const alignMask = ~(align - 1);
    bool const fromBottom = (flags & kAllocFromBottom) != 0;
    FreeMemoryNode* node = fromBottom ? m_pFree : m_pFreeTail;
    for (; node != nullptr; node = fromBottom ? node->m_pNext : node->m_pPrev) {
        if (node->m_uiSize < need) {
            continue;
        }
        std::uintptr_t const start = Address(node);
        std::uintptr_t const end = start + node->m_uiSize;
        std::uintptr_t block = (start + kHeaderSize + align - 1) & alignMask;
        std::uintptr_t gap = block - start - kHeaderSize;
        if (gap != 0 && gap < kMinRegion) {
            // A gap must be able to stay free on its own: skip one more alignment step.
            block = (start + kHeaderSize + kMinRegion + align - 1) & alignMask;
            gap = block - start - kHeaderSize;
        }
        if (block - kHeaderSize + need > end) {
            continue;
        }
        std::uintptr_t rest = end - (block - kHeaderSize + need);
        if (!fromBottom && rest % align == 0 && rest >= kMinRegion) {
            gap += rest;  // the block ends exactly at the region's end
            rest = 0;
        } else if (rest < kMinRegion) {
            need += static_cast<unsigned>(rest);  // absorbed instead of left as a fragment
            rest = 0;
        }
        CarveBlock(node, need, gap, rest);
        return reinterpret_cast<unsigned char*>(start + gap);
    }
    return nullptr;
}

// Takes need bytes at node + gap out of the free list, leaving gap bytes free in front and rest
// bytes free behind.
void Heap::CarveBlock(FreeMemoryNode* const node, unsigned const need, std::uintptr_t const gap,
                      std::uintptr_t const rest) {
    m_uiBytesAvailable -= need;
    std::uintptr_t const start = Address(node);
    if (rest == 0) {
        if (gap == 0) {
            RemoveFreeMemoryNode(node);
        } else {
            node->m_uiSize -= need;
        }
        return;
    }
    if (gap == 0) {
        FreeMemoryNode* const tail = NodeAt(start + need);
        tail->m_pPrev = node->m_pPrev;
        tail->m_pNext = node->m_pNext;
        tail->m_uiSize = node->m_uiSize - need;
        SetPrevNext(tail->m_pPrev, tail);
        SetNextPrev(tail->m_pNext, tail);
        return;
    }
    FreeMemoryNode* const tail = NodeAt(start + node->m_uiSize - rest);
    tail->m_uiSize = static_cast<unsigned>(rest);
    tail->m_pPrev = node;
    tail->m_pNext = node->m_pNext;
    SetNextPrev(node->m_pNext, tail);
    node->m_pNext = tail;
    node->m_uiSize = static_cast<unsigned>(gap);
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

// One upward pass finds the insertion point and merges with both neighbours.
void Heap::InsertFreeRegion(unsigned char* const region, unsigned const size) {
    m_uiBytesAvailable += size;
    FreeMemoryNode* const node = reinterpret_cast<FreeMemoryNode*>(region);
    std::uintptr_t const start = Address(region);
    for (FreeMemoryNode* q = m_pFree; q != nullptr; q = q->m_pNext) {
        if (Address(q) > start) {
            node->m_pPrev = q->m_pPrev;
            SetPrevNext(node->m_pPrev, node);
            if (start + size == Address(q)) {
                node->m_pNext = q->m_pNext;
                SetNextPrev(node->m_pNext, node);
                node->m_uiSize = size + q->m_uiSize;
            } else {
                node->m_pNext = q;
                q->m_pPrev = node;
                node->m_uiSize = size;
            }
            return;
        }
        if (Address(q) + q->m_uiSize == start) {
            q->m_uiSize += size;
            FreeMemoryNode* const next = q->m_pNext;
            if (next != nullptr && Address(q) + q->m_uiSize == Address(next)) {
                q->m_uiSize += next->m_uiSize;
                q->m_pNext = next->m_pNext;
                SetNextPrev(q->m_pNext, q);
            }
            return;
        }
    }
    node->m_pNext = nullptr;
    node->m_pPrev = m_pFreeTail;
    node->m_uiSize = size;
    SetPrevNext(m_pFreeTail, node);
    m_pFreeTail = node;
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
        DebugPrintf("Not enough mem to allocate master heap!");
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
