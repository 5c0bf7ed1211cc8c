// Shared by the audio tests: a private title directory with tone files written on demand, the
// audio service on its virtual clock, a listener that records completions with the thread that
// delivered them, and reading a WAV capture back.
#pragma once

#include "Tone.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"
#include "support/WavFile.h"
#include "vask/AudioHost.h"
#include "vask/AudioVun.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace audiotest {

constexpr unsigned kRate = Halvorin::Vask::kAudioMixRate;

// Frames of the mix in a length of seconds, as the service counts them.
inline std::uint32_t MixFrames(double const seconds) {
    return static_cast<std::uint32_t>(std::lround(seconds * kRate));
}

// One completion as a listener saw it.
struct Completion {
    Halvorin::Vask::tAudioID m_iID;
    Halvorin::Vask::tAudioPayload m_uiPayload;
    pthread_t m_thread;
};

class RecordingListener : public Halvorin::Vask::IEventListener {
public:
    RecordingListener() : IEventListener(kTypes, 1) {}

    int Notify(Halvorin::Vask::IEventMessage const& message) override {
        auto const& audio = static_cast<Halvorin::Vask::CAudioEventMessage const&>(message);
        std::lock_guard<std::mutex> const lock(m_mutex);
        m_aCompletions.push_back({audio.GetAudioID(), audio.GetPayload(), pthread_self()});
        return 1;
    }

    std::vector<Completion> Completions() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        return m_aCompletions;
    }

private:
    static constexpr Halvorin::Vask::tEventType kTypes[] = {Halvorin::Vask::kAudioCompletedEvent};
    std::mutex m_mutex;
    std::vector<Completion> m_aCompletions;
};

// A scratch title of its own, the service reset and on its virtual clock, debug echo off.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Halvorin::Vask::HostSetAudioClock(Halvorin::Vask::kAudioClockVirtual);
        Halvorin::Vask::HostResetAudio();
    }

    void TearDown() override { Halvorin::Vask::HostResetAudio(); }

    // Writes a sine tone into the title directory (sub-directories made) and returns its
    // name relative to the title directory.
    std::string Tone(std::string const& name, double const seconds,
                     tone::WavFormat const format = {kRate, 1, 16}, double const frequency = 440,
                     double const amplitude = 0.5) {
        std::vector<double> samples =
            tone::Melody(format.m_uiRate, {{frequency, seconds, amplitude}});
        if (format.m_uiChannels == 2) {
            samples = tone::Stereo(samples, 1, 1);
        }
        EXPECT_TRUE(m_title.WriteTitle(name, tone::WavBytes(format, samples))) << name;
        return name;
    }

    // A file that exists but is no sound.
    std::string Broken(std::string const& name) {
        support::Bytes const text = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
        EXPECT_TRUE(m_title.WriteTitle(name, text)) << name;
        return name;
    }

    std::string Title(std::string const& name = "") const { return m_title.Title(name); }

    static void Advance(double const seconds) {
        Halvorin::Vask::HostAdvanceAudioClock(
            static_cast<std::uint64_t>(std::lround(seconds * 1e6)));
    }

    support::DebugCaptureGuard const m_capture;
    support::ScratchTitle const m_title{"audio"};
};

}  // namespace audiotest
