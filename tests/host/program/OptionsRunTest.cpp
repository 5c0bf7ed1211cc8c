// The options menu as the host program plays it with the cheats on
// (host/program/scripts/options.txt): its page, the cheats page with the locale switched, the
// badges menu scrolled and back, then the credits; each shot is a different screen.
#include "HostProgramFixture.h"
#include "capture/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Load;
using hosttest::Outcome;

TEST_F(HostProgramTest, TheOptionsScriptVisitsTheCheatsTheBadgesAndTheCredits) {
    Outcome const run = Module("--cheats on --script '" GT_SCRIPTS_DIR "/options.txt' --out '" +
                               Path("options") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    // In the script's order: the options' greeting, the badges menu's, the options again (back
    // from the badges), then the credits row's name as the highlight reaches it.
    std::string::size_type at = 0;
    for (char const* const line :
         {"voice/FE_GEN_OPTION_INTRO_001", "voice/FE_GEN_BADGES_INTRO_001",
          "voice/FE_GEN_OPTION_INTRO_001", "voice/FE_GEN_OPTION_MENU_004"}) {
        at = err.find(line, at + 1);
        ASSERT_NE(at, std::string::npos) << line << "\n" << err;
    }
    capture::Image const options = Load(Path("options/options.png"));
    for (char const* const shot : {"cheats", "badges", "credits"}) {
        capture::Image const other = Load(Path(std::string("options/") + shot + ".png"));
        EXPECT_GT(capture::Compare(other, options, 16).differingPixels, 320u * 240u / 8u) << shot;
    }
}

}  // namespace
