// Debug output, indentation, bounds of the C-formatted variants, and the assertion.
#include "base/Debug.h"

#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

using support::Captured;
using support::ExactRegex;

namespace {

// Each test owns a DebugCaptureGuard for its whole run, so Captured() returns only what that test
// wrote, and keeps adding to it across calls until ClearCaptured().
class DebugOutputTest : public ::testing::Test {
protected:
    // The indent is shared between tests. A delta far below zero brings it back to 0, because a
    // result below zero is held at 0 (the 'f' step below). Without this, the deep-indent test
    // would leave 50 spaces on the next test's lines.
    void TearDown() override { DebugPrintfIndent(INT_MIN, ""); }

    support::DebugCaptureGuard const m_capture;
};

TEST_F(DebugOutputTest, WritesThroughTheModuleChannelAtLevelTwo) {
    // The return value counts the characters written: "Heap master: " is 13, "4096" is 4, " bytes"
    // is 6 and the newline is 1, so 24.
    EXPECT_EQ(DebugPrintf("Heap %s: %d bytes\n", "master", 4096), 24);
    EXPECT_EQ(Captured(), "Heap master: 4096 bytes\n");
    // Each call records a level and a module id; these two checks pin the values DebugPrintf uses.
    EXPECT_EQ(Halvorin::Vask::GetLastDebugLevel(), 2);
    EXPECT_EQ(Halvorin::Vask::GetLastDebugModule(), 0x411u);

    // DebugMessage writes its text as it is, with no formatting, so "%d" and a lone '%' reach the
    // output unchanged. The text adds to the earlier line rather than replacing it.
    DebugMessage("100% plain %d\n");
    EXPECT_EQ(Captured(), "Heap master: 4096 bytes\n100% plain %d\n");
}

// The formatting, C-formatting and indenting variants all stop at 1023 characters, and each
// returns that cut count, not the 2000 asked for.
TEST_F(DebugOutputTest, LongOutputIsCutAt1023Characters) {
    std::string const text(2000, 'x');
    struct Case {
        char const* name;
        int (*write)(char const* text);
    };
    Case const cases[] = {
        {"DebugPrintf", [](char const* t) { return DebugPrintf("%s", t); }},
        {"DebugPrintf1", [](char const* t) { return DebugPrintf1("%s", t); }},
        {"DebugPrintfIndent", [](char const* t) { return DebugPrintfIndent(0, "%s", t); }},
    };
    for (Case const& c : cases) {
        // Captured() adds up across calls, so it is cleared before each case to compare one case's
        // output alone.
        support::ClearCaptured();
        EXPECT_EQ(c.write(text.c_str()), 1023) << c.name;
        EXPECT_EQ(Captured(), std::string(1023, 'x')) << c.name;
    }
}

TEST_F(DebugOutputTest, DebugPrintf1UsesTheCFormatter) {
    // The expected count is 13: "03.14" is 5, "|" is 1, "7  " is 3, "|" is 1, "12" is 2 and the
    // newline is 1.
    EXPECT_EQ(DebugPrintf1("%05.2f|%-3d|%lu\n", 3.14159, 7, 12ul), 13);
    EXPECT_EQ(Captured(), "03.14|7  |12\n");
}

// The delta is counted in spaces. From 0, +2 leaves 'a' plain and indents 'b' by 2. The +3 on 'c'
// raises the indent to 5 only after that line. The -3 on 'd' brings it back to 2 before 'd' is
// written. The -5 on 'f' would reach -3, so it is held at 0. The expected return is 2 each time,
// so the leading spaces are not counted.
TEST_F(DebugOutputTest, IndentAppliesPositiveDeltasToFollowingLines) {
    struct Step {
        int delta;
        char const* expected;
    };
    Step const steps[] = {
        {2, "a\n"},     // a positive delta indents the following lines
        {0, "  b\n"},   //
        {3, "  c\n"},   //
        {-3, "  d\n"},  // a negative delta already applies to its own line
        {0, "  e\n"},   //
        {-5, "f\n"},    // below zero: no indentation, and the indent stays at 0
        {0, "g\n"},
    };
    char letter = 'a';
    for (Step const& step : steps) {
        support::ClearCaptured();
        EXPECT_EQ(DebugPrintfIndent(step.delta, "%c\n", letter), 2) << letter;
        EXPECT_EQ(Captured(), step.expected) << letter;
        ++letter;
    }
}

// 1000 steps of 100 ask for an indent of 100000 spaces, far beyond one line. The output is still
// cut at 1023 with some of the 'y' text after the spaces, and the return counts only the part
// after the spaces.
TEST_F(DebugOutputTest, DeepIndentStaysWithinTheLineAndStillBalances) {
    for (int i = 0; i < 1000; ++i) {
        DebugPrintfIndent(100, "");
    }
    support::ClearCaptured();
    std::string const text(1000, 'y');
    int const written = DebugPrintfIndent(0, "%s", text.c_str());
    std::string const line = Captured();
    ASSERT_EQ(line.size(), 1023u);
    size_t const indent = line.find('y');
    EXPECT_GT(indent, 0u);
    EXPECT_EQ(line.find_first_not_of(' '), indent);
    EXPECT_EQ(static_cast<size_t>(written), 1023 - indent);

    // Unwinding all but one level leaves exactly that level.
    DebugPrintfIndent(-100 * 999, "");
    support::ClearCaptured();
    // After 100000 - 99900 an indent of 100 remains. A negative delta applies to its own line, so
    // "z" gets 100 - 50 = 50 spaces.
    DebugPrintfIndent(-50, "z");
    EXPECT_EQ(Captured(), std::string(50, ' ') + "z");
}

TEST(AssertDeathTest, WritesTheAssertionTextAndExitsWithoutCleanUp) {
    // The "threadsafe" style runs the death-test child as a fresh run of the test binary, so the
    // child starts from a clean state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string const expected =
        "*** ASSERT failed in \"memory/MEM_classic\" at line 232.\n"
        "*** Expression: pResult Message: \"Out of memory!\"\n";
    // With no handler registered, the assertion writes its two lines and exits with status 1.
    // ExactRegex requires the whole output to match. The atexit text, if it ran, would break that
    // match.
    EXPECT_EXIT(
        {
            // Clean-up handlers must not run: their text would break the exact match.
            std::atexit([] { DebugMessage("clean-up ran\n"); });
            WugReleaseAssert("\"Out of memory!\"", "memory/MEM_classic", 232, "pResult");
        },
        ::testing::ExitedWithCode(1), ExactRegex(expected));
}

TEST(AssertDeathTest, StopProgramWritesTheTextAndExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // StopProgram adds nothing to its text; the output is exactly the string given.
    EXPECT_EXIT(StopProgram("Fatal: no title data\n"), ::testing::ExitedWithCode(1),
                ExactRegex("Fatal: no title data\n"));
}

// Records the last arguments the registered assert handler received, plus how many times it was
// called.
struct AssertCall {
    std::string message;
    std::string file;
    int line = 0;
    std::string expression;
    int calls = 0;
};
AssertCall l_assertCall;

void RecordAssert(char const* message, char const* file, int line, char const* expression) {
    // The call count is carried forward so that a second, unexpected call shows up as calls == 2.
    l_assertCall = {message, file, line, expression, l_assertCall.calls + 1};
}

// With a handler registered, WugReleaseAssert passes its four arguments to the handler and returns
// to the caller. Unregistering comes straight after, so no later code runs with the recording
// handler in place.
TEST(AssertTest, RegisteredHandlerIsCalledAndTheCallerContinues) {
    l_assertCall = {};
    RegisterAssertFunc(RecordAssert);
    WugReleaseAssert("\"\"", "memory/MEM_Heap", 196, "m_pFree == m_pFreeTail");
    UnregisterAssertFunc();
    EXPECT_EQ(l_assertCall.calls, 1);
    EXPECT_EQ(l_assertCall.message, "\"\"");
    EXPECT_EQ(l_assertCall.file, "memory/MEM_Heap");
    EXPECT_EQ(l_assertCall.line, 196);
    EXPECT_EQ(l_assertCall.expression, "m_pFree == m_pFreeTail");
}

TEST(AssertDeathTest, UnregisteringRestoresTheFatalPath) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RegisterAssertFunc(RecordAssert);
    UnregisterAssertFunc();
    // After unregistering, the fatal path is back. The line number is printed as given, even when
    // it is -1.
    EXPECT_EXIT(
        WugReleaseAssert("m", "f", -1, "e"), ::testing::ExitedWithCode(1),
        ExactRegex("*** ASSERT failed in \"f\" at line -1.\n*** Expression: e Message: m\n"));
}

}  // namespace
