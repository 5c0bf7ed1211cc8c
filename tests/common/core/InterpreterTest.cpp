// Frame scripts: the statements the grammar accepts and rejects, the exact error texts, and
// dispatch to the registered glue functions.
#include "core/Interpreter.h"

#include "support/DebugCaptureGuard.h"
#include "memory/MEM_Heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using support::Captured;

namespace {

// These texts, their misspellings and doubled blanks included, are compared byte for byte with
// what the interpreter writes, so each must match its message exactly.
char const* const kUnknown = "Interpreter came accross unknown glue function!";
char const* const kBracket = "Interpreter did not find an open bracket after function name!";
char const* const kConstant = "Interpreter could not find end of string constant!";
char const* const kEmpty =
    "No argument found between two ',',  between a ',' and a ')' or between a '(' and a ',' !";
char const* const kSeparator = "Interpreter expecting , or ) after parameter, but none found!";
char const* const kSemicolon = "Interpreter expecting ; after function call, but none found!";

// Glue calls in the order they ran; each case clears it before running its script.
std::vector<std::string> g_calls;

// Records "name(arg|arg)" for each call.
void Record(char const* name, Wug::List<char*> const& arguments) {
    // Arguments are joined with '|', and an empty one leaves nothing between its bars, so F('','x
    // y',';') records "F(|x y|;)".
    std::string call = std::string(name) + "(";
    for (unsigned i = 0; i < arguments.m_uiCount; ++i) {
        call += (i != 0 ? "|" : "") + std::string(arguments[i]);
    }
    g_calls.push_back(call + ")");
}

void GlueF(Wug::List<char*> const& arguments) {
    Record("F", arguments);
}
void GlueG(Wug::List<char*> const& arguments) {
    Record("G", arguments);
}
void GlueSecondF(Wug::List<char*> const& arguments) {
    Record("F2", arguments);
}

// The default context is what a null context prints. As the cases show, only errors in a script's
// first statement carry the context given to Call, and later statements report "(no context)"; for
// example, "H();H();" gives one of each.
std::string Error(char const* message, char const* context = "(no context)") {
    return std::string("Interpreter failed at ") + context + "!\n" + message + "\n";
}

class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        m_cInterpreter.AddGlue("F", GlueF);
        m_cInterpreter.AddGlue("G", GlueG);
        // Registering "F" a second time does not replace the first entry: the cases expect
        // "F(...)" records and never "F2(...)".
        m_cInterpreter.AddGlue("F", GlueSecondF);
    }
    // Declared before the interpreter, so capture is in place for the interpreter's whole life.
    support::DebugCaptureGuard const m_capture;
    Interpreter m_cInterpreter;
};

TEST_F(InterpreterTest, StatementsCallTheirGlueOrReportExactErrors) {
    struct Case {
        char const* script;
        std::vector<std::string> calls;
        std::string errors;
    };
    // A statement whose bracket is missing is still called, as "F x);" gives "F()". A lone "F", an
    // unclosed argument list or an unclosed constant calls nothing.
    Case const cases[] = {
        {"", {}, ""},
        {" \r\n  ", {}, ""},
        {"F();", {"F()"}, ""},
        {"F();G();", {"F()", "G()"}, ""},
        {"F ( ) ;\r\nG (  a ) ;", {"F()", "G(a)"}, ""},
        {"F(1.5,-2,x_y);", {"F(1.5|-2|x_y)"}, ""},
        {"F(,a);", {"F(a)"}, Error(kEmpty, "ctx")},
        {"F(a,,b);", {"F(a|b)"}, Error(kEmpty, "ctx")},
        {"F(a,);", {"F(a)"}, Error(kEmpty, "ctx")},
        // No whitespace is skipped after ',': the blank is an empty argument, b is no separator
        // (and is consumed as one), and the ')' then closes an empty argument.
        {"F(a, b);",
         {"F(a)"},
         Error(kEmpty, "ctx") + Error(kSeparator, "ctx") + Error(kEmpty, "ctx")},
        {"F('it\\'s');", {"F(it's)"}, ""},
        {"F('a\\nb');", {"F(a\nb)"}, ""},
        {"F('','x y',';');", {"F(|x y|;)"}, ""},
        {"F(\ta);", {"F(\ta)"}, ""},  // tab is not whitespace
        {"F(x)", {"F(x)"}, Error(kSemicolon, "ctx")},
        {"F(x) G(y);", {"F(x)"}, Error(kSemicolon, "ctx") + Error(kUnknown)},
        {"H();F(1);", {"F(1)"}, Error(kUnknown, "ctx")},
        {"H();H();", {}, Error(kUnknown, "ctx") + Error(kUnknown)},
        {"F x);", {"F()"}, Error(kBracket, "ctx")},
        {"F", {}, Error(kBracket, "ctx")},
        {"F(a", {}, Error(kSeparator, "ctx")},
        {"F(a b);", {"F(a)"}, Error(kSeparator, "ctx") + Error(kEmpty, "ctx")},
        {"F('abc", {}, Error(kConstant, "ctx")},
        {"F('abc\\", {}, Error(kConstant, "ctx")},
        {"F();G('open", {"F()"}, Error(kConstant)},
        {"();", {}, Error(kUnknown, "ctx")},
    };
    // Calls and captured text are reset for each case, so each expectation sees only the effects
    // of its own script.
    for (Case const& c : cases) {
        g_calls.clear();
        support::ClearCaptured();
        m_cInterpreter.Call(c.script, "ctx");
        EXPECT_EQ(g_calls, c.calls) << c.script;
        EXPECT_EQ(Captured(), c.errors) << c.script;
    }
}

// A null script writes nothing and calls nothing; a null context prints the "(no context)" form.
TEST_F(InterpreterTest, NullContextAndNullScript) {
    m_cInterpreter.Call("H();", nullptr);
    EXPECT_EQ(Captured(), Error(kUnknown));
    support::ClearCaptured();
    m_cInterpreter.Call(nullptr, "ctx");
    EXPECT_EQ(Captured(), "");
}

TEST_F(InterpreterTest, ThrowErrorWritesTheOneMessageForm) {
    Interpreter::ThrowError("message", "sprite.anim");
    EXPECT_EQ(Captured(), "Interpreter failed at sprite.anim!\nmessage\n");
}

// ReadWord counts characters up to a blank, a token or the terminator. The tab stays inside
// "a\tb", which yields 3, and a leading ';' or an empty string yields 0.
TEST(InterpreterCharacters, ClassesAndWords) {
    EXPECT_TRUE(Interpreter::IsWhitespace(' '));
    EXPECT_TRUE(Interpreter::IsWhitespace('\r'));
    EXPECT_TRUE(Interpreter::IsWhitespace('\n'));
    EXPECT_FALSE(Interpreter::IsWhitespace('\t'));
    for (char const ch : {'(', ')', ',', ';'}) {
        EXPECT_TRUE(Interpreter::IsToken(ch)) << ch;
    }
    EXPECT_FALSE(Interpreter::IsToken('\''));
    EXPECT_EQ(Interpreter::ReadWord("abc(x)"), 3);
    EXPECT_EQ(Interpreter::ReadWord("a\tb c"), 3);
    EXPECT_EQ(Interpreter::ReadWord(";"), 0);
    EXPECT_EQ(Interpreter::ReadWord(""), 0);
}

// A glue function may run a script itself: Call keeps no state between statements.
void GlueNested(Wug::List<char*> const& arguments) {
    // Reaches the interpreter through m_pInstance, so the test must set it before calling.
    Record("N", arguments);
    Interpreter::m_pInstance->Call("G(inner);", nullptr);
}

TEST_F(InterpreterTest, GlueMayRunAScript) {
    m_cInterpreter.AddGlue("N", GlueNested);
    // Cleared right after the call so that later tests never see a pointer to this fixture's
    // interpreter; the inner script runs to its end before G(after) runs.
    Interpreter::m_pInstance = &m_cInterpreter;
    m_cInterpreter.Call("N(outer);G(after);", "ctx");
    Interpreter::m_pInstance = nullptr;
    EXPECT_EQ(g_calls, (std::vector<std::string>{"N(outer)", "G(inner)", "G(after)"}));
    EXPECT_EQ(Captured(), "");
}

unsigned g_uiCount = 0;
void GlueCount(Wug::List<char*> const& arguments) {
    g_uiCount += arguments.m_uiCount;
}

// Every name copy, argument string, constant buffer and argument list goes back to the heap,
// on the good paths and the error paths alike.
TEST(InterpreterMemory, CallFreesEverythingItAllocates) {
    // Only Call runs with this heap pushed, so any byte it fails to give back shows up in
    // GetBytesAvailable.
    constexpr unsigned kSize = 64 * 1024;
    alignas(16) static unsigned char s_aStorage[kSize];
    mem::Heap heap(s_aStorage, kSize);
    Interpreter interpreter;
    interpreter.AddGlue("F", GlueCount);
    support::DebugCaptureGuard const quiet;
    unsigned const before = heap.GetBytesAvailable();
    mem::PushHeap(&heap);
    interpreter.Call("F(a,'long constant \\' with escapes',b);F(,x,);H(1);F('open", "ctx");
    mem::PopHeap();
    EXPECT_EQ(heap.GetBytesAvailable(), before);
    // F(a,'...',b) counts 3 and F(,x,) counts only x, for 1; the unknown H and the unclosed
    // constant call nothing, giving 4.
    EXPECT_EQ(g_uiCount, 4u);
}

}  // namespace
