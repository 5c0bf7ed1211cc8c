// The stand-ins for the device's system services that the game calls: the kernel timer on its
// virtual and real clocks, the players' grades, badges and downloads, the locale and cheats, the
// file utilities, and the application manager's record of what the application asked.
#include "AppManagerHost.h"
#include "BaseUtils.h"
#include "CAppManager.h"
#include "CSystemData.h"
#include "HostSettings.h"
#include "Qorv/CMicroDownloads.h"
#include "Qorv/CPlayerProfile.h"
#include "Qorv/CSystem.h"
#include "support/ScratchDir.h"
#include "vask/DebugCapture.h"
#include "vask/KernelHost.h"
#include "vask/KernelVun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The virtual clock starts at zero after the reset and only moves by HostAdvanceKernelClock, so
// each reading below is exact.
TEST(KernelTimerTest, TheVirtualClockMovesOnlyWhenToldAndWrapsIn32Bits) {
    Halvorin::Vask::HostResetKernelClock();
    Halvorin::Vask::CKernelVun const kernel;
    EXPECT_EQ(kernel.GetElapsedTimeAsUSecs(), 0u);
    Halvorin::Vask::HostAdvanceKernelClock(16667);
    EXPECT_EQ(kernel.GetElapsedTimeAsUSecs(), 16667u);
    EXPECT_EQ(kernel.GetElapsedTimeAsMSecs(), 16u);
    // Advancing by exactly 2^32 microseconds leaves the 32-bit microsecond reading at 16667, while
    // the millisecond reading comes from the full count: (4294967296 + 16667) / 1000 = 4294983.
    Halvorin::Vask::HostAdvanceKernelClock(0x100000000ull);
    EXPECT_EQ(kernel.GetElapsedTimeAsUSecs(), 16667u);
    EXPECT_EQ(kernel.GetElapsedTimeAsMSecs(), (0x100000000ull + 16667) / 1000);
    // The wall clock goes on from the time read so far, and is not moved by hand.
    Halvorin::Vask::HostSetKernelClock(Halvorin::Vask::kKernelClockRealTime);
    // On the real clock the reading carries on from the last virtual value, so the bounds only
    // allow up to one second of host time since the switch.
    std::uint32_t const real = kernel.GetElapsedTimeAsUSecs();
    EXPECT_GE(real, 16667u);
    EXPECT_LT(real, 16667u + 1000000u);
    // Advancing while the real clock is selected must not add its five seconds, so the difference
    // stays under one second.
    Halvorin::Vask::HostAdvanceKernelClock(5000000);
    EXPECT_LT(kernel.GetElapsedTimeAsUSecs() - real, 1000000u);
    // Returning to the virtual clock must not step back below the last real reading.
    Halvorin::Vask::HostSetKernelClock(Halvorin::Vask::kKernelClockVirtual);
    EXPECT_GE(kernel.GetElapsedTimeAsUSecs(), real);
    // Reset again so later tests start from a zeroed virtual clock.
    Halvorin::Vask::HostResetKernelClock();
}

class PlayerServicesTest : public ::testing::Test {
protected:
    // Echo is turned off and the capture cleared so a test can search the captured debug text, and
    // the host settings go back to their defaults before and after each test.
    void SetUp() override {
        Halvorin::Vask::SetDebugEcho(false);
        Halvorin::Vask::ClearDebugCapture();
        HostResetSettings();
    }
    void TearDown() override {
        HostResetSettings();
        Halvorin::Vask::SetDebugEcho(true);
    }
};

TEST_F(PlayerServicesTest, PlayersHaveGradesBadgesAndDownloadsOfTheirOwn) {
    EXPECT_EQ(Qorv::CPlayerProfile(1).GetGrade(), unsigned{kHostDefaultGrade});
    HostSetPlayerGrade(1, 255);
    HostSetPlayerGrade(2, 0);
    EXPECT_EQ(Qorv::CPlayerProfile(1).GetGrade(), 255u);
    EXPECT_EQ(Qorv::CPlayerProfile(2).GetGrade(), 0u);
    // With players 1 and 2 already stored, the test expects only the first kHostMaxPlayers - 2 of
    // these to fit: with a limit of 8, players 10 to 15 get grade 1 and players 16 and 17 keep the
    // default grade.
    for (int player = 10; player < 10 + kHostMaxPlayers; ++player) {
        HostSetPlayerGrade(player, 1);
    }
    EXPECT_EQ(Qorv::CPlayerProfile(10 + kHostMaxPlayers - 3).GetGrade(), 1u);
    EXPECT_EQ(Qorv::CPlayerProfile(10 + kHostMaxPlayers - 1).GetGrade(),
              unsigned{kHostDefaultGrade});

    // Each temporary profile writes to the host's per-player store, so the badges outlive it and
    // HostGetBadge reads them back in the order they were added.
    Qorv::CPlayerProfile(2).AddBadge(4100);
    Qorv::CPlayerProfile(2).AddBadge(4101);
    EXPECT_EQ(HostCountBadges(2), 2u);
    EXPECT_EQ(HostGetBadge(2, 1), 4101ul);
    EXPECT_EQ(HostCountBadges(1), 0u);
    EXPECT_NE(Halvorin::Vask::CapturedDebugText().find("Profile: player 2 earned badge 4100\n"),
              std::string::npos);

    HostAddDownload(1, "/packs/a");
    HostAddDownload(1, "/packs/b");
    HostAddDownload(3, "/packs/c");
    // The copy is taken before HostClearDownloads and still holds both paths, so a CMicroDownloads
    // keeps its own list rather than reading the host each time.
    Qorv::CMicroDownloads const list = Qorv::CMicroDownloads::get(1);
    Qorv::CMicroDownloads const copy = list;
    HostClearDownloads();
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1], "/packs/b");
    EXPECT_EQ(Qorv::CMicroDownloads::get(1).size(), 0u);
    // The guest owns no downloads, whatever is installed for it.
    HostAddDownload(3, "/packs/c");
    EXPECT_EQ(Qorv::CMicroDownloads::get(Qorv::kGuestPlayerID).size(), 0u);
}

TEST_F(PlayerServicesTest, TheSystemGivesThePlayerLocaleCheatsAndDirectories) {
    // The system object is made before the settings change yet reports the new values, so each
    // getter reads the host when called.
    Qorv::CSystem const system;
    EXPECT_EQ(system.GetLocale(), "en-us");
    EXPECT_FALSE(system.AreCheatsEnabled());
    HostSetLocale("en-gb");
    HostSetCheats(true);
    HostSetPlayerID(2);
    EXPECT_EQ(system.GetLocale(), "en-gb");
    EXPECT_TRUE(system.AreCheatsEnabled());
    EXPECT_EQ(system.GetCurrentPlayerID(), 2);
    HostSetSystemAudioPath("/sounds");
    HostSetTutorialPath("/tutorials");
    // FindAudio joins the audio directory and the file name with a slash, and the tutorial path
    // comes back with a trailing slash added.
    EXPECT_STREQ(CSystemData::Instance()->FindAudio("click.wav"), "/sounds/click.wav");
    EXPECT_STREQ(CSystemData::Instance()->GetBaseTutorialPath(), "/tutorials/");
}

TEST(BaseUtilsTest, DirectoriesAreMadeWithTheirParents) {
    support::ScratchDir const scratch("baseutils");
    BaseUtils const& utils = *BaseUtils::Instance();
    std::string const deep = scratch.Path("profiles/player1/");
    EXPECT_FALSE(utils.DirectoryExists(deep.c_str()));
    EXPECT_TRUE(utils.CreateDirectory(deep.c_str()));
    EXPECT_TRUE(utils.DirectoryExists(deep.c_str()));
    // Creating a directory that already exists still succeeds.
    EXPECT_TRUE(utils.CreateDirectory(deep.c_str()));
    EXPECT_FALSE(utils.FileExists(deep.c_str()));
    std::FILE* const file = std::fopen((deep + "save").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(utils.FileExists((deep + "save").c_str()));
    EXPECT_FALSE(utils.DirectoryExists((deep + "save").c_str()));
    // A path held by a regular file cannot become a directory, and an empty path fails.
    EXPECT_FALSE(utils.CreateDirectory((deep + "save").c_str()));
    EXPECT_FALSE(utils.CreateDirectory(""));
}

TEST(AppManagerTest, TheManagerRecordsWhatTheApplicationAsks) {
    // The manager is a single shared instance, so its recorded state is cleared before and after
    // the checks.
    HostResetAppManager();
    CAppManager* const manager = CAppManager::Instance();
    EXPECT_FALSE(HostHasAppPopped());
    EXPECT_EQ(manager->GetExitReason(), 0);
    HostSetExitReason(1);
    EXPECT_EQ(manager->GetExitReason(), 1);
    // PushApp only records the path and parameters for the host to read back; nothing is launched.
    manager->PushApp("/tutorials/Tovu_Tutorials.swf", "tutorialId=1.2&myNum=3&skipBy=1");
    EXPECT_STREQ(HostGetPushedAppPath(), "/tutorials/Tovu_Tutorials.swf");
    EXPECT_STREQ(HostGetPushedAppParameters(), "tutorialId=1.2&myNum=3&skipBy=1");
    manager->PopApp();
    EXPECT_TRUE(HostHasAppPopped());
    // The reset clears the popped flag, the exit reason and the pushed path together.
    HostResetAppManager();
    EXPECT_FALSE(HostHasAppPopped());
    EXPECT_EQ(manager->GetExitReason(), 0);
    EXPECT_STREQ(HostGetPushedAppPath(), "");
}

}  // namespace
