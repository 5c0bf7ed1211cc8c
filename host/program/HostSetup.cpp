// The host program's common set-up.
#include "HostSetup.h"

#include "HostSettings.h"
#include "Speaker.h"
#include "Window.h"
#include "vask/AudioHost.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace host {

// The file name of the sound a window run writes, named in the note about a missing device.
constexpr char const kWindowSound[] = "run.wav";

void PrepareHost() {
    setenv("LP_NUM_THREADS", "1", 0);
    if (std::getenv("GT_TITLE_PATH") == nullptr) {
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
    }
    if (std::getenv("GT_SYSTEM_AUDIO_PATH") == nullptr) {
        HostSetSystemAudioPath(GT_SAMPLE_SYSTEM_AUDIO_DIR);
    }
    // Lines reach a pipe as they happen, not when the program ends.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

bool OpenWindowAndSpeaker(int const scale, bool const realTime, Window& window, Speaker& speaker) {
    std::string error;
    if (!window.Open(scale, error)) {
        std::fprintf(stderr, "globetrotter-host: --window needs a display: %s\n", error.c_str());
        return false;
    }
    if (!speaker.Open(error)) {
        std::printf("globetrotter-host: no sound device (%s); the sound goes to %s only\n",
                    error.c_str(), kWindowSound);
    }
    if (realTime) {
        Halvorin::Vask::HostSetAudioClock(Halvorin::Vask::kAudioClockRealTime);
    }
    return true;
}

bool ReadScript(std::string const& path, std::vector<script::FrameEvent>& events) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "globetrotter-host: cannot read the script %s\n", path.c_str());
        return false;
    }
    std::string const text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::vector<script::Step> steps;
    std::string error;
    if (!script::Parse(text, steps, error)) {
        std::fprintf(stderr, "globetrotter-host: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    events = script::Expand(steps);
    return true;
}

}  // namespace host
