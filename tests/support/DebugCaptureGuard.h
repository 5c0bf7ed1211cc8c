// The debug channel stand-in's output for the length of a test (or a fuzz process): standard
// error stays quiet and the capture starts empty; the echo comes back when the guard goes.
#pragma once

#include "vask/DebugCapture.h"

#include <string>

namespace support {

class DebugCaptureGuard {
public:
    DebugCaptureGuard() {
        Halvorin::Vask::SetDebugEcho(false);
        Halvorin::Vask::ClearDebugCapture();
    }
    ~DebugCaptureGuard() { Halvorin::Vask::SetDebugEcho(true); }
    DebugCaptureGuard(DebugCaptureGuard const&) = delete;
    DebugCaptureGuard& operator=(DebugCaptureGuard const&) = delete;
};

// What the debug channel has written since the capture was last cleared.
inline std::string Captured() {
    return Halvorin::Vask::CapturedDebugText();
}

inline void ClearCaptured() {
    Halvorin::Vask::ClearDebugCapture();
}

// The sounds asked for in the debug text, in order, each followed by ';': a sound id or file that
// the title lacks names itself in the sound manager's warning as it plays or queues.
inline std::string SoundsAsked(std::string const& text) {
    std::string const mark = "Failed to load sound file ";
    std::string sounds;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        at += mark.size();
        sounds += text.substr(at, text.find('\n', at) - at) + ";";
    }
    return sounds;
}

// An extended regular expression that matches exactly the given text, for the messages of death
// tests.
inline std::string ExactRegex(std::string const& text) {
    std::string regex = "^";
    for (char const ch : text) {
        if (std::string("\\^$.|?*+()[]{}").find(ch) != std::string::npos) {
            regex += '\\';
        }
        regex += ch;
    }
    return regex + "$";
}

}  // namespace support
