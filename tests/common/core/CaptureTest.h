// Test helpers around the debug channel stand-in's capture buffer, and for exact death-test
// messages.
#pragma once

#include "vask/DebugCapture.h"

#include <string>

namespace coretest {

inline std::string Captured() {
    return Halvorin::Vask::CapturedDebugText();
}

// An extended regular expression that matches exactly the given text.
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

}  // namespace coretest
