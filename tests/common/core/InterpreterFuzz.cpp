// Fuzz target: any text as a frame script (sprite packs carry them in their frames' enter and
// exit attributes). Input: the script, up to its first zero byte. Every statement must end in a
// call or a debug line, never a read past the text; the glue sees only terminated arguments.
// A glue "call" runs its first argument as a script of its own, as a frame's glue may.
#include "core/Interpreter.h"
#include "support/DebugCaptureGuard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

unsigned g_uiCalls = 0;
unsigned g_uiDepth = 0;
std::size_t g_uiBytes = 0;

void Check(bool const condition) {
    if (!condition) {
        std::abort();
    }
}

void Glue(Wug::List<char*> const& arguments) {
    ++g_uiCalls;
    for (unsigned i = 0; i < arguments.m_uiCount; ++i) {
        Check(arguments[i] != nullptr);
        g_uiBytes += std::strlen(arguments[i]);  // every argument is terminated
    }
}

void GlueCall(Wug::List<char*> const& arguments) {
    Glue(arguments);
    if (arguments.m_uiCount != 0 && g_uiDepth < 4) {
        ++g_uiDepth;
        Interpreter::m_pInstance->Call(arguments[0], "nested");
        --g_uiDepth;
    }
}

void Register(Interpreter& interpreter) {
    for (char const* name : {"log", "play", "sound", "anim", "walk", "event", "F"}) {
        interpreter.AddGlue(name, Glue);
    }
    interpreter.AddGlue("call", GlueCall);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static support::DebugCaptureGuard const s_quiet;
    std::string const script(reinterpret_cast<char const*>(data), size);
    support::ClearCaptured();
    g_uiCalls = 0;
    Interpreter interpreter;
    Register(interpreter);
    Interpreter::m_pInstance = &interpreter;
    interpreter.Call(script.c_str(), size % 2 == 0 ? "fuzz" : nullptr);
    // Every statement moves on by one byte at least, even one without its bracket (which is
    // reported and still called); a nested script is a copy of a part of the text.
    Check(g_uiCalls <= (script.size() + 1) * 5);
    interpreter.Call(nullptr, nullptr);
    Interpreter::m_pInstance = nullptr;
    return 0;
}
