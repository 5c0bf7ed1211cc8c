// What the host program's tests share: running the program (the engine demo or the game module)
// with arguments and environment in a scratch directory, its outcome, and its shots compared with
// the golden frames in golden/ (GT_REGENERATE_GOLDENS=1 writes them instead:
// regenerate-goldens.sh; look at each before committing it).
#pragma once

#include "capture/Image.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

extern char** environ;

namespace hosttest {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline capture::Image Load(std::string const& path) {
    capture::Image image;
    EXPECT_TRUE(capture::ReadPng(path.c_str(), image)) << path;
    return image;
}

// Mesa's rasteriser on one thread draws the same frame every time; the tolerance covers its
// rounding on another Mesa build.
constexpr unsigned kGoldenTolerance = 2;

class HostProgramTest : public ::testing::Test {
protected:
    // A failed test's directory stays for a person to look at.
    void TearDown() override {
        if (HasFailure()) {
            m_title.Keep();
        }
    }

    // The engine demo with these arguments (and environment assignments before them).
    Outcome Host(std::string const& arguments, std::string const& environment = "") const {
        return Run("--engine-demo " + arguments, environment);
    }
    // The game module's run, the device's profiles in this test's directory.
    Outcome Module(std::string const& arguments, std::string const& environment = "") const {
        return Run("--profiles '" + Path("profiles") + "' " + arguments, environment);
    }

    // The host program with these arguments (and environment assignments, or a "cd DIR &&",
    // before them).
    Outcome Run(std::string const& arguments, std::string const& environment) const {
        return Finish(Start(arguments, environment));
    }

    // The same, started and not waited for; -1 when it cannot be started.
    pid_t Start(std::string const& arguments, std::string const& environment) const {
        std::string const command = environment + " exec '" GT_HOST_PROGRAM "' " + arguments +
                                    " >'" + Path("stdout.txt") + "' 2>'" + Path("stderr.txt") + "'";
        char const* const argv[] = {"sh", "-c", command.c_str(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv),
                        environ) != 0) {
            return -1;
        }
        return pid;
    }

    // Waits for the program that Start started; its status is -1 unless it exited.
    Outcome Finish(pid_t const pid) const {
        int status = 0;
        Outcome run;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        }
        run.out = support::ReadText(Path("stdout.txt"));
        run.err = support::ReadText(Path("stderr.txt"));
        return run;
    }

    // Waits until the file holds the text; false if it does not within two minutes (the wait
    // for a program that has gone wrong, not a measure of a working one).
    static bool WaitForText(std::string const& path, std::string const& text) {
        for (int i = 0; i < 2400; ++i) {
            if (support::ReadText(path).find(text) != std::string::npos) {
                return true;
            }
            usleep(50 * 1000);
        }
        return false;
    }

    std::string Path(std::string const& name) const { return m_title.Root() + "/" + name; }

    // The shot (a path under this test's directory) matches golden/NAME.png.
    void ExpectGolden(std::string const& shot, char const* const golden) const {
        std::string const path = std::string(GT_OPENING_GOLDEN_DIR "/") + golden + ".png";
        std::string const stem = Path(golden);
        capture::GoldenResult const result = capture::CompareWithGolden(
            Load(Path(shot)), path.c_str(), kGoldenTolerance, stem.c_str());
        EXPECT_TRUE(result.Matches()) << result.report;
    }

    support::ScratchTitle m_title{"host"};
};

}  // namespace hosttest
