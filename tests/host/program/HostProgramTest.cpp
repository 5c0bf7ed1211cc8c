// The host program's run, as ./run.sh makes it: two frames and the sound of the run beside them.
#include "AudioFixture.h"
#include "capture/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

TEST(HostProgram, WritesItsFramesAndTheSoundOfTheRun) {
    char pattern[] = "/tmp/gt_host_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string const directory = pattern;
    std::string const command =
        std::string(GT_HOST_PROGRAM) + " " + directory + "/run/frame.png > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    for (char const* name : {"/run/frame.png", "/run/frame-later.png"}) {
        capture::Image frame;
        EXPECT_TRUE(capture::ReadPng((directory + name).c_str(), frame)) << name;
    }
    audiotest::Wav wav;
    ASSERT_TRUE(audiotest::ReadWav(directory + "/run/frame.wav", wav));
    EXPECT_EQ(wav.m_uiRate, 44100u);
    EXPECT_EQ(wav.m_uiChannels, 2u);
    // Five seconds of fixed frames; the music, a chime and the welcome start at once.
    EXPECT_NEAR(wav.Frames(), 5 * 44100, 44100 / 30);
    auto const loudest = [&](double from, double to) {
        int peak = 0;
        for (std::size_t i = static_cast<std::size_t>(from * 44100) * 2;
             i < static_cast<std::size_t>(to * 44100) * 2 && i < wav.m_aSamples.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(wav.m_aSamples[i])));
        }
        return peak;
    };
    EXPECT_GT(loudest(0, 0.1), 4000);
    EXPECT_GT(loudest(4.5, 5), 1000);  // the music still loops
    audiotest::RemoveTree(directory);
}

}  // namespace
