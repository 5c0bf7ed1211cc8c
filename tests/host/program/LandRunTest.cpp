// The land view as the host program plays it (--land-demo): host/program/scripts/land.txt flies
// over Europe through a turn, the coin on its path and a cloud, the same way on every run; and
// the command lines the land demo refuses.
#include "HostProgramFixture.h"
#include "capture/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Load;
using hosttest::Outcome;

class LandRunTest : public HostProgramTest {
protected:
    Outcome Fly(std::string const& out) const {
        return Run("--land-demo Europe --script '" GT_SCRIPTS_DIR "/land.txt' --out '" + Path(out) +
                       "'",
                   "");
    }
};

TEST_F(LandRunTest, TheFlightTurnsCollectsTheCoinAndHitsTheCloudEveryTime) {
    Outcome const run = Fly("first");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("the land view of Europe: 12 tiles, 2 mission icons shown, 3 hazards "
                           "from hazards_europe.xml\n"),
              std::string::npos)
        << run.out;
    // In the script's order: the turn, the coin's 10 points, the cloud's 5 taken off again.
    std::string::size_type at = 0;
    for (char const* const line : {"the plane turns", "explorer points 10\n",
                                   "the plane hit a cloud", "explorer points 5\n"}) {
        at = run.out.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << run.out;
    }
    // Seeded: a second run draws the same frames.
    Outcome const again = Fly("second");
    ASSERT_EQ(again.status, 0) << again.err;
    for (char const* const shot : {"flip", "turn", "coin", "cloud", "recovering"}) {
        capture::Difference const difference =
            capture::Compare(Load(Path(std::string("first/") + shot + ".png")),
                             Load(Path(std::string("second/") + shot + ".png")), 0);
        EXPECT_TRUE(difference.Matches()) << shot << ": " << difference.differingPixels;
    }
}

TEST_F(LandRunTest, RefusedCommandLines) {
    struct Case {
        std::string arguments;
        int status;
        char const* message;
    };
    std::string const script = " --script '" GT_SCRIPTS_DIR "/land.txt' --out '" + Path("out") + "'";
    Case const kCases[] = {
        {"--land-demo Atlantis" + script, 1, "the zone Atlantis has no land view"},
        // Headless it plays a script; there is no default run.
        {"--land-demo Europe", 2, "usage:"},
        {"--land-demo", 2, "usage:"},
        {"--land-demo Europe out.png" + script, 2, "usage:"},
    };
    for (Case const& c : kCases) {
        Outcome const run = Run(c.arguments, "");
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

}  // namespace
