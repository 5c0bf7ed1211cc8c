// The Hint button against the application manager and learning-log stand-ins: the press cycle
// with the tutorial started and the hint logged on its first press, the module and parameters
// each tutorial id gets, and the ids and texts that start nothing.
#include "AppManagerHost.h"
#include "HostSettings.h"
#include "learning/HintButton.h"
#include "learning/Logger.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"
#include "vask/KernelHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test starts with the kernel clock reset, so the hint records it writes carry time 0, an
// empty app manager and the tutorial path /kiv/tutorials; TearDown empties the app manager again
// so its pushed apps do not outlive the test.
class HintButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Halvorin::Vask::HostResetKernelClock();
        HostResetAppManager();
        HostSetTutorialPath("/kiv/tutorials");
    }
    void TearDown() override { HostResetAppManager(); }

    // The learning log's hint records, one text each.
    static std::vector<std::string> HintRecords() {
        // Each record is the whole log line holding a quoted "HintRequest", in the order the lines
        // appear in the file.
        std::string const text = support::ReadText(HostGetLearningLogPath());
        std::vector<std::string> records;
        // Searching on from at + 1 keeps the same match from being found twice; a line holding two
        // matches would be returned twice.
        for (std::size_t at = text.find("\"HintRequest\""); at != std::string::npos;
             at = text.find("\"HintRequest\"", at + 1)) {
            // With no newline before the match, the record starts at the text's first character.
            std::size_t const start = text.rfind('\n', at);
            std::size_t const begin = start == std::string::npos ? 0 : start + 1;
            // With no newline after the match, find gives npos, so the length is huge and substr
            // takes the rest of the text.
            records.push_back(text.substr(begin, text.find('\n', at) - begin));
        }
        return records;
    }

    // Members are built in order and destroyed in reverse, so the capture guard stands for the
    // whole life of the title and the logger.
    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"hint"};
    CLogger m_logger;
};

TEST_F(HintButtonTest, TheFirstPressOfEachCycleLogsAndStartsTheTutorial) {
    HintButton button;
    std::vector<int> results;
    std::vector<unsigned> pushes;
    // Six presses make two cycles of three presses each, which shows that the cycle repeats.
    for (int press = 0; press < 6; ++press) {
        // The 9 becomes the record's number and the 7 becomes myNum; 5 and 12 appear in none of
        // the checks.
        results.push_back(button.Pressed("3.4", 9, 7, 5, 12, "Which way is north?", nullptr));
        pushes.push_back(HostCountPushedApps());
    }
    EXPECT_EQ(results, (std::vector<int>{1, 2, 0, 1, 2, 0}));
    // The push count rises only on the presses that return 1, which are presses 0 and 3.
    EXPECT_EQ(pushes, (std::vector<unsigned>{1, 1, 1, 2, 2, 2}));
    EXPECT_STREQ(HostGetPushedAppPath(), "/kiv/tutorials/Tovu_Tutorials.swf");
    EXPECT_STREQ(HostGetPushedAppParameters(), "tutorialId=3.4&myNum=7&skipBy=1");
    std::string const hint =
        R"({"record":"HintRequest","time":0,"number":9,"text":"Which way is north?"})";
    EXPECT_EQ(HintRecords(), (std::vector<std::string>{hint, hint}));
    // The parameters and the path also go to the debug channel.
    EXPECT_NE(support::Captured().find("tutorialId=3.4&myNum=7&skipBy=1\n"
                                       "/kiv/tutorials/Tovu_Tutorials.swf\n"),
              std::string::npos);
}

TEST_F(HintButtonTest, ThePlainPressAlternatesTwoAndZero) {
    HintButton button;
    std::vector<int> results;
    for (int press = 0; press < 4; ++press) {
        // With no arguments the cycle starts at 2, not 1, and pushes nothing.
        results.push_back(button.Pressed());
    }
    EXPECT_EQ(results, (std::vector<int>{2, 0, 2, 0}));
    EXPECT_EQ(HostCountPushedApps(), 0u);
}

TEST_F(HintButtonTest, WithoutATutorialIdThePressCountsAndNothingStarts) {
    HintButton button;
    std::vector<int> results;
    for (int press = 0; press < 4; ++press) {
        // A null id still moves the cycle (1, 2, 0, 1) but neither pushes an app nor writes a
        // record.
        results.push_back(button.Pressed(nullptr, 1, 2, 3, 4, "hint", nullptr));
    }
    EXPECT_EQ(results, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(HostCountPushedApps(), 0u);
    EXPECT_TRUE(HintRecords().empty());
}

TEST_F(HintButtonTest, TheIdChoosesTheModuleAndTheSkip) {
    struct Case {
        char const* m_sId;
        char const* m_sModule;
        char const* m_sParameters;
    };
    // In this table skipBy is 3 for 1.12 and K.1.12b and 1 for the rest; an id holding uppercase
    // MF goes to Drelvy.so with operand1, operand2 and result, while lowercase mf does not.
    Case const cases[] = {
        {"2.5", "Tovu_Tutorials.swf", "tutorialId=2.5&myNum=4&skipBy=1"},
        {"1.12", "Tovu_Tutorials.swf", "tutorialId=1.12&myNum=4&skipBy=3"},
        {"K.1.12b", "Tovu_Tutorials.swf", "tutorialId=K.1.12b&myNum=4&skipBy=3"},
        {"1.1.2", "Tovu_Tutorials.swf", "tutorialId=1.1.2&myNum=4&skipBy=1"},
        {"MF2", "Drelvy.so", "tutorialId=MF2&operand1=4&operand2=3&result=-7"},
        {"3.MF", "Drelvy.so", "tutorialId=3.MF&operand1=4&operand2=3&result=-7"},
        {"mf2", "Tovu_Tutorials.swf", "tutorialId=mf2&myNum=4&skipBy=1"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sId);
        // The reset makes the count and the path this case's push alone.
        HostResetAppManager();
        HintButton::PlayKivTutorial(c.m_sId, 4, 3, -7);
        EXPECT_EQ(HostCountPushedApps(), 1u);
        EXPECT_EQ(std::string(HostGetPushedAppPath()), std::string("/kiv/tutorials/") + c.m_sModule);
        EXPECT_STREQ(HostGetPushedAppParameters(), c.m_sParameters);
    }
}

// An id that would add or change parameters, or a path or parameter text longer than the 255
// characters the tutorial player takes, starts nothing and says why on the debug channel.
TEST_F(HintButtonTest, ATutorialThatCannotBeNamedWholeStartsNothing) {
    // sizeof counts the terminating NUL: the 28-character text gives 29, so longId has 227
    // characters and its parameters 227 + 28 = 255.
    std::string const longId(256 - sizeof("tutorialId=&myNum=4&skipBy=1"), '7');
    // sizeof gives 19, so longPath has 1 + 235 = 236 characters, and the module's path is 236 + 1
    // + 18 = 255.
    std::string const longPath = "/" + std::string(254 - sizeof("Tovu_Tutorials.swf"), 'd');
    struct Case {
        char const* m_sName;
        std::string m_sId;
        std::string m_sTutorialPath;
        bool m_bStarts;
        char const* m_sWhy;
    };
    Case const cases[] = {
        {"an id with &", "2.5&myNum=9", "/kiv", false, "tutorial id"},
        {"an id with =", "2.5=", "/kiv", false, "tutorial id"},
        {"a maths-facts id with &", "MF&result=1", "/kiv", false, "tutorial id"},
        {"parameters of 255 characters", longId, "/kiv", true, ""},
        {"parameters of 256 characters", longId + "7", "/kiv", false, "too long"},
        {"a path of 255 characters", "2.5", longPath, true, ""},
        {"a path of 256 characters", "2.5", longPath + "d", false, "too long"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        HostResetAppManager();
        // Clearing the capture makes the reason searched for this case's own.
        support::ClearCaptured();
        HostSetTutorialPath(c.m_sTutorialPath.c_str());
        HintButton::PlayKivTutorial(c.m_sId.c_str(), 4, 3, 0);
        EXPECT_EQ(HostCountPushedApps(), c.m_bStarts ? 1u : 0u);
        if (c.m_bStarts) {
            // In each row that starts, exactly one of the two texts is at the 255-character limit,
            // so their maximum must be 255.
            EXPECT_EQ(std::max(std::strlen(HostGetPushedAppPath()),
                               std::strlen(HostGetPushedAppParameters())),
                      255u);
        } else {
            EXPECT_NE(support::Captured().find(c.m_sWhy), std::string::npos)
                << support::Captured();
        }
    }
}

}  // namespace
