// Host-only controls of the audio service stand-in: its clock, the WAV capture of what it mixes,
// the playback sink a window can hand the mix to, and a hook into its decoding.
#pragma once

#include "vask/AudioVun.h"

#include <cstdint>

namespace Halvorin {
namespace Vask {

// The mix: interleaved stereo 16-bit samples at this rate.
constexpr unsigned kAudioMixRate = 44100;
constexpr unsigned kAudioMixChannels = 2;

enum tAudioClock {
    // Time passes only through HostAdvanceAudioClock: runs and their captures are reproducible.
    // The default, for tests and scripted runs with a fixed frame time.
    kAudioClockVirtual = 0,
    // The service's thread follows the wall clock by itself, as a device does.
    kAudioClockRealTime = 1,
};

void HostSetAudioClock(tAudioClock clock);
tAudioClock HostGetAudioClock();

// Virtual clock only (ignored otherwise): mixes the next microseconds of audio and returns once
// the completions that fall in them have been delivered. Blocks while the service's thread
// notifies listeners, so it must not be called from a listener or while holding a lock that a
// listener takes.
void HostAdvanceAudioClock(std::uint64_t microseconds);
// Frames mixed since the service first ran.
std::uint64_t HostGetAudioFrames();

// Two more files of a capture, the stems of its mix: the plays of files whose path holds one of
// the marks (such as a title's folder of spoken lines), and every other play. Each has the mix's
// layout and length; the two add up to the mix, each cut to 16 bits on its own.
struct tAudioStems {
    char const* m_sMarkedPath;
    char const* m_sOtherPath;
    char const* const* m_asMarks;
    unsigned m_uiMarks;
};

// Writes everything mixed from now on into a WAV file (44.1 kHz, 16-bit, stereo), and with
// stems those two files beside it, replacing the capture running before. False, with a line on
// standard error, when a file cannot be made (then nothing is captured).
bool HostStartAudioCapture(char const* path, tAudioStems const* stems = nullptr);
// Completes the files' headers and closes them; false when no capture ran or writing failed.
bool HostStopAudioCapture();
// Samples of the running capture's mix, or of the one stopped last, that were beyond full scale
// and cut to it (each channel's sample counts): 0 for a mix that never clipped.
std::uint64_t HostGetAudioCaptureClipped();

// Receives each mixed block on the service's thread (frames are stereo pairs), e.g. to queue
// it on a sound card. The sink must not call the service. Null removes it.
typedef void (*tAudioSink)(void* user, std::int16_t const* samples, unsigned frames);
void HostSetAudioSink(tAudioSink sink, void* user);

// Called on the service's decoding thread before each slice of a file is decoded, without the
// service's lock (tests: which thread decodes; a decode held back). Null removes it. Returns
// once no call of the hook it replaces runs, so it must not be called while that hook is held.
typedef void (*tAudioDecodeHook)(void* user);
void HostSetAudioDecodeHook(tAudioDecodeHook hook, void* user);

// Stops every play without messages, withdraws undelivered completions and forgets the cached
// decodes. The clock and a running capture go on.
void HostResetAudio();
// Plays not yet finished or stopped.
unsigned HostGetPlayingCount();

// What the service holds for one play, for tests and diagnostics.
struct tAudioPlayState {
    tAudioVolume m_uiVolume;
    tAudioPan m_iPan;
    bool m_bPaused;
    bool m_bLooped;
    std::uint32_t m_uiPosition;  // frames of the mix played so far (within the current loop)
    std::uint32_t m_uiLength;    // the sound's length in frames of the mix (once decoded: the
                                 // state waits for the decode)
    char m_sPath[1024];          // the file, as found
};
// False when the id is not playing.
bool HostGetAudioPlayState(tAudioID id, tAudioPlayState& state);

}  // namespace Vask
}  // namespace Halvorin
