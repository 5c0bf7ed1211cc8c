// The title's opening as the host program plays it from the scripts in host/program/scripts:
// waiting through the splash and the whole slideshow (with what it sounds like and what it leaves
// in the learning log), skipping both with A, and with taps. The frames at the moments that matter
// (the logo, the title with its prompt in its blue, a slide in mid-fade, the guides' first story
// that follows on a fresh profile) are compared with golden/ within rasteriser rounding;
// GT_REGENERATE_GOLDENS=1 writes them instead (regenerate-goldens.sh).
// Look at each before committing it.
#include "HostProgramFixture.h"
#include "capture/Image.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::kGoldenTolerance;
using hosttest::Load;
using hosttest::Outcome;

class OpeningRunTest : public HostProgramTest {
protected:
    // Each run on a fresh profile of its own (out/profiles): a first run plays the guides' first
    // story after the opening, and the next does not.
    Outcome Play(char const* const script, std::string const& out) const {
        return Run(std::string("--profiles '") + Path(out + "/profiles") + "' --script '" +
                       GT_SCRIPTS_DIR "/" + script + "' --out '" + Path(out) + "'",
                   "");
    }

    // The guides' first story began (its first line spoken) and the front end was never built.
    static void ExpectFirstStory(Outcome const& run) {
        EXPECT_NE(run.err.find("voice/NIS_FE_LINE_001"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Creating Main Menu"), std::string::npos) << run.err;
    }
};

TEST_F(OpeningRunTest, WaitingShowsTheLogoTheTitleWithItsPromptAndTheWholeSlideshow) {
    Outcome const run = Play("opening.txt", "wait");
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectGolden("wait/logo.png", "opening_logo");
    ExpectGolden("wait/title.png", "opening_title");
    // The prompt's letters are 80, 165, 190 of 255 (white if the channels were taken as whole
    // intensities).
    capture::Image const title = Load(Path("wait/title.png"));
    unsigned blue = 0;
    unsigned white = 0;
    for (unsigned y = 95; y < 140; ++y) {
        for (unsigned x = 0; x < title.width; ++x) {
            unsigned char const* const p = title.Pixel(x, y);
            blue +=
                std::abs(p[0] - 80) <= 8 && std::abs(p[1] - 165) <= 8 && std::abs(p[2] - 190) <= 8;
            white += p[0] > 240 && p[1] > 240 && p[2] > 240;
        }
    }
    EXPECT_GT(blue, 500u);
    EXPECT_EQ(white, 0u);
    ExpectGolden("wait/slide.png", "opening_slide_fade");
    // The show ran to its end on its own; on a fresh profile the guides' first story follows,
    // not the main menu: its first sequence, Tamrin speaking in front of its card.
    ExpectFirstStory(run);
    ExpectGolden("wait/after.png", "opening_story");
    // What the child hears: nothing over the logo and the silent title; the title line once the
    // prompt shows (6.0 s); after A (6.5 s) the select sound cuts it off, and the slideshow's
    // music plays from its start.
    audiotest::Wav wav;
    ASSERT_TRUE(audiotest::ReadWav(Path("wait/run.wav"), wav));
    EXPECT_EQ(audiotest::Peak(wav, 0.0, 5.9), 0);
    EXPECT_GT(audiotest::Peak(wav, 6.05, 6.45), 1000);
    EXPECT_GT(audiotest::Peak(wav, 6.5, 6.7), 1000);
    EXPECT_GT(audiotest::Peak(wav, 8.0, 11.0), 1000);
    // The learning log of the run: the title scope opened at the start and closed at the end.
    std::string const log = support::ReadText(Path("wait/profiles/player1/learninglog.jsonl"));
    EXPECT_EQ(log.rfind("{\"record\":\"TitleStart\",", 0), 0u) << log;
    EXPECT_NE(log.find("\n{\"record\":\"TitleExit\","), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

TEST_F(OpeningRunTest, ASkipsAndTapsSkipTheOpeningAlike) {
    Outcome const pressed = Play("opening-skip.txt", "skip");
    ASSERT_EQ(pressed.status, 0) << pressed.err;
    Outcome const tapped = Play("opening-tap.txt", "tap");
    ASSERT_EQ(tapped.status, 0) << tapped.err;
    for (char const* const shot : {"ignored", "slide", "skipping", "after"}) {
        capture::Difference const difference =
            capture::Compare(Load(Path(std::string("skip/") + shot + ".png")),
                             Load(Path(std::string("tap/") + shot + ".png")), 0);
        EXPECT_TRUE(difference.Matches()) << shot << ": " << difference.differingPixels;
    }
    // Before its prompt the title ignores the child: the picture is the title without it.
    capture::Difference const early =
        capture::Compare(Load(Path("skip/ignored.png")),
                         Load(GT_OPENING_GOLDEN_DIR "/opening_title.png"), kGoldenTolerance);
    EXPECT_GT(early.differingPixels, 500u);
    EXPECT_LT(early.differingPixels, 8000u);
    // The skipped slide fades on its own two seconds, the later ones hidden at once.
    EXPECT_GT(capture::Compare(Load(Path("skip/slide.png")), Load(Path("skip/skipping.png")), 0)
                  .differingPixels,
              0u);
    ExpectFirstStory(pressed);
    ExpectFirstStory(tapped);
}

}  // namespace
