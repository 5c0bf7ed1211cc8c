// The quiz wrap-up driven frame by frame: nothing earned ends it unseen; the count-up one step a
// frame with its closing lines; badges in turn, then the new rank with its numbered line, then
// the prompt (play again or not, by the d-pad and by touch); what an active pack, explorer mode,
// a missing layout and a trunk resting at another scale do.
#include "StatsFixture.h"

#include "events/QuizOutro.h"
#include "shell/GameData.h"

#include <cstdio>
#include <cstring>

namespace statstest {
namespace {

class QuizOutroTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        m_data.m_iGameMode = kModeQuiz;
        BuildWorld();
    }

    // A quiz system of one complete quiz, "Capitals", being played, with rankCount ranks: its
    // rank is the last one. A new rank's text waits when given.
    void BuildQuizzes(unsigned const rankCount, char const* const rankText = nullptr) {
        WriteText("xml/design/quiz_structure.xml",
                  "<quizzes><quiz_group><group name=\"Explorer\" award=\"Compass\">"
                  "<quiz name=\"Capitals\"/></group></quiz_group></quizzes>");
        std::string ranks = "<ranks>";
        for (unsigned i = 0; i < rankCount; ++i) {
            ranks += "<rank name=\"R" + std::to_string(i) + "\"/>";
        }
        WriteText("xml/design/ranks.xml", ranks + "</ranks>");
        m_pQuizzes = std::make_unique<QuizSystem>();
        QuizSystem::m_pInstance = m_pQuizzes.get();
        QuizSystem::Quiz* const quiz = m_pQuizzes->GetQuiz(0, 1);
        ASSERT_NE(quiz, nullptr);
        quiz->m_eState = 2;
        m_pQuizzes->m_pCurrentQuiz = quiz;
        if (rankText != nullptr) {
            m_pQuizzes->m_szRankText = str::dup(rankText);
        }
        support::ClearCaptured();
    }

    gui::View* View(QuizOutro const& outro, char const* const name) const {
        return outro.m_cStats.Find(name);
    }

    // Frames until the trunk has opened and the outro moved past it.
    void OpenTrunk(QuizOutro& outro) {
        ASSERT_TRUE(RunUntil(outro, [&] { return outro.m_iStage == QuizOutro::kStageTrunkOpens; }));
        ASSERT_TRUE(RunUntil(outro, [&] { return outro.m_iStage != QuizOutro::kStageTrunkOpens; }));
    }
};

TEST_F(QuizOutroTest, NothingEarnedEndsOnEnteringUnseen) {
    QuizOutro outro(false, true);
    outro.Enter();
    EXPECT_TRUE(m_fake.m_bEventDone);
    EXPECT_FALSE(outro.m_cStats.IsLoaded());
    outro.Exit();
}

// Offered play again with nothing earned: the trunk opens, then the prompt at once.
TEST_F(QuizOutroTest, PlayAgainWithNothingEarnedOpensOnThePrompt) {
    QuizOutro outro(true, true);
    outro.Enter();
    EXPECT_FALSE(m_fake.m_bEventDone);
    OpenTrunk(outro);
    EXPECT_EQ(Picture(View(outro, "Splat")), "nis/steamer_trunk_6.oot");
    EXPECT_EQ(outro.m_iStage, QuizOutro::kStagePrompt);
    EXPECT_TRUE(Shown(View(outro, "Yes")));
    EXPECT_TRUE(Shown(View(outro, "PlayText")));
    outro.Exit();
}

TEST_F(QuizOutroTest, CountsUpOnePerFrameThenSpeaksTheTotal) {
    struct Case {
        unsigned points;
        std::vector<std::string> counts;
        std::vector<std::string> closing;
    };
    Case const kCases[] = {
        {7,
         {"01", "02", "03", "04", "05", "06", "07"},
         {"GG_GEN_NIS_WRAPUP_001", "GG_GEN_NUM_DATA_007", "GG_GEN_NIS_WRAPUP_002"}},
        {1, {"01"}, {"GG_GEN_NIS_WRAPUP_001", "GG_GEN_NUM_DATA_001", "GG_GEN_NIS_WRAPUP_017"}},
        {11,
         {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"},
         {"GG_GEN_NIS_WRAPUP_001", "GG_GEN_NUM_DATA_011", "GG_GEN_NIS_WRAPUP_002"}},
    };
    for (Case const& c : kCases) {
        EarnPoints(c.points);
        QuizOutro outro(false, true);
        outro.Enter();
        OpenTrunk(outro);
        ASSERT_EQ(outro.m_iStage, QuizOutro::kStageCount) << c.points;
        EXPECT_TRUE(Shown(View(outro, "Coins")));
        Sounds();
        std::vector<std::string> counts;
        while (outro.m_iStage == QuizOutro::kStageCount && counts.size() < 20) {
            Frame(outro);
            counts.push_back(Text(View(outro, "PointsText")));
        }
        EXPECT_EQ(counts, c.counts) << c.points;
        std::vector<std::string> expected = {"GG_GEN_NIS_SFX_001", "GG_GEN_NIS_SFX_002"};
        expected.insert(expected.end(), c.closing.begin(), c.closing.end());
        EXPECT_EQ(Sounds(), expected) << c.points;
        // The lines are heard out before the count leaves, then the outro closes.
        EXPECT_EQ(outro.m_iStage, QuizOutro::kStageCounted);
        Frame(outro);
        EXPECT_EQ(outro.m_iStage, QuizOutro::kStageCounted) << "the lines still play";
        EXPECT_GT(RunToEnd(outro), 0) << c.points;
        std::vector<std::string> const rest = Sounds();
        EXPECT_TRUE(Has(rest, "GG_GEN_NIS_SFX_007"));
        EXPECT_TRUE(Has(rest, "GG_GEN_NIS_SFX_006")) << "the trunk closed";
        outro.Exit();
    }
}

// Two badges in turn, each after the last one's "disappear", then the rank with its lines, then
// the prompt; No closes the trunk and ends the outro.
TEST_F(QuizOutroTest, BadgesInTurnThenTheRankThenThePrompt) {
    BuildQuizzes(6, "Explorer: Compass");
    EarnBadge(21);
    EarnBadge(28);
    QuizOutro outro(true, true);
    outro.Enter();
    EXPECT_TRUE(outro.m_bRankPending);
    EXPECT_EQ(m_pQuizzes->m_szRankText, nullptr) << "taken once";
    EXPECT_EQ(Text(View(outro, "Rank")), "Explorer: Compass");
    OpenTrunk(outro);
    ASSERT_EQ(outro.m_iStage, QuizOutro::kStageBadges);
    std::vector<std::string> pictures = {Picture(View(outro, "Badge"))};
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"GG_GEN_NIS_SFX_005", "GG_GEN_NIS_SFX_003",
                                                  "GG_GEN_NIS_WRAPUP_003", "VO_BADGE_KIDS",
                                                  "GG_GEN_NIS_WRAPUP_004"}));
    ASSERT_TRUE(RunUntil(outro, [&] { return Picture(View(outro, "Badge")) != pictures[0]; }));
    pictures.push_back(Picture(View(outro, "Badge")));
    EXPECT_EQ(pictures, (std::vector<std::string>{"UI/badges/kids.oot", "UI/badges/star.oot"}));
    EXPECT_TRUE(Has(Sounds(), "VO_BADGE_STAR"));
    ASSERT_TRUE(RunUntil(outro, [&] { return outro.m_iStage == QuizOutro::kStageRank; }));
    EXPECT_TRUE(Shown(View(outro, "Rank")));
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{"QM_GEN_NIS_SFX_001", "GG_GEN_NIS_WRAPUP_005",
                                        "GG_GEN_NIS_WRAPUP_006", "FE_GEN_QUIZ_RANK_006"}));
    ASSERT_TRUE(RunUntil(outro, [&] { return outro.m_iStage == QuizOutro::kStagePrompt; }));
    EXPECT_TRUE(outro.m_cStats.IsPlayAgainShown());
    Frame(outro, io::kButtonA);
    EXPECT_FALSE(Shown(View(outro, "Yes")));
    EXPECT_EQ(outro.m_iStage, QuizOutro::kStageTrunkCloses);
    EXPECT_GT(RunToEnd(outro), 0);
    EXPECT_TRUE(m_fake.m_aReset.empty());
    outro.Exit();
}

// Numbered lines take the shell's three digits: rank 10 and up once asked for "..._0010".
TEST_F(QuizOutroTest, RankLinesFromTenUpHaveThreeDigits) {
    struct Case {
        unsigned ranks;
        char const* line;
    };
    for (Case const& c : {Case{9, "FE_GEN_QUIZ_RANK_009"}, Case{10, "FE_GEN_QUIZ_RANK_010"},
                          Case{12, "FE_GEN_QUIZ_RANK_012"}}) {
        BuildQuizzes(c.ranks, "Explorer: Compass");
        QuizOutro outro(false, true);
        outro.Enter();
        ASSERT_TRUE(RunUntil(outro, [&] { return outro.m_iStage == QuizOutro::kStageRank; }));
        EXPECT_TRUE(Has(Sounds(), c.line)) << c.ranks;
        outro.Exit();
    }
}

// With a pack active the rank is not shown, and the outro goes on to its prompt instead of
// waiting for A.
TEST_F(QuizOutroTest, APacksRankIsSkippedWithoutStalling) {
    BuildQuizzes(6, "Explorer: Compass");
    ActivateTestPack();
    QuizOutro outro(true, true);
    outro.Enter();
    OpenTrunk(outro);
    EXPECT_EQ(outro.m_iStage, QuizOutro::kStagePrompt);
    EXPECT_FALSE(Shown(View(outro, "Rank")));
    EXPECT_FALSE(Has(Sounds(), "GG_GEN_NIS_WRAPUP_005"));
    outro.Exit();
}

// Play again: in quiz mode the quiz's activator starts anew (through the manager's reset); in
// training mode the trunk closes with the training replay flag set. Yes needs the d-pad's Left
// first (Right does nothing while No is armed), or two touches; No, armed from the start, declines
// at the first touch.
TEST_F(QuizOutroTest, PlayAgainByModeAndHowYesIsChosen) {
    BuildQuizzes(6);
    struct Case {
        int mode;
        // The button touched, or null for the d-pad and A.
        char const* touch;
        std::vector<std::string> reset;
        bool replay;
        int stage;
    };
    Case const kCases[] = {
        {kModeQuiz, nullptr, {"Capitals"}, false, QuizOutro::kStagePrompt},
        {kModeQuiz, "YesPressed", {"Capitals"}, false, QuizOutro::kStagePrompt},
        {kModeQuiz, "NoPressed", {}, false, QuizOutro::kStageTrunkCloses},
        {kModeTraining, nullptr, {}, true, QuizOutro::kStageTrunkCloses},
    };
    for (Case const& c : kCases) {
        m_data.m_iGameMode = c.mode;
        m_data.m_bTrainingReplay = false;
        m_fake.m_aReset.clear();
        QuizOutro outro(true, true);
        outro.Enter();
        OpenTrunk(outro);
        ASSERT_EQ(outro.m_iStage, QuizOutro::kStagePrompt);
        if (c.touch == nullptr) {
            Frame(outro, io::kButtonRight);
            EXPECT_FALSE(outro.m_cStats.IsYesArmed());
            Frame(outro, io::kButtonLeft);
            EXPECT_TRUE(outro.m_cStats.IsYesArmed());
            Frame(outro, io::kButtonA);
        } else {
            EXPECT_TRUE(outro.Call(c.touch, nullptr, 0));
            if (str::cmp(c.touch, "YesPressed") == 0) {
                EXPECT_TRUE(m_fake.m_aReset.empty()) << "the first touch only arms Yes";
                EXPECT_TRUE(outro.m_cStats.IsPlayAgainShown());
                outro.Call(c.touch, nullptr, 0);
            }
        }
        EXPECT_FALSE(outro.m_cStats.IsPlayAgainShown()) << c.mode;
        EXPECT_EQ(m_fake.m_aReset, c.reset) << c.mode;
        EXPECT_EQ(m_data.m_bTrainingReplay, c.replay) << c.mode;
        EXPECT_EQ(outro.m_iStage, c.stage) << c.mode;
        outro.Exit();
    }
}

// In explorer mode A during the count-up ends the outro at once.
TEST_F(QuizOutroTest, ExplorerModeLeavesWithAAtOnce) {
    m_data.m_iGameMode = kModeExplorer;
    EarnPoints(30);
    QuizOutro outro(true, true);
    outro.Enter();
    OpenTrunk(outro);
    ASSERT_EQ(outro.m_iStage, QuizOutro::kStageCount);
    Frame(outro);
    EXPECT_TRUE(Frame(outro, io::kButtonA));
    outro.Exit();
}

// A missing stats screen ends the outro at once, saying so, instead of running on nothing.
TEST_F(QuizOutroTest, AMissingLayoutEndsAtOnce) {
    ASSERT_EQ(std::remove(m_title.Title("xml/game/statsscreen.xml").c_str()), 0);
    EarnPoints(3);
    QuizOutro outro(true, true);
    outro.Enter();
    EXPECT_TRUE(m_fake.m_bEventDone);
    EXPECT_NE(Debug().find("StatsScreen: no view in xml/game/statsscreen.xml"), std::string::npos);
    Frame(outro, io::kButtonA);
    outro.Render();
    outro.Exit();
}

// A stats screen whose layout lacks a picture the screen shows names the file as opened in one
// line, with what it lacks, however often the screen reaches for the view.
TEST_F(QuizOutroTest, ALayoutLackingAPictureIsNamedOnce) {
    struct Case {
        // The dropped element runs from its start to the first end after it.
        char const* start;
        char const* end;
        char const* said;
    };
    for (Case const& c : {Case{"<image name=\"Splat\"", "</image>", "Splat (image)"},
                          Case{"<image name=\"Coins\"", "/>", "Coins"},
                          Case{"<view name=\"BG\"", "/>", "Yes/BG"}}) {
        SCOPED_TRACE(c.start);
        std::string layout = kStatsLayout;
        std::size_t const start = layout.find(c.start);
        ASSERT_NE(start, std::string::npos);
        layout.erase(start, layout.find(c.end, start) + std::strlen(c.end) - start);
        WriteText("xml/game/statsscreen.xml", layout);
        EarnPoints(3);
        QuizOutro outro(true, true);
        Debug();
        outro.Enter();
        RunToEnd(outro, 120);
        std::string const lines = Debug();
        std::string const named =
            std::string("StatsScreen: ") + events::StatsScreen::kLayout + " lacks ";
        EXPECT_NE(lines.find(named + c.said + "\n"), std::string::npos) << lines;
        std::size_t const first = lines.find(events::StatsScreen::kLayout);
        EXPECT_EQ(lines.find(events::StatsScreen::kLayout, first + 1), std::string::npos) << lines;
        outro.Exit();
    }
}

// A trunk whose "appear" leaves it at another scale than 1.0 still counts: the count starts at
// the end of the animation, not at an exact scale.
TEST_F(QuizOutroTest, TheCountStartsAtTheEndOfTheTrunksAppear) {
    std::string layout = kStatsLayout;
    std::string const appear =
        "<anim name=\"appear\" type=\"scale\" start=\"0\" end=\"1\" "
        "duration=\"0.05\"/>";
    std::size_t const at = layout.find(appear);
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, appear.size(),
                   "<anim name=\"appear\" type=\"scale\" start=\"0\" end=\"0.8\" "
                   "duration=\"0.05\"/>");
    WriteText("xml/game/statsscreen.xml", layout);
    EarnPoints(4);
    QuizOutro outro(false, true);
    outro.Enter();
    OpenTrunk(outro);
    EXPECT_NE(View(outro, "Splat")->m_vScale.x, 1);
    EXPECT_TRUE(RunUntil(
        outro, [&] { return Text(View(outro, "PointsText")) == "04"; }, 60));
    outro.Exit();
}

}  // namespace
}  // namespace statstest
