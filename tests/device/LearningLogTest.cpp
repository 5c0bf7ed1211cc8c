// The learning-log stand-in: where the current player's log lives, each record one JSON line with
// the kernel timer's milliseconds, texts escaped for JSON, a line cut short ended before the next
// record, and nothing lost when the process dies right after an append.
#include "AppManagerHost.h"
#include "CAppManager.h"
#include "HostSettings.h"
#include "LogData.h"
#include "support/ScratchTitle.h"
#include "vask/KernelHost.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace LogData::Skerrow;

CLogFile& Log() {
    return CAppManager::Instance()->GetLogFile();
}

class LearningLogTest : public ::testing::Test {
protected:
    void SetUp() override { Halvorin::Vask::HostResetKernelClock(); }
    void TearDown() override { Halvorin::Vask::HostResetKernelClock(); }

    support::ScratchTitle const m_title{"learninglog"};
};

TEST_F(LearningLogTest, TheLogIsTheCurrentPlayersAndTheGuestHasNoProfile) {
    struct Case {
        int m_iPlayer;
        bool m_bProfile;
        std::string m_sPath;
    };
    Case const cases[] = {
        {1, true, m_title.Profile("learninglog.jsonl")},
        {7, true, m_title.Root() + "/profiles/player7/learninglog.jsonl"},
        {3, false, m_title.Local("learninglog.jsonl")},
    };
    for (Case const& c : cases) {
        HostSetPlayerID(c.m_iPlayer);
        EXPECT_EQ(Log().IsProfileSet(), c.m_bProfile) << c.m_iPlayer;
        EXPECT_EQ(HostGetLearningLogPath(), c.m_sPath) << c.m_iPlayer;
        // The player's directory is made with the first record.
        Log().Append(CGameExit());
        EXPECT_EQ(support::ReadText(c.m_sPath), "{\"record\":\"GameExit\",\"time\":0}\n");
    }
}

TEST_F(LearningLogTest, RecordsAreAppendedWithTheirTimeAndEscapedTexts) {
    Halvorin::Vask::HostAdvanceKernelClock(1234567);
    Log().Append(CTitleStart(4000000000ul, "GT-1", "1.0", 1));
    Halvorin::Vask::HostAdvanceKernelClock(1000);
    // Valid UTF-8 stays; a stray byte, an overlong form, a surrogate and a cut sequence become
    // U+FFFD; quotes, backslashes and control characters are escaped.
    Log().Append(CHintRequest(
        7, "caf\xC3\xA9 \xF0\x9F\x8C\x8D \x80 \xC0\xAF \xED\xA0\x80 \"q\"\\\x7F\r\xE2\x82"));
    Log().Append(CActivityExit(-1, 5));
    EXPECT_EQ(support::ReadText(m_title.Profile("learninglog.jsonl")),
              "{\"record\":\"TitleStart\",\"time\":1234,\"productID\":4000000000,"
              "\"partNumber\":\"GT-1\",\"version\":\"1.0\",\"titleType\":1}\n"
              "{\"record\":\"HintRequest\",\"time\":1235,\"number\":7,\"text\":\"caf\xC3\xA9 "
              "\xF0\x9F\x8C\x8D \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD"
              "\xEF\xBF\xBD \\\"q\\\"\\\\\\u007f\\r\xEF\xBF\xBD\xEF\xBF\xBD\"}\n"
              "{\"record\":\"ActivityExit\",\"time\":1235,\"score\":-1,\"exitCode\":5}\n");
}

TEST_F(LearningLogTest, ALineCutShortIsEndedBeforeTheNextRecord) {
    ASSERT_TRUE(support::WriteFile(m_title.Profile("learninglog.jsonl"),
                                   std::string("{\"record\":\"GameStart\",\"ti")));
    Log().Append(CGameAreaExit());
    EXPECT_EQ(support::ReadText(m_title.Profile("learninglog.jsonl")),
              "{\"record\":\"GameStart\",\"ti\n{\"record\":\"GameAreaExit\",\"time\":0}\n");
}

TEST_F(LearningLogTest, NothingAppendedIsLostWhenTheProcessDies) {
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < 20; ++i) {
            Log().Append(CCorrectAnswer(static_cast<unsigned long>(i), "", ""));
        }
        // No exit handler or stream flush runs.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    std::string expected;
    for (int i = 0; i < 20; ++i) {
        expected += "{\"record\":\"CorrectAnswer\",\"time\":0,\"number\":" + std::to_string(i) +
                    ",\"question\":\"\",\"answer\":\"\"}\n";
    }
    EXPECT_EQ(support::ReadText(m_title.Profile("learninglog.jsonl")), expected);
}

TEST_F(LearningLogTest, ALogThatCannotBeWrittenIsReportedAndTheCallerGoesOn) {
    // The profile root is a file: no player directory can be made under it.
    ASSERT_TRUE(support::WriteFile(m_title.Root() + "/blocked", std::string("x")));
    HostSetProfilePath((m_title.Root() + "/blocked/").c_str());
    testing::internal::CaptureStderr();
    Log().Append(CGameExit());
    std::string const error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("learning log: cannot append a GameExit record to "), std::string::npos)
        << error;
}

}  // namespace
