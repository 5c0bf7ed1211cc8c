// The host program's common set-up.
#include "HostSetup.h"

#include "CSystemData.h"
#include "HostSettings.h"
#include "Play.h"
#include "Speaker.h"
#include "Window.h"
#include "io/IO_Archiver.h"
#include "platform/TobbPlatform.h"
#include "vask/AudioHost.h"
#include "vask/OpenGLConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

// The device's master heap: 7 MiB.
constexpr int kMasterHeapSize = 7 * 1024 * 1024;

// The file name of the sound a window run writes, named in the note about a missing device.
constexpr char const kWindowSound[] = "run.wav";

// The built defaults are set only when the environment variable is unset, so a user's
// GT_TITLE_PATH or GT_SYSTEM_AUDIO_PATH wins. setvbuf is valid only before any other operation on
// stdout, so this must run before anything is printed.
void PrepareHost() {
    if (std::getenv("GT_TITLE_PATH") == nullptr) {
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
    }
    if (std::getenv("GT_SYSTEM_AUDIO_PATH") == nullptr) {
        HostSetSystemAudioPath(GT_SAMPLE_SYSTEM_AUDIO_DIR);
    }
    // Lines reach a pipe as they happen, not when the program ends.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CatchStopSignals();
}

bool StartEngine() {
    grelm::Platform::Init(kMasterHeapSize, 60, true, true);
    // The platform that Init made is taken to be a TobbPlatform; the cast is not checked at run
    // time.
    auto* const platform = static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
    if (platform->m_pGLConfig->GetFailure() != nullptr) {
        std::fprintf(stderr, "globetrotter-host: no GL surface: %s\n",
                     platform->m_pGLConfig->GetFailure());
        return false;
    }
    platform->m_sMissingImagePath = "stock/missingimage.png";
    platform->m_sMissingAudioPath = "audio/missingaudio.wav";
    if (!io::Archiver::LoadArc("data.arc")) {
        std::fprintf(stderr, "globetrotter-host: the title's archive %sdata.arc is damaged\n",
                     CSystemData::Instance()->GetCurrentTitlePath());
        return false;
    }
    return true;
}

void StopEngine() {
    io::Archiver::DestroyArchive();
    grelm::Platform::Cleanup();
}

// The file is opened, checked with fstat, and then read for one byte. This catches a path that
// opens but cannot be read, as well as one that is not a regular file. An empty data.arc passes
// here, because the read returns 0 rather than an error; LoadArc in StartEngine decides about its
// contents.
bool CheckTitleArchive() {
    std::string const path =
        std::string(CSystemData::Instance()->GetCurrentTitlePath()) + "data.arc";
    int const file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    char const* reason = nullptr;
    // When open fails, the short-circuit skips fstat, so errno still holds open's reason.
    if (file < 0 || fstat(file, &info) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = "not a file";
    } else {
        char byte = 0;
        reason = read(file, &byte, 1) < 0 ? std::strerror(errno) : nullptr;
    }
    // The descriptor is closed on every path that opened it, including the failure paths, before
    // the verdict is printed.
    if (file >= 0) {
        close(file);
    }
    if (reason != nullptr) {
        std::fprintf(stderr, "globetrotter-host: the title's archive %s cannot be read: %s\n",
                     path.c_str(), reason);
    }
    return reason == nullptr;
}

// text is left untouched only when open fails. It is cleared once the file is open, so a failed
// fstat, a directory or a read error leaves text empty or partly filled while error holds the
// reason.
bool ReadTextFile(std::string const& path, std::string& text, std::string& error) {
    int const file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info;
    bool ok = fstat(file, &info) == 0;
    if (ok && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        ok = false;
    }
    text.clear();
    // The file is read in 16 KiB chunks until read returns 0, so files of any size are read whole.
    char buffer[16384];
    while (ok) {
        ssize_t const count = read(file, buffer, sizeof(buffer));
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else {
            // An interrupted read (EINTR) is retried. Any other error ends the loop with errno
            // kept for strerror below; the message is taken before close can change errno.
            ok = errno == EINTR;
        }
    }
    if (!ok) {
        error = std::strerror(errno);
    }
    close(file);
    return ok;
}

// A missing display is fatal. A missing audio device is only a note on standard output, and the
// run goes on with the sound written to the file alone. The real-time audio clock is set only once
// both devices have been tried.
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

// events is changed only when both reading and parsing succeed. Parse errors are prefixed with the
// script's path, and the steps are then expanded into per-frame events.
bool ReadScript(std::string const& path, std::vector<script::FrameEvent>& events) {
    std::string text;
    std::string error;
    if (!ReadTextFile(path, text, error)) {
        std::fprintf(stderr, "globetrotter-host: cannot read the script %s: %s\n", path.c_str(),
                     error.c_str());
        return false;
    }
    std::vector<script::Step> steps;
    if (!script::Parse(text, steps, error)) {
        std::fprintf(stderr, "globetrotter-host: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    events = script::Expand(steps);
    return true;
}

// The clipped count is cast to unsigned long long so that it matches %llu whatever type the audio
// host returns.
void ReportSound(std::string const& path) {
    std::printf("globetrotter-host: wrote %s (%llu samples clipped)\n", path.c_str(),
                static_cast<unsigned long long>(Halvorin::Vask::HostGetAudioCaptureClipped()));
}

}  // namespace host
