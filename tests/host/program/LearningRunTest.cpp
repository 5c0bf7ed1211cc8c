// The curriculum engine as the host program plays it (--learning-demo): host/program/scripts/
// learning.txt climbs two sublevels of the sample curriculum's first track, falls back one and
// asks for the tutorial; what the child did lands in the learning log and the curriculum save,
// which the next run starts from. The card's frame is compared with golden/learning_card.png
// (GT_REGENERATE_GOLDENS=1 writes it instead; look at it before committing it). Also the command
// lines the learning demo refuses.
#include "HostProgramFixture.h"
#include "capture/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Load;
using hosttest::Outcome;

// Mesa's rasteriser on one thread draws the same frame every time; the tolerance covers its
// rounding on another Mesa build.
constexpr unsigned kTolerance = 2;

class LearningRunTest : public HostProgramTest {
protected:
    // The demo on a fresh profile of the test's own (player 1 in grade 3 by default).
    Outcome Learn(std::string const& script, std::string const& extra = "") const {
        return Run("--learning-demo " + extra + " --profiles '" + Path("profiles") +
                       "' --script '" + script + "' --out '" + Path("out") + "'",
                   "");
    }

    static void ExpectInOrder(std::string const& text, std::initializer_list<char const*> parts) {
        std::string::size_type at = 0;
        for (char const* const part : parts) {
            at = text.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << " in\n" << text;
        }
    }
};

TEST_F(LearningRunTest, TheScriptClimbsFallsBackAsksForTheTutorialAndTheNextRunGoesOn) {
    Outcome const run = Learn(GT_SCRIPTS_DIR "/learning.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectInOrder(run.out, {
                               "the child starts at level 3, Countries of Europe\n",
                               "level up to 4, Capitals of Europe\n",
                               "level up to 5, Flags of Europe\n",
                               "level down to 4, Capitals of Europe\n",
                               // The tutorial of the sublevel the child is on, for its question.
                               "Tovu_Tutorials.swf "
                               "tutorialId=Geo_Europe_Capitals&myNum=14&skipBy=1\n",
                               "the demo ends after 16 answers, 10 right\n",
                           });
    EXPECT_NE(run.out.find("globetrotter-host: pushed app "), std::string::npos) << run.out;
    std::string const log = support::ReadText(Path("profiles/player1/learninglog.jsonl"));
    ExpectInOrder(log, {
                           "\"record\":\"TitleStart\"",
                           "\"record\":\"AchievementEarned\",\"time\":",
                           "\"number\":101}",
                           "\"record\":\"LevelUp\"",
                           "\"level\":\"Capitals of Europe\"",
                           "\"record\":\"LevelUp\"",
                           "\"level\":\"Flags of Europe\"",
                           "\"record\":\"LevelDown\"",
                           "\"level\":\"Capitals of Europe\"",
                           "\"record\":\"HintRequest\"",
                           "\"text\":\"Capitals of Europe: question 14\"",
                           // Home: the child left.
                           "\"record\":\"TitleExit\"",
                           "\"reason\":1}",
                       });
    // Saved when the demo ended: the sublevel the child fell back to, the achievement earned.
    std::string const save = support::ReadText(Path("profiles/player1/Curric.save"));
    EXPECT_NE(save.find("<m_iSublevel value=\"3\""), std::string::npos) << save;
    EXPECT_NE(save.find("101=\"1\""), std::string::npos) << save;
    capture::GoldenResult const card = capture::CompareWithGolden(
        Load(Path("out/fell.png")), GT_OPENING_GOLDEN_DIR "/learning_card.png", kTolerance,
        Path("learning_card").c_str());
    EXPECT_TRUE(card.Matches()) << card.report;

    // The next run (the same grade) starts where the save left the child.
    std::ofstream(Path("quit.txt")) << "0.10 quit\n";
    Outcome const next = Learn(Path("quit.txt"));
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.out.find("the child starts at level 4, Capitals of Europe\n"), std::string::npos)
        << next.out;
}

TEST_F(LearningRunTest, ATrackWithoutTutorialsStartsNone) {
    std::ofstream(Path("hint.txt")) << "0.10 press Hint\n0.20 release Hint\n0.30 quit\n";
    Outcome const run = Learn(Path("hint.txt"), "--track 1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("the child starts at level 4, The map key\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("The map key has no tutorial\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("pushed app"), std::string::npos) << run.out;
}

TEST_F(LearningRunTest, RefusedCommandLines) {
    struct Case {
        std::string arguments;
        int status;
        char const* message;
    };
    std::string const script = " --script '" GT_SCRIPTS_DIR "/learning.txt' --profiles '" +
                               Path("profiles") + "' --out '" + Path("out") + "'";
    Case const kCases[] = {
        {"--learning-demo --track 7" + script, 1, "has no track 7"},
        {"--learning-demo --track x" + script, 2, "--track takes a whole number"},
        {"--learning-demo --track -1" + script, 2, "--track takes a whole number"},
        // Headless it plays a script; there is no default run.
        {"--learning-demo", 2, "usage:"},
        {"--learning-demo --land-demo Europe" + script, 2, "usage:"},
        {"--engine-demo --track 1" + script, 2, "usage:"},
    };
    for (Case const& c : kCases) {
        Outcome const run = Run(c.arguments, "");
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

}  // namespace
