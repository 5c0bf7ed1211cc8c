// Fuzz target: any text as an input script. A script that reads must lay out on frames in
// order, with every touch on the screen.
#include "script/Script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const text(reinterpret_cast<char const*>(data), size);
    std::vector<script::Step> steps;
    std::string error;
    if (!script::Parse(text, steps, error)) {
        if (error.compare(0, 5, "line ") != 0) {
            std::abort();
        }
        return 0;
    }
    std::vector<script::FrameEvent> const events = script::Expand(steps);
    int frame = 0;
    for (script::FrameEvent const& event : events) {
        bool const onScreen = event.x >= 0 && event.x < script::kScreenWidth && event.y >= 0 &&
                              event.y < script::kScreenHeight;
        if (event.frame < frame || !onScreen) {
            std::abort();
        }
        frame = event.frame;
    }
    return 0;
}
