// The host program as the game module's application manager, driven as CI and a person drive
// it: the headless run, the sample script (the opening skipped, the loading picture, the menu, a
// zone chosen and saved, Home leaving the title, the run's learning log), the save read back at
// the next start, the guest leaving no save, and the host settings file with its command-line
// overrides.
#include "HostProgramFixture.h"
#include "capture/Image.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Load;
using hosttest::Outcome;
using support::ReadText;
using support::WriteFile;

bool Exists(std::string const& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

TEST_F(HostProgramTest, TheModuleRunsHeadlessAndWritesItsLastFrame) {
    Outcome const run = Module("'" + Path("run/frame.png") + "' --frames 45");
    ASSERT_EQ(run.status, 0) << run.err;
    capture::Image const frame = Load(Path("run/frame.png"));
    EXPECT_EQ(frame.width, 320u);
    EXPECT_EQ(frame.height, 240u);
    EXPECT_TRUE(Exists(Path("run/frame.wav")));
    // The first run made the settings file with the device's defaults.
    std::string const settings = ReadText(Path("profiles/host-settings.txt"));
    EXPECT_NE(settings.find("\nplayer = 1\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\ngrade 1 = 3\n"), std::string::npos) << settings;
    EXPECT_NE(run.err.find("Grade=3\n"), std::string::npos);
    // Three quarters of a second in, the splash runs, which is built without the game save.
    EXPECT_EQ(run.err.find("GAME SAVE DATA NOT FOUND"), std::string::npos);
}

TEST_F(HostProgramTest, TheSampleScriptChoosesAHeadquartersThatTheNextStartReads) {
    Outcome const run = Module("--script '" GT_MODULE_SCRIPT "' --out '" + Path("shots") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The loading picture, drawn while the front end is built, is the title's picture (as its
    // texture and the image view draw it, colours within 16).
    capture::Image const loading = Load(Path("shots/loading.png"));
    capture::Difference const difference = capture::Compare(loading, Load(GT_LOADING_PICTURE), 16);
    EXPECT_TRUE(difference.Matches())
        << difference.differingPixels << " pixels differ, worst by " << difference.worstChannel;
    // The menu rose between the two later shots.
    EXPECT_GT(capture::Compare(Load(Path("shots/menu.png")), Load(Path("shots/chosen.png")), 0)
                  .differingPixels,
              0u);
    EXPECT_NE(run.out.find("globetrotter-host: the title left\n"), std::string::npos) << run.out;
    std::string const save = ReadText(Path("profiles/player1/gamesave.save"));
    EXPECT_NE(save.find("<strHQLocation value=\"europe\"/>"), std::string::npos) << save;
    // The learning log holds the run's title scope, opened with the sample title's meta.inf.
    std::string const log = ReadText(Path("profiles/player1/learninglog.jsonl"));
    EXPECT_EQ(log.rfind("{\"record\":\"TitleStart\",\"time\":0,\"productID\":397502,", 0), 0u)
        << log;
    EXPECT_NE(log.find("\n{\"record\":\"TitleExit\","), std::string::npos) << log;

    Outcome const next =
        Module("--script '" GT_SCRIPTS_DIR "/opening-skip.txt' --out '" + Path("next") + "'");
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.err.find("Main menu: the headquarters is europe\n"), std::string::npos)
        << next.err;
}

TEST_F(HostProgramTest, TheGuestLeavesNoSaveBehind) {
    Outcome const run =
        Module("--player 3 --script '" GT_MODULE_SCRIPT "' --out '" + Path("shots") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The guest's choice was saved during the run, in the package's local data, and wiped at
    // the exit; no profile directory was made for the guest.
    EXPECT_NE(run.err.find("GameData::Save()"), std::string::npos);
    EXPECT_NE(run.err.find("GameData: Clearing Save Data: gamesave.save\n"), std::string::npos);
    EXPECT_FALSE(Exists(Path("profiles/localdata/globetrotter/gamesave.save")));
    EXPECT_FALSE(Exists(Path("profiles/player3")));
    EXPECT_FALSE(Exists(Path("profiles/player1/gamesave.save")));
    // Nor is a title scope logged for the guest.
    EXPECT_FALSE(Exists(Path("profiles/localdata/globetrotter/learninglog.jsonl")));
}

TEST_F(HostProgramTest, TheSettingsFileAndTheCommandLineSetTheDevice) {
    WriteFile(Path("profiles/host-settings.txt"),
              "# two players\nplayer = 2\ngrade 2 = 255\ngrade 5 = 0\nlocale = en-gb\n");
    Outcome const fromFile = Module("'" + Path("a/frame.png") + "' --frames 5");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_NE(fromFile.err.find("Grade=255\n"), std::string::npos) << fromFile.err;
    // The command line wins for one run; the file stays as it was.
    Outcome const overridden =
        Module("'" + Path("b/frame.png") + "' --frames 5 --player 5 --cheats on");
    ASSERT_EQ(overridden.status, 0) << overridden.err;
    EXPECT_NE(overridden.err.find("Grade=0\n"), std::string::npos) << overridden.err;
    EXPECT_EQ(ReadText(Path("profiles/host-settings.txt")).find("cheats"), std::string::npos);

    struct Case {
        char const* m_sArguments;
        char const* m_sError;
    };
    Case const cases[] = {
        {"--cheats maybe", "--cheats: cheats are on or off"},
        {"--grade 300", "--grade: a grade is 0 to 255"},
        {"--frames 0", "--frames takes a number above 0"},
        {"--bogus", "usage: globetrotter-host"},
    };
    for (Case const& c : cases) {
        Outcome const bad = Module(c.m_sArguments);
        EXPECT_EQ(bad.status, 2) << c.m_sArguments;
        EXPECT_NE(bad.err.find(c.m_sError), std::string::npos) << bad.err;
    }
    WriteFile(Path("profiles/host-settings.txt"), "player = 1\nvolume = 11\n");
    Outcome const bad = Module("--frames 5");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("host-settings.txt: line 2: unknown setting \"volume\""),
              std::string::npos)
        << bad.err;
}

}  // namespace
