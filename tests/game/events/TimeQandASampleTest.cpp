// Beat the clock on the sample title: every game id that training picks and that the sample
// events name plays from the sample content with pictures that exist, and the grid quiz on the
// sample screen looks like golden/tqa_grid.png.
#include "StatsFixture.h"

#include "core/TextTable.h"
#include "events/TimeQandA.h"
#include "io/IO_File.h"

namespace statstest {
namespace {

class TimeQandASampleTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        m_data.m_bTQANormalFirstTime = false;
        m_data.m_bTQAGridFirstTime = false;
    }
    void TearDown() override {
        grelm::TextTable::Unload();
        StatsTest::TearDown();
    }

    // The picture as the texture loader finds it in the archive.
    static bool Staged(std::string path) {
        path.replace(path.rfind(".png"), 4, ".oot");
        return io::File::Exists(path.c_str(), false);
    }

    static void ExpectPlayable(TimeQandA const& game, bool const named) {
        for (unsigned n = 0; n < game.m_lQuestions.m_uiCount; ++n) {
            TQA_QuizStruct const* const q = game.m_lQuestions[n];
            EXPECT_GE(q->m_lRight.m_uiCount, 1u) << n;
            EXPECT_TRUE(Staged(q->m_sBG)) << q->m_sBG;
            for (int k = 0; k < TQA_QuizStruct::kIcons; ++k) {
                EXPECT_TRUE(Staged(q->m_asIconImage[k])) << q->m_asIconImage[k];
                EXPECT_EQ(q->m_asName[k][0] != '\0', named) << q->m_asIconImage[k];
            }
        }
    }
};

// Training's list (the game state's) and the Africa and the castle missions' games.
TEST_F(TimeQandASampleTest, EveryMissionGameIdPlaysFromTheSampleContent) {
    m_data.m_iGameMode = kModeMission;
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    for (char const* const id :
         {"tqa_nam_mission_1_04", "tqa_nam_mission_3_01", "tqa_nam_mission_3_07",
          "tqa_sam_mission_1_02", "tqa_sam_mission_2_05", "tqa_sam_mission_3_01",
          "tqa_afr_mission_2_04", "tqa_afr_mission_3_03", "tqa_ant_mission_1_03",
          "tqa_afr_mission_1_01", "tqa_eur_mission_1_02"}) {
        SCOPED_TRACE(id);
        TimeQandA game(id, 3);
        game.Enter();
        ASSERT_EQ(game.m_lQuestions.m_uiCount, 1u);
        EXPECT_TRUE(game.m_bDefaultPos);
        ExpectPlayable(game, false);
        game.Exit();
    }
}

TEST_F(TimeQandASampleTest, TheCapitalsQuizPlaysFromTheSampleContent) {
    BuildQuiz(2);
    m_data.m_iGameMode = kModeQuiz;
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    TimeQandA game("tqa_quiz_capitals", 41);
    game.Enter();
    EXPECT_EQ(game.m_lQuestions.m_uiCount, 5u);
    ExpectPlayable(game, true);
    game.Exit();
}

// The grid quiz at level 2 a second into its first question: the lettered and numbered map of
// Asia, five orange circles on their cells, the timer at the top right.
TEST_F(TimeQandASampleTest, TheGridQuizOnTheSampleScreen) {
    BuildQuiz(2);
    m_data.m_iGameMode = kModeQuiz;
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    TimeQandA game(TimeQandA::kGridQuiz, 44);
    game.Enter();
    ASSERT_TRUE(RunUntil(game, [&] { return game.m_eState == Minigame::MG_PLAY; }));
    ExpectPlayable(game, true);
    for (int i = 0; i < 60; ++i) {
        Frame(game);
    }
    capture::Image const frame = support::DrawFrame([&game] { game.Render(); }, 0, 0, 0);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "tqa_grid", landview::kTolerance);
    game.Exit();
}

}  // namespace
}  // namespace statstest
