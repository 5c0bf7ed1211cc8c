// The benchmarks' scripts over small fixtures: our share of a callgrind profile, and the budget
// table made from the records a run of bench_states leaves.
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

namespace {

class BenchScriptsTest : public ::testing::Test {
protected:
    std::string Path(std::string const& name) const { return m_scratch.Path(name); }

    void Write(std::string const& name, std::string const& text) const {
        std::ofstream file(Path(name));
        file << text;
        ASSERT_TRUE(file.good()) << name;
    }

    // The command's standard output; its exit status in status.
    static std::string Run(std::string const& command, int& status) {
        std::string out;
        FILE* const pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            status = -1;
            return out;
        }
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            out.append(buffer, got);
        }
        status = pclose(pipe);
        return out;
    }

    // The table state-budgets.sh makes from the scratch directory, as from a run's --keep DIR,
    // checked for every line given.
    void ExpectTableHolds(std::initializer_list<char const*> const lines) const {
        int status = 0;
        std::string const out =
            Run("'" GT_BENCH_DIR "/state-budgets.sh' --report '" + m_scratch.Root() + "'", status);
        EXPECT_EQ(status, 0) << out;
        for (char const* const line : lines) {
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        }
    }

    support::ScratchDir const m_scratch{"bench_scripts"};
};

// One frame's profile of the game thread: our function (50 of its own) calls the GL driver
// (100 inclusive: 60 of its own, and 40 more when the driver's compiler comes back into it through
// the C++ library) and llvmpipe's generated code, which lies in no object (20).
constexpr char kProfile[] =
    "version: 1\n"
    "creator: callgrind-3.19.0\n"
    "positions: line\n"
    "events: Ir\n"
    "desc: Trigger: Client Request: frame game 0 land 42\n"
    "ob=(1) /work/build/release/bench/bench_states\n"
    "fl=(1) /work/game/world/World.cpp\n"
    "fn=(1) World::Render3D()\n"
    "0 50\n"
    "cob=(2) /usr/lib/x86_64-linux-gnu/libgallium-22.3.6.so\n"
    "cfi=(2) ???\n"
    "cfn=(2) st_draw_vbo\n"
    "calls=1 0\n"
    "0 100\n"
    "cob=(4) ???\n"
    "cfi=(2)\n"
    "cfn=(4) 0x0000000004a0b000\n"
    "calls=1 0\n"
    "0 20\n"
    "ob=(2)\n"
    "fl=(2)\n"
    "fn=(2)\n"
    "0 100\n"
    "cob=(3) /usr/lib/x86_64-linux-gnu/libstdc++.so.6.0.30\n"
    "cfn=(3) std::__detail::_Executor::_M_dfs\n"
    "calls=1 0\n"
    "0 40\n"
    "ob=(3)\n"
    "fn=(3)\n"
    "0 0\n"
    "cob=(2)\n"
    "cfn=(2)\n"
    "calls=1 0\n"
    "0 40\n"
    "ob=(4)\n"
    "fn=(4)\n"
    "0 20\n"
    "totals: 170\n";

TEST_F(BenchScriptsTest, OurShareTakesOffEachCallIntoMesaOnce) {
    Write("profile", kProfile);
    int status = 0;
    std::string const out = Run("awk -f '" GT_BENCH_DIR "/ours.awk' '" + Path("profile") + "'",
                                status);
    EXPECT_EQ(status, 0);
    // 170 in all, 120 of them inside Mesa (the driver's 100 and the generated code's 20, the
    // driver's call back into itself not a second time): ours are 50.
    EXPECT_EQ(out, "170 120 frame game 0 land 42\n");
}

// What a run with --keep leaves: the runs, each pass's records and debug lines, and callgrind's
// frames.
TEST_F(BenchScriptsTest, TheTableTakesTheMedianPassAndEachRowsWorstAndMedianFrame) {
    Write("runs", "module \n");
    Write("module.log.1",
          "StateManager: heap after front end (mode -1): peak 2936012 of 7340032 bytes, 7000000 "
          "free (7100000 at start-up)\n"
          "StateManager: heap after game (mode 0): peak 4000000 of 7340032 bytes, 7000000 free "
          "(7100000 at start-up)\n");
    Write("module.records.1",
          "view game 0 globe 3000000\nview game 0 land 4000000\n"
          "change none front-end -1 30000 10 1000 10000 0 30000 10000\n"
          "change front-end game 0 20000 12 2000 10000 500 11000 10000\n");
    // The first change's ratios over the passes: 3.0, 1.0, 2.0 (the median pass: 2.0, with a
    // processor time ratio of 1.5); the second's 2.0, 4.0, 1.2 (median 2.0, the first pass).
    Write("module.records.2",
          "change none front-end -1 10000 10 1000 10000 0 10000 10000\n"
          "change front-end game 0 40000 12 2000 10000 500 41000 10000\n");
    Write("module.records.3",
          "change none front-end -1 20000 10 1000 10000 0 15000 10000\n"
          "change front-end game 0 12000 12 2000 10000 500 12000 10000\n");
    Write("module.frames",
          "frame front-end -1 - 10 900000\nframe front-end -1 - 11 300000\n"
          "frame front-end -1 - 12 600000\nframe game 0 globe 20 1000000\n"
          "frame game 0 land 30 2000000\nframe game 0 land 31 500000\n");
    // The heap against 80% of 7 MiB (5872025 bytes), the frames against 1.5 million.
    ExpectTableHolds({
        "front end                 2936012 ( 50%)     900000 ( 60%)     600000 ( 40%)   2.00 "
        "( 1.50)",
        "game: mission (0)         4000000 ( 68%)    2000000 (133%)    1000000 ( 67%)   2.00 "
        "( 1.10)",
        "  on the globe            3000000 ( 51%)    1000000 ( 67%)    1000000 ( 67%)      -",
        "  in the land view        4000000 ( 68%)    2000000 (133%)     500000 ( 33%)      -",
        "none -> front-end                     20.0     0.0    10      1000    10.0   2.00   1.50",
        "front-end -> game (mission)           20.0     0.5    12      2000    10.0   2.00   1.10",
    });
}

// Instructions under callgrind: the Ith change's dump against liblzma's pass over its entries,
// whatever pass of the native runs gave the change's times; each state's and each kind's worst
// ratio, and none where the callgrind run counted nothing.
TEST_F(BenchScriptsTest, TheChangesInstructionsAreTheirsAgainstLiblzmasWorstOfEachKind) {
    Write("runs", "module \n");
    Write("module.log.1", "");
    Write("module.records.1",
          "change none front-end -1 30000 10 1000 10000 0 30000 10000\n"
          "change front-end game 0 20000 12 2000 10000 500 11000 10000\n"
          "change game front-end -1 20000 12 2000 10000 500 11000 10000\n"
          "change front-end game 0 20000 12 2000 10000 500 11000 10000\n"
          "change game front-end -1 20000 12 2000 10000 500 11000 10000\n");
    // The 1st change's liblzma pass is missing; the 3rd and 5th differ (1.10, 1.40), as do the
    // 2nd and 4th (1.25, 1.05).
    Write("module.changes",
          "change 1 50000000\n"
          "change 2 25000000\nlzma 2 20000000\nlzma 3 100000000\nchange 3 110000000\n"
          "change 4 21000000\nlzma 4 20000000\nchange 5 140000000\nlzma 5 100000000\n");
    ExpectTableHolds({
        "game: mission (0)                      -                 -                 -   2.00 "
        "( 1.10)  1.25\n",
        "front end                              -                 -                 -   3.00 "
        "( 3.00)  1.40\n",
        "none -> front-end                     30.0     0.0    10      1000    10.0   3.00   "
        "3.00\n",
        "front-end -> game (mission)           20.0     0.5    12      2000    10.0   2.00   1.10 "
        "   25.0    20.0   1.25\n",
        "game -> front-end                     20.0     0.5    12      2000    10.0   2.00   1.10 "
        "  140.0   100.0   1.40\n",
    });
}

}  // namespace
