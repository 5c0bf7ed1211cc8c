// The host's watch on the title's heap: a stand-in module writes state-end heap lines, and the
// host prints each state's peak and shortfall and fails the run when a state left the heap
// short. And monkey_check, which must find a damaged save or log line in a player's directory.
#include "progress/QuizSystem.h"
#include "shell/SaveFile.h"
#include "support/Files.h"
#include "support/SaveText.h"
#include "support/ScratchTitle.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

constexpr char const kFrontEndBack[] =
    "StateManager: heap after front end (mode -1): peak 3724944 of 7340032 bytes, 7165696 free "
    "(7165696 at start-up)\n";
constexpr char const kSplashKept[] =
    "StateManager: heap after splash (mode -1): peak 1050816 of 7340032 bytes, 7165696 free "
    "(7165696 at start-up), its sounds and loading picture kept\n";
constexpr char const kGameShort[] =
    "StateManager: heap after game (mode 2): peak 2996064 of 7340032 bytes, 7165000 free "
    "(7165696 at start-up)\n";

struct HeapCase {
    char const* name;
    std::string lines;
    int status;
    char const* out;  // on standard output
    char const* err;  // on standard error, or null for nothing about the heap
};

class HeapWatchTest : public ::testing::Test {
protected:
    // A failed test's directory stays for a person to look at.
    void TearDown() override {
        if (HasFailure()) {
            m_title.Keep();
        }
    }

    std::string Path(std::string const& name) const { return m_title.Root() + "/" + name; }

    // The command with its standard output and error in this test's directory.
    Outcome Run(std::string const& command) const {
        Outcome run;
        int const status = std::system((command + " >'" + Path("stdout.txt") + "' 2>'" +
                                        Path("stderr.txt") + "'")
                                           .c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = support::ReadText(Path("stdout.txt"));
        run.err = support::ReadText(Path("stderr.txt"));
        return run;
    }

    // The host on the stand-in module, which writes the lines on its first frame.
    Outcome Play(std::string const& lines) const {
        EXPECT_TRUE(support::WriteFile(Path("lines.txt"), lines));
        EXPECT_TRUE(support::WriteFile(Path("quit.txt"), std::string("0.05 quit\n")));
        return Run("GT_HEAP_LINES='" + Path("lines.txt") + "' '" GT_HOST_PROGRAM
                   "' --module '" GT_HEAP_LINES_MODULE "' --script '" + Path("quit.txt") +
                   "' --profiles '" + Path("profiles") + "' --out '" + Path("out") + "'");
    }

    support::ScratchTitle m_title{"monkey"};
};

TEST_F(HeapWatchTest, PrintsEachStateAndFailsTheRunOfAStateThatLeftTheHeapShort) {
    HeapCase const cases[] = {
        {"back", kFrontEndBack, 0,
         "globetrotter-host: state front end: peak 3724944 bytes, 0 bytes short of start-up\n",
         nullptr},
        {"kept", kSplashKept, 0,
         "globetrotter-host: state splash: peak 1050816 bytes, 0 bytes short of start-up\n",
         nullptr},
        {"short after a good one", std::string(kFrontEndBack) + kGameShort, 1,
         "globetrotter-host: state game (mode 2): peak 2996064 bytes, 696 bytes short of "
         "start-up\n",
         "globetrotter-host: state game (mode 2) left the heap 696 bytes short of its start-up "
         "free bytes (7165000 free, 7165696 at start-up)\n"},
        {"unreadable", "StateManager: heap after game (mode 2): peak lots\n", 1, "",
         "globetrotter-host: unreadable heap line"},
    };
    for (HeapCase const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome const run = Play(c.lines);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        if (c.err != nullptr) {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err.find("globetrotter-host"), std::string::npos) << run.err;
        }
    }
}

TEST_F(HeapWatchTest, TheCheckFindsWhatIsDamagedInAPlayersDirectory) {
    // A save as the game writes it (the values it writes once each; no reward, no quiz), under
    // its own name and as an expansion pack's variant.
    SaveWriter writer(QuizSystem::kSave, QuizSystem::kSave.m_sFile, false);
    writer.WriteInt("m_iQuizLevel", 3);
    for (char const* const key : {"m_bNewQuizUnlocked", "m_bHasCompletedFirstQuiz",
                                  "m_bAwardedFinalRank", "m_iQuizCntOnLevel2"}) {
        writer.WriteInt(key, 0);
    }
    ASSERT_TRUE(writer.Finish());
    std::string const good = support::ReadText(m_title.Profile("quizsave.save"));
    // One letter of its level changed: the shape still reads, the seal does not hold.
    std::string changed = good;
    changed[changed.find("m_iQuizLevel value=\"3\"") + 20] = '4';
    std::string later = support::Unsealed(good);
    later.insert(later.find("\t\t<iOtherMagicNumber"), "\t\t<m_iLaterKey value=\"1\"/>\n");
    later = support::Sealed(later);
    std::string const log =
        "{\"record\":\"GameStart\",\"time\":63236,\"name\":\"MMM\"}\n"
        "{\"record\":\"GameExit\",\"time\":66635}\n";
    struct {
        char const* file;
        std::string text;
        char const* found;  // null when nothing is damaged
    } const cases[] = {
        {"quizsave.save_expan_1", good, nullptr},
        {"quizsave.save.bak", good, nullptr},
        {"learninglog.jsonl", log, nullptr},
        {"Curric.save", support::Sealed("<CurricSave><m_sVersion value=\"1\"/></CurricSave>\n"),
         nullptr},
        {"Curric.save.bak", support::Sealed("<CurricSave><m_sVersion value=\"1\"/></CurricSave>\n"),
         nullptr},
        {"missionsave.save", good.substr(0, good.size() - 20),
         "missionsave.save is not as its writer wrote it"},
        {"quizsave.save.bak", changed, "quizsave.save.bak is not as its writer wrote it"},
        {"quizsave.save", support::Unsealed(good), "quizsave.save is not as its writer wrote it"},
        // Sealed, but with a key its writer never writes, or under another save's name.
        {"quizsave.save", later, "quizsave.save is not as its writer wrote it"},
        {"badgesave.save", good, "badgesave.save is not as its writer wrote it"},
        {"learninglog.jsonl", log + "{\"record\":\"GameSt", "line 3: not a record"},
        {"Curric.save", support::Sealed("<CurricSave><m_iSublevel value=\"1\"/></CurricSave>\n"),
         "no version"},
        {"Curric.save.bak", "<CurricSave><m_sVersion value=\"1\"/></CurricSave>\n",
         "Curric.save.bak is not sealed"},
        {"other.save", good, "other.save is a save no reader knows"},
        {"other.save.bak", good, "other.save.bak is a save no reader knows"},
    };
    std::string const directory = Path("player");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(std::system(("rm -rf '" + directory + "' && mkdir '" + directory + "'").c_str()),
                  0);
        ASSERT_TRUE(support::WriteFile(directory + "/quizsave.save", good));
        ASSERT_TRUE(support::WriteFile(directory + "/" + c.file, c.text));
        Outcome const check = Run("'" GT_MONKEY_CHECK "' '" + directory + "'");
        EXPECT_EQ(check.status, c.found != nullptr ? 1 : 0) << check.out << check.err;
        if (c.found != nullptr) {
            EXPECT_NE(check.out.find(c.found), std::string::npos) << check.out;
        }
    }
}

}  // namespace
