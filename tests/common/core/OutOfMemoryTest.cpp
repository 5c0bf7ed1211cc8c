// Formatting and the assertion on an exhausted heap: neither may allocate, or the out-of-memory
// assertion would recurse through its own message.
#include "base/Debug.h"
#include "base/Str.h"
#include "memory/MEM_Heap.h"

#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A small heap, made current and filled so that every further `new` fails.
class ExhaustedHeap {
public:
    // Allocates zero-sized blocks until the heap returns null, so every later allocation from it
    // fails. The heap is pushed as current only after it is full.
    ExhaustedHeap() : m_heap(m_aStorage, sizeof(m_aStorage)) {
        while (m_heap.Alloc(0) != nullptr) {
        }
        mem::PushHeap(&m_heap);
    }
    // Pops before resetting, so the heap that was current before is restored while this heap and
    // its storage still exist.
    ~ExhaustedHeap() {
        mem::PopHeap();
        m_heap.Reset(false);
    }

private:
    // Declared before m_heap, so the storage is destroyed after the heap that points into it.
    alignas(16) unsigned char m_aStorage[512];
    mem::Heap m_heap;
};

// Counts assertions raised while CountAssertion is registered; the test expects none from
// formatting on the full heap.
int l_iAssertions = 0;

void CountAssertion(char const*, char const*, int, char const*) {
    ++l_iAssertions;
}

TEST(OutOfMemoryTest, FormattingNumbersDoesNotAllocate) {
    support::DebugCaptureGuard const quiet;
    l_iAssertions = 0;
    RegisterAssertFunc(CountAssertion);
    char text[64];
    int written = 0;
    {
        ExhaustedHeap const heap;
        // The expected 27 characters are 11 for INT_MIN, 2 for 42, 4 for BEEF, 3 for 2.5 and 3 for
        // "end", plus 4 spaces.
        written =
            str::print(text, sizeof(text), "%d %u %x %f %s", INT_MIN, 42u, 0xBEEFu, 2.5, "end");
        // The debug printers run on the full heap too, and their output is checked through the
        // capture guard.
        DebugPrintf("line %d\n", 232);
        DebugPrintf1("%d\n", 7);
        DebugPrintfIndent(0, "%d\n", 8);
    }
    UnregisterAssertFunc();
    EXPECT_EQ(l_iAssertions, 0);
    EXPECT_STREQ(text, "-2147483648 42 BEEF 2.5 end");
    EXPECT_EQ(written, 27);
    EXPECT_EQ(support::Captured(), "line 232\n7\n8\n");
}

// str::dup must take memory from the current heap, so on the full heap it raises the out-of-memory
// assertion that the death test waits for.
void DuplicateOnExhaustedHeap() {
    ExhaustedHeap const heap;
    str::dup("globe");
}

TEST(OutOfMemoryDeathTest, AssertionOnAnExhaustedHeapPrintsAndExits) {
    // The threadsafe style runs the death test in a freshly started copy of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DuplicateOnExhaustedHeap(), ::testing::ExitedWithCode(1),
                support::ExactRegex("*** ASSERT failed in \"memory/MEM_classic\" at line 254.\n"
                                    "*** Expression: pResult Message: \"Out of memory!\"\n"));
}

}  // namespace
