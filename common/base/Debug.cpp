// Debug output through the platform's debug channel, and the assertion that ends the program.
// The assertion path formats into stack buffers only, so it works on an exhausted heap.
#include "base/Debug.h"

#include "base/Str.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

Halvorin::Vask::CDebugVun g_cDbg(0x411);

namespace {

constexpr unsigned kLineSize = 1024;
// Spaces written at most in front of an indented line, so the text always keeps most of the
// line; the indent itself keeps counting so that matching negative deltas still balance.
constexpr int kMaxWrittenIndent = 256;

constexpr Halvorin::Vask::tDebugLevel kLevel = Halvorin::Vask::kDebugLevelInfo;

AssertFunc l_pAssertFunc = nullptr;

// Shared by DebugPrintf1 and DebugPrintfIndent callers of one thread only.
char l_aPrintf1Line[kLineSize];
char l_aIndentLine[kLineSize];
int s_iIndent = 0;

// vsnprintf's result turned into the number of bytes actually in the buffer.
int WrittenCount(int const result, unsigned const room) {
    if (result < 0) {
        return result;
    }
    return static_cast<unsigned>(result) < room ? result : static_cast<int>(room) - 1;
}

[[noreturn]] void EndProcess() {
    _exit(1);
}

}  // namespace

int DebugPrintf(char const* format, ...) {
    char aLine[kLineSize];
    va_list args;
    va_start(args, format);
    int const count = str::vprint(aLine, sizeof(aLine), format, args);
    va_end(args);
    g_cDbg.DebugOut(kLevel, "%s", aLine);
    return count;
}

void DebugMessage(char const* text) {
    g_cDbg.DebugOut(kLevel, "%s", text);
}

int DebugPrintf1(char const* format, ...) {
    va_list args;
    va_start(args, format);
    int const result = std::vsnprintf(l_aPrintf1Line, sizeof(l_aPrintf1Line), format, args);
    va_end(args);
    if (result < 0) {
        l_aPrintf1Line[0] = 0;
    }
    g_cDbg.DebugOut(kLevel, "%s", l_aPrintf1Line);
    return WrittenCount(result, sizeof(l_aPrintf1Line));
}

int DebugPrintfIndent(int delta, char const* format, ...) {
    if (delta < 0) {
        s_iIndent += delta;
        if (s_iIndent < 0) {
            s_iIndent = 0;
        }
    }
    int const indent = s_iIndent < kMaxWrittenIndent ? s_iIndent : kMaxWrittenIndent;
    for (int i = 0; i < indent; ++i) {
        l_aIndentLine[i] = ' ';
    }
    unsigned const room = kLineSize - static_cast<unsigned>(indent);
    va_list args;
    va_start(args, format);
    int const result = std::vsnprintf(l_aIndentLine + indent, room, format, args);
    va_end(args);
    if (result < 0) {
        l_aIndentLine[indent] = 0;
    }
    g_cDbg.DebugOut(kLevel, "%s", l_aIndentLine);
    if (delta > 0) {
        s_iIndent = s_iIndent > INT_MAX - delta ? INT_MAX : s_iIndent + delta;
    }
    return WrittenCount(result, room);
}

void WugReleaseAssert(char const* message, char const* file, int line, char const* expression) {
    if (l_pAssertFunc != nullptr) {
        l_pAssertFunc(message, file, line, expression);
        return;
    }
    char aText[kLineSize];
    str::print(aText, sizeof(aText),
               "*** ASSERT failed in \"%s\" at line %d.\n*** Expression: %s Message: %s\n", file,
               line, expression, message);
    DebugMessage(aText);
    EndProcess();
}

void RegisterAssertFunc(AssertFunc handler) {
    l_pAssertFunc = handler;
}

void UnregisterAssertFunc() {
    l_pAssertFunc = nullptr;
}

void StopProgram(char const* text) {
    DebugMessage(text);
    EndProcess();
}
