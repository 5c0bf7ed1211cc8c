// The playthrough's level checks on stems made to measure: a line spoken in two parts over a
// bed, and a line alone.
#include "MixLevels.h"
#include "Tone.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr unsigned kRate = 44100;

// Stereo samples: silence and notes, one after another.
std::vector<double> Stereo(std::vector<tone::Note> const& notes) {
    return tone::Stereo(tone::Melody(kRate, notes), 1, 1);
}

TEST(MixLevels, LinesAreMeasuredAgainstTheBedUnderThem) {
    std::string const directory = testing::TempDir();
    std::string const voicePath = directory + "/levels-voice.wav";
    std::string const restPath = directory + "/levels-rest.wav";
    double const line = 0.25, bed = 0.05;
    // 0.5 s quiet, a line of 1 s, a pause of 0.3 s, its second part of 0.5 s; quiet until 3.8 s,
    // a line of 0.5 s alone. The bed plays 0 to 3 s.
    std::vector<double> const voice = Stereo({{0, 0.5, 0},
                                              {1000, 1.0, line},
                                              {0, 0.3, 0},
                                              {1000, 0.5, line},
                                              {0, 1.5, 0},
                                              {1000, 0.5, line},
                                              {0, 0.2, 0}});
    std::vector<double> rest = Stereo({{1000, 3.0, bed}});
    rest.resize(voice.size());
    ASSERT_TRUE(support::WriteFile(voicePath, tone::WavBytes({kRate, 2, 16}, voice)));
    ASSERT_TRUE(support::WriteFile(restPath, tone::WavBytes({kRate, 2, 16}, rest)));

    std::vector<mixlevels::Line> lines;
    ASSERT_TRUE(mixlevels::MeasureLines(voicePath, restPath, lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].m_dFrom, 0.5, 0.02);
    EXPECT_NEAR(lines[0].m_dTo, 2.3, 0.02);
    // The gated blocks astride the pause, partly silent, take a little of the line's loudness.
    EXPECT_NEAR(lines[0].m_dLoudness, 20 * std::log10(line), 1.5);
    EXPECT_NEAR(lines[0].m_dUnder, 20 * std::log10(bed), 0.2);
    EXPECT_NEAR(lines[0].m_dCovered, 1.0, 0.01);
    EXPECT_NEAR(lines[1].m_dFrom, 3.8, 0.02);
    EXPECT_NEAR(lines[1].m_dTo, 4.3, 0.02);
    EXPECT_EQ(lines[1].m_dUnder, -HUGE_VAL);
    EXPECT_EQ(lines[1].m_dCovered, 0.0);

    mixlevels::Mix mix;
    ASSERT_TRUE(mixlevels::MeasureMix(restPath, mix));
    EXPECT_NEAR(mix.m_dIntegrated, 20 * std::log10(bed), 0.5);
    EXPECT_NEAR(mix.m_dTruePeak, 20 * std::log10(bed), 0.2);
    EXPECT_EQ(mix.m_uiFullScale, 0u);
    EXPECT_FALSE(mixlevels::MeasureLines(voicePath, directory + "/missing.wav", lines));
}

}  // namespace
