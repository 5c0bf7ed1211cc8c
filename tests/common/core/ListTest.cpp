// Growable arrays, the pooled linked list and reference-counted pointers.
#include "core/LinkedList.h"
#include "core/List.h"
#include "core/Shareable.h"

#include "memory/MEM_classic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using mem::Heap;

// A heap over its own storage, with its allocation count observable through the bytes taken.
class ListHeapTest : public ::testing::Test {
protected:
    static constexpr unsigned kSize = 16384;
    // Each test gets a fresh heap over this storage, so GetBytesAvailable() == kSize means every
    // allocation was returned.
    alignas(16) unsigned char m_aStorage[kSize];
    Heap m_cHeap{m_aStorage, kSize};

    ~ListHeapTest() override { m_cHeap.Reset(true); }
};

struct GrowthPoint {
    unsigned m_uiCount;     // elements before the Add that reallocates
    unsigned m_uiCapacity;  // capacity after it
};

// Adds one element at a time and records each reallocation as (count before, new capacity).
template <typename ListType>
std::vector<GrowthPoint> Growth(ListType& list, unsigned adds) {
    // A reallocation shows up as a change of m_pData, and its capacity is the new block's
    // allocation size counted in ints; the final loop checks that every value survived each copy.
    std::vector<GrowthPoint> points;
    for (unsigned i = 0; i < adds; ++i) {
        int const* const before = list.m_pData;
        list.Add(static_cast<int>(i));
        if (list.m_pData != before) {
            points.push_back(
                {i, static_cast<unsigned>(Heap::GetAllocationSize(list.m_pData) / sizeof(int))});
        }
    }
    for (unsigned i = 0; i < adds; ++i) {
        EXPECT_EQ(list[i], static_cast<int>(i));
    }
    return points;
}

// Sizes are checked in bytes: for an expected 8 ints, or 32 bytes, any actual block from 32 bytes
// up to just under 32 + kMinRegion passes.
void ExpectGrowth(std::vector<GrowthPoint> const& actual,
                  std::vector<GrowthPoint> const& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].m_uiCount, expected[i].m_uiCount) << i;
        // The heap may add a remainder too small to leave free.
        EXPECT_GE(actual[i].m_uiCapacity, expected[i].m_uiCapacity) << i;
        EXPECT_LT(actual[i].m_uiCapacity * sizeof(int),
                  expected[i].m_uiCapacity * sizeof(int) + mem::kMinRegion)
            << i;
    }
}

// Built with m_cHeap pushed. The first Add allocates 8 slots and each full array grows by 8, at
// counts 0, 8 and 16, so 24 adds end at capacity 24.
TEST_F(ListHeapTest, ListGrowsByItsStepAndFreesTheOldArray) {
    mem::PushHeap(&m_cHeap);
    Wug::List<int> list(8);
    mem::PopHeap();
    ExpectGrowth(Growth(list, 24), {{0, 8}, {8, 16}, {16, 24}});
    // Only the live array remains on the heap.
    EXPECT_EQ(
        m_cHeap.GetBytesAvailable() + Heap::GetAllocationSize(list.m_pData) + mem::kHeaderSize,
        kSize);
}

// Each reallocation doubles the capacity: 8 at count 0, then 16, 32 and 64. m_uiGrow ends at 64,
// so the step itself is what doubles.
TEST_F(ListHeapTest, ExpListDoublesItsCapacity) {
    mem::PushHeap(&m_cHeap);
    Wug::ExpList<int> list(8);
    mem::PopHeap();
    ExpectGrowth(Growth(list, 40), {{0, 8}, {8, 16}, {16, 32}, {32, 64}});
    EXPECT_EQ(list.m_uiGrow, 64u);
}

// The list grows on the heap that was current when it was built, whatever is current later.
TEST_F(ListHeapTest, ListKeepsGrowingOnItsOwnHeap) {
    // A second, small heap is current during every Add; it must stay untouched while the array's
    // header names m_cHeap as its owner.
    alignas(16) unsigned char otherStorage[1024];
    Heap other(otherStorage, sizeof(otherStorage));
    mem::PushHeap(&m_cHeap);
    Wug::List<int>* const list = new Wug::List<int>(4);
    mem::PushHeap(&other);
    for (int i = 0; i < 10; ++i) {
        list->Add(i);
    }
    // Read before popping, to prove that the other heap really was current while the list grew.
    Heap* const current = mem::g_pCurrentHeap;
    mem::PopHeap();
    mem::PopHeap();

    EXPECT_EQ(current, &other);
    EXPECT_EQ(other.GetBytesAvailable(), sizeof(otherStorage));
    EXPECT_EQ(reinterpret_cast<mem::AllocationHeader const*>(
                  reinterpret_cast<unsigned char const*>(list->m_pData) - mem::kHeaderSize)
                  ->m_pOwner,
              &m_cHeap);
    EXPECT_EQ(list->m_pHeap, &m_cHeap);
    // The list object and its array both came from m_cHeap, so deleting the list must bring that
    // heap back to full size.
    delete list;
    EXPECT_EQ(m_cHeap.GetBytesAvailable(), kSize);
}

TEST_F(ListHeapTest, AddManyReallocatesOnceAndHoldsEverything) {
    struct Case {
        unsigned m_uiGrow;
        bool m_bDoubling;
        unsigned m_uiBefore;  // elements added one by one first
        unsigned m_uiMany;    // then appended at once
    };
    // The cases cover an empty list, a full one, a block larger than one step, a block that fits
    // the remaining room and a zero count. For example, {8, false, 5, 30} holds 5 elements in 8
    // slots and needs room for at least 35 after the append.
    Case const cases[] = {{8, false, 0, 12}, {8, false, 8, 12}, {8, false, 5, 30},
                          {8, false, 5, 3},  {8, true, 0, 20},  {8, true, 8, 12},
                          {8, true, 5, 30},  {4, true, 3, 0},   {16, false, 16, 0}};
    int source[64];
    for (int i = 0; i < 64; ++i) {
        source[i] = 1000 + i;
    }
    for (Case const& c : cases) {
        mem::PushHeap(&m_cHeap);
        Wug::List<int>* const list =
            c.m_bDoubling ? new Wug::ExpList<int>(c.m_uiGrow) : new Wug::List<int>(c.m_uiGrow);
        for (unsigned i = 0; i < c.m_uiBefore; ++i) {
            list->Add(static_cast<int>(i));
        }
        // The block append runs with no heap pushed, so it relies on the heap the list recorded.
        mem::PopHeap();
        int* const first = list->Add(source, static_cast<int>(c.m_uiMany));
        // Add with a block returns a pointer to its first copied element, at the old end of the
        // array.
        EXPECT_EQ(first, list->m_pData + c.m_uiBefore);
        EXPECT_EQ(list->m_uiCount, c.m_uiBefore + c.m_uiMany);
        // Only a lower bound is checked, since the exact capacity after a block append is not
        // fixed here.
        EXPECT_GE(Heap::GetAllocationSize(list->m_pData), list->m_uiCount * sizeof(int))
            << c.m_uiGrow << " " << c.m_uiBefore << " " << c.m_uiMany;
        for (unsigned i = 0; i < c.m_uiMany; ++i) {
            EXPECT_EQ(list->m_pData[c.m_uiBefore + i], 1000 + static_cast<int>(i));
        }
        // Single adds after the block append keep finding room.
        for (int i = 0; i < 20; ++i) {
            list->Add(i);
        }
        EXPECT_GE(Heap::GetAllocationSize(list->m_pData), list->m_uiCount * sizeof(int));
        delete list;
        EXPECT_EQ(m_cHeap.GetBytesAvailable(), kSize);
    }
}

TEST_F(ListHeapTest, AddManyMayCopyFromItsOwnArray) {
    mem::PushHeap(&m_cHeap);
    Wug::List<int> list(4);
    mem::PopHeap();
    for (int i = 0; i < 4; ++i) {
        list.Add(i);
    }
    // The four elements fill capacity 4, so the append must reallocate. The test passes only if
    // the old elements are read before that array is released, giving 0 1 2 3 0 1 2 3.
    list.Add(list.m_pData, 4);  // reallocates while reading the old array
    ASSERT_EQ(list.m_uiCount, 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(list[static_cast<unsigned>(i)], i % 4);
    }
}

// ---- LinkedList

int Compare(void* a, void* b) {
    // The result is positive when a holds the larger value; with this order, Insert and Sort put
    // larger values first.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(a) -
                            reinterpret_cast<std::intptr_t>(b));
}

void* Value(std::intptr_t v) {
    return reinterpret_cast<void*>(v);
}

// Walks forward, then back from Last while inserting at the front, so the two vectors match only
// when the back links agree with the forward ones; it also checks GetCount.
std::vector<std::intptr_t> Contents(Wug::LinkedList const& list) {
    std::vector<std::intptr_t> values;
    for (Wug::ListIterator it = list.First(); it != list.End(); ++it) {
        values.push_back(reinterpret_cast<std::intptr_t>(*it));
    }
    // The back links must agree with the forward ones.
    std::vector<std::intptr_t> backwards;
    for (Wug::ListIterator it = list.Last(); !it.IsEnd(); --it) {
        backwards.insert(backwards.begin(), reinterpret_cast<std::intptr_t>(*it));
    }
    EXPECT_EQ(values, backwards);
    EXPECT_EQ(values.size(), static_cast<std::size_t>(list.GetCount()));
    return values;
}

class LinkedListTest : public ListHeapTest {};

TEST_F(LinkedListTest, InsertKeepsDescendingOrderAndSortMatchesIt) {
    struct Case {
        std::vector<std::intptr_t> m_aInput;
        std::vector<std::intptr_t> m_aSorted;
    };
    Case const cases[] = {
        {{3, 1, 2}, {3, 2, 1}},
        {{1, 2, 3}, {3, 2, 1}},
        {{5}, {5}},
        {{}, {}},
        {{2, 7, 2, 9, 1, 7, 0}, {9, 7, 7, 2, 2, 1, 0}},
    };
    // Each iteration builds and destroys its own lists, so every node and pool block must be back
    // on the heap by the final check; duplicate values are kept, not merged.
    for (Case const& c : cases) {
        Wug::LinkedList inserted(&m_cHeap, Compare);
        Wug::LinkedList pushed(&m_cHeap, Compare);
        for (std::intptr_t const v : c.m_aInput) {
            inserted.Insert(Value(v));
            pushed.PushBack(Value(v));
        }
        EXPECT_EQ(Contents(inserted), c.m_aSorted);
        pushed.Sort();
        EXPECT_EQ(Contents(pushed), c.m_aSorted);
    }
    EXPECT_EQ(m_cHeap.GetBytesAvailable(), kSize);
}

// Equal elements: Insert puts the new one ahead of its equals; Sort never swaps equals.
TEST_F(LinkedListTest, EqualElementsKeepTheirPlaces) {
    // byTens puts 10 and 11 in one class and 20 and 21 in another.
    int values[4] = {10, 11, 20, 21};  // compared by value / 10
    auto const byTens = [](void* a, void* b) {
        return *static_cast<int*>(a) / 10 - *static_cast<int*>(b) / 10;
    };
    void* const items[4] = {&values[0], &values[1], &values[2], &values[3]};
    Wug::LinkedList inserted(&m_cHeap, byTens);
    for (void* const item : items) {
        // Inserting 10, 11, 20 and 21 in turn: 11 goes ahead of 10, 20 ahead of both, then 21
        // ahead of 20, giving 21 20 11 10.
        inserted.Insert(item);
    }
    // Built with no comparator; Sort takes one as an argument instead.
    Wug::LinkedList sorted(&m_cHeap, nullptr);
    for (void* const item : items) {
        sorted.PushBack(item);
    }
    // Sort keeps each equal pair in push order, 20 before 21 and 10 before 11.
    sorted.Sort(byTens);
    std::vector<int> insertedOrder;
    for (Wug::ListIterator it = inserted.First(); !it.IsEnd(); ++it) {
        insertedOrder.push_back(*static_cast<int*>(*it));
    }
    std::vector<int> sortedOrder;
    for (Wug::ListIterator it = sorted.First(); !it.IsEnd(); ++it) {
        sortedOrder.push_back(*static_cast<int*>(*it));
    }
    EXPECT_EQ(insertedOrder, (std::vector<int>{21, 20, 11, 10}));
    EXPECT_EQ(sortedOrder, (std::vector<int>{20, 21, 10, 11}));
}

TEST_F(LinkedListTest, PushInsertBeforeAndRemove) {
    Wug::LinkedList list(&m_cHeap);
    list.PushBack(Value(2));
    list.PushFront(Value(1));
    list.PushBack(Value(4));
    list.InsertBefore(list.Last(), Value(3));
    // InsertBefore(End) appends and InsertBefore(First) prepends, so 5 lands last and 0 lands
    // first.
    list.InsertBefore(list.End(), Value(5));
    list.InsertBefore(list.First(), Value(0));
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{0, 1, 2, 3, 4, 5}));

    list.Remove(Value(3));
    list.Remove(Value(42));  // not there: nothing
    list.Remove(list.First());
    list.Remove(list.Last());
    // Removing the end iterator changes nothing; after 3, the first element (0) and the last (5)
    // are dropped, 1 2 4 remain.
    list.Remove(list.End());
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{1, 2, 4}));

    list.Clear();
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{}));
    list.PushBack(Value(9));
    list.Remove(list.First());
    // Once the only element is removed, First and Last both report the end again.
    EXPECT_TRUE(list.First().IsEnd());
    EXPECT_TRUE(list.Last().IsEnd());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(LinkedListTest, FindSearchesAHalfOpenRange) {
    Wug::LinkedList list(&m_cHeap);
    for (std::intptr_t v = 0; v < 6; ++v) {
        list.PushBack(Value(v % 3));  // 0 1 2 0 1 2
    }
    Wug::ListIterator const firstTwo = list.Find(list.First(), list.End(), Value(2));
    // The search includes the `from` node itself; seeking 0 from the first 2, it moves on and
    // finds the 0 at index 3.
    Wug::ListIterator const secondZero = list.Find(firstTwo, list.End(), Value(0));
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(*firstTwo), 2);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(*secondZero), 0);
    EXPECT_TRUE(list.Find(list.First(), list.End(), Value(7)).IsEnd());
    // The end of the range is excluded: nothing before firstTwo holds 2, so the result is `to`.
    EXPECT_EQ(list.Find(list.First(), firstTwo, Value(2)), firstTwo);

    // The predicate gets the search value first and the element second; it matches the first
    // element above 1, which is the 2 at index 2.
    auto const greaterThanOne = [](void const* data, void const* element) {
        return reinterpret_cast<std::intptr_t>(element) > reinterpret_cast<std::intptr_t>(data);
    };
    Wug::ListIterator const match = list.Find(list.First(), list.End(), Value(1), greaterThanOne);
    EXPECT_EQ(match, firstTwo);
}

TEST_F(LinkedListTest, NodesComeFromPoolBlocksOnTheListHeap) {
    unsigned used16 = 0;
    {
        Wug::LinkedList list(&m_cHeap);
        // Measured after construction, so the differences below count only what the pushes take.
        unsigned const withPool = m_cHeap.GetBytesAvailable();
        for (std::intptr_t v = 0; v < 16; ++v) {
            list.PushBack(Value(v));
        }
        used16 = withPool - m_cHeap.GetBytesAvailable();
        // One block for 16 nodes takes more room than the nodes alone.
        EXPECT_GT(used16, 16 * sizeof(Wug::ListNode));
        list.PushBack(Value(16));
        // The 17th node needs a second block of the same size.
        EXPECT_EQ(withPool - m_cHeap.GetBytesAvailable(), 2 * used16);  // a second block
        list.Clear();
        EXPECT_EQ(withPool - m_cHeap.GetBytesAvailable(), 2 * used16);  // blocks are kept
    }
    // Destroying the list returns every block to the heap.
    EXPECT_EQ(m_cHeap.GetBytesAvailable(), kSize);
}

TEST(LinkedListWithoutHeap, UsesTheSystemSource) {
    // No heap may be current here, so with a null heap the list must allocate from the system; the
    // descending order puts 6 first among the values 0 to 6.
    ASSERT_EQ(mem::g_pCurrentHeap, nullptr);
    Wug::LinkedList list(nullptr, Compare);
    for (std::intptr_t v = 0; v < 40; ++v) {
        list.Insert(Value(v % 7));
    }
    EXPECT_EQ(list.GetCount(), 40);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(*list.First()), 6);
}

// ---- sptr

struct Shared : Wug::Shareable<Shared> {
    // Counts destructor runs; each test resets it.
    static int s_iDeleted;
    // Lets one Shared own another, for the assignment-order test.
    Wug::sptr<Shared> m_spChild;
    virtual ~Shared() { ++s_iDeleted; }
};
int Shared::s_iDeleted = 0;

TEST(Sptr, CountsReferencesAndDeletesOnce) {
    Shared::s_iDeleted = 0;
    Shared* const raw = new Shared;
    // A fresh object has count 0; only sptrs add to it.
    EXPECT_EQ(raw->GetRefCount(), 0);
    {
        Wug::sptr<Shared> a(raw);
        Wug::sptr<Shared> b(a);
        EXPECT_EQ(raw->GetRefCount(), 2);
        Wug::sptr<Shared>& self = a;
        // Goes through a reference, so this really is an assignment of a to itself.
        a = self;  // self-assignment changes nothing
        EXPECT_EQ(raw->GetRefCount(), 2);
        a = b;  // same object through another sptr
        EXPECT_EQ(raw->GetRefCount(), 2);
        b.Reset();
        EXPECT_EQ(raw->GetRefCount(), 1);
        EXPECT_TRUE(b == nullptr);
        EXPECT_TRUE(a == raw);
        EXPECT_EQ(Shared::s_iDeleted, 0);
    }
    // Leaving the scope drops the last reference, which deletes the object exactly once.
    EXPECT_EQ(Shared::s_iDeleted, 1);
}

// Assigning an sptr that the old object owns: the new object must be held before the old one
// is released, or the source would be read after its owner was deleted.
TEST(Sptr, AssigningFromAnObjectItReleasesIsSafe) {
    Shared::s_iDeleted = 0;
    Wug::sptr<Shared> parent(new Shared);
    parent->m_spChild = new Shared;
    Shared* const child = parent->m_spChild.Get();
    // Before this line, the parent object holds the child, whose count is 1. Taking the new
    // reference first raises it to 2; releasing the old parent deletes that object, and its
    // m_spChild drops the child back to 1.
    parent = parent->m_spChild;
    EXPECT_EQ(Shared::s_iDeleted, 1);
    EXPECT_EQ(parent.Get(), child);
    EXPECT_EQ(child->GetRefCount(), 1);
    parent = nullptr;
    EXPECT_EQ(Shared::s_iDeleted, 2);
}

}  // namespace
