// The command lines the host program refuses: each with status 2, a line naming the argument (with
// the value given) or the rule it breaks, then the usage; in the game module's run and the demos'.
#include "HostProgramFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Outcome;

TEST_F(HostProgramTest, AWrongCommandLineIsNamedBeforeTheUsage) {
    struct Case {
        std::string m_sArguments;
        std::string m_sLine;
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
        // The spelling nearest to a mistyped option: two neighbours swapped count one step, as
        // does a letter dropped, changed or added; of two near options the nearer is named
        // (--frames, before --grade in the table, is two steps from --grades); none is named
        // when none is near (--grade allows one step, and --gradexx is two away).
        {"--tarck 1", "unknown option --tarck (did you mean --track?)"},
        {"--scle 2", "unknown option --scle (did you mean --scale?)"},
        {"--grede 2", "unknown option --grede (did you mean --grade?)"},
        {"--grades 2", "unknown option --grades (did you mean --grade?)"},
        {"--gradexx 2", "unknown option --gradexx"},
        // A value its option does not take, repeated: numbers are decimal digits alone (and for
        // --seconds a decimal fraction), within the range the help gives.
        {"--grade 9", "--grade takes 255 before kindergarten, 0 kindergarten or 1 to 8, not \"9\""},
        {"--grade 300",
         "--grade takes 255 before kindergarten, 0 kindergarten or 1 to 8, not \"300\""},
        {"--player 7", "--player takes a whole number 0 to 3 (3 the guest), not \"7\""},
        {"--cheats maybe", "--cheats takes on or off, not \"maybe\""},
        {"--frames ' 12'", "--frames takes a whole number 1 to 216000 (an hour), not \" 12\""},
        {"--frames +12", "--frames takes a whole number 1 to 216000 (an hour), not \"+12\""},
        {"--seconds 0x10", "--seconds takes a number of seconds from 0.01 to 3600, not \"0x10\""},
        {"--seconds 1e2", "--seconds takes a number of seconds from 0.01 to 3600, not \"1e2\""},
        {"--learning-demo --track abc --script s.txt",
         "--track takes a whole number 0 to 999, not \"abc\""},
        {"--land-demo '' --script s.txt", "--land-demo takes a text that is not empty"},
        {"--profiles '" + Path("profiles") + "' --download '" + Path("none") + "'",
         "--download: no directory \"" + Path("none") + "\""},
        // Options the run cannot honour together, or without another.
        {"--frames 10 --seconds 1",
         "--frames and --seconds cannot go together: one end of the run"},
        {"--frames 10 --frames 20", "--frames given twice: 10, then 20"},
        {"--engine-demo --land-demo Europe --script s.txt",
         "--engine-demo and --land-demo cannot go together: one demo a run"},
        {"--out shots",
         "--out goes with --script or --window: without them the run writes the "
         "output picture"},
        {"--engine-demo --out shots",
         "--out goes with --script or --window: without them the run writes the output picture"},
        {"--scale 2 --script s.txt", "--scale goes with --window"},
        {"out.png --script s.txt",
         "the output picture out.png cannot go with --script: only the headless run writes one"},
        {"--land-demo Europe --language FRENCH --script s.txt",
         "--language goes with --engine-demo"},
        {"--learning-demo --language FRENCH --script s.txt", "--language goes with --engine-demo"},
        {"--language FRENCH",
         "--language is an option of --engine-demo, not of the game module's run"},
        {"--land-demo Europe --profiles p --script s.txt",
         "--profiles goes with the game module's run, --events-demo or --learning-demo"},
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

// The help and a refusal give what a number takes in the same words.
TEST_F(HostProgramTest, TheHelpGivesWhatANumberTakesAsItsRefusalDoes) {
    std::string const help = Run("--help", "").out;
    // The help's lines joined where it wraps them.
    std::string joined;
    for (char const c : help) {
        if (c != ' ' && c != '\n') {
            joined += c;
        } else if (joined.empty() || joined.back() != ' ') {
            joined += ' ';
        }
    }
    for (char const* const arguments :
         {"--frames 0", "--seconds 0", "--player 9", "--grade 9", "--scale 0 --window",
          "--learning-demo --track x --script s.txt"}) {
        std::string const err = Run(arguments, "").err;
        std::string::size_type const takes = err.find(" takes ");
        std::string::size_type const value = err.find(", not \"");
        ASSERT_LT(takes, value) << arguments << "\n" << err;
        std::string const range = err.substr(takes + 7, value - takes - 7);
        EXPECT_NE(joined.find(": " + range + " "), std::string::npos) << range << "\n" << help;
    }
}

}  // namespace
