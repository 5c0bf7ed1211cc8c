// Power loss while saving: a child process saves the game data, one save each time it is told
// to, reporting each finished save through a pipe; it is killed 500 times over, after a random
// number of reported saves and a random part of one save's time as last measured into the next,
// so that the kills land before, inside and between saves however fast the machine is. Every
// time the game save reads back whole, as the last save the child reported or the one it was
// writing.
#include "base/Str.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr int kKills = 500;

// The explorer points of the save on disk; -1 when it does not read back whole.
long long SavedPoints() {
    SaveReader const reader(GameData::kSave, GameData::kSave.m_sFile);
    char const* const points = reader.Find("m_uiNumExplorerPoints");
    return reader.IsGood() && points != nullptr ? static_cast<long long>(str::toUInt(points)) : -1;
}

// Reads one byte; false when the other end is closed.
bool ReadByte(int const fd) {
    char byte;
    ssize_t n;
    while ((n = read(fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    return n == 1;
}

// For each byte read from go, one save of one point more than the last, reported with a byte
// once it is in place; ends when go closes or a save or a report fails.
[[noreturn]] void SaveWhenTold(int const go, int const report) {
    GameData data;
    data.Load();
    char const done = 1;
    for (;;) {
        if (!ReadByte(go)) {
            _exit(0);
        }
        ++data.m_uiNumExplorerPoints;
        if (!data.Save() || write(report, &done, 1) != 1) {
            _exit(1);
        }
    }
}

// A child that stopped early is reported by the test's checks, not by the signal.
class IgnoredBrokenPipe {
public:
    IgnoredBrokenPipe() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &m_previous);
    }
    ~IgnoredBrokenPipe() { sigaction(SIGPIPE, &m_previous, nullptr); }
    IgnoredBrokenPipe(IgnoredBrokenPipe const&) = delete;
    IgnoredBrokenPipe& operator=(IgnoredBrokenPipe const&) = delete;

private:
    struct sigaction m_previous;
};

// False when the child is gone.
bool Tell(int const go) {
    char const save = 1;
    return write(go, &save, 1) == 1;
}

long long NowMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The reports still in the pipe, read until the dead child's end closes.
int DrainReports(int const fd) {
    int count = 0;
    while (ReadByte(fd)) {
        ++count;
    }
    return count;
}

// Removes the temporary files that killed saves left in the directory and counts them.
int RemoveTemporaries(std::string const& directory) {
    int count = 0;
    if (DIR* const dir = opendir(directory.c_str())) {
        while (dirent const* const entry = readdir(dir)) {
            if (std::strstr(entry->d_name, ".atomic") != nullptr) {
                unlink((directory + entry->d_name).c_str());
                ++count;
            }
        }
        closedir(dir);
    }
    return count;
}

TEST(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    support::DebugCaptureGuard const quiet;
    support::ScratchTitle const title("savekill");
    IgnoredBrokenPipe const ignored;
    {
        GameData first;
        first.m_szHQLocation = str::dup("a headquarters with a name of some length");
        ASSERT_TRUE(first.Save());
        first.CleanUp();
    }
    std::mt19937 random(20261214);
    // Killed in the first save, or in the one after the first, second or third.
    std::uniform_int_distribution<int> savesBefore(0, 3);
    // At up to one and a half saves' time into it: before, inside and after the save.
    std::uniform_int_distribution<int> thousandths(0, 1500);
    long long saveMicroseconds = 0;
    long long previous = SavedPoints();
    ASSERT_EQ(previous, 0);
    // Where the kills landed, for the person reading the output.
    int before = 0;
    int inside = 0;
    for (int round = 0; round < kKills; ++round) {
        int go[2];
        int report[2];
        ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
        pid_t const child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            close(report[0]);
            SaveWhenTold(go[0], report[1]);
        }
        close(go[0]);
        close(report[1]);
        int const wanted = savesBefore(random);
        int heard = 0;
        while (heard < wanted) {
            long long const told = NowMicroseconds();
            ASSERT_TRUE(Tell(go[1]) && ReadByte(report[0]))
                << "kill " << round << ": the child stopped saving";
            // The first save's time holds the child's start.
            if (heard > 0) {
                saveMicroseconds = NowMicroseconds() - told;
            }
            ++heard;
        }
        ASSERT_TRUE(Tell(go[1])) << "kill " << round << ": the child stopped saving";
        usleep(static_cast<useconds_t>(saveMicroseconds * thousandths(random) / 1000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << round << ": the child stopped saving";
        close(go[1]);
        int const reported = heard + DrainReports(report[0]);
        close(report[0]);
        long long const points = SavedPoints();
        ASSERT_NE(points, -1) << "kill " << round << ": the save does not read back whole";
        // Every reported save is on disk; at most the one after them landed unreported.
        ASSERT_GE(points, previous + reported) << "kill " << round;
        ASSERT_LE(points, previous + reported + 1) << "kill " << round;
        if (RemoveTemporaries(title.Profile()) > 0) {
            ++inside;
        } else if (points == previous) {
            ++before;
        }
        previous = points;
    }
    std::printf(
        "%d kills: %d before the first save, %d inside a save (its temporary file left), "
        "%d between saves\n",
        kKills, before, inside, kKills - before - inside);
}

}  // namespace
