// Power loss while saving: a child process saves the game data in a loop and is killed at a
// random moment, 500 times over; every time the game save reads back whole, as the last save
// before the kill or the one it was writing.
#include "base/Str.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int kKills = 500;

// The explorer points of the save on disk; -1 when it does not read back whole.
long long SavedPoints() {
    SaveReader const reader(SaveFile::kGame, SaveFile::kGame.m_sFile);
    char const* const points = reader.Find("m_uiNumExplorerPoints");
    return reader.IsGood() && points != nullptr ? static_cast<long long>(str::toUInt(points)) : -1;
}

// Saves forever, each save one point more than the last, until killed.
[[noreturn]] void SaveForever() {
    GameData data;
    data.Load();
    for (;;) {
        ++data.m_uiNumExplorerPoints;
        data.Save();
    }
}

TEST(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    support::DebugCaptureGuard const quiet;
    support::ScratchTitle const title("savekill");
    {
        GameData first;
        first.m_szHQLocation = str::dup("a headquarters with a name of some length");
        ASSERT_TRUE(first.Save());
        first.CleanUp();
    }
    std::mt19937 random(20261214);
    // From at once to well past one save, so that kills land before, inside and between saves.
    std::uniform_int_distribution<int> delay(0, 3000);
    long long previous = SavedPoints();
    ASSERT_EQ(previous, 0);
    int landed = 0;
    for (int round = 0; round < kKills; ++round) {
        pid_t const child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveForever();
        }
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        long long const points = SavedPoints();
        ASSERT_GE(points, previous) << "kill " << round << ": the save does not read back whole";
        landed += points > previous ? 1 : 0;
        previous = points;
    }
    // The children did save: the file moved on.
    EXPECT_GT(landed, kKills / 10);
}

}  // namespace
