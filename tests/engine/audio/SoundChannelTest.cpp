// Sound channels against the audio service stand-in: loops, queues, mute, fades, pan and stop,
// the failure paths, and the completion handler's start requests.
#include "support/ChannelFixture.h"

#include "core/LinkedList.h"
#include "base/Str.h"

namespace {

using audio::Sound;
using audio::SoundManager;
using audiotest::ChannelTest;
using Halvorin::Vask::tAudioPlayState;
using support::Captured;

// ---- Loops and queues ----

struct PlayCase {
    // Used both as the instantiated test's name and by PrintTo.
    char const* m_sName;
    // Loop flag for main.wav only.
    bool m_bLoop;
    std::vector<char const*> m_aQueued;  // queued while the first play runs
    // Files started on the channel, in order, over the 45 frames PlaysOn runs.
    std::vector<std::string> m_aExpected;
    // Whether the channel still holds a sound after those frames.
    bool m_bPlayingAfter;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(PlayCase const& c, std::ostream* out) {
    *out << c.m_sName;
}

class SequenceTest : public ChannelTest, public ::testing::WithParamInterface<PlayCase> {};

// What plays on the handle's channel, in order, and whether the channel ends.
TEST_P(SequenceTest, ChannelPlaysItsFilesInOrder) {
    PlayCase const& c = GetParam();
    for (char const* name : {"main.wav", "a.wav", "b.wav"}) {
        Tone(name, 0.11);
    }
    Sound sound(SoundManager::kVolumePreset0);
    // The test expects this first start to take channel 0.
    sound.QueueOrPlay("main.wav", "main", c.m_bLoop, true);
    int const channel = sound.GetChannel();
    ASSERT_EQ(channel, 0);
    EXPECT_STREQ(sound.GetName(), "main");
    for (char const* file : c.m_aQueued) {
        // Queued files are given loop true, yet the expected lists show each played once and the
        // channel ending after the last one.
        sound.QueueOrPlay(file, file, true, true);
    }
    // Looping 0.11 s plays restart every 7 frames, so seven starts fit in 45 frames: frames 0, 7,
    // 14, 21, 28, 35 and 42.
    EXPECT_EQ(PlaysOn(channel, 45), c.m_aExpected);
    EXPECT_EQ(sound.IsPlaying(), c.m_bPlayingAfter);
    EXPECT_EQ(!Info(channel).m_bFree, c.m_bPlayingAfter);
    // An ended channel is freed, and its handle goes back to channel -1 and an empty name, with
    // nothing left playing on the device.
    if (!c.m_bPlayingAfter) {
        EXPECT_EQ(sound.GetChannel(), -1);
        EXPECT_STREQ(sound.GetName(), "");
        EXPECT_EQ(Halvorin::Vask::HostGetPlayingCount(), 0u);
    }
    // The looping case would otherwise still own channel 0 here.
    sound.StopIfPlaying();
}

INSTANTIATE_TEST_SUITE_P(
    Plays, SequenceTest,
    ::testing::Values(
        PlayCase{"once", false, {}, {"main.wav"}, false},
        // 0.11 s plays restart at the frame after their completion: every 7 frames.
        PlayCase{"loop", true, {}, std::vector<std::string>(7, "main.wav"), true},
        PlayCase{
            "loop_then_queue", true, {"a.wav", "b.wav"}, {"main.wav", "a.wav", "b.wav"}, false},
        PlayCase{"once_then_queue", false, {"a.wav"}, {"main.wav", "a.wav"}, false}),
    [](auto const& info) { return std::string(info.param.m_sName); });

// A changed loop file takes over at the next completion; no file ends the loop.
TEST_F(ChannelTest, ChangeLoopSwitchesOrEndsTheLoop) {
    Tone("a.wav", 0.11);
    Tone("b.wav", 0.11);
    int const channel =
        SoundManager::PlayChangingLoop("a.wav", "a", SoundManager::kVolumePreset0, false, true);
    // The change is made before a.wav's first completion, so a.wav plays once and b.wav starts at
    // frames 7 and 14 of the 16.
    SoundManager::ChangeLoop(channel, "b.wav", "b", false, true);
    EXPECT_EQ(PlaysOn(channel, 16), (std::vector<std::string>{"a.wav", "b.wav", "b.wav"}));
    // No file ends the loop at its next completion, which comes within the 8 frames.
    SoundManager::ChangeLoop(channel, nullptr, nullptr, false, true);
    Frames(8);
    EXPECT_TRUE(Info(channel).m_bFree);
}

// The queue a handle stored plays again, once each, after a stop.
TEST_F(ChannelTest, StoredQueuePlaysAgain) {
    for (char const* name : {"main.wav", "a.wav", "b.wav"}) {
        Tone(name, 0.11);
    }
    Sound sound(SoundManager::kVolumePreset0);
    sound.QueueOrPlay("main.wav", "main", true, true);
    sound.QueueOrPlay("a.wav", "a", false, true);
    sound.QueueOrPlay("b.wav", "b", false, true);
    // The stored queue holds a.wav and b.wav waiting behind the looping main.wav.
    sound.StoreCurrentQueue();
    sound.StopIfPlaying();
    sound.PlayOldQueue();
    // PlayOldQueue must start on a channel again after the stop freed the old one.
    ASSERT_NE(sound.GetChannel(), -1);
    EXPECT_EQ(PlaysOn(sound.GetChannel(), 30), (std::vector<std::string>{"b.wav"}));
}

// ---- Volume, mute, fade and pan ----

TEST_F(ChannelTest, DeviceVolumeFollowsPresetAndVolume) {
    Tone("a.wav", 1.0);
    struct Case {
        SoundManager::eVolumePreset m_ePreset;
        double m_dVolume;  // set after the start; negative leaves it at 1.0
        // Expected device volume on the 0 to 100 scale.
        int m_iDevice;
    } const cases[] = {
        {SoundManager::kVolumePreset0, -1, 100},
        {SoundManager::kVolumePreset3, -1, 60},
        {SoundManager::kVolumePreset11, -1, 75},
        {SoundManager::kVolumePreset1, -1, 80},
        // (0.5 x 0.8) truncates to 0.39999 before the x 100.
        {SoundManager::kVolumePreset0, 0.5, 50},
        {SoundManager::kVolumePreset2, 0.5, 39},
    };
    for (Case const& c : cases) {
        int const channel =
            SoundManager::PlayChangingLoop("a.wav", nullptr, c.m_ePreset, false, true);
        if (c.m_dVolume >= 0) {
            // SetVolume scales the preset's level, so 0.5 on preset 0 gives 50.
            SoundManager::SetVolume(channel, c.m_dVolume);
        }
        tAudioPlayState state;
        ASSERT_TRUE(DeviceState(channel, state));
        EXPECT_EQ(state.m_uiVolume, c.m_iDevice) << "preset " << c.m_ePreset;
        // Each case stops its channel so the cases do not pile up channels.
        SoundManager::Stop(channel, false);
    }
}

TEST_F(ChannelTest, MuteSilencesThePresetAndRestoresItsVolumes) {
    Tone("a.wav", 1.0);
    struct Case {
        char const* m_sName;
        bool m_bMuteBeforeStart;
        SoundManager::eVolumePreset m_eMuted;
        int m_iWhileMuted;
        int m_iAfterUnmute;
    } const cases[] = {
        {"muted while playing", false, SoundManager::kVolumePreset2, 0, 39},
        {"started while muted", true, SoundManager::kVolumePreset2, 0, 39},
        {"another preset muted", false, SoundManager::kVolumePreset1, 39, 39},
    };
    for (Case const& c : cases) {
        if (c.m_bMuteBeforeStart) {
            SoundManager::MuteChannel(c.m_eMuted, true);
        }
        int const channel = SoundManager::PlayChangingLoop(
            "a.wav", nullptr, SoundManager::kVolumePreset2, false, true);
        SoundManager::SetVolume(channel, 0.5);  // while muted only remembered
        // In the started-while-muted case this mutes a preset that is already muted, which must
        // change nothing.
        SoundManager::MuteChannel(c.m_eMuted, true);
        tAudioPlayState state;
        ASSERT_TRUE(DeviceState(channel, state));
        EXPECT_EQ(state.m_uiVolume, c.m_iWhileMuted) << c.m_sName;
        // Unmuting applies the remembered 0.5 volume to preset 2's level, giving 39; muting preset
        // 1 never touched this channel.
        SoundManager::MuteChannel(c.m_eMuted, false);
        ASSERT_TRUE(DeviceState(channel, state));
        EXPECT_EQ(state.m_uiVolume, c.m_iAfterUnmute) << c.m_sName;
        SoundManager::Stop(channel, false);
    }
}

// A loop that restarts while its preset is muted restarts silent.
TEST_F(ChannelTest, MutedLoopRestartsSilent) {
    Tone("a.wav", 0.11);
    Sound sound(SoundManager::kVolumePreset2);
    sound.QueueOrPlay("a.wav", "a", true, true);
    SoundManager::MuteChannel(SoundManager::kVolumePreset2, true);
    int const first = Info(sound.GetChannel()).m_iAudioID;
    // A 0.11 s play completes within 8 frames, and a new audio ID proves the loop restarted.
    Frames(8);
    ASSERT_NE(Info(sound.GetChannel()).m_iAudioID, first);
    tAudioPlayState state;
    ASSERT_TRUE(DeviceState(sound.GetChannel(), state));
    // The restarted play takes the muted volume, not the preset's.
    EXPECT_EQ(state.m_uiVolume, 0);
}

TEST_F(ChannelTest, FadeReachesItsTarget) {
    Tone("a.wav", 3.0);
    struct Case {
        char const* m_sName;
        double m_dTarget;
        double m_dSeconds;
        int m_iFrames;
        int m_iDevice;
        bool m_bActiveAfter;
    } const cases[] = {
        {"no time: at once", 0.0, 0, 1, 0, false},
        {"half way down", 0.0, 1.0, 30, 50, true},
        {"all the way down", 0.0, 1.0, 61, 0, false},
        {"half way to a quarter", 0.25, 0.5, 15, 62, true},
    };
    for (Case const& c : cases) {
        Sound sound(SoundManager::kVolumePreset0);
        sound.QueueOrPlay("a.wav", "a", false, true);
        sound.SetVolumeFader(c.m_dTarget, c.m_dSeconds);
        Frames(c.m_iFrames);
        tAudioPlayState state;
        ASSERT_TRUE(DeviceState(sound.GetChannel(), state)) << c.m_sName;
        EXPECT_NEAR(state.m_uiVolume, c.m_iDevice, 1) << c.m_sName;
        EXPECT_EQ(Info(sound.GetChannel()).m_bFadeActive, c.m_bActiveAfter) << c.m_sName;
        sound.StopIfPlaying();
    }
}

// The game's frame issues starts without fading: UpdateNoFadeOrPan leaves the volume alone.
TEST_F(ChannelTest, FrameUpdateWithoutFadesLeavesVolume) {
    Tone("a.wav", 1.0);
    int const channel =
        SoundManager::PlayChangingLoop("a.wav", nullptr, SoundManager::kVolumePreset0, false, true);
    SoundManager::SetVolumeFader(channel, 0, 0.1);
    for (int i = 0; i < 10; ++i) {
        // The clock and the update get the same step, and 10 frames are more than the 0.1 s fade
        // asked for.
        Advance(audiotest::kFrame);
        SoundManager::UpdateNoFadeOrPan(math::Fixed(audiotest::kFrame));
    }
    tAudioPlayState state;
    ASSERT_TRUE(DeviceState(channel, state));
    // The fade to 0 was never applied, so the volume stays at full.
    EXPECT_EQ(state.m_uiVolume, 100);
}

TEST_F(ChannelTest, PanReachesTheDevice) {
    Tone("a.wav", 1.0);
    int const channel =
        SoundManager::PlayChangingLoop("a.wav", nullptr, SoundManager::kVolumePreset0, false, true);
    struct Case {
        math::Fixed m_fPan;
        int m_iDevice;
    } const cases[] = {{math::Fixed::FromRaw(0x8000), 50},
                       {math::Fixed::FromRaw(-0x10000), -100},
                       {math::Fixed::FromRaw(0x10000), 100},
                       {0, 0}};
    for (Case const& c : cases) {
        SoundManager::SetPan(channel, c.m_fPan);
        tAudioPlayState state;
        ASSERT_TRUE(DeviceState(channel, state));
        EXPECT_EQ(state.m_iPan, c.m_iDevice) << c.m_fPan.Raw();
    }
}

TEST_F(ChannelTest, PauseHoldsTheChannel) {
    Tone("a.wav", 0.11);
    Sound sound(SoundManager::kVolumePreset0);
    sound.QueueOrPlay("a.wav", "a", false, true);
    sound.Pause();
    // Twenty frames are well past the 0.11 s length, yet the paused channel stays held.
    Frames(20);
    EXPECT_TRUE(sound.IsPlaying());
    tAudioPlayState state;
    ASSERT_TRUE(DeviceState(sound.GetChannel(), state));
    EXPECT_TRUE(state.m_bPaused);
    sound.UnPause();
    // After the pause is lifted the rest of the play ends within 8 frames.
    Frames(8);
    EXPECT_FALSE(sound.IsPlaying());
}

// ---- Stop ----

TEST_F(ChannelTest, StopEndsTheChannelWhateverItHolds) {
    for (char const* name : {"main.wav", "a.wav"}) {
        Tone(name, 0.11);
    }
    enum When { kWhilePlaying, kAfterCompletionBeforeFrame, kWithQueue };
    struct Case {
        char const* m_sName;
        When m_eWhen;
    } const cases[] = {
        {"while playing", kWhilePlaying},
        // The completion has posted the loop's restart; the stop must withdraw it.
        {"between completion and frame", kAfterCompletionBeforeFrame},
        {"with a queue", kWithQueue},
    };
    for (Case const& c : cases) {
        Sound sound(SoundManager::kVolumePreset0);
        sound.QueueOrPlay("main.wav", "main", true, true);
        int const channel = sound.GetChannel();
        if (c.m_eWhen == kWithQueue) {
            sound.QueueOrPlay("a.wav", "a", false, true);
        }
        if (c.m_eWhen == kAfterCompletionBeforeFrame) {
            // Advancing the clock past the 0.11 s completion posts the loop's restart without
            // running a frame.
            Advance(0.12);
            ASSERT_EQ(SoundManager::s_llStartAudioRequests->GetCount(), 1) << c.m_sName;
        }
        sound.StopIfPlaying();
        // The stop must remove the posted restart, or the next frame would start the channel
        // again.
        EXPECT_EQ(SoundManager::s_llStartAudioRequests->GetCount(), 0) << c.m_sName;
        Frames(20);
        EXPECT_TRUE(Info(channel).m_bFree) << c.m_sName;
        // The queue and the next-loop entry are cleared with the channel.
        EXPECT_EQ(Info(channel).m_plQueue, nullptr) << c.m_sName;
        EXPECT_EQ(Info(channel).m_pNextLoop, nullptr) << c.m_sName;
        EXPECT_EQ(sound.GetChannel(), -1) << c.m_sName;
        EXPECT_EQ(Halvorin::Vask::HostGetPlayingCount(), 0u) << c.m_sName;
    }
}

// A stop withdraws only its own channel's posted starts.
TEST_F(ChannelTest, StopKeepsOtherChannelsRequests) {
    Tone("a.wav", 0.11);
    Sound first(SoundManager::kVolumePreset0), second(SoundManager::kVolumePreset0);
    first.QueueOrPlay("a.wav", "a", true, true);
    second.QueueOrPlay("a.wav", "a", true, true);
    Advance(0.12);
    // Each loop's completion has posted its own restart.
    ASSERT_EQ(SoundManager::s_llStartAudioRequests->GetCount(), 2);
    first.StopIfPlaying();
    // The frame runs the restart that is left, so only the second channel plays.
    Frame();
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(Halvorin::Vask::HostGetPlayingCount(), 1u);
}

TEST_F(ChannelTest, StopAllSoundsAndCloseEndEverything) {
    Tone("a.wav", 0.11);
    Sound music(SoundManager::kVolumePreset2), voice(SoundManager::kVolumePreset0);
    music.QueueOrPlay("a.wav", "music", true, true);
    voice.QueueOrPlay("a.wav", "voice", true, true);
    Advance(0.12);
    // StopAllSounds also clears the posted restarts.
    SoundManager::StopAllSounds();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(SoundManager::s_llStartAudioRequests->GetCount(), 0);
    Frame();
    EXPECT_EQ(Halvorin::Vask::HostGetPlayingCount(), 0u);
    // Clear releases the channel table, leaving it null.
    SoundManager::Clear();
    EXPECT_EQ(SoundManager::s_vSounds, nullptr);
}

// ---- Failures ----

// A refused start leaves the channel free under its own number: the other channels, their
// handles and their posted starts keep theirs.
TEST_F(ChannelTest, FailedStartKeepsChannelNumbers) {
    Tone("a.wav", 0.11);
    Broken("broken.wav");
    Sound first(SoundManager::kVolumePreset0), middle(SoundManager::kVolumePreset0),
        last(SoundManager::kVolumePreset0);
    for (Sound* sound : {&first, &middle, &last}) {
        sound->QueueOrPlay("a.wav", "a", true, true);
    }
    middle.StopIfPlaying();
    // Stopping the middle handle freed channel 1 while channels 0 and 2 keep looping.
    Advance(0.12);  // the loops' restarts are posted for channels 0 and 2
    Sound failed(SoundManager::kVolumePreset0);
    failed.QueueOrPlay("broken.wav", "broken", false, true);
    EXPECT_EQ(failed.GetChannel(), -1);
    EXPECT_STREQ(failed.GetName(), "");
    // The failed start neither adds a channel nor closes the gap at channel 1.
    EXPECT_EQ(ChannelCount(), 3u);
    EXPECT_TRUE(Info(1).m_bFree);
    EXPECT_EQ(Info(1).m_pNextLoop, nullptr);
    EXPECT_NE(Captured().find("StartAudio return  - kNoAudioID"), std::string::npos);
    // The frame runs the posted restarts on their original channels, so the last handle still
    // finds channel 2.
    Frame();
    EXPECT_EQ(last.GetChannel(), 2);
    EXPECT_EQ(Playing(2), "a.wav");
    last.StopIfPlaying();
    EXPECT_EQ(Playing(2), "");
    EXPECT_EQ(Playing(0), "a.wav");
    Sound next(SoundManager::kVolumePreset0);
    next.QueueOrPlay("a.wav", "a", false, true);
    // The free channel 1 is taken before any new channel is added.
    EXPECT_EQ(next.GetChannel(), 1);
}

TEST_F(ChannelTest, FailedSteadyLoopFreesItsChannel) {
    Broken("broken.wav");
    Tone("a.wav", 0.11);
    // The failed steady loop returns -1 and leaves channel 0 free.
    EXPECT_EQ(SoundManager::PlaySteadyLoop("broken.wav", SoundManager::kVolumePreset1), -1);
    EXPECT_TRUE(Info(0).m_bFree);
    int const channel = SoundManager::PlaySteadyLoop("a.wav", SoundManager::kVolumePreset1);
    EXPECT_EQ(channel, 0);
    // After 30 frames the steady loop still plays on channel 0 and keeps its mark.
    Frames(30);
    EXPECT_EQ(Playing(channel), "a.wav");
    EXPECT_TRUE(Info(channel).m_bSteadyLoop);
}

// A queued file that exists but cannot be played ends the channel when its turn comes.
TEST_F(ChannelTest, UnplayableNextFileEndsTheChannel) {
    Tone("a.wav", 0.11);
    Broken("broken.wav");
    Sound sound(SoundManager::kVolumePreset0);
    sound.QueueOrPlay("a.wav", "a", false, true);
    sound.QueueOrPlay("broken.wav", "broken", false, true);
    // Within 10 frames a.wav completes and broken.wav fails to start, so the channel is freed and
    // its queue dropped.
    Frames(10);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_TRUE(Info(0).m_bFree);
    EXPECT_EQ(Info(0).m_plQueue, nullptr);
}

// The handler passed to RegisterAssertFunc captures nothing, so it counts through this file-scope
// variable.
int l_iAssertions = 0;

// A missing file plays the missing-audio file in its place.
TEST_F(ChannelTest, MissingFilePlaysTheMissingAudioFile) {
    Sound sound(SoundManager::kVolumePreset0);
    // A relative path that does not exist plays the missing-audio file and logs a warning.
    sound.QueueOrPlay("audio/absent.wav", "absent", false, true);
    ASSERT_NE(sound.GetChannel(), -1);
    EXPECT_EQ(Playing(sound.GetChannel()), audiotest::kMissingAudio);
    EXPECT_NE(Captured().find("WARNING: Failed to load sound file audio/absent.wav"),
              std::string::npos);
}

// A missing file named by its full path loops the missing-audio file, found in the title
// directory at every completion.
TEST_F(ChannelTest, MissingFullPathLoopsTheMissingAudioFile) {
    l_iAssertions = 0;
    RegisterAssertFunc([](char const*, char const*, int, char const*) { ++l_iAssertions; });
    Sound sound(SoundManager::kVolumePreset0);
    sound.QueueOrPlay(Title("absent.wav").c_str(), "absent", true, false);
    int const channel = sound.GetChannel();
    ASSERT_NE(channel, -1);
    int const first = Info(channel).m_iAudioID;
    // Within 10 frames the loop restarts, getting a new audio ID, still with the missing-audio
    // file and without raising an assertion.
    Frames(10);
    EXPECT_NE(Info(channel).m_iAudioID, first);
    EXPECT_EQ(Playing(channel), audiotest::kMissingAudio);
    EXPECT_EQ(l_iAssertions, 0);
}

// The capture-free handler stores the reported line and message here.
int l_iAssertLine = 0;
char l_sAssertMessage[64];

// Without a missing-audio path a missing file stops the program; with the assertion caught,
// the start fails and nothing is left behind.
TEST_F(ChannelTest, MissingFileWithoutMissingAudioPathAsserts) {
    m_platform.m_sMissingAudioPath = nullptr;
    l_iAssertLine = 0;
    RegisterAssertFunc([](char const* message, char const* file, int line, char const*) {
        // The line is kept only when the report names SoundManager; any other source gives -1, so
        // the expected line cannot match by chance.
        l_iAssertLine = std::string(file) == "SoundManager" ? line : -1;
        str::cpy(l_sAssertMessage, sizeof(l_sAssertMessage), message);
    });
    EXPECT_EQ(SoundManager::PlayChangingLoop("absent.wav", "x", SoundManager::kVolumePreset0, false,
                                             true),
              -1);
    EXPECT_EQ(l_iAssertLine, 860);
    EXPECT_STREQ(l_sAssertMessage, "\"Sound file not found on disk!\"");
    EXPECT_NE(Captured().find("Couldn't open " + Title("absent.wav")), std::string::npos);
    // The steady-loop path reports from another line, which the second check tells apart.
    l_iAssertLine = 0;
    EXPECT_EQ(SoundManager::PlaySteadyLoop("absent.wav", SoundManager::kVolumePreset0), -1);
    EXPECT_EQ(l_iAssertLine, 745);
    // The failed steady loop leaves channel 0 free.
    EXPECT_TRUE(Info(0).m_bFree);
}

// The name keeps at most 254 characters; no name clears it with a debug line.
TEST_F(ChannelTest, SoundNames) {
    Sound sound(SoundManager::kVolumePreset0);
    std::string const longName(300, 'n');
    // A 300-character name is cut to its first 254 characters.
    sound.SetName(longName.c_str());
    EXPECT_EQ(std::string(sound.GetName()), longName.substr(0, 254));
    // A null name clears the stored name and writes a debug line.
    sound.SetName(nullptr);
    EXPECT_STREQ(sound.GetName(), "");
    EXPECT_NE(Captured().find("Sound::SetName called without a name!"), std::string::npos);
}

// A handle that goes leaves its channel playing without an owner.
TEST_F(ChannelTest, DestroyedHandleLeavesItsChannelPlaying) {
    Tone("a.wav", 0.11);
    int channel = -1;
    {
        Sound sound(SoundManager::kVolumePreset0);
        sound.QueueOrPlay("a.wav", "a", true, true);
        channel = sound.GetChannel();
    }
    // Destroying the handle clears the channel's owner but not its loop, which keeps restarting
    // over the next 10 frames.
    EXPECT_EQ(Info(channel).m_pOwner, nullptr);
    Frames(10);
    EXPECT_EQ(Playing(channel), "a.wav");
}

}  // namespace
