// The command lines the host program refuses: each with status 2, a line naming the argument or
// the rule it breaks, then the usage; in the game module's parser and in the demos'.
#include "HostProgramFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Outcome;

TEST_F(HostProgramTest, AWrongCommandLineIsNamedBeforeTheUsage) {
    struct Case {
        char const* m_sArguments;
        char const* m_sLine;
    };
    // No script named here exists: a command line taken by mistake stops at its script and never
    // opens a window or plays.
    Case const cases[] = {
        // The game module's run.
        {"--bogus", "unknown option --bogus"},
        {"--profile p", "unknown option --profile (did you mean --profiles?)"},
        {"--sceonds 2", "unknown option --sceonds (did you mean --seconds?)"},
        // A mistyped demo is a module run's argument, but the demo is what was meant.
        {"--lnad-demo Europe", "unknown option --lnad-demo (did you mean --land-demo?)"},
        {"--frames 5 --player", "--player is missing its value (--player N)"},
        {"--track 1", "--track is an option of --learning-demo, not of the game module's run"},
        {"a.png b.png", "one output picture only: a.png, then b.png"},
        {"--voice-stem ''", "--voice-stem takes a text that is not empty"},
        // The demos'.
        {"--engine-demo --scrpit s.txt", "unknown option --scrpit (did you mean --script?)"},
        {"--land-demo", "--land-demo is missing its value (--land-demo ZONE)"},
        {"--land-demo Europe --frames 9",
         "--frames is an option of the game module's run, not of the demos"},
        {"--engine-demo a.png b.png", "one output picture only: a.png, then b.png"},
        // The rules between the demos' arguments.
        {"--land-demo Europe", "--land-demo needs --script or --window: it has no headless run"},
        {"--events-demo EUR_Mission_01 --learning-demo --script s.txt",
         "--events-demo and --learning-demo cannot go together: one demo a run"},
        {"--engine-demo out.png --script s.txt",
         "the output picture out.png cannot go with --script: only the headless engine demo "
         "writes one"},
        {"--engine-demo --track 1 --script s.txt", "--track goes with --learning-demo"},
    };
    for (Case const& c : cases) {
        Outcome const run = Run(c.m_sArguments, "");
        EXPECT_EQ(run.status, 2) << c.m_sArguments;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
                  "globetrotter-host: " + std::string(c.m_sLine) + "\n")
            << c.m_sArguments;
        EXPECT_NE(run.err.find("\nusage: globetrotter-host"), std::string::npos)
            << c.m_sArguments << "\n"
            << run.err;
    }
}

}  // namespace
