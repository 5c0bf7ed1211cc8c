// levelwav's parts: PCM WAV files read back in every layout the title uses, loudness measured
// as EBU R128 defines it, and sounds brought to a loudness under a true-peak ceiling; and the
// command refusing the files it cannot level.
#include "Loudness.h"
#include "Tone.h"
#include "support/ScratchDir.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kToleranceLU = 0.1;

// A sine of amplitude 0.5 at 1 kHz, in one or two channels.
std::vector<double> Sine(unsigned const rate, unsigned const channels, double const seconds,
                         double const amplitude = 0.5) {
    std::vector<double> samples = tone::Melody(rate, {{1000, seconds, amplitude}});
    return channels == 2 ? tone::Stereo(samples, 1, 1) : samples;
}

// A quiet tone with a loud click every half second: its peaks stand some 20 dB above its
// loudness, as a spoken line's plosives do.
std::vector<double> Peaky(unsigned const rate) {
    std::vector<double> samples = Sine(rate, 1, 3.0, 0.05);
    for (std::size_t at = rate / 4; at + 20 < samples.size(); at += rate / 2) {
        for (std::size_t i = 0; i < 20; ++i) {
            samples[at + i] = (i % 2 == 0 ? 0.9 : -0.9);
        }
    }
    return samples;
}

// ---- Reading PCM WAV files ----

TEST(LevelWavRead, EveryLayoutReadsBackWhatWasWritten) {
    tone::WavFormat const formats[] = {{11025, 1, 8}, {22050, 1, 16}, {44100, 2, 16}};
    for (tone::WavFormat const& format : formats) {
        SCOPED_TRACE(testing::Message() << format.m_uiRate << " Hz, " << format.m_uiChannels
                                        << " channels, " << format.m_uiBits << " bits");
        std::vector<double> const written = Sine(format.m_uiRate, format.m_uiChannels, 0.1);
        tone::WavFormat read = {};
        std::vector<double> samples;
        char const* reason = "";
        ASSERT_TRUE(tone::ReadWav(tone::WavBytes(format, written), read, samples, &reason))
            << reason;
        EXPECT_EQ(read.m_uiRate, format.m_uiRate);
        EXPECT_EQ(read.m_uiChannels, format.m_uiChannels);
        EXPECT_EQ(read.m_uiBits, format.m_uiBits);
        ASSERT_EQ(samples.size(), written.size());
        double const step = format.m_uiBits == 8 ? 1 / 127.0 : 1 / 32767.0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            ASSERT_NEAR(samples[i], written[i], step) << i;
        }
        // Written back, the bytes are the same.
        EXPECT_EQ(tone::WavBytes(read, samples), tone::WavBytes(format, written));
    }
}

// A header written before the length was known (as a speech synthesiser streaming to a file
// may leave it) announces more samples than follow: the file ends the samples.
TEST(LevelWavRead, DataLongerThanTheFileEndsWithTheFile) {
    std::vector<unsigned char> bytes = tone::WavBytes({22050, 1, 16}, Sine(22050, 1, 0.1));
    std::size_t const samples = (bytes.size() - 44) / 2;
    std::memcpy(&bytes[40], "\xff\xff\xff\x7f", 4);
    tone::WavFormat format = {};
    std::vector<double> read;
    char const* reason = "";
    ASSERT_TRUE(tone::ReadWav(bytes, format, read, &reason)) << reason;
    EXPECT_EQ(read.size(), samples);
}

TEST(LevelWavRead, FilesItCannotLevelGiveAReason) {
    std::vector<unsigned char> const good = tone::WavBytes({22050, 1, 16}, Sine(22050, 1, 0.01));
    struct Case {
        char const* m_sName;
        std::size_t m_uiAt;
        std::vector<unsigned char> m_aBytes;  // written over good at m_uiAt
        char const* m_sReason;
    } const cases[] = {
        {"not RIFF", 0, {'R', 'I', 'F', 'X'}, "not a RIFF WAVE file"},
        {"floating point", 20, {3, 0}, "not 8- or 16-bit PCM in one or two channels"},
        {"24 bits", 34, {24, 0}, "not 8- or 16-bit PCM in one or two channels"},
        {"three channels", 22, {3, 0}, "not 8- or 16-bit PCM in one or two channels"},
        {"samples before the format", 12, {'d', 'a', 't', 'a'}, "no format before the samples"},
        {"no samples", 36, {'l', 'i', 's', 't'}, "no samples"},
    };
    for (Case const& c : cases) {
        std::vector<unsigned char> bytes = good;
        std::copy(c.m_aBytes.begin(), c.m_aBytes.end(), bytes.begin() + c.m_uiAt);
        tone::WavFormat format = {};
        std::vector<double> samples;
        char const* reason = "";
        EXPECT_FALSE(tone::ReadWav(bytes, format, samples, &reason)) << c.m_sName;
        EXPECT_STREQ(reason, c.m_sReason) << c.m_sName;
    }
}

// ---- Measuring ----

// A 1 kHz sine on both sides reads its peak level in dBFS (the scale's calibration); a mono
// file counts on both sides, as the device plays it; half of it silent halves the mean power
// but not the gated loudness.
TEST(LevelWavMeasure, SineReadsItsLevelAndMonoCountsOnBothSides) {
    double const level = 20 * std::log10(0.5);
    loudness::Level stereo = {}, mono = {};
    ASSERT_TRUE(loudness::Measure(Sine(44100, 2, 2.0), 44100, 2, loudness::kIntegrated, stereo));
    ASSERT_TRUE(loudness::Measure(Sine(22050, 1, 2.0), 22050, 1, loudness::kIntegrated, mono));
    EXPECT_NEAR(stereo.m_dLoudness, level, kToleranceLU);
    EXPECT_NEAR(mono.m_dLoudness, level, kToleranceLU);
    EXPECT_NEAR(stereo.m_dTruePeak, level, 0.2);

    std::vector<double> half = Sine(44100, 2, 2.0);
    half.resize(2 * half.size());
    EXPECT_NEAR(loudness::MeanLoudness(half, 44100, 2), level - 3.01, kToleranceLU);
    // The blocks astride the end, partly silent, still pass the gates.
    loudness::Level gated = {};
    ASSERT_TRUE(loudness::Measure(half, 44100, 2, loudness::kIntegrated, gated));
    EXPECT_NEAR(gated.m_dLoudness, level, 0.5);
    EXPECT_EQ(loudness::MeanLoudness({}, 44100, 2), -HUGE_VAL);
}

// A short effect is heard by its loudest 400 ms, a loop by that of the loop played on: a tick of
// 20 ms every 80 ms reads louder looped than once.
TEST(LevelWavMeasure, ShortSoundsAndLoops) {
    std::vector<double> const beep = Sine(22050, 1, 0.1);
    loudness::Level once = {}, integrated = {};
    ASSERT_TRUE(loudness::Measure(beep, 22050, 1, loudness::kMomentary, once));
    ASSERT_TRUE(loudness::Measure(beep, 22050, 1, loudness::kIntegrated, integrated));
    // A tenth of a second in a 400 ms window: a quarter of the power.
    EXPECT_NEAR(once.m_dLoudness, 20 * std::log10(0.5) - 6.02, 0.3);
    EXPECT_NEAR(integrated.m_dLoudness, once.m_dLoudness, kToleranceLU);

    std::vector<double> const tick = tone::Melody(22050, {{1000, 0.02, 0.5}, {0, 0.06, 0}});
    loudness::Level single = {}, looped = {};
    ASSERT_TRUE(loudness::Measure(tick, 22050, 1, loudness::kMomentary, single));
    ASSERT_TRUE(loudness::Measure(tick, 22050, 1, loudness::kLooped, looped));
    EXPECT_NEAR(looped.m_dLoudness - single.m_dLoudness, 10 * std::log10(5.0), 0.5);
}

// libebur128 takes rates from 16 Hz: below, every measure is refused, with no state to free.
TEST(LevelWavMeasure, ARateTheLibraryRefusesIsRefused) {
    std::vector<double> const samples(16, 0.5);
    loudness::Level level = {};
    EXPECT_FALSE(loudness::Measure(samples, 8, 1, loudness::kIntegrated, level));
    EXPECT_EQ(loudness::MeanLoudness(samples, 8, 1), -HUGE_VAL);
    EXPECT_FALSE(loudness::Meter(8, 1).IsValid());
}

// ---- Bringing to a level ----

// A sound whose peaks allow it is only scaled; one whose peaks would pass the ceiling reaches
// the loudness all the same, its peaks limited; silence stays silent.
TEST(LevelWavBring, ReachesTheLoudnessUnderTheCeiling) {
    struct Case {
        char const* m_sName;
        std::vector<double> m_aSamples;
        unsigned m_uiRate;
        loudness::eMeasure m_eMeasure;
        double m_dTarget, m_dCeiling;
        bool m_bScaledOnly;
    } const cases[] = {
        {"sine, quieter", Sine(22050, 1, 2.0), 22050, loudness::kIntegrated, -20, -1, true},
        {"sine, louder", Sine(22050, 1, 2.0, 0.01), 22050, loudness::kIntegrated, -12, -1, true},
        {"beep", Sine(22050, 1, 0.1), 22050, loudness::kMomentary, -22, -1, true},
        {"peaky", Peaky(22050), 22050, loudness::kIntegrated, -17, -2.5, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        std::vector<double> samples = c.m_aSamples;
        loudness::Level reached = {};
        ASSERT_TRUE(loudness::Bring(samples, c.m_uiRate, 1, c.m_eMeasure, c.m_dTarget, c.m_dCeiling,
                                    reached));
        loudness::Level measured = {};
        ASSERT_TRUE(loudness::Measure(samples, c.m_uiRate, 1, c.m_eMeasure, measured));
        EXPECT_NEAR(measured.m_dLoudness, c.m_dTarget, kToleranceLU);
        EXPECT_LE(measured.m_dTruePeak, c.m_dCeiling);
        EXPECT_DOUBLE_EQ(reached.m_dLoudness, measured.m_dLoudness);
        // Scaled only: one factor for every sample.
        std::size_t const at = samples.size() / 3;
        double const factor = samples[at] / c.m_aSamples[at];
        bool scaled = true;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            scaled = scaled && std::fabs(samples[i] - c.m_aSamples[i] * factor) < 1e-9;
        }
        EXPECT_EQ(scaled, c.m_bScaledOnly);
    }

    // A click is nearly all peak: no limiting brings it to -24 LUFS under -18 dBTP, and it ends
    // as loud as plain scaling to the ceiling makes it, not quieter.
    std::vector<double> const click = Sine(22050, 1, 0.05);
    loudness::Level plain = {};
    ASSERT_TRUE(loudness::Measure(click, 22050, 1, loudness::kMomentary, plain));
    std::vector<double> samples = click;
    loudness::Level clicked = {};
    ASSERT_TRUE(loudness::Bring(samples, 22050, 1, loudness::kMomentary, -24, -18, clicked));
    EXPECT_NEAR(clicked.m_dLoudness, plain.m_dLoudness - 18 - plain.m_dTruePeak, kToleranceLU);
    EXPECT_LE(clicked.m_dTruePeak, -18 + 0.01);

    std::vector<double> silence(22050, 0.0);
    loudness::Level reached = {};
    ASSERT_TRUE(loudness::Bring(silence, 22050, 1, loudness::kIntegrated, -17, -1, reached));
    EXPECT_EQ(reached.m_dLoudness, -HUGE_VAL);
    EXPECT_EQ(silence, std::vector<double>(22050, 0.0));
}

// ---- The command ----

// What levelwav cannot level it refuses, naming the file, and writes nothing: a rate libebur128
// refuses (below 16 Hz) and silence, which has no loudness to bring anywhere. A quiet sound is
// levelled without a word.
TEST(LevelWavCommand, RefusesWhatItCannotLevelNamingTheFile) {
    struct Case {
        char const* m_sName;
        tone::WavFormat m_format;
        std::vector<double> m_aSamples;
        char const* m_sMessage;  // after "levelwav: <input>: ", or null for none and exit 0
    } const cases[] = {
        {"eight-hertz.wav", {8, 1, 16}, std::vector<double>(16, 0.5), "cannot be measured"},
        {"silent.wav", {22050, 1, 16}, std::vector<double>(22050, 0.0),
         "silent, nothing to bring to -20.0 LUFS"},
        {"quiet.wav", {22050, 1, 16}, Sine(22050, 1, 1.0, 0.01), nullptr},
    };
    support::ScratchDir const scratch("levelwav");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        std::string const input = scratch.Path(c.m_sName);
        std::string const output = scratch.Path(std::string("levelled-") + c.m_sName);
        ASSERT_TRUE(tone::WriteFile(input, tone::WavBytes(c.m_format, c.m_aSamples)));
        std::string const command =
            "'" GT_LEVELWAV "' --loudness -20 '" + input + "' '" + output + "' 2>&1";
        FILE* const pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string said;
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            said.append(buffer, got);
        }
        int const status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << said;
        if (c.m_sMessage == nullptr) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(WEXITSTATUS(status), 0);
            EXPECT_EQ(said, "levelwav: " + input + ": " + c.m_sMessage + "\n");
        }
        EXPECT_EQ(access(output.c_str(), F_OK) == 0, c.m_sMessage == nullptr) << "written";
    }
}

}  // namespace
