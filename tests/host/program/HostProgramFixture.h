// What the host program's tests share: running the program (the engine demo or the game module)
// with arguments and environment in a scratch directory, and its outcome.
#pragma once

#include "capture/Image.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

    // The host program with these arguments (and environment assignments before them).
    Outcome Run(std::string const& arguments, std::string const& environment) const {
        std::string const out = Path("stdout.txt");
        std::string const err = Path("stderr.txt");
        std::string const command =
            environment + " '" GT_HOST_PROGRAM "' " + arguments + " >'" + out + "' 2>'" + err + "'";
        int const status = std::system(command.c_str());
        Outcome run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = support::ReadText(out);
        run.err = support::ReadText(err);
        return run;
    }

    std::string Path(std::string const& name) const { return m_title.Root() + "/" + name; }

    support::ScratchTitle m_title{"host"};
};

}  // namespace hosttest
