// The vehicles-and-themes menu as the host program plays it with the moon garden theme installed
// (host/program/scripts/micromods.txt with --download of the sample title's theme-moon): reached
// from the options, its introduction, the theme switched on, which re-skins the monitor at once
// and goes into the save, then B back to the options.
#include "HostProgramFixture.h"
#include "capture/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Load;
using hosttest::Outcome;

TEST_F(HostProgramTest, TheMicromodsScriptSwitchesTheInstalledThemeOn) {
    Outcome const run = Module("--download '" GT_THEME_MOON "' --script '" GT_SCRIPTS_DIR
                               "/micromods.txt' --out '" +
                               Path("micromods") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const& err = run.err;
    // In the script's order: the options' greeting, the menu's introduction, the moon garden's
    // name as the highlight reaches it and its line as it is switched on, the options again.
    std::string::size_type at = 0;
    for (char const* const line : {"voice/FE_GEN_OPTION_INTRO_001", "voice/FE_GEN_MMOD_INTRO_001",
                                   "voice/FE_GEN_MMOD_INTRO_002", "voice/FE_GEN_MMOD_INTRO_003",
                                   "voice/FE_GEN_MMOD_NAME_002", "voice/FE_GEN_MMOD_INFO_002",
                                   "voice/FE_GEN_OPTION_INTRO_001"}) {
        at = err.find(line, at + 1);
        ASSERT_NE(at, std::string::npos) << line << "\n" << err;
    }
    // Only the download's theme is owned: nothing says a micromod is missing.
    EXPECT_EQ(err.find("FE_GEN_MMOD_MENU_001"), std::string::npos);
    std::string const save = support::ReadText(Path("profiles/player1/gamesave.save"));
    EXPECT_NE(save.find("<m_iThemeMdlActive value=\"1\"/>"), std::string::npos) << save;
    EXPECT_NE(save.find("<m_iVehicleMdlActive value=\"-1\"/>"), std::string::npos) << save;
    // The monitor's casing around the menu is the theme's from the frame after A on.
    capture::Image const before = Load(Path("micromods/micromods.png"));
    capture::Image const theme = Load(Path("micromods/theme.png"));
    EXPECT_GT(capture::Compare(theme, before, 16).differingPixels, 320u * 240u / 10u);
}

}  // namespace
