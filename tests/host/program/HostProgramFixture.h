// What the host program's tests share: running the program (the engine demo or the game module)
// with arguments and environment in a private directory, and its outcome.
#pragma once

#include "capture/Image.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace hosttest {

inline std::string ReadFile(std::string const& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(std::string const& path, std::string const& text) {
    std::ofstream(path) << text;
}

inline capture::Image Load(std::string const& path) {
    capture::Image image;
    EXPECT_TRUE(capture::ReadPng(path.c_str(), image)) << path;
    return image;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class HostProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gt-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_sDirectory = pattern;
    }
    void TearDown() override {
        if (!HasFailure()) {
            std::system(("rm -rf '" + m_sDirectory + "'").c_str());
        }
    }

    // The engine demo with these arguments (and environment assignments before them).
    Outcome Host(std::string const& arguments, std::string const& environment = "") const {
        return Run("--engine-demo " + arguments, environment);
    }
    // The game module's run, the device's profiles in this test's directory unless the
    // arguments name others.
    Outcome Module(std::string const& arguments, std::string const& environment = "") const {
        return Run("--profiles '" + Path("profiles") + "' " + arguments, environment);
    }

    // The host program with these arguments (and environment assignments before them).
    Outcome Run(std::string const& arguments, std::string const& environment) const {
        std::string const out = m_sDirectory + "/stdout.txt";
        std::string const err = m_sDirectory + "/stderr.txt";
        std::string const command =
            environment + " '" GT_HOST_PROGRAM "' " + arguments + " >'" + out + "' 2>'" + err + "'";
        int const status = std::system(command.c_str());
        Outcome run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    std::string Path(std::string const& name) const { return m_sDirectory + "/" + name; }

    std::string m_sDirectory;
};

}  // namespace hosttest
