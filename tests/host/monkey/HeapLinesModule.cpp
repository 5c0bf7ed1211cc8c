// A stand-in title for the host's heap watch: a module whose application writes, on its first
// frame, the lines of the file named by GT_HEAP_LINES on the debug channel, as the title's state
// machine writes its heap line at each state's end. Exporting only CreateApp, as the game does.
#include "CAppInterface.h"
#include "vask/DebugVun.h"

#include <boost/shared_ptr.hpp>
#include <boost/throw_exception.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

class HeapLinesApp final : public CAppInterface {
public:
    void Enter() override {}
    void Update() override {
        if (m_bWritten) {
            return;
        }
        m_bWritten = true;
        char const* const path = std::getenv("GT_HEAP_LINES");
        FILE* const file = path != nullptr ? std::fopen(path, "r") : nullptr;
        if (file == nullptr) {
            return;
        }
        char line[1024];
        while (std::fgets(line, sizeof(line), file) != nullptr) {
            Halvorin::Vask::CDebugVun(0).DebugOut(Halvorin::Vask::kDebugLevelInfo, "%s", line);
        }
        std::fclose(file);
    }
    void Exit() override {}

private:
    bool m_bWritten = false;
};

}  // namespace

// Built without exceptions, as the game is: what Boost would throw ends the program.
namespace boost {

void throw_exception(std::exception const& e) {
    std::fprintf(stderr, "heap lines module: %s\n", e.what());
    std::abort();
}

void throw_exception(std::exception const& e, boost::source_location const&) {
    throw_exception(e);
}

}  // namespace boost

// The device's entry point returns a C++ object by its own signature, as the game module's does.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" __attribute__((visibility("default"))) boost::shared_ptr<CAppInterface> CreateApp(
    void*) {
    return boost::shared_ptr<CAppInterface>(new HeapLinesApp);
}
