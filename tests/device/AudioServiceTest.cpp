// The audio service stand-in: decoding (on its own thread), completions from its own thread,
// stopping, looping, and the WAV capture of its mix.
#include "support/AudioFixture.h"
#include "support/Files.h"
#include "vask/AudioDecode.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

using namespace Halvorin::Vask;
using audiotest::AudioTest;
using audiotest::MixFrames;

// ---- Decoders ----

struct DecodeCase {
    char const* m_sName;
    tone::WavFormat m_format;
    double m_dSeconds;
};

void PrintTo(DecodeCase const& c, std::ostream* out) {
    *out << c.m_sName;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// Every layout comes out as stereo at the mix rate, as long as the file is.
TEST_P(DecodeTest, WavLayoutsKeepTheirLength) {
    DecodeCase const& c = GetParam();
    std::vector<double> samples = tone::Melody(c.m_format.m_uiRate, {{440, c.m_dSeconds, 0.5}});
    std::size_t const frames = samples.size();
    if (c.m_format.m_uiChannels == 2) {
        samples = tone::Stereo(samples, 1, 0.25);
    }
    std::vector<unsigned char> const bytes = tone::WavBytes(c.m_format, samples);
    DecodedAudio audio;
    char const* reason = nullptr;
    ASSERT_TRUE(DecodeAudio(bytes.data(), bytes.size(), audio, &reason)) << reason;
    EXPECT_EQ(audio.m_uiFrames, frames * 44100 / c.m_format.m_uiRate);
    // The tone reaches about half of full scale on the left; the right follows its gain.
    std::int16_t peakLeft = 0, peakRight = 0;
    for (std::uint32_t i = 0; i < audio.m_uiFrames; ++i) {
        peakLeft = std::max<std::int16_t>(peakLeft, audio.m_pSamples[2 * i]);
        peakRight = std::max<std::int16_t>(peakRight, audio.m_pSamples[2 * i + 1]);
    }
    EXPECT_NEAR(peakLeft, 16384, 600);
    EXPECT_NEAR(peakRight, c.m_format.m_uiChannels == 2 ? 4096 : 16384, 600);
    FreeDecodedAudio(audio);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DecodeTest,
                         ::testing::Values(DecodeCase{"mono16_44100", {44100, 1, 16}, 0.25},
                                           DecodeCase{"stereo16_44100", {44100, 2, 16}, 0.25},
                                           DecodeCase{"mono8_11025", {11025, 1, 8}, 0.3},
                                           DecodeCase{"mono16_22050", {22050, 1, 16}, 0.2},
                                           DecodeCase{"stereo16_48000", {48000, 2, 16}, 0.2},
                                           DecodeCase{"stereo8_8000", {8000, 2, 8}, 0.5}),
                         [](auto const& info) { return std::string(info.param.m_sName); });

// A header with one field changed at an offset.
std::vector<unsigned char> Patched(std::vector<unsigned char> bytes, std::size_t const at,
                                   std::uint32_t const value, int const size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    return bytes;
}

TEST(DecodeRefusal, FilesThatAreNoPlayableSoundGiveAReason) {
    std::vector<unsigned char> const good =
        tone::WavBytes({22050, 1, 16}, tone::Melody(22050, {{440, 0.1, 0.5}}));
    std::vector<unsigned char> const noData(good.begin(), good.begin() + 36);
    struct Case {
        char const* m_sName;
        std::vector<unsigned char> m_aBytes;
    } const cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"riff_not_wave", Patched(good, 8, 0x45564157 ^ 0x20, 4)},
        {"not_pcm", Patched(good, 20, 3, 2)},
        {"24_bit", Patched(good, 34, 24, 2)},
        {"three_channels", Patched(good, 22, 3, 2)},
        {"rate_too_low", Patched(good, 24, 1000, 4)},
        {"no_data", noData},
        {"ogg_capture_pattern_only", {'O', 'g', 'g', 'S', 0, 2, 0, 0}},
    };
    for (Case const& c : cases) {
        DecodedAudio audio;
        char const* reason = nullptr;
        EXPECT_FALSE(DecodeAudio(c.m_aBytes.data(), c.m_aBytes.size(), audio, &reason))
            << c.m_sName;
        EXPECT_NE(reason, nullptr) << c.m_sName;
        EXPECT_EQ(audio.m_pSamples, nullptr) << c.m_sName;
    }
}

// A file cut short plays what it holds.
TEST(DecodeRefusal, TruncatedWavPlaysWhatItHolds) {
    std::vector<unsigned char> bytes =
        tone::WavBytes({44100, 1, 16}, tone::Melody(44100, {{440, 0.1, 0.5}}));
    bytes.resize(44 + 2 * 1000 + 1);
    DecodedAudio audio;
    ASSERT_TRUE(DecodeAudio(bytes.data(), bytes.size(), audio, nullptr));
    EXPECT_EQ(audio.m_uiFrames, 1000u);
    FreeDecodedAudio(audio);
}

// Encoded by oggenc from 5,500 samples of a tone at 22,050 Hz; the corpus keeps it.
TEST(DecodeOgg, VorbisKeepsItsLength) {
    std::vector<unsigned char> const bytes =
        support::ReadFile(std::string(GT_AUDIO_CORPUS) + "/tone_mono_22050.ogg");
    ASSERT_FALSE(bytes.empty());
    DecodedAudio audio;
    char const* reason = nullptr;
    ASSERT_TRUE(DecodeAudio(bytes.data(), bytes.size(), audio, &reason)) << reason;
    EXPECT_EQ(audio.m_uiFrames, 11000u);
    std::int16_t peak = 0;
    for (std::uint32_t i = 0; i < audio.m_uiFrames * 2; ++i) {
        peak = std::max<std::int16_t>(peak, audio.m_pSamples[i]);
    }
    EXPECT_NEAR(peak, 16384, 2000);
    FreeDecodedAudio(audio);
}

// ---- The service ----

class AudioServiceTest : public AudioTest {
protected:
    CAudioVun m_cAudio;
    audiotest::RecordingListener m_cListener;
};

// How a play ends decides whether a completion comes.
TEST_F(AudioServiceTest, CompletionsArriveOnTheServiceThreadOnlyWhenDue) {
    enum Ending { kRunOut, kStopQuiet, kStopWithMessage };
    struct Case {
        char const* m_sName;
        tAudioOptionFlags m_uiFlags;
        Ending m_eEnding;
        unsigned m_uiCompletions;
        bool m_bPlayingAfter;
    } const cases[] = {
        {"runs out", kAudioOptionsDoneMsg, kRunOut, 1, false},
        {"stopped without message", kAudioOptionsDoneMsg, kStopQuiet, 0, false},
        {"stopped with message", kAudioOptionsDoneMsg, kStopWithMessage, 1, false},
        {"no message asked", 0, kRunOut, 0, false},
        {"looped on the device", kAudioOptionsLooped, kRunOut, 0, true},
        {"looped, message asked", kAudioOptionsLooped | kAudioOptionsDoneMsg, kRunOut, 0, true},
    };
    std::string const path = Title(Tone("a.wav", 0.1));
    for (Case const& c : cases) {
        audiotest::RecordingListener listener;
        tAudioID const id =
            m_cAudio.StartAudio(path.c_str(), 100, 255, 0, &listener, 77, c.m_uiFlags);
        ASSERT_NE(id, kNoAudioID) << c.m_sName;
        Advance(0.05);
        if (c.m_eEnding != kRunOut) {
            EXPECT_TRUE(m_cAudio.StopAudio(id, c.m_eEnding == kStopQuiet ? 1 : 0)) << c.m_sName;
        }
        Advance(0.35);  // past three lengths
        std::vector<audiotest::Completion> const got = listener.Completions();
        ASSERT_EQ(got.size(), c.m_uiCompletions) << c.m_sName;
        for (audiotest::Completion const& completion : got) {
            EXPECT_EQ(completion.m_iID, id) << c.m_sName;
            EXPECT_EQ(completion.m_uiPayload, 77u) << c.m_sName;
            EXPECT_FALSE(pthread_equal(completion.m_thread, pthread_self())) << c.m_sName;
        }
        EXPECT_EQ(m_cAudio.IsAudioPlaying(id), c.m_bPlayingAfter) << c.m_sName;
        m_cAudio.StopAudio(id, 1);
    }
}

// The completion comes when the length has passed, not before.
TEST_F(AudioServiceTest, CompletionWaitsForTheWholeLength) {
    std::string const path = Title(Tone("a.wav", 0.2));
    tAudioID const id = m_cAudio.StartAudio(path.c_str(), 100, 255, 0, &m_cListener, 0, 1);
    Advance(0.199);
    EXPECT_TRUE(m_cListener.Completions().empty());
    EXPECT_TRUE(m_cAudio.IsAudioPlaying(id));
    Advance(0.002);
    EXPECT_EQ(m_cListener.Completions().size(), 1u);
}

// A paused play does not advance; the constructor's listener hears plays started without one.
TEST_F(AudioServiceTest, PauseHoldsThePlayBack) {
    CAudioVun audio(&m_cListener);
    std::string const path = Title(Tone("a.wav", 0.1));
    tAudioID const id = audio.StartAudio(path.c_str(), 100, 255, 0, nullptr, 0, 1);
    Advance(0.05);
    EXPECT_TRUE(audio.PauseAudio(id));
    Advance(0.2);
    EXPECT_TRUE(m_cListener.Completions().empty());
    EXPECT_TRUE(audio.ResumeAudio(id));
    Advance(0.06);
    EXPECT_EQ(m_cListener.Completions().size(), 1u);
    EXPECT_FALSE(audio.PauseAudio(id));
}

// On the real-time clock the service's thread follows the wall clock by itself, as a device does.
TEST_F(AudioServiceTest, RealTimeClockRunsWithoutTheHost) {
    std::string const path = Title(Tone("a.wav", 0.05));
    HostSetAudioClock(kAudioClockRealTime);
    std::uint64_t const start = HostGetAudioFrames();
    tAudioID const id = m_cAudio.StartAudio(path.c_str(), 100, 255, 0, &m_cListener, 0, 1);
    for (int i = 0; i < 400 && m_cListener.Completions().empty(); ++i) {
        usleep(5000);
    }
    HostSetAudioClock(kAudioClockVirtual);
    ASSERT_EQ(m_cListener.Completions().size(), 1u);
    EXPECT_EQ(m_cListener.Completions()[0].m_iID, id);
    EXPECT_GE(HostGetAudioFrames() - start, MixFrames(0.05));
}

TEST_F(AudioServiceTest, UndecodableOrMissingFileIsAFailedStartWithADebugLine) {
    Broken("broken.wav");
    for (std::string const& path : {Title("broken.wav"), Title("absent.wav")}) {
        ClearDebugCapture();
        EXPECT_EQ(m_cAudio.StartAudio(path.c_str(), 100, 255, 0, &m_cListener, 0, 1), kNoAudioID);
        EXPECT_NE(CapturedDebugText().find("cannot play " + path), std::string::npos)
            << CapturedDebugText();
    }
    EXPECT_EQ(HostGetPlayingCount(), 0u);
}

// Relative names are found in the title directory, as the device looks files up.
TEST_F(AudioServiceTest, RelativePathIsFoundInTheTitleDirectory) {
    Tone("audio/a.wav", 0.1);
    tAudioID const id = m_cAudio.StartAudio("audio/a.wav", 100, 255, 0, nullptr, 0, 0);
    tAudioPlayState state;
    ASSERT_TRUE(HostGetAudioPlayState(id, state));
    EXPECT_EQ(std::string(state.m_sPath), Title("audio/a.wav"));
    EXPECT_EQ(state.m_uiLength, MixFrames(0.1));
}

// A short scripted play: the capture is as long as the time that passed, silent where nothing
// played, and loudest where each play was, on the side its pan chose.
TEST_F(AudioServiceTest, CaptureHoldsTheMixWhereThePlaysWere) {
    std::string const a = Title(Tone("a.wav", 0.2, {22050, 1, 16}, 440, 0.5));
    std::string const b = Title(Tone("b.wav", 0.1, {44100, 2, 16}, 660, 0.25));
    std::string const capture = Title("mix.wav");
    std::uint64_t const start = HostGetAudioFrames();
    ASSERT_TRUE(HostStartAudioCapture(capture.c_str()));
    Advance(0.1);
    tAudioID const left = m_cAudio.StartAudio(a.c_str(), 100, 255, -100, nullptr, 0, 0);
    Advance(0.4);
    tAudioID const centre = m_cAudio.StartAudio(b.c_str(), 100, 255, 0, nullptr, 0, 0);
    Advance(0.3);
    ASSERT_TRUE(HostStopAudioCapture());
    ASSERT_NE(left, kNoAudioID);
    ASSERT_NE(centre, kNoAudioID);

    audiotest::Wav wav;
    ASSERT_TRUE(audiotest::ReadWav(capture, wav));
    EXPECT_EQ(wav.m_uiRate, 44100u);
    EXPECT_EQ(wav.m_uiChannels, 2u);
    EXPECT_EQ(wav.m_uiBits, 16u);
    EXPECT_EQ(wav.Frames(), HostGetAudioFrames() - start);
    // The clock counts whole frames since the service first ran: where that started in the
    // process (earlier tests in it) moves the count by one at most.
    EXPECT_NEAR(static_cast<double>(wav.Frames()), MixFrames(0.8), 1);

    struct Span {
        char const* m_sName;
        double m_dFrom, m_dTo;  // seconds
        int m_iLeft, m_iRight;  // expected peaks
    } const spans[] = {
        {"before", 0, 0.1, 0, 0},    {"a, panned left", 0.1, 0.3, 16384, 0},
        {"between", 0.3, 0.5, 0, 0}, {"b, centred", 0.5, 0.6, 8192, 8192},
        {"after", 0.6, 0.8, 0, 0},
    };
    for (Span const& span : spans) {
        EXPECT_NEAR(audiotest::Peak(wav, span.m_dFrom, span.m_dTo, 0), span.m_iLeft, 400)
            << span.m_sName;
        EXPECT_NEAR(audiotest::Peak(wav, span.m_dFrom, span.m_dTo, 1), span.m_iRight, 400)
            << span.m_sName;
    }
}

// ---- Decoding on the service's own thread ----

// Holds the service's decoding thread before each slice until opened, and notes a slice decoded
// on the thread that made the gate.
class DecodeGate {
public:
    DecodeGate() : m_caller(pthread_self()) { HostSetAudioDecodeHook(&Hook, this); }
    ~DecodeGate() {
        Open();
        HostSetAudioDecodeHook(nullptr, nullptr);
    }
    DecodeGate(DecodeGate const&) = delete;
    DecodeGate& operator=(DecodeGate const&) = delete;

    void Open() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        m_bOpen = true;
        m_cOpen.notify_all();
    }
    unsigned Slices() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        return m_uiSlices;
    }
    bool DecodedOnCaller() {
        std::lock_guard<std::mutex> const lock(m_mutex);
        return m_bOnCaller;
    }

private:
    static void Hook(void* const user) {
        DecodeGate& gate = *static_cast<DecodeGate*>(user);
        std::unique_lock<std::mutex> lock(gate.m_mutex);
        if (pthread_equal(pthread_self(), gate.m_caller)) {
            gate.m_bOnCaller = true;  // held here, the caller would never return
        } else {
            gate.m_cOpen.wait(lock, [&gate] { return gate.m_bOpen; });
        }
        ++gate.m_uiSlices;
    }

    pthread_t const m_caller;
    std::mutex m_mutex;
    std::condition_variable m_cOpen;
    bool m_bOpen = false;
    bool m_bOnCaller = false;
    unsigned m_uiSlices = 0;
};

// A play call returns before its file is decoded: with the decoding thread held at its first
// slice, nothing is decoded when StartAudio returns, and nothing ever on the caller's thread.
// The mix waits for the samples it plays (here the decode is still going when the clock is
// advanced), so the capture holds exactly what the whole decode gives, then silence.
TEST_F(AudioServiceTest, DecodesOnItsOwnThreadAndMixesWhatTheWholeDecodeGives) {
    for (char const* const name : {"tone_mono_22050.ogg", "tone_stereo_44100.ogg"}) {
        support::Bytes const ogg = support::ReadFile(std::string(GT_AUDIO_CORPUS) + "/" + name);
        ASSERT_FALSE(ogg.empty()) << name;
        ASSERT_TRUE(m_title.WriteTitle(name, ogg)) << name;
    }
    std::string const files[] = {Title("tone_mono_22050.ogg"), Title("tone_stereo_44100.ogg"),
                                 Title(Tone("long.wav", 2.0, {22050, 2, 16}))};
    std::string const capture = Title("mix.wav");
    for (std::string const& file : files) {
        SCOPED_TRACE(file);
        support::Bytes const bytes = support::ReadFile(file);
        DecodedAudio whole;
        ASSERT_TRUE(DecodeAudio(bytes.data(), bytes.size(), whole, nullptr));
        ASSERT_TRUE(HostStartAudioCapture(capture.c_str()));
        {
            DecodeGate gate;
            tAudioID const id = m_cAudio.StartAudio(file.c_str(), 100, 255, 0, nullptr, 0, 0);
            EXPECT_NE(id, kNoAudioID);
            EXPECT_EQ(gate.Slices(), 0u);
            gate.Open();
            Advance(whole.m_uiFrames / double(audiotest::kRate) + 0.05);
            EXPECT_GT(gate.Slices(), 1u);
            EXPECT_FALSE(gate.DecodedOnCaller());
        }
        ASSERT_TRUE(HostStopAudioCapture());
        audiotest::Wav wav;
        ASSERT_TRUE(audiotest::ReadWav(capture, wav));
        ASSERT_GT(wav.Frames(), whole.m_uiFrames);
        std::vector<std::int16_t> expected(whole.m_pSamples,
                                           whole.m_pSamples + 2 * whole.m_uiFrames);
        expected.resize(wav.m_aSamples.size(), 0);
        EXPECT_TRUE(wav.m_aSamples == expected);
        FreeDecodedAudio(whole);
    }
}

// A file whose headers read but whose decode fails later is a play all the same: it ends where
// the damage is, with its completion and a debug line.
TEST_F(AudioServiceTest, FileDamagedPastItsHeadersEndsWhereTheDamageIs) {
    support::Bytes const chained =
        support::ReadFile(std::string(GT_AUDIO_CORPUS) + "/chained_formats.ogg");
    ASSERT_TRUE(m_title.WriteTitle("chained.ogg", chained));
    std::string const path = Title("chained.ogg");
    tAudioID const id = m_cAudio.StartAudio(path.c_str(), 100, 255, 0, &m_cListener, 5, 1);
    ASSERT_NE(id, kNoAudioID);
    Advance(0.05);
    ASSERT_EQ(m_cListener.Completions().size(), 1u);
    EXPECT_EQ(m_cListener.Completions()[0].m_iID, id);
    EXPECT_FALSE(m_cAudio.IsAudioPlaying(id));
    EXPECT_NE(CapturedDebugText().find("cannot play " + path + ": Ogg Vorbis links"),
              std::string::npos)
        << CapturedDebugText();
}

// Volume and pan reach the mix: half volume halves the samples, full pan empties one side.
TEST_F(AudioServiceTest, VolumeAndPanShapeTheMix) {
    std::string const path = Title(Tone("a.wav", 1.0, {44100, 1, 16}, 440, 0.5));
    struct Case {
        tAudioVolume m_uiVolume;
        tAudioPan m_iPan;
        int m_iLeft, m_iRight;
    } const cases[] = {{100, 0, 16384, 16384},
                       {50, 0, 8192, 8192},
                       {100, 100, 0, 16384},
                       {100, -50, 16384, 8192},
                       {0, 0, 0, 0}};
    std::string const capture = Title("mix.wav");
    for (Case const& c : cases) {
        tAudioID const id = m_cAudio.StartAudio(path.c_str(), 100, 255, 0, nullptr, 0, 0);
        EXPECT_TRUE(m_cAudio.SetAudioVolume(id, c.m_uiVolume));
        EXPECT_TRUE(m_cAudio.SetAudioPan(id, c.m_iPan));
        ASSERT_TRUE(HostStartAudioCapture(capture.c_str()));
        Advance(0.1);
        ASSERT_TRUE(HostStopAudioCapture());
        m_cAudio.StopAudio(id, 1);
        audiotest::Wav wav;
        ASSERT_TRUE(audiotest::ReadWav(capture, wav));
        EXPECT_NEAR(audiotest::Peak(wav, 0, 0.1, 0), c.m_iLeft, 200)
            << int(c.m_uiVolume) << " " << int(c.m_iPan);
        EXPECT_NEAR(audiotest::Peak(wav, 0, 0.1, 1), c.m_iRight, 200)
            << int(c.m_uiVolume) << " " << int(c.m_iPan);
    }
}

}  // namespace

// ---- Clipping and stems ----

// Two loud plays at once: the mix is cut at full scale and the capture counts each sample cut;
// the stems hold the marked file's play and the other's apart, and add up to the mix wherever it
// was not cut. A new capture counts from zero.
TEST_F(AudioServiceTest, CaptureCountsClippedSamplesAndWritesStems) {
    std::string const line =
        Title(Tone("voice/line.wav", 0.2, {audiotest::kRate, 1, 16}, 440, 0.7));
    std::string const music = Title(Tone("music.wav", 0.4, {audiotest::kRate, 1, 16}, 660, 0.7));
    std::string const mix = Title("mix.wav");
    std::string const marked = Title("mix-voice.wav");
    std::string const other = Title("mix-rest.wav");
    char const* const marks[] = {"/elsewhere/", "/voice/"};
    tAudioStems const stems = {marked.c_str(), other.c_str(), marks, 2};
    ASSERT_TRUE(HostStartAudioCapture(mix.c_str(), &stems));
    m_cAudio.StartAudio(line.c_str(), 100, 255, 0, nullptr, 0, 0);
    m_cAudio.StartAudio(music.c_str(), 100, 255, 0, nullptr, 0, 0);
    Advance(0.5);
    ASSERT_TRUE(HostStopAudioCapture());

    audiotest::Wav sum, voice, rest;
    ASSERT_TRUE(audiotest::ReadWav(mix, sum));
    ASSERT_TRUE(audiotest::ReadWav(marked, voice));
    ASSERT_TRUE(audiotest::ReadWav(other, rest));
    ASSERT_EQ(voice.m_aSamples.size(), sum.m_aSamples.size());
    ASSERT_EQ(rest.m_aSamples.size(), sum.m_aSamples.size());
    std::uint64_t atFullScale = 0;
    for (std::size_t i = 0; i < sum.m_aSamples.size(); ++i) {
        int const value = sum.m_aSamples[i];
        if (value == 32767 || value == -32768) {
            ++atFullScale;
        } else {
            ASSERT_NEAR(value, voice.m_aSamples[i] + rest.m_aSamples[i], 1) << i;
        }
    }
    EXPECT_GT(atFullScale, 0u);
    EXPECT_EQ(HostGetAudioCaptureClipped(), atFullScale);

    int const loud = static_cast<int>(0.7 * 32767);
    EXPECT_NEAR(audiotest::Peak(voice, 0, 0.2), loud, 400);
    EXPECT_EQ(audiotest::Peak(voice, 0.21, 0.5), 0);
    EXPECT_NEAR(audiotest::Peak(rest, 0, 0.4), loud, 400);
    EXPECT_EQ(audiotest::Peak(rest, 0.41, 0.5), 0);

    // A quiet capture without stems after it: nothing cut, no stems written.
    ASSERT_EQ(std::remove(marked.c_str()), 0);
    ASSERT_TRUE(HostStartAudioCapture(mix.c_str()));
    m_cAudio.StartAudio(music.c_str(), 50, 255, 0, nullptr, 0, 0);
    Advance(0.5);
    ASSERT_TRUE(HostStopAudioCapture());
    EXPECT_EQ(HostGetAudioCaptureClipped(), 0u);
    EXPECT_NE(access(marked.c_str(), F_OK), 0);
}

// A stem that cannot be written fails the start: nothing is captured, not even the mix.
TEST_F(AudioServiceTest, StemThatCannotBeWrittenFailsTheCapture) {
    std::string const mix = Title("mix.wav");
    std::string const other = Title("mix-rest.wav");
    char const* const marks[] = {"/voice/"};
    std::string const marked = Title("missing/folder/mix-voice.wav");
    tAudioStems const stems = {marked.c_str(), other.c_str(), marks, 1};
    EXPECT_FALSE(HostStartAudioCapture(mix.c_str(), &stems));
    EXPECT_FALSE(HostStopAudioCapture());
}
