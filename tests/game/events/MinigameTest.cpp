// The minigames' shared flow, through a scripted minigame: its hooks record what the flow asks and
// its answers come from the test. Frames run on the audio stand-in's virtual clock, so a voice line
// holds the flow for three frames.
#include "support/DebugCaptureGuard.h"
#include "StatsFixture.h"

#include "events/Minigame.h"
#include "events/QuizOutro.h"
#include "gui/Event.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using statstest::StatsTest;

// SetUp writes this layout before each test, and the missing-layout case deletes it again. The
// game loads it by the path passed in kNames.
constexpr char kLayoutPath[] = "xml/minigames/scripted/gui.xml";
// Holds the views the shared flow and the tests look up by name. The quiz test checks that
// timer_fluid is hidden, and the call test uses item as a view that exists against nothing, which
// does not.
constexpr char kLayout[] = R"xml(<view name="scripted" size="full">
  <view name="timer_frame" x="10" y="10" size="100,10"/>
  <view name="timer_fluid" x="10" y="10" size="100,10"/>
  <textbox name="timer_text" x="120" y="10" size="40,10" font="Font/Sans" text="" text_size="8"/>
  <view name="stylus" x="0" y="0" size="8,8"/>
  <view name="item" x="50" y="50" size="20,20"/>
</view>
)xml";

// Both debug strings start with a newline, and the debug-line test expects a newline after each of
// them as well. MG_GEN_MINIG_MUSIC_002 contains MUSIC, so Voices drops it from the voice lists the
// tests compare.
Minigame::Names const kNames = {"SG", "Scripted", "MG_GEN_MINIG_MUSIC_002", kLayoutPath,
                                "\nscripted in", "\nscripted out"};

// Hooks store what the flow passes them, and each answer comes from a public field a test sets
// before Enter. RightAnswer and WrongAnswer are lifted to public so the tests can play answers
// directly.
class ScriptedGame final : public Minigame {
public:
    ScriptedGame() : Minigame(kNames, "scripted_game", 7) {}

    using Minigame::RightAnswer;
    using Minigame::WrongAnswer;

    // Clearing m_bHasContent makes loading fail, and the game ends at once in MG_DONE. Otherwise
    // it adds one intro line and one end line; the tests hear VO_INTRO before the first question
    // and VO_END after a win.
    bool LoadContent(bool) override {
        if (!m_bHasContent) {
            return false;
        }
        m_lIntroVO.Add(str::dup("VO_INTRO"));
        m_lEndVO.Add(str::dup("VO_END"));
        return true;
    }
    char const* ContentFile(bool) const override { return "xml/scripted_game.xml"; }
    // The quiz intro speaks this count. For example, 21 is heard as GG_GEN_NUM_DATA_020 and then
    // GG_GEN_NUM_DATA_001.
    unsigned QuestionCount() const override { return m_uiQuestions; }
    // Counts releases so the win test can check that Exit releases the content exactly once per
    // game.
    void ReleaseContent() override { ++m_iReleased; }
    // Index 0 gives "VO_Q0". The 16-byte buffer holds "VO_Q", the ten digits of the largest
    // unsigned and the terminator. The returned pointer stays valid as long as the game does.
    char const* SetupQuestion(unsigned const index) override {
        std::snprintf(m_aVoice, sizeof m_aVoice, "VO_Q%u", index);
        return m_aVoice;
    }
    // Returns a reference so the flow can clear the flag. The first-time test expects it to be
    // false once the tutorial is over.
    bool& FirstTimeFlag() override { return m_bFirstTime; }
    // The first step sets a 0.1 step timer and the second ends the tutorial, so the first-time
    // test sees exactly two steps before the intro.
    void TutorialStep() override {
        if (++m_iTutorialSteps == 2) {
            EndTutorial();
        } else {
            m_fStepTimer = math::Fixed(0.1);
        }
    }
    // The fixed points let the hint test check that the second point lands in m_vSparkle[1] (x is
    // 30).
    bool SparklePoints(math::Vec2D& first, math::Vec2D& second) override {
        first = math::Vec2D(10, 20);
        second = math::Vec2D(30, 40);
        return true;
    }
    // Accepts every call, so any refusal in the call test comes from the shared flow. A null view
    // is recorded with an empty name, as in "plain/".
    bool TakeCall(char const* const name, gui::View* const view) override {
        m_aCalls.push_back(std::string(name) + "/" + (view != nullptr ? view->m_sName : ""));
        return true;
    }
    // The WrongAnswer log records carry these texts. A hinted wrong answer is still logged with an
    // empty answer even though this hook writes one.
    void AnswerTexts(bool, char* const question, char* const answer) override {
        str::cpy(question, kVoiceIDSize, "Paris");
        str::cpy(answer, kVoiceIDSize, "Rome");
    }
    // Takes ownership of the layered event and deletes it after reading it. The static cast treats
    // every layered event as a QuizOutro. The quiz table expects exactly one outro per result, and
    // training losses expect none.
    void AddLayered(Event* const outro) override {
        m_aOutros.push_back(static_cast<QuizOutro*>(outro)->m_bPlayAgain);
        delete outro;
    }

    // False makes LoadContent fail.
    bool m_bHasContent = true;
    // One question by default, so every answer in the mission tests is about question 0.
    unsigned m_uiQuestions = 1;
    // False by default, so Enter skips the tutorial.
    bool m_bFirstTime = false;
    int m_iTutorialSteps = 0;
    int m_iReleased = 0;
    char m_aVoice[16] = {};
    // One "name/view" entry for each call that reached TakeCall.
    std::vector<std::string> m_aCalls;
    // Whether each outro offered play again.
    std::vector<bool> m_aOutros;
};

class MinigameTest : public StatsTest {
protected:
    // Each test gets a fresh layout, point values, badge system and logger.
    void SetUp() override {
        StatsTest::SetUp();
        WriteText(kLayoutPath, kLayout);
        // Each award a value of its own, so the total tells which was given.
        std::vector<int> values(ExplorerPoints::kValueCount, 0);
        values[ExplorerPoints::kMinigameGrade0] = 10;
        values[ExplorerPoints::kMinigameGrade1] = 20;
        values[ExplorerPoints::kMinigameGrade2] = 40;
        values[ExplorerPoints::kQuizPassed] = 100;
        BuildPlaneAndPoints(values);
        // The flow reaches badges through the static instance; pointing it at the fixture's copy
        // lets tests read the quiz streak.
        m_pBadges = std::make_unique<BadgeSystem>();
        BadgeSystem::m_pInstance = m_pBadges.get();
        m_pLogger = new CLogger;
        support::ClearCaptured();
    }
    // Deletes the logger created in SetUp before the base fixture tears down.
    void TearDown() override {
        delete m_pLogger;
        StatsTest::TearDown();
    }

    // Runs frames until the game reaches the state. The result is false if the state is not
    // reached within limit frames, 600 by default.
    bool UntilState(ScriptedGame& game, int const state, int const limit = 600) {
        return RunUntil(game, [&] { return game.m_eState == state; }, limit);
    }

    // Enters and runs the intro into play.
    void StartPlay(ScriptedGame& game) {
        game.Enter();
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    }

    // Jumps the clock of the running question past its limit.
    void TimeOut(ScriptedGame& game) {
        // Must be called in play, because only the running question's clock is moved.
        ASSERT_EQ(game.m_eState, Minigame::MG_PLAY);
        // Puts the clock 0.01 past the limit, and the time-out must follow within two frames.
        game.m_fElapsed = game.m_fTimeLimit + math::Fixed(0.01);
        ASSERT_TRUE(UntilState(game, Minigame::MG_TIMEOUT, 2));
    }

    // Tests compare totals taken before and after an action, so any points given earlier cancel
    // out.
    unsigned Points() const { return m_pPoints->m_uiTotalPoints; }

    // The learning log holds one JSON record per line, which the expected strings rely on when
    // they join two records with "\n".
    std::string Log() const { return support::ReadText(m_title.Profile("learninglog.jsonl")); }

    // Keeps ids that contain _GEN_ and are neither music nor SFX. QM_GEN_QUIZ_INTRO_001 passes;
    // MG_GEN_MINIG_MUSIC_002 and VO_INTRO do not.
    static std::vector<std::string> Voices(std::vector<std::string> const& sounds) {
        std::vector<std::string> voices;
        for (std::string const& id : sounds) {
            if (id.find("_GEN_") != std::string::npos && id.find("MUSIC") == std::string::npos &&
                id.find("_SFX_") == std::string::npos) {
                voices.push_back(id);
            }
        }
        return voices;
    }
    // rfind(prefix, 0) can only match at position 0, so this is a prefix test.
    static bool Contains(std::vector<std::string> const& ids, std::string const& prefix) {
        for (std::string const& id : ids) {
            if (id.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    // Keeps only the scripted game's own VO_ lines, so generic flow sounds do not disturb exact
    // comparisons.
    static std::vector<std::string> OnlyVO(std::vector<std::string> const& sounds) {
        std::vector<std::string> lines;
        for (std::string const& id : sounds) {
            if (id.rfind("VO_", 0) == 0) {
                lines.push_back(id);
            }
        }
        return lines;
    }

    CLogger* m_pLogger = nullptr;
};

using Lines = std::vector<std::string>;

// A first wrong answer sends the flow back to intro step 0, which replays the intro and question
// lines after one of two wrong-answer voices.
TEST_F(MinigameTest, IntroThenPlayAndAFirstWrongAnswerReplaysTheIntro) {
    ScriptedGame game;
    game.Enter();
    // The default mission mode enters at sublevel 2.
    EXPECT_EQ(game.m_iSublevel, 2);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_EQ(OnlyVO(Sounds()), (Lines{"VO_INTRO", "VO_Q0"}));

    game.WrongAnswer();
    EXPECT_EQ(game.m_eState, Minigame::MG_INTRO);
    EXPECT_EQ(game.m_iStep, 0);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    std::vector<std::string> const heard = Sounds();
    EXPECT_TRUE(Has(heard, "MG_GEN_WRONG_ANS1_001") || Has(heard, "MG_GEN_WRONG_ANS1_002"));
    EXPECT_EQ(OnlyVO(heard), (Lines{"VO_INTRO", "VO_Q0"}));
}

TEST_F(MinigameTest, TheDebugLinesOfEnteringAndLeavingEndTheirLine) {
    support::DebugCaptureGuard const capture;
    ScriptedGame game;
    game.Enter();
    game.Exit();
    std::string const text = support::Captured();
    EXPECT_NE(text.find("\nscripted in\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nscripted out\n"), std::string::npos) << text;
}

TEST_F(MinigameTest, FirstTimeRunsTheTutorialThenTheIntro) {
    ScriptedGame game;
    game.m_bFirstTime = true;
    game.Enter();
    EXPECT_EQ(game.m_eState, Minigame::MG_TUTORIAL);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_EQ(game.m_iTutorialSteps, 2);
    EXPECT_FALSE(game.m_bFirstTime);
}

// The count's own line up to twenty; past it the lines of the tens and the hundred, as every
// number is spoken ("GG_GEN_NUM_DATA_021" is thirty, "GG_GEN_NUM_DATA_028" hundred).
TEST_F(MinigameTest, QuizIntroPlaysOnceAndSpeaksTheQuestionCount) {
    struct Case {
        unsigned questions;
        Lines count;
    };
    // The 100 case speaks GG_GEN_NUM_DATA_001 before GG_GEN_NUM_DATA_028.
    Case const cases[] = {
        {5, {"GG_GEN_NUM_DATA_005"}},
        {12, {"GG_GEN_NUM_DATA_012"}},
        {20, {"GG_GEN_NUM_DATA_020"}},
        {21, {"GG_GEN_NUM_DATA_020", "GG_GEN_NUM_DATA_001"}},
        {29, {"GG_GEN_NUM_DATA_020", "GG_GEN_NUM_DATA_009"}},
        {30, {"GG_GEN_NUM_DATA_021"}},
        {100, {"GG_GEN_NUM_DATA_001", "GG_GEN_NUM_DATA_028"}},
    };
    BuildQuiz(2);
    m_data.m_iGameMode = kModeQuiz;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.questions);
        ScriptedGame game;
        game.m_uiQuestions = c.questions;
        // Into play frame by frame: the voices, each with the frame that asked for it.
        Lines heard;
        std::vector<int> frames;
        game.Enter();
        // Voices are collected before each Frame call, so the first frame logs what Enter started.
        // The loop stops as soon as play begins.
        for (int frame = 0; frame < 600 && game.m_eState != Minigame::MG_PLAY; ++frame) {
            for (std::string const& id : Voices(Sounds())) {
                heard.push_back(id);
                frames.push_back(frame);
            }
            Frame(game);
        }
        ASSERT_EQ(game.m_eState, Minigame::MG_PLAY);
        Lines expected = {"QM_GEN_QUIZ_INTRO_001"};
        expected.insert(expected.end(), c.count.begin(), c.count.end());
        expected.push_back("QM_GEN_QUIZ_INTRO_002");
        // Compares only what was heard, up to the expected length, so a short list fails the
        // comparison instead of reading past its end.
        std::size_t const start = std::min(heard.size(), expected.size());
        EXPECT_EQ(Lines(heard.begin(), heard.begin() + start), expected);
        if (start == expected.size()) {
            // The closing line waits for the whole count: each of its lines is as long as the
            // intro's first, so the count lasts longer than all its lines but one.
            int const line = frames[1] - frames[0];
            // With 21 questions the expected list has four lines. frames[3] - frames[1] spans both
            // count lines and must exceed one line's length.
            int const count = frames[expected.size() - 1] - frames[1];
            EXPECT_GT(count, line * static_cast<int>(c.count.size() - 1))
                << "frames: the first line " << line << ", the count " << count;
        }
        // The wrong answer replays the intro, and the quiz intro must not be heard a second time.
        game.WrongAnswer();
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        EXPECT_FALSE(Contains(Sounds(), "QM_GEN_QUIZ_INTRO"));
        game.Exit();
    }
}

// Each time-out restarts the question and raises the limit by 20: 30, then 50, then 70.
TEST_F(MinigameTest, MissionTimeOutsRestartTheQuestionWithGrowingLimits) {
    ScriptedGame game;
    StartPlay(game);
    std::vector<int> limits;
    for (int i = 0; i < 3; ++i) {
        TimeOut(game);
        ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
        limits.push_back(game.m_fTimeLimit.ToInt());
    }
    EXPECT_EQ(limits, (std::vector<int>{30, 50, 70}));
    EXPECT_EQ(game.m_iTimeouts, 3);
}

TEST_F(MinigameTest, TrainingLosesOnTheFirstTimeOutOrTheThirdWrongAnswer) {
    m_data.m_iGameMode = kModeTraining;
    for (bool const timeOut : {true, false}) {
        SCOPED_TRACE(timeOut ? "time-out" : "third wrong answer");
        ScriptedGame game;
        StartPlay(game);
        if (timeOut) {
            TimeOut(game);
        } else {
            // Two wrong answers already counted, so the next one is the third.
            game.m_iWrong = 2;
            game.WrongAnswer();
            std::vector<std::string> const heard = Sounds();
            EXPECT_TRUE(Has(heard, "TM_GEN_WRONG_ANS3_001") || Has(heard, "TM_GEN_WRONG_ANS3_002"));
        }
        EXPECT_GT(RunToEnd(game), 0);
        EXPECT_EQ(game.m_eResult, REASON_LOST);
        EXPECT_EQ(game.m_eState, Minigame::MG_DONE);
        // A training loss adds no outro.
        EXPECT_TRUE(game.m_aOutros.empty());
        game.Exit();
    }
}

TEST_F(MinigameTest, MissionLossRepeatsTheQuestionUntilTheLastThenLoses) {
    ScriptedGame game;
    StartPlay(game);
    // Two wrong answers already counted, so the next one makes the third and loses the question.
    game.m_iWrong = 2;
    game.WrongAnswer();
    EXPECT_EQ(game.m_eState, Minigame::MG_LOST);
    // After the loss the flow returns to question 0 with the wrong count reset to 0.
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    EXPECT_EQ(game.m_uiQuestion, 0u);
    EXPECT_EQ(game.m_iWrong, 0);
}

TEST_F(MinigameTest, HintsReplayTheQuestionThenSparkleThenLose) {
    ScriptedGame game;
    game.Enter();
    game.Hint();  // in the intro: ignored
    EXPECT_EQ(game.m_iHints, 0);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    // The first hint in play replays the intro.
    game.Hint();
    EXPECT_EQ(game.m_eState, Minigame::MG_INTRO);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    // The second hint counts as a wrong answer and shows the sparkle.
    game.Hint();
    EXPECT_EQ(game.m_iWrong, 1);
    EXPECT_TRUE(game.m_bSparkle);
    EXPECT_EQ(game.m_vSparkle[1].x.ToInt(), 30);
    game.Hint();  // while the sparkle shows: ignored
    EXPECT_EQ(game.m_iHints, 2);
    ASSERT_TRUE(RunUntil(game, [&] { return !game.m_bSparkle; }));
    // Once the sparkle has ended, a third hint loses.
    game.Hint();
    EXPECT_EQ(game.m_eState, Minigame::MG_LOST);
}

// Won in mission mode: graded by the wrong answers. Hints can take them to three (two wrong
// answers and a second hint), a win that has no grade and earns nothing.
TEST_F(MinigameTest, MissionWinAwardsPointsByWrongAnswers) {
    struct Case {
        int wrong;
        unsigned points;
    };
    // The fixture's grade values are 10, 20 and 40, so zero to two wrong answers earn exactly
    // those amounts, and three or four earn nothing.
    for (Case const c : {Case{0, 10}, Case{1, 20}, Case{2, 40}, Case{3, 0}, Case{4, 0}}) {
        SCOPED_TRACE(c.wrong);
        ScriptedGame game;
        StartPlay(game);
        unsigned const before = Points();
        game.m_iWrong = c.wrong;
        // Three right answers are what this test gives the game to reach MG_WON.
        for (int i = 0; i < 3; ++i) {
            game.RightAnswer();
        }
        EXPECT_EQ(game.m_eState, Minigame::MG_WON);
        EXPECT_GT(RunToEnd(game), 0);
        EXPECT_TRUE(Has(Sounds(), "VO_END"));
        EXPECT_EQ(Points() - before, c.points);
        EXPECT_EQ(game.m_eResult, REASON_WON);
        game.Exit();
        EXPECT_EQ(game.m_iReleased, 1);
    }
    // The log gathers records from all five games, and none of them may carry exitCode 2.
    std::string const log = Log();
    EXPECT_NE(log.find("\"ActivityExit\""), std::string::npos);
    EXPECT_EQ(log.find("\"exitCode\":2"), std::string::npos);
}

TEST_F(MinigameTest, QuizResultByLevel) {
    m_data.m_iGameMode = kModeQuiz;
    struct Case {
        int level;
        int right;
        int total;
        REASON_TYPE result;
        bool playAgain;
        int levelAfter;
        unsigned points;
    };
    Case const cases[] = {
        {0, 3, 3, REASON_WON, true, 1, 100},
        {0, 2, 3, REASON_LOST, true, 0, 0},
        {0, 7, 10, REASON_LOST, true, 0, 0},  // exactly 0.7 does not pass level 0
        {1, 3, 3, REASON_WON, false, 2, 100},
        {1, 7, 10, REASON_WON, false, 1, 100},
        {1, 2, 3, REASON_ENCLOSING, true, 1, 0},
        {1, 1, 3, REASON_LOST, true, 0, 0},
        {2, 3, 3, REASON_WON, false, 2, 100},
        {2, 2, 3, REASON_ENCLOSING, true, 2, 0},
        {2, 0, 3, REASON_LOST, true, 1, 0},
        // No question: no result.
        {2, 0, 0, REASON_ENCLOSING, true, 2, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + ": " + std::to_string(c.right) + "/" +
                     std::to_string(c.total));
        BuildQuiz(c.level);
        ScriptedGame game;
        StartPlay(game);
        EXPECT_EQ(game.m_iSublevel, c.level);
        unsigned const before = Points();
        int const storedBefore = m_pQuizzes->GetPlayerTimeInCurrQuiz().ToInt();
        game.m_iRight = c.right;
        game.m_iTotal = c.total;
        // Skips play by setting the counts and elapsed time directly and forcing the result state.
        // The 12 seconds are stored only on a level-2 win.
        game.m_fElapsed = 12;
        game.m_eState = Minigame::MG_QUIZ_RESULT;
        EXPECT_GT(RunToEnd(game), 0);
        EXPECT_EQ(game.m_eResult, c.result);
        EXPECT_EQ(game.m_aOutros, std::vector<bool>{c.playAgain});
        EXPECT_EQ(m_pQuizzes->m_iQuizLevel, c.levelAfter);
        EXPECT_EQ(Points() - before, c.points);
        bool const storesTime = c.level == 2 && c.result == REASON_WON;
        EXPECT_EQ(m_pQuizzes->GetPlayerTimeInCurrQuiz().ToInt(), storesTime ? 12 : storedBefore);
        game.Exit();
    }
}

TEST_F(MinigameTest, LostQuizLogsItsAnswersAtTheLevelAndEndsTheStreakOnce) {
    BuildQuiz(1);
    m_data.m_iGameMode = kModeQuiz;
    // The streak must survive the loss and be cleared only when the game exits.
    m_pBadges->m_uiQuizzesWonInRow = 2;
    ScriptedGame game;
    StartPlay(game);
    game.WrongAnswer();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    // The first hint replays the question, and the second is logged as a wrong answer with no
    // answer text.
    game.Hint();
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    game.Hint();
    // Makes the following wrong answer the third, which loses the quiz.
    game.m_iWrong = 2;
    game.WrongAnswer();
    EXPECT_GT(RunToEnd(game), 0);
    EXPECT_EQ(game.m_eResult, REASON_LOST);
    EXPECT_EQ(m_pBadges->m_uiQuizzesWonInRow, 2u);
    game.Exit();
    EXPECT_EQ(m_pBadges->m_uiQuizzesWonInRow, 0u);
    // The quiz's records carry the level in their number; a hinted wrong answer names no answer.
    std::string const log = Log();
    for (char const* const record :
         {"{\"record\":\"WrongAnswer\",\"time\":0,\"number\":8,\"question\":\"Paris\","
          "\"answer\":\"Rome\"}\n{\"record\":\"HintRequest\",\"time\":0,\"number\":8,",
          "{\"record\":\"WrongAnswer\",\"time\":0,\"number\":8,\"question\":\"Paris\","
          "\"answer\":\"\"}",
          "{\"record\":\"LevelDown\",\"time\":0,\"level\":\"1\"}",
          "\"exitCode\":2}\n{\"record\":\"GameAreaExit\""}) {
        EXPECT_NE(log.find(record), std::string::npos) << record << "\n" << log;
    }
}

TEST_F(MinigameTest, QuizBelowLevelTwoHidesTheTimerAndNeverTimesOut) {
    BuildQuiz(0);
    m_data.m_iGameMode = kModeQuiz;
    ScriptedGame game;
    game.Enter();
    // At level 0 the sparkle is already showing on Enter and the timer is hidden.
    EXPECT_TRUE(game.m_bSparkle);
    EXPECT_FALSE(game.m_pView->GetSubview("timer_fluid")->m_bVisible);
    ASSERT_TRUE(UntilState(game, Minigame::MG_PLAY));
    // Elapsed time far past any limit still brings no time-out within five frames.
    game.m_fElapsed = 100;
    EXPECT_FALSE(UntilState(game, Minigame::MG_TIMEOUT, 5));
}

TEST_F(MinigameTest, QuizWithAStoredTimeStartsWithIt) {
    BuildQuiz(2);
    m_data.m_iGameMode = kModeQuiz;
    // A stored time of 18 becomes the time limit on Enter.
    m_pQuizzes->SetPlayerTimeInCurrQuiz(18);
    ScriptedGame game;
    game.Enter();
    EXPECT_EQ(game.m_fTimeLimit.ToInt(), 18);
}

TEST_F(MinigameTest, MissingLayoutOrContentEndsAtOnce) {
    // The first pass runs without the layout; the second rewrites the layout and makes content
    // loading fail instead.
    for (bool const layout : {false, true}) {
        SCOPED_TRACE(layout ? "no content" : "no layout");
        if (!layout) {
            std::remove(m_title.Title(kLayoutPath).c_str());
        } else {
            WriteText(kLayoutPath, kLayout);
        }
        ScriptedGame game;
        game.m_bHasContent = layout ? false : true;
        game.Enter();
        EXPECT_TRUE(m_fake.m_bEventDone);
        EXPECT_EQ(game.m_eState, Minigame::MG_DONE);
        // Resets the flag so the second pass proves its own early end.
        m_fake.m_bEventDone = false;
        game.Exit();
    }
}

TEST_F(MinigameTest, CallsNamingNoViewOrOutsidePlayAreRefused) {
    ScriptedGame game;
    StartPlay(game);
    char item[] = "item";
    char nothing[] = "nothing";
    gui::Param const named{gui::Param::kString, item, 0};
    gui::Param const unnamed{gui::Param::kString, nothing, 0};
    // Only the first and third calls reach TakeCall. The unknown view is refused, as is the call
    // made once the game has left play.
    EXPECT_TRUE(game.Call("touch", &named, 1));
    EXPECT_FALSE(game.Call("touch", &unnamed, 1));
    EXPECT_TRUE(game.Call("plain", nullptr, 0));
    game.m_eState = Minigame::MG_WON;
    EXPECT_FALSE(game.Call("touch", &named, 1));
    EXPECT_EQ(game.m_aCalls, (Lines{"touch/item", "plain/"}));
    game.Exit();
}

TEST_F(MinigameTest, CheatWinUnlocksTheNextQuizAndLogsNoReason) {
    BuildQuiz(2);
    ScriptedGame game;
    StartPlay(game);
    // The cheat ends the event at once with REASON_ENCLOSING. The test checks the unlock only
    // after Exit.
    game.CheatWin();
    EXPECT_TRUE(m_fake.m_bEventDone);
    EXPECT_EQ(game.m_eResult, REASON_ENCLOSING);
    game.Exit();
    EXPECT_TRUE(m_pQuizzes->IsQuizUnlocked(1, 1));
}

}  // namespace
