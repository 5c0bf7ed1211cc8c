// The events demo as the host program plays it (--events-demo): the first Europe mission's
// briefing, its fact screen left with A and the drag and match begun, with the learning log
// stamped in the demo's running time, as the device's timer moves with the frames.
#include "HostProgramFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using hosttest::HostProgramTest;
using hosttest::Outcome;
using support::ReadText;

// The time of the log's first record of the kind whose line holds detail, in milliseconds; -1
// when there is none.
long RecordTime(std::string const& log, std::string const& kind, std::string const& detail) {
    std::string const start = "{\"record\":\"" + kind + "\",\"time\":";
    for (std::string::size_type at = log.find(start); at != std::string::npos;
         at = log.find(start, at + 1)) {
        if (log.substr(at, log.find('\n', at) - at).find(detail) != std::string::npos) {
            return std::atol(log.c_str() + at + start.size());
        }
    }
    return -1;
}

// The demo's time when it reported the event ("globetrotter-host: 10.71 s: a fact screen"), in
// milliseconds; -1 when it did not report it.
long ReportedTime(std::string const& out, std::string const& event) {
    std::string::size_type const end = out.find(" s: " + event + "\n");
    if (end == std::string::npos) {
        return -1;
    }
    std::string::size_type const start = out.rfind(' ', end - 1) + 1;
    return std::lround(std::atof(out.c_str() + start) * 1000);
}

TEST_F(HostProgramTest, TheEventsDemosLearningLogKeepsTheDemosTime) {
    std::ofstream(Path("fact.txt")) << "22.00 press A\n22.10 release A\n25.00 quit\n";
    Outcome const run =
        Run("--events-demo EUR_Mission_01 --script '" + Path("fact.txt") + "' --profiles '" +
                Path("profiles") + "' --out '" + Path("out") + "'",
            "");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string const log = ReadText(Path("profiles/player1/learninglog.jsonl"));
    EXPECT_EQ(RecordTime(log, "TitleStart", ""), 0) << log;
    // Each activity starts when the demo reports its event (printed to the hundredth).
    struct Case {
        char const* m_sEvent;
        char const* m_sActivity;
    };
    Case const cases[] = {{"a fact screen", "\"name\":\"FF\""}, {"a minigame", "\"name\":\"DM\""}};
    for (Case const& c : cases) {
        long const reported = ReportedTime(run.out, c.m_sEvent);
        ASSERT_GT(reported, 1000) << c.m_sEvent << " in\n" << run.out;
        EXPECT_NEAR(RecordTime(log, "ActivityStart", c.m_sActivity), reported, 10)
            << c.m_sEvent << "\n"
            << log;
    }
    // The title's exit at the script's quit, in the frame before 25 s.
    EXPECT_NEAR(RecordTime(log, "TitleExit", ""), 25000, 17) << log;
}

}  // namespace
