// Host stand-in for the device platform's debug channel: the interface the module's debug
// output calls. Lines go to standard error and into a capture buffer (see DebugCapture.h).
#pragma once

namespace Halvorin {
namespace Vask {

// Severity of a debug line; the module writes all of its output at kDebugLevelInfo (2).
enum tDebugLevel {
    kDebugLevelError = 0,
    kDebugLevelWarning = 1,
    kDebugLevelInfo = 2,
    kDebugLevelVerbose = 3,
};

// One channel per module, named by the module number. Holds no resources, so it is usable
// from static initialisers before and after its own construction and destruction.
class CDebugVun {
public:
    constexpr explicit CDebugVun(unsigned moduleNumber) : m_uiModule(moduleNumber) {}
    CDebugVun(CDebugVun const&) = delete;
    CDebugVun& operator=(CDebugVun const&) = delete;

    // printf-style output of one line. Never allocates; output longer than the channel's
    // 1024-byte line is cut, except for the plain "%s" form, which is written whole.
    void DebugOut(tDebugLevel level, char const* format, ...) const
        __attribute__((format(printf, 3, 4)));

    unsigned GetModule() const { return m_uiModule; }

private:
    unsigned const m_uiModule;
};

}  // namespace Vask
}  // namespace Halvorin
