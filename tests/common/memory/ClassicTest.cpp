// The replaced global operators, the heap stack and the out-of-memory assertion. A heap is made
// current only around the code under test, never across a gtest assertion, since gtest's own
// allocations go through the same operators.
#include "memory/MEM_classic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

namespace {

using mem::Heap;
using mem::kHeaderSize;

// Lets a block escape, so that an optimiser may not elide a new/delete pair whose header a test
// reads (Clang may otherwise serve such a pair from the stack).
void Escape(void const* p) {
    // The empty assembly takes p as an input operand and clobbers memory, so the compiler must
    // assume the block is read and written here, yet no instruction is emitted.
    asm volatile("" : : "g"(p) : "memory");
}

// The owner is read from the header that sits in front of the block, the same field the replaced
// delete uses to route a block back to its source.
mem::MemorySource* OwnerOf(void const* p) {
    Escape(p);
    return mem::HeaderOf(p)->m_pOwner;
}

// Gives the block's address as an integer so the tests can check alignment with %.
std::uintptr_t Address(void const* p) {
    Escape(p);
    return reinterpret_cast<std::uintptr_t>(p);
}

// Each test gets two fresh heaps over its own 4096-byte arrays, and both start with every byte
// available, so the tests can compare GetBytesAvailable with kSize.
class ClassicTest : public ::testing::Test {
protected:
    static constexpr unsigned kSize = 4096;
    alignas(16) unsigned char m_aStorageA[kSize];
    alignas(16) unsigned char m_aStorageB[kSize];
    Heap m_cHeapA{m_aStorageA, kSize};
    Heap m_cHeapB{m_aStorageB, kSize};
};

// s_iLive counts constructions minus destructions, which shows whether new[] and delete[] ran
// every element's constructor and destructor.
struct Counted {
    static int s_iLive;
    int m_iValue;
    explicit Counted(int value = 7) : m_iValue(value) { ++s_iLive; }
    ~Counted() { --s_iLive; }
};
int Counted::s_iLive = 0;

TEST_F(ClassicTest, NewTakesTheCurrentHeapAndDeleteFindsTheOwner) {
    mem::PushHeap(&m_cHeapA);
    Counted* const one = new Counted(3);
    Counted* const many = new Counted[5];
    // What delete must give back to heap A is the block's usable size plus its header.
    unsigned const oneCost = Heap::GetAllocationSize(one) + kHeaderSize;
    unsigned const beforeDelete = m_cHeapA.GetBytesAvailable();
    // With B current, other comes from B, but one was made on A, so its delete must find A through
    // the header rather than the current heap.
    mem::PushHeap(&m_cHeapB);
    Counted* const other = new Counted;
    // The owner is read before the delete because afterwards the header lies in freed memory.
    mem::MemorySource* const oneOwner = OwnerOf(one);
    delete one;  // heap B is current; the block goes back to A
    mem::PopHeap();
    unsigned const afterDelete = m_cHeapA.GetBytesAvailable();
    mem::PopHeap();

    EXPECT_EQ(oneOwner, &m_cHeapA);
    EXPECT_EQ(OwnerOf(other), &m_cHeapB);
    EXPECT_EQ(afterDelete, beforeDelete + oneCost);
    // Six objects are live: the five array elements and other; one has already been destroyed.
    EXPECT_EQ(Counted::s_iLive, 6);
    EXPECT_GE(Heap::GetAllocationSize(other), sizeof(Counted));
    // B has served only other, so its free bytes plus that block and its header make up its whole
    // storage.
    EXPECT_EQ(m_cHeapB.GetBytesAvailable() + Heap::GetAllocationSize(other) + kHeaderSize, kSize);

    delete[] many;  // the array cookie sits inside the block; the header is in front of it
    delete other;
    EXPECT_EQ(Counted::s_iLive, 0);
    // After the last frees, both heaps hold their full storage again, so the array block and its
    // cookie went back whole.
    EXPECT_EQ(m_cHeapA.GetBytesAvailable(), kSize);
    EXPECT_EQ(m_cHeapB.GetBytesAvailable(), kSize);
}

// No heap is pushed here, so allocations go to the system source, which still writes a header
// naming itself as the owner.
TEST_F(ClassicTest, WithoutACurrentHeapTheSystemSourceServes) {
    ASSERT_EQ(mem::g_pCurrentHeap, nullptr);
    Counted* const one = new Counted;
    char* const text = new char[33];
    EXPECT_EQ(OwnerOf(one), mem::GetSystemSource());
    EXPECT_EQ(OwnerOf(text), mem::GetSystemSource());
    // Unlike a heap block, the system source reports the requested 33 bytes unrounded.
    EXPECT_EQ(Heap::GetAllocationSize(text), 33u);
    EXPECT_EQ(Address(one) % mem::kGranule, 0u);
    EXPECT_EQ(mem::GetCurrentSource(), mem::GetSystemSource());
    delete one;
    delete[] text;
}

TEST_F(ClassicTest, AlignedNewHonoursTheAlignment) {
    struct alignas(64) Line {
        char m_aBytes[64];
    };
    // Page's alignment equals heap A's whole storage, so A cannot place it.
    struct alignas(4096) Page {
        char m_aBytes[16];
    };
    mem::PushHeap(&m_cHeapA);
    Line* const onHeap = new Line;
    Line* const onHeapArray = new Line[3];
    // TryNew returns null for an unservable request instead of taking the out-of-memory assertion.
    void* const unservable = mem::TryNew(sizeof(Page), alignof(Page));
    mem::PopHeap();
    // After the pop no heap is current, and the system source must honour both over-alignments.
    Line* const onSystem = new Line;
    Page* const page = new Page;

    EXPECT_EQ(OwnerOf(onHeap), &m_cHeapA);
    EXPECT_EQ(Address(onHeap) % 64, 0u);
    EXPECT_EQ(Address(onHeapArray) % 64, 0u);
    EXPECT_EQ(unservable, nullptr);
    EXPECT_EQ(Address(onSystem) % 64, 0u);
    EXPECT_EQ(Address(page) % 4096, 0u);
    delete onHeap;
    delete[] onHeapArray;
    delete onSystem;
    delete page;
    EXPECT_EQ(m_cHeapA.GetBytesAvailable(), kSize);
}

TEST_F(ClassicTest, NothrowAndPlacementFormsReturnNull) {
    struct Big {
        // Big is twice the heap's storage, so no form of new can place it.
        char m_aBytes[2 * kSize];
    };
    mem::PushHeap(&m_cHeapA);
    // The nothrow forms report failure as null where plain new would assert.
    Big* const nothrow = new (std::nothrow) Big;
    char* const nothrowArray = new (std::nothrow) char[2 * kSize];
    mem::PopHeap();
    EXPECT_EQ(nothrow, nullptr);
    EXPECT_EQ(nothrowArray, nullptr);

    // The forms that take a heap, with or without an extra argument, also return null on failure.
    EXPECT_EQ(new (&m_cHeapB) Big, nullptr);
    EXPECT_EQ(new (&m_cHeapB, "tag") char[2 * kSize], nullptr);
    int* const placed = new (&m_cHeapB, 5u) int(9);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(OwnerOf(placed), &m_cHeapB);
    // Placement new on a heap is undone by calling the matching operator delete directly; this
    // hands B back all of its storage.
    operator delete(placed, &m_cHeapB);
    EXPECT_EQ(m_cHeapB.GetBytesAvailable(), kSize);
}

TEST_F(ClassicTest, HeapStackTracksDepthAndEmptiesToNoHeap) {
    // A depth of -1 means the stack is empty; each push raises the depth and each pop restores the
    // previous current heap.
    ASSERT_EQ(mem::g_iCurrentHeapStackDepth, -1);
    mem::PushHeap(&m_cHeapA);
    mem::PushHeap(&m_cHeapB);
    int const depth = mem::g_iCurrentHeapStackDepth;
    Heap* const top = mem::g_pCurrentHeap;
    mem::PopHeap();
    Heap* const afterPop = mem::g_pCurrentHeap;
    mem::PopHeap();
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(top, &m_cHeapB);
    EXPECT_EQ(afterPop, &m_cHeapA);
    EXPECT_EQ(mem::g_pCurrentHeap, nullptr);
    EXPECT_EQ(mem::g_iCurrentHeapStackDepth, -1);
    // Popping clears the slot it leaves.
    EXPECT_EQ(mem::g_aCurrentHeapStack[0], nullptr);
    mem::PopHeap();  // an empty stack stays empty
    EXPECT_EQ(mem::g_iCurrentHeapStackDepth, -1);
}

TEST(ClassicDeathTest, HeapStackOverflowIsFatal) {
    auto const pushTooMany = [] {
        alignas(16) unsigned char storage[64];
        Heap heap(storage, sizeof(storage));
        // The loop runs kHeapStackSize + 1 times, so only the last push overflows; the death test
        // runs it in a child process.
        for (int i = 0; i <= mem::kHeapStackSize; ++i) {
            mem::PushHeap(&heap);
        }
    };
    EXPECT_EXIT(pushTooMany(), ::testing::ExitedWithCode(1),
                ::testing::HasSubstr("Message: \"Heap stack overflow!\"\n"));
}

// Builds the exact text the out-of-memory assertion prints. Only the location differs between the
// scalar and array paths.
std::string OutOfMemoryText(int line) {
    return "*** ASSERT failed in \"memory/MEM_classic\" at line " + std::to_string(line) +
           ".\n*** Expression: pResult Message: \"Out of memory!\"\n";
}

// The result is stored through a volatile pointer so the allocation cannot be optimised away.
void* volatile g_pSink;

// Runs allocate with a tiny heap current; it never returns when the assertion fires.
template <typename Allocate>
void OnTinyHeap(Allocate allocate) {
    // 64 bytes cannot hold any of the requests below, so each allocation takes the assertion and
    // PopHeap is never reached.
    alignas(16) unsigned char storage[64];
    Heap heap(storage, sizeof(storage));
    mem::PushHeap(&heap);
    g_pSink = allocate();
    mem::PopHeap();
}

TEST(ClassicDeathTest, OutOfMemoryIsFatal) {
    struct Big {
        char m_aBytes[1000];
    };
    EXPECT_EXIT(OnTinyHeap([] { return new Big; }), ::testing::ExitedWithCode(1),
                ::testing::Eq(OutOfMemoryText(232)));
    EXPECT_EXIT(OnTinyHeap([] { return new char[1000]; }), ::testing::ExitedWithCode(1),
                ::testing::Eq(OutOfMemoryText(254)));
    // mem::NewArray is given a count beyond 32 bits; it must fail on the array path, not wrap to a
    // small request.
    EXPECT_EXIT(OnTinyHeap([] { return mem::NewArray(0x100000000ull); }),
                ::testing::ExitedWithCode(1), ::testing::Eq(OutOfMemoryText(254)));
}

}  // namespace
