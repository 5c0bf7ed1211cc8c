// The activity logger against the learning-log stand-in: which records each sequence of calls
// appends (scopes nested with their placeholders, exit reasons and codes, point records, the
// guest without a profile), and the package metadata read from meta.inf, damaged or not.
#include "AppManagerHost.h"
#include "HostSettings.h"
#include "learning/Logger.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"
#include "vask/KernelHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The log's lines, without their line feeds.
std::vector<std::string> LogLines(std::string const& path) {
    std::string const text = support::ReadText(path);
    std::vector<std::string> lines;
    // The loop stops once start reaches the text's size, so "a\nb\n" gives {"a","b"} with no empty
    // last line, "a\n\nb" keeps the empty middle line, and an empty file gives an empty vector.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line with no line feed runs to the end of the text and is still kept.
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Members are built in declaration order before SetUp runs and destroyed after TearDown, so the
// capture guard and the scratch title exist before the logger and outlive it. Resetting the clock
// and the application manager on both sides keeps one test's time, exit reason and player from
// leaking into the next.
class LoggerTest : public ::testing::Test {
protected:
    // With the kernel clock at zero, every record written before the clock is advanced carries
    // "time":0, which the expected strings below rely on.
    void SetUp() override {
        Halvorin::Vask::HostResetKernelClock();
        HostResetAppManager();
    }
    void TearDown() override {
        HostResetAppManager();
        Halvorin::Vask::HostResetKernelClock();
    }

    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"logger"};
    CLogger m_logger;
};

// The records of a title started with the built-in metadata at time 0.
std::string const kTitleStart =
    R"({"record":"TitleStart","time":0,"productID":80085,"partNumber":"Here Be Dragons",)"
    R"("version":"Here Be Dragons","titleType":1})";

// Builds the expected record of a scope start, e.g. Start("GameStart", "MMM") gives
// {"record":"GameStart","time":0,"name":"MMM"}.
std::string Start(char const* kind, char const* name, int time = 0) {
    return std::string(R"({"record":")") + kind + R"(","time":)" + std::to_string(time) +
           R"(,"name":")" + name + R"("})";
}

// Same shape as Start without a name, for the exit records of games, game areas and navigation
// areas.
std::string Exit(char const* kind, int time = 0) {
    return std::string(R"({"record":")") + kind + R"(","time":)" + std::to_string(time) + "}";
}

// In these expectations the description is always empty and the time always 0.
std::string ActivityStart(char const* name, char const* data) {
    return std::string(R"({"record":"ActivityStart","time":0,"name":")") + name +
           R"(","description":"","data":")" + data + R"("})";
}

// The score is always 0 here; only the exit code varies with the stop reason or the exit reason.
std::string ActivityExit(int code) {
    return R"({"record":"ActivityExit","time":0,"score":0,"exitCode":)" + std::to_string(code) +
           "}";
}

// The reason is the title-level value that CheckLogoutReason derives, not the raw platform reason.
std::string TitleExit(int reason) {
    return R"({"record":"TitleExit","time":0,"reason":)" + std::to_string(reason) + "}";
}

TEST_F(LoggerTest, ScopesNestWithTheirPlaceholders) {
    struct Case {
        char const* m_sWhat;
        // The application manager's exit reason.
        unsigned char m_uiReason;
        std::function<void(CLogger&)> m_fCalls;
        std::vector<std::string> m_aLines;
    };
    // The exit reasons used here map as in the table further down: reason 1 gives activity code 3
    // and title reason 1, and reason 4 gives code 5 and title reason 3.
    Case const cases[] = {
        {"an activity with nothing open opens the title, a game and an area first",
         0,
         [](CLogger& log) { log.LogGadgetStart("DM", "1"); },
         {kTitleStart, Start("GameStart", "XX"), Start("GameAreaStart", "XX"),
          ActivityStart("DM", "1")}},
        {"stopping a game closes its activity (the user's code) and its area",
         1,
         [](CLogger& log) {
             log.LogGameStart("MMM");
             log.LogGameAreaStart("DM");
             // Stopping the game closes from the innermost scope outward: the activity exit (code
             // 3, from reason 1), then the area, then the game.
             log.LogGadgetStart("DM", "2");
             log.LogGameStop();
         },
         {kTitleStart, Start("GameStart", "MMM"), Start("GameAreaStart", "DM"),
          ActivityStart("DM", "2"), ActivityExit(3), Exit("GameAreaExit"), Exit("GameExit")}},
        {"stopping the title closes the area, then the game",
         0,
         [](CLogger& log) {
             log.LogGameStart("EXM");
             log.LogGameAreaStart("FF");
             log.LogTitleStop();
         },
         {kTitleStart, Start("GameStart", "EXM"), Start("GameAreaStart", "FF"),
          Exit("GameAreaExit"), Exit("GameExit"), TitleExit(0)}},
        {"a won activity exits with 1, a lost one with 2",
         0,
         [](CLogger& log) {
             // No game is open, so the area start first writes the title start and a placeholder
             // game named XX.
             log.LogGameAreaStart("TQA");
             log.LogGadgetStart("TQA", "1");
             // With exit reason 0 the stop reason picks the code: REASON_WON gives 1 and
             // REASON_LOST gives 2.
             log.LogGadgetStop(REASON_WON);
             log.LogGadgetStart("TQA", "2");
             log.LogGadgetStop(REASON_LOST);
         },
         {kTitleStart, Start("GameStart", "XX"), Start("GameAreaStart", "TQA"),
          ActivityStart("TQA", "1"), ActivityExit(1), ActivityStart("TQA", "2"), ActivityExit(2)}},
        {"once a system exit was read every later activity exits with 5",
         4,
         [](CLogger& log) {
             log.LogGameAreaStart("SM");
             log.LogGadgetStart("SM", "1");
             // Once reason 4 is read, both stops write code 5 whatever stop reason they are given,
             // and the title stop writes reason 3.
             log.LogGadgetStop(REASON_QUIZ);
             log.LogGadgetStart("SM", "2");
             log.LogGadgetStop(REASON_WON);
             log.LogTitleStop();
         },
         {kTitleStart, Start("GameStart", "XX"), Start("GameAreaStart", "SM"),
          ActivityStart("SM", "1"), ActivityExit(5), ActivityStart("SM", "2"), ActivityExit(5),
          Exit("GameAreaExit"), Exit("GameExit"), TitleExit(3)}},
        {"a stop of a closed scope and a second start of an open one write nothing",
         1,
         [](CLogger& log) {
             // None of these six stops finds an open scope, and neither does the title stop after
             // them, so none of the seven writes a record.
             log.LogGameStop();
             log.LogGameAreaStop();
             log.LogGadgetStop(REASON_WON);
             log.LogNavAreaStop();
             log.LogInGameNavAreaStop();
             log.LogGameStopTM();
             log.LogTitleStop();
             log.LogTitleStart();
             // The second title start and the second game start (EXM) write nothing, and the game
             // stays named MMM.
             log.LogTitleStart();
             log.LogGameStart("MMM");
             log.LogGameStart("EXM");
             log.LogTitleStop();
         },
         {kTitleStart, Start("GameStart", "MMM"), Exit("GameExit"), TitleExit(1)}},
        {"navigation areas sit in the title or in a game",
         0,
         [](CLogger& log) {
             log.LogGameStart("MMM");
             // A title-level navigation area closes the open game first, and the next game start
             // closes that area.
             log.LogNavAreaStart("MENU");
             log.LogGameStart("QZM");
             log.LogInGameNavAreaStart("MAP");
             log.LogGameAreaStart("TH");
             log.LogGameStop();
             // With no game left open, an in-game navigation area opens the placeholder game XX
             // first.
             log.LogInGameNavAreaStart("GLOBE");
         },
         {kTitleStart, Start("GameStart", "MMM"), Exit("GameExit"), Start("NavAreaStart", "MENU"),
          Exit("NavAreaExit"), Start("GameStart", "QZM"), Start("NavAreaStart", "MAP"),
          Start("GameAreaStart", "TH"), Exit("GameAreaExit"), Exit("NavAreaExit"), Exit("GameExit"),
          Start("GameStart", "XX"), Start("NavAreaStart", "GLOBE")}},
        {"a game's stop closes its navigation area with no game area open",
         0,
         [](CLogger& log) {
             log.LogGameStart("MMM");
             log.LogInGameNavAreaStart("MAP");
             // The game's stop writes the navigation area's exit before its own.
             log.LogGameStop();
         },
         {kTitleStart, Start("GameStart", "MMM"), Start("NavAreaStart", "MAP"), Exit("NavAreaExit"),
          Exit("GameExit")}},
        {"a game's start under the open title closes the title's navigation area, not a game's",
         0,
         [](CLogger& log) {
             // LogGameStartTM takes no name and writes a game start named TM.
             log.LogGameStartTM();
             log.LogInGameNavAreaStart("MAP");
             log.LogNavAreaStart("MENU");
             log.LogGameStart("QZM");
             log.LogGameStop();
         },
         {kTitleStart, Start("GameStart", "TM"), Start("NavAreaStart", "MAP"), Exit("GameExit"),
          Start("NavAreaStart", "MENU"), Exit("NavAreaExit"), Start("GameStart", "QZM"),
          Exit("NavAreaExit"), Exit("GameExit")}},
        {"the TM game keeps apart from the others",
         0,
         [](CLogger& log) {
             // The clock advance of 1500000 shows up as time 1500 in the records, and the later
             // 250000 as 1750.
             Halvorin::Vask::HostAdvanceKernelClock(1500000);
             log.LogGameStartTM();
             log.LogGameAreaStart("TH");
             Halvorin::Vask::HostAdvanceKernelClock(250000);
             log.LogGameStopTM();
             // The TM stop closes its game area as well; the second TM stop finds nothing open and
             // writes nothing, and no title exit is written since the title is never stopped.
             log.LogGameStopTM();
         },
         {R"({"record":"TitleStart","time":1500,"productID":80085,"partNumber":"Here Be Dragons",)"
          R"("version":"Here Be Dragons","titleType":1})",
          Start("GameStart", "TM", 1500), Start("GameAreaStart", "TH", 1500),
          Exit("GameAreaExit", 1750), Exit("GameExit", 1750)}},
    };
    // Each case gets its own scratch title and logger, so the log it reads holds only that case's
    // records. The exit reason is set and the clock reset before the logger is constructed.
    for (Case const& c : cases) {
        support::ScratchTitle const title("logger_case");
        HostSetExitReason(c.m_uiReason);
        Halvorin::Vask::HostResetKernelClock();
        CLogger logger;
        c.m_fCalls(logger);
        EXPECT_EQ(LogLines(title.Profile("learninglog.jsonl")), c.m_aLines) << c.m_sWhat;
    }
}

// Point records write no title start and open no scope, as the last check confirms.
TEST_F(LoggerTest, PointRecordsNeedNoScope) {
    m_logger.LogUserAnswer(true, "France", "Paris", 12);
    m_logger.LogUserAnswer(false, "Say \"hi\"\n", "back\\slash\t\x01", -1);
    // Null question and answer texts are written as empty strings.
    m_logger.LogUserAnswer(false, nullptr, nullptr, 3);
    m_logger.LogHint("Look north", 7);
    // The expected record for this reward carries number 1, not 65537.
    m_logger.LogReward(65537);
    m_logger.LogSublevelUp("3");
    m_logger.LogSublevelDown("2");
    m_logger.LogJUBStart("maps", "level 1");
    m_logger.LogJUBEnd("maps", "level 1");
    std::vector<std::string> const expected = {
        R"({"record":"CorrectAnswer","time":0,"number":12,"question":"France","answer":"Paris"})",
        R"({"record":"WrongAnswer","time":0,"number":4294967295,"question":"Say \"hi\"\n",)"
        R"("answer":"back\\slash\t\u0001"})",
        R"({"record":"WrongAnswer","time":0,"number":3,"question":"","answer":""})",
        R"({"record":"HintRequest","time":0,"number":7,"text":"Look north"})",
        R"({"record":"AchievementEarned","time":0,"number":1})",
        R"({"record":"LevelUp","time":0,"level":"3"})",
        R"({"record":"LevelDown","time":0,"level":"2"})",
        R"({"record":"JubStart","time":0,"text1":"maps","text2":"level 1"})",
        R"({"record":"JubExit","time":0,"text1":"maps","text2":"level 1"})",
    };
    EXPECT_EQ(LogLines(m_title.Profile("learninglog.jsonl")), expected);
    // Only the level changes write their method names to the debug output, one per line and in
    // call order.
    EXPECT_NE(support::Captured().find("LogSublevelUp\nLogSublevelDown\n"), std::string::npos);
    EXPECT_FALSE(m_logger.m_bTitleOpen);
}

TEST_F(LoggerTest, WithoutAProfileOnlyPointRecordsAreWritten) {
    // With player 3 the learning-log path lies in the title's local directory instead of the
    // profile.
    HostSetPlayerID(3);
    EXPECT_EQ(std::string(HostGetLearningLogPath()), m_title.Local("learninglog.jsonl"));
    // Without a profile the scope calls write nothing, and only the answer record reaches the
    // local log.
    m_logger.LogGadgetStart("DM", "1");
    m_logger.LogUserAnswer(true, "Nile", "Africa", 5);
    m_logger.LogGadgetStop(REASON_WON);
    m_logger.LogGameStop();
    m_logger.LogTitleStop();
    EXPECT_EQ(
        LogLines(m_title.Local("learninglog.jsonl")),
        (std::vector<std::string>{
            R"({"record":"CorrectAnswer","time":0,"number":5,"question":"Nile","answer":"Africa"})"}));
    EXPECT_FALSE(m_logger.m_bTitleOpen || m_logger.m_bGameOpen || m_logger.m_bGameAreaOpen ||
                 m_logger.m_bActivityOpen);
    // A player chosen later starts from the title: nothing was marked open meanwhile.
    HostSetPlayerID(1);
    // With a profile, the area start writes the title start and the placeholder game before its
    // own record.
    m_logger.LogGameAreaStart("FF");
    EXPECT_EQ(LogLines(m_title.Profile("learninglog.jsonl")),
              (std::vector<std::string>{kTitleStart, Start("GameStart", "XX"),
                                        Start("GameAreaStart", "FF")}));
}

TEST_F(LoggerTest, TheTitleStartMakesTheRunIdAndReadsTheMetadataOnce) {
    std::string const text = "Version=\"4.2\"";
    ASSERT_TRUE(m_title.WriteTitle("meta.inf", text.data(), text.size()));
    // An advance of 5000000 gives session id 5000, and the title start is written with time 5000
    // and the version read from meta.inf.
    Halvorin::Vask::HostAdvanceKernelClock(5000000);
    m_logger.LogTitleStart();
    EXPECT_EQ(m_logger.m_iSessionID, 5000);
    EXPECT_STREQ(m_logger.m_szVersion, "4.2");
    Halvorin::Vask::HostAdvanceKernelClock(1000000);
    // A second title start, one second later, neither changes the session id nor writes another
    // record.
    m_logger.LogTitleStart();
    EXPECT_EQ(m_logger.m_iSessionID, 5000);
    // CreateSessionID sets the id directly and writes the same debug line as the automatic id.
    m_logger.CreateSessionID(77);
    EXPECT_EQ(m_logger.m_iSessionID, 77);
    EXPECT_EQ(LogLines(m_title.Profile("learninglog.jsonl")),
              (std::vector<std::string>{
                  R"({"record":"TitleStart","time":5000,"productID":80085,)"
                  R"("partNumber":"Here Be Dragons","version":"4.2","titleType":1})"}));
    std::string const debug = support::Captured();
    EXPECT_NE(debug.find("CLogger created a session id: 5000\n"), std::string::npos);
    EXPECT_NE(debug.find("CLogger created a session id: 77\n"), std::string::npos);
}

TEST_F(LoggerTest, TheExitReasonGivesTheTitleReasonAndTheActivityCode) {
    struct Case {
        unsigned char m_uiPlatform;
        int m_iReason;
        int m_iCode;
        char const* m_sDebug;
    };
    // Platform reasons 2 and 6 both map to title reason 3 and activity code 5; 0 and 7 both map to
    // reason 0 and code 0.
    Case const cases[] = {
        {0, 0, 0, "\nExit Reason = kReasonUnknown\n"}, {1, 1, 3, "\nExit Reason = kReasonUser\n"},
        {2, 3, 5, "\nExit Reason = kReasonSystem\n"},  {6, 3, 5, "\nExit Reason = kReasonSystem\n"},
        {7, 0, 0, "\nExit Reason = kReasonUnknown\n"},
    };
    for (Case const& c : cases) {
        HostSetExitReason(c.m_uiPlatform);
        // The capture is cleared each time, so the exact comparison sees only this call's debug
        // line.
        support::ClearCaptured();
        m_logger.CheckLogoutReason();
        EXPECT_EQ(m_logger.m_uiExitReason, c.m_iReason) << int(c.m_uiPlatform);
        EXPECT_EQ(m_logger.m_iActivityExitCode, c.m_iCode) << int(c.m_uiPlatform);
        EXPECT_EQ(support::Captured(), c.m_sDebug);
    }
}

// ---- meta.inf ---------------------------------------------------------------------------------

TEST_F(LoggerTest, MetaInfGivesTheProductIdPartNumberAndVersion) {
    struct Case {
        char const* m_sWhat;
        std::string m_sFile;
        std::uint32_t m_uiProductID;
        char const* m_sPartNumber;
        char const* m_sVersion;
        // A debug line the file gives ("" for none to look for).
        char const* m_sDebug;
    };
    // The built-in part number and version both hold this text, and the built-in product id is
    // 80085.
    char const* const kBuiltIn = "Here Be Dragons";
    // Its length is taken from sizeof, so the embedded zero bytes stay in the std::string built
    // from it below.
    static char const kBinary[] = "\0\xFF=\x01\nPartNumber=\"A\0B\"\n\xFE\xFF";
    // Values show the parse rules: carriage returns are dropped, hex digits may be of either case,
    // the part number is cut at 11 characters and the version at 10, keys must match exactly with
    // no space before "=", and a later line of a key replaces an earlier one. 0xDEADBEEF is
    // printed signed, as -559038737.
    Case const cases[] = {
        {"well formed", "ProductID=0x0001F00D\nPartNumber=\"GT-0042\"\nVersion=\"1.2.3\"\n",
         0x1F00D, "GT-0042", "1.2.3", "Part number : GT-0042\n"},
        {"line ends with carriage returns, digits in small letters, no last line feed",
         "ProductID=0xdeadBEEF\r\nPartNumber=\"GT-7\"\r\nVersion=\"2.0\"", 0xDEADBEEF, "GT-7",
         "2.0", "ProductID : -559038737\n"},
        {"missing keys keep the built-in values", "Version=\"0.9\"\nOther=1\n", 80085, kBuiltIn,
         "0.9", "meta.inf has no PartNumber: keeping \"Here Be Dragons\"\n"},
        {"a long part number is cut to 11 and a long version to 10",
         "PartNumber=\"ABCDEFGHIJKLMNOP\"\nVersion=\"1234567890123\"\n", 80085, "ABCDEFGHIJK",
         "1234567890", "Version : 1234567890\n"},
        {"eleven characters keep all of them", "PartNumber=\"ABCDEFGHIJK\"\n", 80085, "ABCDEFGHIJK",
         kBuiltIn, ""},
        {"the part number is cut at its last quote", "PartNumber=\"AB\"CD\"\n", 80085, "AB\"CD",
         kBuiltIn, ""},
        {"keys are compared exactly", "productid=0x00000001\nProductID =0x00000002\n", 80085,
         kBuiltIn, kBuiltIn, "meta.inf has no ProductID: keeping 80085\n"},
        {"a short product id", "ProductID=0x1F00D\n", 80085, kBuiltIn, kBuiltIn,
         "meta.inf line 1: ProductID is not \"0x\" and eight hexadecimal digits: keeping 80085\n"},
        {"a short product id at the end of the file", "Version=\"1\"\nProductID=0x0001F0", 80085,
         kBuiltIn, "1", "meta.inf line 2: ProductID is not"},
        {"a product id with a digit that is not hexadecimal", "ProductID=0x0001G00D\n", 80085,
         kBuiltIn, kBuiltIn, "ProductID is not"},
        {"a product id without 0x", "ProductID=1234567890\n", 80085, kBuiltIn, kBuiltIn,
         "ProductID is not"},
        {"a part number without its opening quote", "PartNumber=GT-0042\"\n", 80085, kBuiltIn,
         kBuiltIn, "meta.inf line 1: PartNumber is not a quoted text: keeping"},
        {"a part number without its closing quote", "PartNumber=\"GT-0042\nVersion=\"3\"\n", 80085,
         kBuiltIn, "3", "meta.inf line 1: PartNumber has no closing quote: keeping"},
        {"an empty version", "Version=\"\"\n", 80085, kBuiltIn, kBuiltIn,
         "meta.inf line 1: Version is empty: keeping"},
        {"an empty value", "Version=\nPartNumber=\n", 80085, kBuiltIn, kBuiltIn,
         "PartNumber is not a quoted text"},
        {"a line without =", "ProductID 0x0001F00D\n\n", 80085, kBuiltIn, kBuiltIn,
         "meta.inf line 1 has no \"=\": skipped\n"},
        {"an empty file", "", 80085, kBuiltIn, kBuiltIn, "meta.inf is empty\n"},
        {"binary bytes", std::string(kBinary, sizeof(kBinary) - 1), 80085, kBuiltIn, kBuiltIn,
         "PartNumber holds a control character"},
        {"a later line of a key wins", "Version=\"1\"\nVersion=\"2\"\n", 80085, kBuiltIn, "2", ""},
    };
    for (Case const& c : cases) {
        support::ClearCaptured();
        CLogger logger;
        // ReadMetaInf parses a buffer of the given length, so the file's contents need not be
        // written to disk.
        logger.ReadMetaInf(c.m_sFile.data(), static_cast<int>(c.m_sFile.size()));
        EXPECT_EQ(logger.m_uiProductID, c.m_uiProductID) << c.m_sWhat;
        EXPECT_STREQ(logger.m_szPartNumber, c.m_sPartNumber) << c.m_sWhat;
        EXPECT_STREQ(logger.m_szVersion, c.m_sVersion) << c.m_sWhat;
        // find("") returns 0, so cases with no debug line to look for always pass this check.
        EXPECT_NE(support::Captured().find(c.m_sDebug), std::string::npos) << c.m_sWhat << ":\n"
                                                                           << support::Captured();
    }
}

TEST_F(LoggerTest, MetaInfComesFromTheTitleDirectoryOnDisk) {
    std::string const text = "ProductID=0x00C0FFEE\nPartNumber=\"GT-1\"\nVersion=\"1.0\"\n";
    ASSERT_TRUE(m_title.WriteTitle("meta.inf", text.data(), text.size()));
    // LoadMetaInf reads meta.inf from the title directory.
    m_logger.LoadMetaInf();
    EXPECT_EQ(m_logger.m_uiProductID, 0xC0FFEEu);
    EXPECT_STREQ(m_logger.m_szPartNumber, "GT-1");
    EXPECT_STREQ(m_logger.m_szVersion, "1.0");
    // In the profile it is not looked for.
    CLogger other;
    ASSERT_TRUE(support::WriteFile(m_title.Profile("meta.inf"), text));
    // Once the title's copy is removed, the copy in the profile is ignored and the built-in
    // product id 80085 stays.
    ASSERT_EQ(std::remove(m_title.Title("meta.inf").c_str()), 0);
    other.LoadMetaInf();
    EXPECT_EQ(other.m_uiProductID, 80085u);
}

// The digits are read most significant first and only the first eight count, so "123456789" gives
// 0x12345678. A short text leaves the low digits zero ("12" gives 0x12000000), a non-hexadecimal
// character counts as zero, and null or empty text gives 0.
TEST(Hex32StrToUIntTest, EightDigitsMostSignificantFirst) {
    struct Case {
        char const* m_sText;
        std::uint32_t m_uiValue;
    };
    Case const cases[] = {
        {"0001F00D", 0x1F00D},
        {"deadBEEF", 0xDEADBEEF},
        {"123456789", 0x12345678},
        {"0000000G", 0},
        {"G0000001", 1},
        {"12", 0x12000000},
        {"", 0},
        {nullptr, 0},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(CLogger::Hex32StrToUInt(c.m_sText), c.m_uiValue)
            << (c.m_sText != nullptr ? c.m_sText : "null");
    }
}

}  // namespace
