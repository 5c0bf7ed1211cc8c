// The quiz system on a scratch title: the structure and ranks files, the ladder of wins (next
// quiz, next group with its rank, final rank), levels, rewards and best times with what the
// learning log and the explorer points receive, the player's grade, the save written and read
// back by name (damaged, reordered, per pack), and look-ups outside the structure.
#include "ProgressFixture.h"

#include "HostSettings.h"
#include "Tone.h"
#include "learning/Logger.h"
#include "progress/QuizSystem.h"
#include "services/EngineServices.h"
#include "support/BarePlatform.h"
#include "support/FakeExplorerPoints.h"
#include "support/SampleTitle.h"
#include "vask/AudioHost.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using progress_test::ProgressTest;
using support::Captured;
using support::ClearCaptured;

// Three groups of three, two and one quizzes, six in all, in the order the tests name them.
// Capitals alone has an alt name, which the locale test shows. Countries of Asia lacks info_vo,
// and the first test reads that as an empty string. Each group's name and award make the rank text
// a group's last win sets, as in "Explorer: Compass".
constexpr char kStructure[] = R"(<quizzes>
  <quiz_group>
    <group name="Explorer" award="Compass">
      <quiz name="Oceans & Continents" name_vo="VO_OCEANS" info_vo="INFO_OCEANS"/>
      <quiz name="Capitals" alt="Capital Cities" name_vo="VO_CAPITALS" info_vo="INFO_CAPITALS"/>
      <quiz name="Countries of Asia" name_vo="VO_ASIA"/>
    </group>
    <group name="Navigator" award="Sextant">
      <quiz name="Rivers"/>
      <quiz name="Mountains"/>
    </group>
    <group name="Captain" award="Telescope">
      <quiz name="Flags"/>
    </group>
  </quiz_group>
</quizzes>
)";

// Five rank elements and one element of another name. The first test reads R5 at index 5 and null
// at 6, so any child of ranks is taken as a rank, six in all.
constexpr char kRanks[] = R"(<ranks>
  <rank name="R0"/><rank name="R1"/><rank name="R2"/><rank name="R3"/><rank name="R4"/>
  <other name="R5"/>
</ranks>
)";

// Written as a short tone in SetUp and given to the platform as the missing-audio path, so every
// line id, none of which has a file here, still plays and is captured by name.
constexpr char kMissingAudio[] = "audio/missingaudio.wav";
// The base profile's quiz save. With a pack active the tests find it under this name plus
// "_expan_1" instead.
constexpr char kSave[] = "quizsave.save";

// The quiz lines asked for, in order: every id plays as its own (missing) file here, and each
// play or queue of one names it.
std::string LinesPlayed() {
    return support::SoundsAsked(Captured());
}

// The constructor writes the structure and ranks before any QuizSystem is built, since building
// one reads them. A test that wants other files overwrites them before it constructs its own.
class QuizSystemTest : public ProgressTest {
protected:
    QuizSystemTest() {
        WriteTitle("xml/design/quiz_structure.xml", kStructure);
        WriteTitle("xml/design/ranks.xml", kRanks);
        // The grade sets the level only where a test asks for it.
        m_data.m_bGetPlayerGrade = false;
    }

    // Each test gets a virtual audio clock and a fresh audio host, so no sound from an earlier
    // test is still playing or captured.
    void SetUp() override {
        Halvorin::Vask::HostSetAudioClock(Halvorin::Vask::kAudioClockVirtual);
        Halvorin::Vask::HostResetAudio();
        std::vector<double> const samples = tone::Melody(44100, {{440, 0.05, 0.5}});
        // The title's missing-audio file must exist before any line is asked for. Otherwise the
        // platform's fallback would have nothing to play.
        ASSERT_TRUE(m_title.WriteTitle(kMissingAudio, tone::WavBytes({44100, 1, 16}, samples)));
        m_platform.m_sMissingAudioPath = kMissingAudio;
        grelm::StartService(grelm::kSoundChannels);
        // A fixed seed makes random choices repeat from run to run. The pre-quiz test still
        // accepts either of its two lines.
        std::srand(1);
        // Drops what the fixture's construction logged, so a test's Captured() holds only its own
        // messages and sounds.
        ClearCaptured();
    }

    // Sounds are stopped while the channel service still runs, the reverse of SetUp's order, and
    // then the host is reset for the next test.
    void TearDown() override {
        m_data.StopAllSound();
        grelm::StopService(grelm::kSoundChannels);
        Halvorin::Vask::HostResetAudio();
    }

    // The states of the first set's quizzes, a digit each, groups apart by '|', a reached group
    // marked '*'.
    static std::string States(QuizSystem const& quizzes) {
        std::string states;
        // Groups count from 1 in GetQuiz but from 0 in IsGroupUnlocked, hence group - 1. A fresh
        // system reads "100|00|0": only the first quiz is open and no group is marked.
        for (int group = 1; group <= static_cast<int>(quizzes.GetTotalQuizGroups()); ++group) {
            states += group > 1 ? "|" : "";
            states += quizzes.IsGroupUnlocked(group - 1) ? "*" : "";
            // Walks each group until GetQuiz answers null past its end. The test for look-ups
            // outside the structure checks that this stop is reliable.
            for (int index = 0; quizzes.GetQuiz(index, group) != nullptr; ++index) {
                // Each state is written as one digit, so states above 9 would not read back. The
                // tests use 0 for not open, 1 for open and 2 for won.
                states += static_cast<char>('0' + quizzes.GetQuiz(index, group)->m_eState);
            }
        }
        return states;
    }

    // The values a save holds once each, before its entries.
    static std::string Lead() {
        // A save lacking any one of these five values is treated as damaged, as the damaged-save
        // test shows by dropping the first line. The level here is 2.
        return Line("m_iQuizLevel", "2") + Line("m_bNewQuizUnlocked", "0") +
               Line("m_bHasCompletedFirstQuiz", "1") + Line("m_bAwardedFinalRank", "0") +
               Line("m_iQuizCntOnLevel2", "0");
    }

    // Removes the reached marks, so a system built from the save can be compared with the one that
    // played. As the comment on the ladder rows says, the reload marks differently.
    static std::string Bare(std::string states) {
        states.erase(std::remove(states.begin(), states.end(), '*'), states.end());
        return states;
    }

    // One digit per quiz, across all groups in structure order, with no separators. For example,
    // "000010" means only Mountains, quiz 1 of group 2, was clicked.
    static std::string Clicks(QuizSystem const& quizzes) {
        std::string clicks;
        for (int group = 1; group <= static_cast<int>(quizzes.GetTotalQuizGroups()); ++group) {
            for (int index = 0; quizzes.GetQuiz(index, group) != nullptr; ++index) {
                clicks += quizzes.HasBeenClicked(index, group) ? '1' : '0';
            }
        }
        return clicks;
    }

    // Starts and wins each quiz in turn.
    static void Win(QuizSystem& quizzes, std::vector<char const*> const& names) {
        // The three calls run in this order for every name. QuizComplete clears the current quiz,
        // as the start-line test shows, so each name begins a fresh start. A name not in the
        // structure starts nothing, and then the two calls after it have no quiz to act on.
        for (char const* const name : names) {
            quizzes.StartQuiz(name);
            quizzes.UnlockNextQuiz();
            quizzes.QuizComplete();
        }
    }

    // The learning log's records of that kind, each from after its time on ("number":6}).
    std::string Logged(std::string const& kind) const {
        // Reads the profile's learning log anew on each call. A test that wants only its own
        // records empties the file first, as the level test does for each row.
        std::string const text = support::ReadText(m_title.Profile("learninglog.jsonl"));
        std::string const mark = "{\"record\":\"" + kind + "\",\"time\":";
        std::string records;
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            // Skips the time value up to the comma after it, then keeps the rest of the line. A
            // line {"record":"LevelUp","time":5,"level":"3"} gives "level":"3"}; and each record
            // is closed with ';' so several records join into one string.
            std::size_t const from = text.find(',', at + mark.size()) + 1;
            std::size_t const end = text.find('\n', from);
            records += text.substr(from, end - from) + ";";
            // Moving to the line's end means the next search starts after this record. If the last
            // line has no newline, end is npos, the substring runs to the end, and the next find
            // returns npos.
            at = end;
        }
        return records;
    }

    support::BarePlatform m_platform;
    CLogger m_logger;
};

TEST_F(QuizSystemTest, ReadsTheStructureAndRanksWithTheFirstQuizOpen) {
    // Building a system parses the structure and looks for the save, which is absent here. The two
    // messages checked at the end come from those two steps.
    QuizSystem const quizzes;
    EXPECT_EQ(States(quizzes), "100|00|0");
    EXPECT_EQ(quizzes.GetTotalQuizGroups(), 3u);
    EXPECT_EQ(quizzes.GetTotalQuizCount(), 6u);
    QuizSystem::Quiz const& oceans = *quizzes.GetQuiz(0, 1);
    EXPECT_STREQ(oceans.m_szName, "Oceans & Continents");
    // An absent alt is null, while an absent info_vo (the next check) is an empty string, so
    // callers must test the two differently.
    EXPECT_EQ(oceans.m_szAlt, nullptr);
    EXPECT_STREQ(oceans.m_szNameVo, "VO_OCEANS");
    EXPECT_STREQ(oceans.m_szInfoVo, "INFO_OCEANS");
    EXPECT_STREQ(quizzes.GetQuiz(2, 1)->m_szInfoVo, "") << "an absent attribute is empty";
    EXPECT_STREQ(quizzes.GetGroupName(2), "Navigator");
    EXPECT_STREQ(quizzes.GetRankName(5), "R5") << "any element under ranks names a rank";
    EXPECT_EQ(quizzes.GetRankName(6), nullptr);
    EXPECT_EQ(quizzes.GetCurrentRankIndex(), 0u);
    EXPECT_EQ(quizzes.m_iQuizLevel, 0);
    EXPECT_FALSE(quizzes.CompletedAllQuizzes());
    EXPECT_FALSE(quizzes.UnlockedAllQuizzes());
    EXPECT_NE(Captured().find("QuizSystem: Parsing quiz structure\n"), std::string::npos);
    EXPECT_NE(Captured().find("QuizSystem::Load() quizsave NOT FOUND"), std::string::npos);
}

// Each case puts a wrong name at one level of nesting. A wrong root yields no quizzes at all. A
// wrong element lower down is reported and skipped while its siblings stay, so the stray Quiz
// among three quizzes leaves two, "10".
TEST_F(QuizSystemTest, WrongElementNamesAreReportedAndSkipped) {
    struct Case {
        char const* m_sStructure;
        char const* m_sStates;
        char const* m_sMessage;
    };
    Case const cases[] = {
        {"<Quizzes><quiz_group><group><quiz/></group></quiz_group></Quizzes>", "",
         "Error: Invalid node name Quizzes when parsing quiz_structure.xml. Expected 'quizzes'.\n"},
        {"<quizzes><set/><quiz_group><group><quiz/></group></quiz_group></quizzes>", "1",
         "Error: Invalid node name set when parsing quiz_structure.xml. Expected 'quiz_group'.\n"},
        {"<quizzes><quiz_group><quiz/><group><quiz/></group></quiz_group></quizzes>", "1",
         "Error: Invalid node name quiz when parsing quiz_structure.xml. Expected 'group'.\n"},
        {"<quizzes><quiz_group><group><Quiz/><quiz/><quiz/></group></quiz_group></quizzes>", "10",
         "Error: Invalid node name Quiz when parsing quiz_structure. Expected 'quiz'.\n"},
    };
    for (Case const& c : cases) {
        WriteTitle("xml/design/quiz_structure.xml", c.m_sStructure);
        ClearCaptured();
        // Each row rewrites the structure and builds a fresh system from it. The structure is
        // therefore read anew on each construction, not kept from the fixture.
        EXPECT_EQ(States(QuizSystem()), c.m_sStates) << c.m_sStructure;
        EXPECT_NE(Captured().find(c.m_sMessage), std::string::npos) << Captured();
    }
    // A ranks file whose root is a rank fails the root check, so not even that rank is read.
    WriteTitle("xml/design/ranks.xml", "<rank name=\"R0\"/>");
    ClearCaptured();
    EXPECT_EQ(QuizSystem().GetRankName(0), nullptr);
    EXPECT_NE(Captured().find("Error: Invalid node name rank when parsing ranks.xml. Expected "
                              "'ranks'.\n"),
              std::string::npos);
}

TEST_F(QuizSystemTest, AnActivePacksOwnStructureReplacesTheTitles) {
    // With a pack active but no structure file of its own, the title's six quizzes are still read.
    // Once the pack's xml/quiz_structure.xml exists, it alone is read.
    std::string const pack = ActivatePack();
    EXPECT_EQ(QuizSystem().GetTotalQuizCount(), 6u) << "a pack without its own file";
    ASSERT_TRUE(support::WriteFile(pack + "/xml/quiz_structure.xml",
                                   std::string("<quizzes><quiz_group><group name=\"P\">"
                                               "<quiz name=\"Pack\"/></group></quiz_group>"
                                               "</quizzes>")));
    QuizSystem const quizzes;
    EXPECT_EQ(quizzes.GetTotalQuizCount(), 1u);
    EXPECT_STREQ(quizzes.GetQuizEventName(0, 1), "Pack");
}

// Each row wins its quizzes in turn from a fresh start; the flags, the rank text and the game
// data's rank are cleared before the last win (99: not stored), so a row shows what that win did.
TEST_F(QuizSystemTest, WinsClimbTheLadder) {
    struct Case {
        char const* m_sWhat;
        std::vector<char const*> m_aWins;
        char const* m_sStates;
        bool m_bNewQuiz;
        char const* m_sRankText;
        unsigned m_uiStoredRank;
        unsigned m_uiRankNow;
    };
    // Each list extends the one before: group1 has three wins, group2 five, all six, and allTwice
    // seven, with Flags won twice.
    std::vector<char const*> const group1 = {"Oceans & Continents", "Capitals",
                                             "Countries of Asia"};
    std::vector<char const*> group2 = group1;
    group2.insert(group2.end(), {"Rivers", "Mountains"});
    std::vector<char const*> all = group2;
    all.push_back("Flags");
    std::vector<char const*> allTwice = all;
    allTwice.push_back("Flags");
    // A stored rank of 99 means the last win left the game data's rank untouched. Ranks after a
    // group follow its place: group 1 gives 0, group 2 gives 1. The final rank 5 is the last of
    // the six in kRanks, given when the last quiz is won.
    Case const cases[] = {
        {"the first win opens the next quiz",
         {"Oceans & Continents"},
         "210|00|0",
         true,
         nullptr,
         99,
         0},
        {"a second win changes no state",
         {"Oceans & Continents", "Oceans & Continents"},
         "210|00|0",
         false,
         nullptr,
         99,
         0},
        {"the end of group 1 opens group 2", group1, "222|*10|0", true, "Explorer: Compass", 0, 1},
        {"the end of group 2 ranks by group 2, before group 3 is reached", group2, "222|*22|*1",
         true, "Navigator: Sextant", 1, 2},
        {"the last win gives the final rank", all, "222|*22|*2", false, "Captain: Telescope", 5, 5},
        {"the final rank is given once", allTwice, "222|*22|*2", false, nullptr, 99, 5},
        {"a quiz not in the structure wins nothing",
         {"Deserts"},
         "100|00|0",
         false,
         nullptr,
         99,
         0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sWhat);
        // Every change is saved, so without clearing, a row would start from the previous row's
        // wins.
        QuizSystem::ClearSaveData();
        QuizSystem quizzes;
        // All wins but the last. end() - 1 needs at least one win, and each row has one.
        std::vector<char const*> const before(c.m_aWins.begin(), c.m_aWins.end() - 1);
        Win(quizzes, before);
        quizzes.m_bNewQuizUnlocked = false;
        // The system holds the rank text as an array from new[], so it is freed with delete[]
        // before the pointer is cleared. Only a text set by the last win then shows.
        delete[] quizzes.m_szRankText;
        quizzes.m_szRankText = nullptr;
        // 99 is not a rank index in kRanks, so any store the last win makes replaces it.
        m_data.m_uiRankIndex = 99;
        Win(quizzes, {c.m_aWins.back()});
        EXPECT_EQ(States(quizzes), c.m_sStates);
        EXPECT_EQ(quizzes.m_bNewQuizUnlocked, c.m_bNewQuiz);
        EXPECT_EQ(quizzes.m_bHasCompletedFirstQuiz, c.m_sStates[0] == '2');
        EXPECT_EQ(quizzes.m_szRankText != nullptr ? quizzes.m_szRankText : "(none)",
                  std::string(c.m_sRankText != nullptr ? c.m_sRankText : "(none)"));
        EXPECT_EQ(m_data.m_uiRankIndex, c.m_uiStoredRank);
        EXPECT_EQ(quizzes.GetCurrentRankIndex(), c.m_uiRankNow);
        // Every change was saved (a group with a quiz not locked reads back as reached).
        EXPECT_EQ(Bare(States(QuizSystem())), Bare(c.m_sStates));
    }
    // The stored rank went into the game save.
    EXPECT_NE(ReadProfile("gamesave.save").find("<m_uiRankIndex value=\"5\"/>"), std::string::npos);
}

TEST_F(QuizSystemTest, WithAPackActiveRanksAreNotStored) {
    // With a pack active, finishing group 1 still opens group 2. No rank text is set, the game
    // data keeps 3, and the current rank falls back to that stored value.
    ActivatePack();
    m_data.m_uiRankIndex = 3;
    QuizSystem quizzes;
    Win(quizzes, {"Oceans & Continents", "Capitals", "Countries of Asia"});
    EXPECT_EQ(States(quizzes), "222|*10|0");
    EXPECT_EQ(quizzes.m_szRankText, nullptr);
    EXPECT_EQ(m_data.m_uiRankIndex, 3u);
    EXPECT_EQ(quizzes.GetCurrentRankIndex(), 3u);
}

TEST_F(QuizSystemTest, TheSecondWinAtLevel1RaisesTheLevelUnlessLocked) {
    struct Case {
        int m_iLevel;
        bool m_bLocked;
        int m_iWins;
        int m_iLevelAfter;
        int m_iCount;
        char const* m_sLogged;
    };
    // A level-1 row raises the level on its second win and resets the count. Later wins do nothing
    // more, since the level is then 2. The logged level is one above the level that follows the
    // raise, "3" after reaching 2. When locked, the level stays 1 yet a record with "2" is still
    // logged. Levels 0 and 2 neither count nor log.
    Case const cases[] = {
        {1, false, 1, 1, 1, ""},
        {1, false, 2, 2, 0, "\"level\":\"3\"};"},
        {1, true, 2, 1, 0, "\"level\":\"2\"};"},
        {1, false, 4, 2, 0, "\"level\":\"3\"};"},
        {0, false, 2, 0, 0, ""},
        {2, false, 2, 2, 0, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.m_iLevel << " locked " << c.m_bLocked
                                        << " wins " << c.m_iWins);
        QuizSystem::ClearSaveData();
        // Empties the learning log so Logged sees only this row's records.
        ASSERT_TRUE(support::WriteFile(m_title.Profile("learninglog.jsonl"), std::string()));
        m_data.m_bQuizLevelLocked = c.m_bLocked;
        QuizSystem quizzes;
        quizzes.m_iQuizLevel = c.m_iLevel;
        for (int i = 0; i < c.m_iWins; ++i) {
            // Rivers is in group 2, which is not open here. The level rows still count its wins,
            // so counting does not depend on the quiz being open.
            Win(quizzes, {"Rivers"});
        }
        EXPECT_EQ(quizzes.m_iQuizLevel, c.m_iLevelAfter);
        EXPECT_EQ(quizzes.m_iQuizCntOnLevel2, c.m_iCount);
        EXPECT_EQ(Logged("LevelUp"), c.m_sLogged);
        EXPECT_EQ(QuizSystem().m_iQuizLevel, c.m_iLevelAfter) << "saved";
    }
}

TEST_F(QuizSystemTest, LevelStepsStayWithinZeroToTwoAndSaveEvenWhenLocked) {
    struct Case {
        int m_iLevel;
        bool m_bLocked;
        bool m_bUp;
        int m_iAfter;
    };
    // Up from 2 stays 2 and down from 0 stays 0. A locked level moves in neither direction, but
    // the save is still written with it.
    Case const cases[] = {
        {0, false, true, 1},  {1, false, true, 2}, {2, false, true, 2}, {2, false, false, 1},
        {0, false, false, 0}, {1, true, true, 1},  {1, true, false, 1},
    };
    for (Case const& c : cases) {
        m_data.m_bQuizLevelLocked = c.m_bLocked;
        QuizSystem::ClearSaveData();
        QuizSystem quizzes;
        quizzes.m_iQuizLevel = c.m_iLevel;
        c.m_bUp ? quizzes.SetLevelUp() : quizzes.SetLevelDown();
        EXPECT_EQ(quizzes.m_iQuizLevel, c.m_iAfter);
        // The save must name the level after the step, so a locked or clamped step still writes
        // the file.
        EXPECT_NE(ReadProfile(kSave).find("<m_iQuizLevel value=\"" + std::to_string(c.m_iAfter)),
                  std::string::npos)
            << "level " << c.m_iLevel << (c.m_bUp ? " up" : " down");
    }
    // Direct steps log nothing. The only LevelUp records come from the two-win rule.
    EXPECT_EQ(Logged("LevelUp") + Logged("LevelDown"), "") << "steps log nothing";
}

TEST_F(QuizSystemTest, RewardsAreWonOnceAndOnlyFromLevel1) {
    {
        QuizSystem quizzes;
        // At level 0 a win earns no reward. At level 1 Countries of Asia logs number 6 and Oceans
        // number 1. Winning Asia a second time adds nothing, so each reward is earned once.
        Win(quizzes, {"Countries of Asia"});
        EXPECT_EQ(Logged("AchievementEarned"), "") << "level 0 wins no reward";
        quizzes.m_iQuizLevel = 1;
        Win(quizzes, {"Countries of Asia", "Oceans & Continents", "Countries of Asia"});
        EXPECT_EQ(Logged("AchievementEarned"), "\"number\":6};\"number\":1};");
    }
    // A new system reads the reward flags back from the save. Wins at level 2 therefore log
    // nothing new.
    QuizSystem quizzes;
    quizzes.m_iQuizLevel = 2;
    Win(quizzes, {"Countries of Asia", "Oceans & Continents"});
    EXPECT_EQ(Logged("AchievementEarned"), "\"number\":6};\"number\":1};") << "the save kept both";
    std::string const save = ReadProfile(kSave);
    EXPECT_NE(save.find("<strAchievementName value=\"Countries of Asia\"/>\n"
                        "\t\t<bAchievementUnlocked value=\"1\"/>"),
              std::string::npos);
    // The save also lists a reward named Countries of Europe, which is not a quiz in this
    // structure, still locked. The reward list and the structure are held apart.
    EXPECT_NE(save.find("<strAchievementName value=\"Countries of Europe\"/>\n"
                        "\t\t<bAchievementUnlocked value=\"0\"/>"),
              std::string::npos);
}

TEST_F(QuizSystemTest, BestTimesKeepTheLowestAndARecordEarnsPoints) {
    // The fake records each explorer-points addition in m_aAdded. The test clears it before each
    // step so a step's count covers only that step.
    support::FakeExplorerPoints points;
    QuizSystem quizzes;
    // No quiz has been started, so the time goes nowhere: nothing is saved and the read is 0.
    quizzes.SetPlayerTimeInCurrQuiz(20);
    EXPECT_FALSE(InProfile(kSave)) << "no quiz started: no time is kept";
    EXPECT_EQ(quizzes.GetPlayerTimeInCurrQuiz(), 0);
    quizzes.StartQuiz("Capitals");
    struct Step {
        double m_dSeconds;
        double m_dBest;
        bool m_bRecord;
    };
    // A time of 0 or less is no time taken (the quiz's clock did not run): it is never a record
    // and never replaces one.
    Step const steps[] = {{0, 0, false},   {-3, 0, false},  {30, 30, false}, {25, 25, true},
                          {35, 25, false}, {25, 25, false}, {0, 25, false},  {-3, 25, false}};
    for (Step const& step : steps) {
        ClearCaptured();
        points.m_aAdded.clear();
        quizzes.SetPlayerTimeInCurrQuiz(step.m_dSeconds);
        EXPECT_EQ(quizzes.GetPlayerTimeInCurrQuiz(), step.m_dBest) << step.m_dSeconds;
        EXPECT_EQ(points.m_aAdded.size(), step.m_bRecord ? 1u : 0u) << step.m_dSeconds;
        EXPECT_EQ(LinesPlayed().find("QM_GEN_QUIZ_WON_00") != std::string::npos, step.m_bRecord)
            << LinesPlayed();
    }
    // 20 beats the best of 25, a record, and the single addition is checked for its pair of
    // values.
    quizzes.SetPlayerTimeInCurrQuiz(20);
    ASSERT_EQ(points.m_aAdded.size(), 1u);
    EXPECT_EQ(points.m_aAdded[0], std::make_pair(10, 1u));
    // Modify sets the time to 40 even though it is above the best of 20, and Add then raises it by
    // 2 to 42. A second system reads the same 42 back, so both calls saved.
    quizzes.ModifyPlayerTimeInCurrQuiz(40);
    quizzes.AddTimeInCurrQuiz(2);
    EXPECT_EQ(quizzes.GetPlayerTimeInCurrQuiz(), 42);
    QuizSystem again;
    again.StartQuiz("Capitals");
    EXPECT_EQ(again.GetPlayerTimeInCurrQuiz(), 42);
    again.StartQuiz("Oceans & Continents");
    EXPECT_EQ(again.GetPlayerTimeInCurrQuiz(), 0) << "each quiz has its own time";
}

// Whole seconds stay in the file as before; the exact time beside them reads back unchanged.
TEST_F(QuizSystemTest, AFractionOfASecondReadsBackExactly) {
    // 0.9 s truncates to 0 whole seconds, so only the exact value written beside it can give the
    // fraction back.
    math::Fixed const time = 0.9;
    {
        QuizSystem quizzes;
        quizzes.StartQuiz("Rivers");
        quizzes.SetPlayerTimeInCurrQuiz(time);
    }
    std::string const save = ReadProfile(kSave);
    // The entry's lines and their tab indents are matched exactly: name, state, clicked, whole
    // seconds, then the exact value.
    EXPECT_NE(save.find("<strQuizName value=\"Rivers\"/>\n\t\t<uiQuizState value=\"0\"/>\n"
                        "\t\t<bHasBeenClicked value=\"0\"/>\n\t\t<iTimeTakeByUser value=\"0\"/>\n"
                        "\t\t<iTimeTakeByUserRaw value=\"" +
                        std::to_string(time.Raw()) + "\"/>"),
              std::string::npos)
        << save;
    QuizSystem quizzes;
    quizzes.StartQuiz("Rivers");
    EXPECT_EQ(quizzes.GetPlayerTimeInCurrQuiz().Raw(), time.Raw());
}

// A saved time of 0 or less is no time, as a missing one: the next win is kept as the quiz's time
// and written back. A whole time stays when the exact one beside it is no time.
TEST_F(QuizSystemTest, ASavedTimeOfZeroOrLessIsNoTime) {
    struct Case {
        char const* m_sWhat;
        std::string m_sTime;
        int m_iRead;
    };
    // Each row sets the saved time of Capitals, which is open. Whole or exact times of 0 or less
    // read as 0. Per the row's name, 40000 whole seconds wrap below 0 and read as 0. In the last
    // row an exact time of 0 is no time, so the whole 30 stays.
    Case const cases[] = {
        {"0 s", Line("iTimeTakeByUser", "0"), 0},
        {"-3 s", Line("iTimeTakeByUser", "-3"), 0},
        {"-3 s exact", Line("iTimeTakeByUser", "-3") + Line("iTimeTakeByUserRaw", "-196608"), 0},
        {"0 exact", Line("iTimeTakeByUser", "0") + Line("iTimeTakeByUserRaw", "0"), 0},
        {"whole seconds that wrap below 0", Line("iTimeTakeByUser", "40000"), 0},
        {"30 s whole, 0 exact", Line("iTimeTakeByUser", "30") + Line("iTimeTakeByUserRaw", "0"),
         30},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sWhat);
        WriteProfile(kSave, Save("savegame", Lead() + Line("strQuizName", "Capitals") +
                                                 Line("uiQuizState", "1") +
                                                 Line("bHasBeenClicked", "0") + c.m_sTime));
        // Alone: the copy the last case's save wrote, sealed, would stand in for it.
        std::remove(m_title.Profile(std::string(kSave) + ".bak").c_str());
        {
            QuizSystem quizzes;
            quizzes.StartQuiz("Capitals");
            EXPECT_EQ(quizzes.GetPlayerTimeInCurrQuiz(), c.m_iRead);
            // After a read of no time, the first time given is kept as is and is not compared as a
            // record.
            quizzes.SetPlayerTimeInCurrQuiz(30);
            EXPECT_EQ(quizzes.GetPlayerTimeInCurrQuiz(), 30);
        }
        // The entry is written back with whole seconds 30, after the same three lines the row
        // wrote.
        EXPECT_NE(
            ReadProfile(kSave).find(Line("strQuizName", "Capitals") + Line("uiQuizState", "1") +
                                    Line("bHasBeenClicked", "0") + Line("iTimeTakeByUser", "30")),
            std::string::npos)
            << ReadProfile(kSave);
        QuizSystem again;
        again.StartQuiz("Capitals");
        EXPECT_EQ(again.GetPlayerTimeInCurrQuiz(), 30);
    }
}

TEST_F(QuizSystemTest, TheGradeSetsTheLevelOncePerPlayerButNotForTheGuest) {
    struct Case {
        unsigned m_uiGrade;
        bool m_bGuest;
        int m_iLevel;
    };
    Case const cases[] = {
        {255, false, 0}, {0, false, 1}, {1, false, 2}, {8, false, 2}, {0, true, 0}};
    for (Case const& c : cases) {
        QuizSystem::ClearSaveData();
        HostSetPlayerGrade(1, c.m_uiGrade);
        m_data.m_bGuest = c.m_bGuest;
        m_data.m_bGetPlayerGrade = true;
        EXPECT_EQ(QuizSystem().m_iQuizLevel, c.m_iLevel) << c.m_uiGrade << " " << c.m_bGuest;
        // Reading the grade clears the flag for a player. For a guest the flag stays set, so the
        // grade is read again later.
        EXPECT_EQ(m_data.m_bGetPlayerGrade, c.m_bGuest);
    }
    m_data.m_bGuest = false;
    QuizSystem::ClearSaveData();
    HostSetPlayerGrade(1, 255);
    { QuizSystem const first; }
    HostSetPlayerGrade(1, 0);
    EXPECT_EQ(QuizSystem().m_iQuizLevel, 0) << "the saved level, not the new grade";
    // Host settings outlive the test, so the grade set here is cleared for the tests that follow.
    HostResetSettings();
}

TEST_F(QuizSystemTest, QuizLinesPlayOnStartAndOnTheName) {
    m_data.m_bFirstTimeQuizMode = true;
    QuizSystem quizzes;
    quizzes.StartQuiz("Capitals");
    // With the first-time flag set, starting a quiz plays no pre-quiz line.
    EXPECT_EQ(LinesPlayed(), "") << "the first visit to quiz mode has no pre-quiz line";
    m_data.m_bFirstTimeQuizMode = false;
    quizzes.StartQuiz("Countries of Asia");
    quizzes.StartQuiz("Capitals");
    std::string const once = LinesPlayed();
    // Two starts in a row give a single pre-quiz line, one of two, and either is accepted.
    EXPECT_TRUE(once == "QM_GEN_PRE_QUIZ_001;" || once == "QM_GEN_PRE_QUIZ_002;") << once;
    ClearCaptured();
    quizzes.PlayCurrentQuizName();
    quizzes.m_iQuizLevel = 1;
    quizzes.StartQuiz("Countries of Asia");
    quizzes.StartQuiz("Deserts");
    quizzes.PlayCurrentQuizName();
    // PlayCurrentQuizName plays Capitals' name VO. At level 1, starting Asia plays the intro line.
    // Deserts is not in the structure, so Asia stays current and its name VO plays.
    EXPECT_EQ(LinesPlayed(), "VO_CAPITALS;QM_GEN_QUIZ_INTRO_000;VO_ASIA;");
    // 3 is Asia's place counting from 1, as the third quiz of group 1.
    EXPECT_EQ(quizzes.m_uiCurrentQuizNumber, 3u) << "a name not in the structure changes nothing";
    quizzes.QuizComplete();
    EXPECT_EQ(quizzes.m_pCurrentQuiz, nullptr);
    // QuizComplete clears the current quiz but keeps its number, and with no current quiz the name
    // plays nothing.
    EXPECT_EQ(quizzes.m_uiCurrentQuizNumber, 3u);
    ClearCaptured();
    quizzes.PlayCurrentQuizName();
    EXPECT_EQ(LinesPlayed(), "");
}

TEST_F(QuizSystemTest, UnderAUKLocaleQuizzesWithAnAltNameShowIt) {
    QuizSystem const quizzes;
    m_data.m_bLocaleUSorCA = false;
    // Outside the US and Canada a quiz with an alt name shows it, and one without shows its name.
    // The event name is always the plain name, whatever the locale.
    EXPECT_STREQ(quizzes.GetQuizName(1, 1), "Capital Cities");
    EXPECT_STREQ(quizzes.GetQuizName(0, 1), "Oceans & Continents");
    EXPECT_STREQ(quizzes.GetQuizEventName(1, 1), "Capitals");
    m_data.m_bLocaleUSorCA = true;
    EXPECT_STREQ(quizzes.GetQuizName(1, 1), "Capitals");
}

TEST_F(QuizSystemTest, TheSaveReadsBackUnderTheActivePacksName) {
    {
        QuizSystem quizzes;
        quizzes.m_iQuizLevel = 2;
        // At level 2: two wins, Asia started with 12.5 s, Mountains clicked, a level-2 count of 1
        // and the final-rank flag set. Save() must succeed before the system is destroyed.
        Win(quizzes, {"Oceans & Continents", "Capitals"});
        quizzes.StartQuiz("Countries of Asia");
        quizzes.SetPlayerTimeInCurrQuiz(12.5);
        quizzes.SetBeenClicked(1, 2, true);
        quizzes.m_iQuizCntOnLevel2 = 1;
        quizzes.m_bAwardedFinalRank = true;
        ASSERT_TRUE(quizzes.Save());
    }
    std::string const base = ReadProfile(kSave);
    auto const check = [](char const* states, char const* clicks, int level, double time) {
        QuizSystem quizzes;
        EXPECT_EQ(States(quizzes), states);
        EXPECT_EQ(Clicks(quizzes), clicks);
        EXPECT_EQ(quizzes.m_iQuizLevel, level);
        quizzes.StartQuiz("Countries of Asia");
        EXPECT_EQ(quizzes.GetPlayerTimeInCurrQuiz(), time);
    };
    // After reload Asia is open (1) but not won, group 1 is marked as reached, and Mountains'
    // click and Asia's time come back.
    check("*221|00|0", "000010", 2, 12.5);
    {
        QuizSystem const quizzes;
        EXPECT_TRUE(quizzes.m_bNewQuizUnlocked);
        EXPECT_TRUE(quizzes.m_bHasCompletedFirstQuiz);
        EXPECT_TRUE(quizzes.m_bAwardedFinalRank);
        EXPECT_EQ(quizzes.m_iQuizCntOnLevel2, 1);
        // The win at level 2 unlocked the reward at index 0, and the one at 5 was never won.
        EXPECT_TRUE(quizzes.m_lRewards[0]->m_bUnlocked);
        EXPECT_FALSE(quizzes.m_lRewards[5]->m_bUnlocked);
    }
    // Pack 1 keeps a file of its own; the base file is neither read nor written meanwhile.
    ActivatePack();
    // With the pack active, the base save is not read, so everything starts fresh.
    check("100|00|0", "000000", 0, 0);
    {
        QuizSystem quizzes;
        Win(quizzes, {"Oceans & Continents"});
    }
    EXPECT_TRUE(InProfile("quizsave.save_expan_1"));
    check("*210|00|0", "000000", 0, 0);
    // The pack's win left the base file byte for byte as it was.
    EXPECT_EQ(ReadProfile(kSave), base);
    // CleanUp returns to the base, whose file still holds the first session.
    m_data.CleanUp();
    check("*221|00|0", "000010", 2, 12.5);
    // Clearing removes the base file and the pack's file alike.
    QuizSystem::ClearSaveData();
    EXPECT_FALSE(InProfile(kSave));
    EXPECT_FALSE(InProfile("quizsave.save_expan_1"));
}

TEST_F(QuizSystemTest, AllQuizzesOpenByTheGameDataOrTheCheatSaveNothing) {
    // With the game data opening all quizzes, each reads as open (1) and no save is written.
    m_data.m_bAllQuizzesOpen = true;
    QuizSystem quizzes;
    EXPECT_EQ(States(quizzes), "111|11|1");
    EXPECT_TRUE(quizzes.UnlockedAllQuizzes());
    EXPECT_FALSE(InProfile(kSave));
    m_data.m_bAllQuizzesOpen = false;
    QuizSystem cheat;
    Win(cheat, {"Oceans & Continents"});
    // The cheat opens every quiz in memory but saves nothing. The reload below shows only the win
    // that came before it.
    cheat.UnlockAllQuizzes();
    EXPECT_EQ(States(cheat), "211|11|1");
    EXPECT_EQ(States(QuizSystem()), "*210|00|0");
}

// Entries are found by their names wherever they stand; each value an entry holds goes to its
// own quiz, and what a file does not hold keeps its initial state.
TEST_F(QuizSystemTest, SavedEntriesAreMatchedByName) {
    // Entries without an exact time, so the whole seconds alone give each time.
    auto const entry = [](char const* name, int state, int clicked, int seconds) {
        return Line("strQuizName", name) + Line("uiQuizState", std::to_string(state)) +
               Line("bHasBeenClicked", std::to_string(clicked)) +
               Line("iTimeTakeByUser", std::to_string(seconds));
    };
    std::string const lead = Lead();
    struct Case {
        char const* m_sWhat;
        std::string m_sLines;
        char const* m_sStates;
        char const* m_sClicks;
        // The times of Oceans, Capitals and Rivers.
        std::vector<int> m_aTimes;
        int m_iLevel;
    };
    // Order in the file does not matter. A first quiz left out stays open. An unknown name, or a
    // name differing only in case, is ignored, so matching is case-sensitive. In the last row the
    // exact 98304 wins over the whole 7: 98304 >> 16 = 1. The lead values' order does not matter,
    // and level 1 is read.
    std::vector<Case> const cases = {
        {"the structure's order",
         lead + entry("Oceans & Continents", 2, 1, 30) + entry("Capitals", 1, 0, 40) +
             entry("Rivers", 1, 1, 50),
         "*210|*10|0",
         "100100",
         {30, 40, 50},
         2},
        {"reversed",
         lead + entry("Rivers", 1, 1, 50) + entry("Capitals", 1, 0, 40) +
             entry("Oceans & Continents", 2, 1, 30),
         "*210|*10|0",
         "100100",
         {30, 40, 50},
         2},
        {"the first quiz left out keeps it open",
         lead + entry("Capitals", 2, 1, 40),
         "*120|00|0",
         "010000",
         {0, 40, 0},
         2},
        {"unknown names and a name in another case",
         lead + entry("Deserts", 2, 1, 9) + entry("rivers", 2, 1, 9) + entry("Capitals", 1, 0, 4),
         "*110|00|0",
         "000000",
         {0, 4, 0},
         2},
        {"leading values in another order, the exact time beside the whole seconds",
         Line("m_iQuizCntOnLevel2", "1") + Line("m_bAwardedFinalRank", "0") +
             Line("m_iQuizLevel", "1") + Line("m_bHasCompletedFirstQuiz", "1") +
             Line("m_bNewQuizUnlocked", "0") + entry("Capitals", 2, 0, 7) +
             Line("iTimeTakeByUserRaw", "98304"),
         "*120|00|0",
         "000000",
         {0, 1, 0},
         1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sWhat);
        WriteProfile(kSave, Save("savegame", c.m_sLines));
        QuizSystem quizzes;
        EXPECT_EQ(States(quizzes), c.m_sStates);
        EXPECT_EQ(Clicks(quizzes), c.m_sClicks);
        EXPECT_EQ(quizzes.m_iQuizLevel, c.m_iLevel);
        std::vector<int> times;
        for (char const* const name : {"Oceans & Continents", "Capitals", "Rivers"}) {
            quizzes.StartQuiz(name);
            // Shifting the raw value right by 16 gives the whole seconds, which is how the 98304
            // of the last row reads as 1.
            times.push_back(quizzes.GetPlayerTimeInCurrQuiz().Raw() >> 16);
        }
        EXPECT_EQ(times, c.m_aTimes);
    }
}

// A save that fails its check gives nothing and costs that file alone: a damage anywhere in it,
// an entry among them, costs all of it.
TEST_F(QuizSystemTest, DamagedSaveChangesNothingAndDeletesOnlyItself) {
    // Each entry carries both the whole time and the exact time, so any cut or reordering within
    // it can be placed.
    auto const entry = [](char const* name, char const* state) {
        return Line("strQuizName", name) + Line("uiQuizState", state) +
               Line("bHasBeenClicked", "1") + Line("iTimeTakeByUser", "40") +
               Line("iTimeTakeByUserRaw", "2621440");
    };
    std::string const lines = Lead() + entry("Capitals", "2");
    struct Case {
        char const* m_sWhat;
        std::string m_sText;
        bool m_bPack;
    };
    // The two magic numbers must agree, and must not be zero. Cut text, another root, a missing
    // lead value, an entry too short or out of order, stray values, a doubled exact time and NUL
    // bytes all fail the whole file, leaving a fresh state.
    Case const cases[] = {
        {"unequal magic numbers", Save("savegame", lines, 7, 8), false},
        {"zero magic numbers", Save("savegame", lines, 0, 0), false},
        {"cut off", Save("savegame", lines).substr(0, 100), false},
        {"another root", Save("savecards", lines), false},
        {"bad magic in the pack's file", Save("savegame", lines, 7, 8), true},
        {"a leading value missing", Save("savegame", lines.substr(lines.find('\n') + 1)), false},
        {"an entry cut short",
         Save("savegame", lines + Line("strQuizName", "Rivers") + Line("uiQuizState", "1")), false},
        {"an entry's values in another order",
         Save("savegame", Lead() + Line("strQuizName", "Capitals") + Line("bHasBeenClicked", "1") +
                              Line("uiQuizState", "2") + Line("iTimeTakeByUser", "40")),
         false},
        // As a name line gone leaves them: on the quiz before.
        {"values that follow no name of their own",
         Save("savegame", lines + Line("uiQuizState", "2") + Line("bHasBeenClicked", "1") +
                              Line("iTimeTakeByUser", "9")),
         false},
        {"an exact time twice", Save("savegame", lines + Line("iTimeTakeByUserRaw", "65536")),
         false},
        {"a name line turned to NUL bytes",
         Save("savegame", lines + std::string(30, '\0') + "\n" + Line("uiQuizState", "2") +
                              Line("bHasBeenClicked", "1") + Line("iTimeTakeByUser", "9")),
         false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sWhat);
        // Returns to the base between rows, so only a pack row runs with a pack active.
        m_data.CleanUp();
        if (c.m_bPack) {
            ActivatePack();
        }
        std::string const own = c.m_bPack ? "quizsave.save_expan_1" : kSave;
        std::string const other = c.m_bPack ? kSave : "quizsave.save_expan_1";
        WriteProfile(own, c.m_sText);
        // The other file is valid and the mission save is unrelated. Loading must delete only the
        // damaged file and leave these two in place.
        WriteProfile(other, Save("savegame", lines));
        WriteProfile("missionsave.save", Save("savegame", ""));
        ClearCaptured();
        QuizSystem const quizzes;
        EXPECT_EQ(States(quizzes), "100|00|0");
        EXPECT_EQ(quizzes.m_iQuizLevel, 0);
        EXPECT_FALSE(InProfile(own));
        EXPECT_TRUE(InProfile(other));
        EXPECT_TRUE(InProfile("missionsave.save"));
        EXPECT_NE(Captured().find("QuizSystem::Load: " + own + " is deleted"), std::string::npos)
            << Captured();
    }
    m_data.CleanUp();
    // An empty file is reported as corrupt and still yields a fresh state.
    WriteProfile(kSave, "");
    ClearCaptured();
    EXPECT_EQ(States(QuizSystem()), "100|00|0");
    EXPECT_NE(Captured().find("QuizSystem::Load() quizsave CORRUPT"), std::string::npos);
}

// A quiz that does not exist answers no, takes no flag and names itself; the look-ups that may
// miss answer null.
TEST_F(QuizSystemTest, LookUpsOutsideTheStructureFindNothing) {
    // Group 0 and negative groups fall outside, since groups count from 1. So do group 4, past the
    // three, and a huge group. Indexes 3 in group 1, 2 in group 2 and 1 in group 3 each lie one
    // past their group's end, and -1 is never valid.
    std::vector<std::pair<int, int>> const outside = {{0, 0}, {0, -1}, {0, 4}, {0, 1 << 30},
                                                      {3, 1}, {-1, 1}, {2, 2}, {1, 3}};
    auto const check = [this, &outside](QuizSystem& quizzes) {
        for (auto const& [index, group] : outside) {
            SCOPED_TRACE(testing::Message() << index << ", " << group);
            ClearCaptured();
            EXPECT_EQ(quizzes.GetQuiz(index, group), nullptr);
            EXPECT_EQ(quizzes.GetQuizName(index, group), nullptr);
            EXPECT_EQ(quizzes.GetQuizEventName(index, group), nullptr);
            // The three look-ups that may miss answer null without logging. SetBeenClicked, by
            // contrast, logs the quiz and group it could not find.
            EXPECT_EQ(Captured(), "") << "these may miss";
            EXPECT_FALSE(quizzes.IsQuizUnlocked(index, group));
            EXPECT_FALSE(quizzes.IsQuizCompleted(index, group));
            EXPECT_FALSE(quizzes.HasBeenClicked(index, group));
            quizzes.SetBeenClicked(index, group, true);
            EXPECT_NE(Captured().find("QuizSystem::SetBeenClicked: there is no quiz " +
                                      std::to_string(index) + " in group " + std::to_string(group)),
                      std::string::npos)
                << Captured();
            // A click on no quiz writes no save.
            EXPECT_FALSE(InProfile(kSave));
        }
        for (int const group : {0, -1, 4, 1 << 30}) {
            EXPECT_EQ(quizzes.GetGroupName(group), nullptr) << group;
            // IsGroupUnlocked takes the zero-based group, so group - 1 checks the same group
            // GetGroupName was asked for.
            EXPECT_FALSE(quizzes.IsGroupUnlocked(group - 1)) << group;
        }
    };
    QuizSystem quizzes;
    check(quizzes);
    EXPECT_EQ(Clicks(quizzes), "000000");
    // Empty structure and ranks files leave no groups and no ranks, and the same look-ups must
    // still miss.
    WriteTitle("xml/design/quiz_structure.xml", "");
    WriteTitle("xml/design/ranks.xml", "");
    QuizSystem none;
    check(none);
    EXPECT_EQ(none.GetTotalQuizGroups(), 0u);
    EXPECT_EQ(none.GetTotalQuizCount(), 0u);
    // With no quizzes, CompletedAllQuizzes answers true, since none is left unwon.
    EXPECT_TRUE(none.CompletedAllQuizzes());
    m_data.m_uiRankIndex = 4;
    EXPECT_EQ(none.GetCurrentRankIndex(), 4u) << "without ranks, the stored rank";
    // With no quizzes, starting, unlocking and timing do nothing: no current quiz and no save.
    none.StartQuiz("Capitals");
    none.UnlockNextQuiz();
    none.SetPlayerTimeInCurrQuiz(3);
    EXPECT_EQ(none.m_pCurrentQuiz, nullptr);
    EXPECT_FALSE(InProfile(kSave));
}

TEST_F(QuizSystemTest, SampleTitleQuizzesEarnRewardsAndHaveRanks) {
    // Switches to the sample title's own files. Reading them must report no wrong element names.
    ASSERT_TRUE(support::UseSampleTitle());
    ClearCaptured();
    QuizSystem quizzes;
    EXPECT_EQ(Captured().find("Invalid"), std::string::npos) << Captured();
    EXPECT_EQ(quizzes.GetTotalQuizGroups(), 2u);
    EXPECT_GE(quizzes.GetTotalQuizCount(), 5u);
    EXPECT_NE(quizzes.GetRankName(5), nullptr);
    unsigned rewarded = 0;
    // Counts each reward that shares its name with a quiz in either group. Every quiz is also
    // checked for a non-empty name VO.
    for (unsigned i = 0; i < quizzes.m_lRewards.m_uiCount; ++i) {
        for (int group = 1; group <= 2; ++group) {
            for (int index = 0; quizzes.GetQuiz(index, group) != nullptr; ++index) {
                rewarded += std::string(quizzes.GetQuiz(index, group)->m_szName) ==
                            quizzes.m_lRewards[i]->m_szName;
                EXPECT_NE(quizzes.GetQuiz(index, group)->m_szNameVo[0], '\0');
            }
        }
    }
    EXPECT_GE(rewarded, 3u);
}

}  // namespace
