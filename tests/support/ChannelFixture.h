// The sound channels' test fixture: a heap current for the whole test (and back to its free
// bytes at the end), a platform object with the missing-audio path, the channels built and
// closed as an engine build and teardown do, and a frame step that lets the audio service's
// clock run before the game thread issues posted starts.
#pragma once

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "base/Debug.h"
#include "memory/MEM_Heap.h"
#include "services/EngineServices.h"
#include "support/AudioFixture.h"
#include "support/BarePlatform.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace audiotest {

constexpr double kFrame = 1.0 / 60;
constexpr char kMissingAudio[] = "audio/missingaudio.wav";

class ChannelTest : public AudioTest {
protected:
    // Everything the test body allocates lands on this heap too, and a failure message may
    // outlive the test, so the heap lives for the whole process.
    static mem::Heap* TestHeap() {
        static constexpr unsigned kHeapSize = 32u << 20;
        static mem::Heap* const s_pHeap = new mem::Heap(
            static_cast<unsigned char*>(std::aligned_alloc(mem::kGranule, kHeapSize)), kHeapSize);
        return s_pHeap;
    }

    void SetUp() override {
        AudioTest::SetUp();
        Tone(kMissingAudio, 0.05);
        m_platform.m_sMissingAudioPath = kMissingAudio;
        m_uiFreeAtStart = TestHeap()->GetBytesAvailable();
        mem::PushHeap(TestHeap());
        grelm::StartService(grelm::kSoundChannels);
    }

    void TearDown() override {
        grelm::StopService(grelm::kSoundChannels);
        mem::PopHeap();
        EXPECT_EQ(TestHeap()->GetBytesAvailable(), m_uiFreeAtStart) << "the channels leaked";
        UnregisterAssertFunc();
        AudioTest::TearDown();
    }

    // One game frame: the time passes on the service's clock, then the frame's sound update.
    static void Frame(double const seconds = kFrame) {
        Advance(seconds);
        audio::SoundManager::Update(math::Fixed(seconds));
    }

    static void Frames(int const count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    static audio::SoundManager::tSoundInfo& Info(int const channel) {
        return *(*audio::SoundManager::s_vSounds)[static_cast<unsigned>(channel)];
    }

    static unsigned ChannelCount() {
        return audio::SoundManager::s_vSounds != nullptr ? audio::SoundManager::s_vSounds->m_uiCount
                                                         : 0;
    }

    // The service's view of the channel's current play; false when nothing plays there.
    static bool DeviceState(int const channel, Halvorin::Vask::tAudioPlayState& state) {
        return channel >= 0 && static_cast<unsigned>(channel) < ChannelCount() &&
               Halvorin::Vask::HostGetAudioPlayState(Info(channel).m_iAudioID, state);
    }

    // The file the channel plays now (its name under the title directory), or "".
    std::string Playing(int const channel) const {
        Halvorin::Vask::tAudioPlayState state;
        if (!DeviceState(channel, state)) {
            return "";
        }
        std::string const path = state.m_sPath;
        std::string const title = Title();
        return path.compare(0, title.size(), title) == 0 ? path.substr(title.size()) : path;
    }

    // Runs frames until the channel has played what it plays and then nothing (or until the
    // limit), and returns the files in the order they started.
    std::vector<std::string> PlaysOn(int const channel, int const frameLimit) {
        std::vector<std::string> plays;
        int lastID = 0;
        for (int i = 0; i <= frameLimit; ++i) {
            int const id = Info(channel).m_iAudioID;
            if (!Info(channel).m_bFree && id != lastID) {
                plays.push_back(Playing(channel));
                lastID = id;
            }
            if (Info(channel).m_bFree) {
                break;
            }
            Frame();
        }
        return plays;
    }

    support::BarePlatform m_platform;
    unsigned m_uiFreeAtStart = 0;
};

}  // namespace audiotest
