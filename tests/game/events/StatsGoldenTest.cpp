// The sample title's stats screen as the quiz wrap-up shows it: the trunk open below the coins,
// the count half way up, over a plain background (golden/stats_count.png). The count has reached
// 6; its letters are those built in the frame's update, before the count stepped: "05".
#include "StatsFixture.h"

#include "core/TextTable.h"
#include "events/QuizOutro.h"

namespace statstest {
namespace {

class StatsGoldenTest : public StatsTest {
protected:
    void TearDown() override {
        grelm::TextTable::Unload();
        StatsTest::TearDown();
    }
};

TEST_F(StatsGoldenTest, TheSampleStatsScreenMidCountUp) {
    m_data.m_iGameMode = kModeQuiz;
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    grelm::TextTable::Load("Font/text.csv", "ENGLISH");
    BuildPlaneAndPoints();
    EarnPoints(12);
    QuizOutro outro(false, true);
    outro.Enter();
    gui::View const* const text = outro.m_cStats.Find("PointsText");
    ASSERT_TRUE(RunUntil(
        outro, [&] { return Text(text) == "06"; }, 120));
    EXPECT_EQ(Picture(outro.m_cStats.Find("Splat")), "nis/steamer_trunk_6.oot");
    capture::Image const frame =
        support::DrawFrame([&outro] { outro.Render(); }, 0.25f, 0.45f, 0.7f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "stats_count", landview::kTolerance);
    outro.Exit();
}

}  // namespace
}  // namespace statstest
