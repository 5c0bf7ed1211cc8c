// The system's own heaps: an address-ordered first-fit allocator over one storage block, the
// header in front of every block, the heap stack that decides where `new` allocates, and the
// master heap.
#pragma once

#include "base/Debug.h"
#include "base/Mutex.h"

#include <cstddef>
#include <cstdint>

namespace mem {

// Anything that hands out blocks and takes them back; the owner named in a block's header.
// Blocks are never deleted through this interface, so there is no virtual destructor.
class MemorySource {
public:
    virtual void* Alloc(unsigned size) = 0;
    virtual void Free(void* p) = 0;

protected:
    constexpr MemorySource() = default;
    ~MemorySource() = default;
};

// Sits immediately before every block a heap or header-carrying pool hands out: 12 bytes on the
// 32-bit device, 16 on a 64-bit host. The usable size excludes the header.
struct AllocationHeader {
    MemorySource* m_pOwner;
    // Usable size in bits 0 to 29; bits 30 and 31 are the caller's allocation flags.
    std::uint32_t m_uiSizeWord;
    // 0 in heap blocks; the system source keeps log2 of its front offset here.
    unsigned char m_uiMarker;
    unsigned char m_aReserved[3];
};

// The header in front of a block that a heap, pool or the system source handed out. Computed
// through the address so that no compiler mistakes the read for one before an object's start.
inline AllocationHeader* HeaderOf(void const* block) {
    return reinterpret_cast<AllocationHeader*>(reinterpret_cast<std::uintptr_t>(block) -
                                               sizeof(AllocationHeader));
}

// The first bytes of every free region. m_uiSize counts the whole region, this node included.
struct FreeMemoryNode {
    FreeMemoryNode* m_pPrev;
    FreeMemoryNode* m_pNext;
    unsigned m_uiSize;
};

constexpr unsigned kHeaderSize = sizeof(AllocationHeader);
// Every block size and every region size is a multiple of this, so that blocks of a heap whose
// storage starts at this alignment are aligned for any object.
constexpr unsigned kGranule = sizeof(void*) > 4 ? 16 : 4;
// The smallest region a heap ever carves or leaves free: it must hold a header when handed out
// and a free node when given back (12 bytes on the device, 32 on a 64-bit host).
constexpr unsigned kMinRegion =
    ((kHeaderSize > sizeof(FreeMemoryNode) ? kHeaderSize : sizeof(FreeMemoryNode)) + kGranule - 1) &
    ~(kGranule - 1);
// Largest request a heap serves: the usable size, remainder included, must fit the 30-bit field.
constexpr unsigned kSizeMask = 0x3FFFFFFF;
constexpr unsigned kMaxRequest = (kSizeMask - kMinRegion) & ~(kGranule - 1);

// Allocation flags (second argument of Heap::Alloc).
constexpr unsigned kAllocAlignMask = 0xF;  // index into s_aAlignBytes
constexpr unsigned kAllocZero = 0x10000;
constexpr unsigned kAllocFromBottom = 0x20000;
constexpr unsigned kAllocFlagBits = 0xC0000000;  // stored in the header, never read
constexpr unsigned kAlignCount = 8;
extern unsigned const s_aAlignBytes[kAlignCount];

typedef void (*OutOfMemoryCallback)(void* userData, unsigned roundedSize);

class FreeIndex;

// First fit over an address-ordered free list. Invariants: the free list is sorted by address,
// no two free regions touch, and bytes available is the sum of the free region sizes. The
// storage must start aligned to kGranule. A large heap finds its regions through an index
// beside the list (MEM_FreeIndex.h) kept outside the storage; every placement is the same as
// the walk's.
class Heap final : public MemorySource {
public:
    Heap(unsigned char* storage, unsigned size);
    ~Heap();
    Heap(Heap const&) = delete;
    Heap& operator=(Heap const&) = delete;

    // Null on failure; the tag is accepted for the callers' sake and ignored.
    void* Alloc(unsigned size, unsigned flags, unsigned tag);
    void* Alloc(unsigned size) override;
    void Free(void* p) override;

    // Makes the whole storage one free region again, forgetting every live block.
    void Reset(bool unused);
    void Defrag();
    int DumpTags() const { return 0; }

    static unsigned GetAllocationSize(void const* block);
    static unsigned GetAllocationOverhead() { return kHeaderSize; }
    static unsigned GetHeapOverhead() { return sizeof(Heap); }
    unsigned GetBytesAvailable() const { return m_uiBytesAvailable; }
    // The fewest bytes available since the heap was made or the mark was last reset: how much
    // of it was in use at the worst moment.
    unsigned GetLowestBytesAvailable() const { return m_uiLowestAvailable; }
    void ResetLowestBytesAvailable() { m_uiLowestAvailable = m_uiBytesAvailable; }
    unsigned GetLargestFreeMemoryBlock() const;

    // A heap whose storage (and object, in its last bytes) is one block of this heap.
    Heap* CreateSubHeap(unsigned size, unsigned flags);
    void DestroySubHeap(Heap* sub);
    // Shrinks a block to newSize and returns its tail as a block of its own, or null when the
    // tail would be too small to stand alone.
    void* SplitAllocation(void* block, unsigned newSize);
    // Adds a raw region (no header) to the free list. Takes no lock.
    void ReleaseMemory(void* region, unsigned size);

    void SetOutOfMemoryCallback(OutOfMemoryCallback callback, void* userData);

    // Read-only views for diagnostics and tests.
    unsigned char const* GetStorage() const { return m_pStorage; }
    unsigned char const* GetStorageEnd() const { return m_pStorageEnd; }
    FreeMemoryNode const* GetFreeList() const { return m_pFree; }
    FreeMemoryNode const* GetFreeTail() const { return m_pFreeTail; }

private:
    void InitFreeList();
    bool IsEmpty() const;
    unsigned char* FindFreeMemory(unsigned& need, unsigned flags);
    struct Fit;
    FreeMemoryNode* SearchList(Fit& fit) const;
    FreeMemoryNode* SearchIndex(Fit& fit);
    void CarveBlock(FreeMemoryNode* node, unsigned need, std::uintptr_t gap, std::uintptr_t rest);
    void* InitializeAllocation(unsigned char* header, unsigned blockSize, unsigned flags,
                               unsigned tag);
    void InsertFreeRegion(unsigned char* region, unsigned size);
    void RemoveFreeMemoryNode(FreeMemoryNode* node);
    void SetNextPrev(FreeMemoryNode* next, FreeMemoryNode* value);
    void SetPrevNext(FreeMemoryNode* prev, FreeMemoryNode* value);

    unsigned char* m_pStorage;
    unsigned char* m_pStorageEnd;
    unsigned m_uiBytesAvailable;
    unsigned m_uiLowestAvailable;
    FreeMemoryNode* m_pFree;
    FreeMemoryNode* m_pFreeTail;
    OutOfMemoryCallback m_pOutOfMemory;
    void* m_pCallbackData;
    Wug::Mutex m_mutex;
    FreeIndex* m_pIndex;  // null for small heaps, which walk the list
};

constexpr int kHeapStackSize = 8;

extern Heap* g_pMasterHeap;
extern Heap* g_pCurrentHeap;
extern Heap* g_aCurrentHeapStack[kHeapStackSize];
extern int g_iCurrentHeapStackDepth;
extern Wug::Mutex g_memLock;

// Makes heap current until the matching PopHeap. The stack lock is never held while allocating.
inline void PushHeap(Heap* heap) {
    g_memLock.Lock();
    if (g_iCurrentHeapStackDepth >= kHeapStackSize - 1) {
        g_memLock.Unlock();
        WugReleaseAssert("\"Heap stack overflow!\"", "memory/MEM_Heap", __LINE__,
                         "g_iCurrentHeapStackDepth < kHeapStackSize - 1");
        return;
    }
    ++g_iCurrentHeapStackDepth;
    g_aCurrentHeapStack[g_iCurrentHeapStackDepth] = heap;
    g_pCurrentHeap = heap;
    g_memLock.Unlock();
}

// Popping the last entry leaves no heap current; popping an empty stack does nothing.
inline void PopHeap() {
    g_memLock.Lock();
    if (g_iCurrentHeapStackDepth >= 0) {
        g_aCurrentHeapStack[g_iCurrentHeapStackDepth] = nullptr;
        --g_iCurrentHeapStackDepth;
        g_pCurrentHeap =
            g_iCurrentHeapStackDepth >= 0 ? g_aCurrentHeapStack[g_iCurrentHeapStackDepth] : nullptr;
    }
    g_memLock.Unlock();
}

// The master heap's object and storage come from malloc. False when either cannot be had.
bool CreateMasterHeap(int size);
bool DestroyMasterHeap();
inline bool IsValid(void const*) {
    return true;
}

}  // namespace mem
