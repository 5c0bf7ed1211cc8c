// The progress systems together, as the game's flow drives them: completions and wins reach the
// badges, the badges reach the player's profile, and the awards of the whole game reach the
// learning log.
#include "HostSettings.h"
#include "ProgressFixture.h"
#include "learning/Logger.h"
#include "progress/BadgeSystem.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"
#include "support/BarePlatform.h"

#include <string>

namespace {

using progress_test::ProgressTest;

constexpr char kBadges[] = R"(<badges>
  <badge name="Quiz Streak" image="UI/badges/badge_star.png" logid="12"/>
  <badge name="Europe Expert" image="UI/badges/badge_check.png" logid="25"/>
  <badge name="Quiz Master" image="UI/badges/badge_globe.png" logid="36"/>
  <badge name="Globetrotter" image="UI/badges/badge_globe.png" logid="37"/>
</badges>
)";

constexpr char kMissions[] = R"(<mission_group>
  <group1><M1 adventure_card="c1"/><M2 adventure_card="c2"/></group1>
  <group2><M3 adventure_card="c3"/></group2>
</mission_group>
<balloon_missions><B1/></balloon_missions>
)";

constexpr char kQuizzes[] = R"(<quizzes><quiz_group>
  <group name="Explorer" award="Compass"><quiz name="Q1"/><quiz name="Q2"/><quiz name="Q3"/></group>
  <group name="Navigator" award="Sextant"><quiz name="Q4"/><quiz name="Q5"/></group>
</quiz_group></quizzes>
)";

class ProgressFlowTest : public ProgressTest {
protected:
    ProgressFlowTest() {
        WriteTitle("xml/design/badges.xml", kBadges);
        WriteTitle("xml/design/mission_structure.xml", kMissions);
        WriteTitle("xml/design/quiz_structure.xml", kQuizzes);
        WriteTitle("xml/design/ranks.xml", "<ranks><r name=\"Cadet\"/><r name=\"Pilot\"/></ranks>");
        m_data.m_iGameMode = kModeMission;
        m_data.m_bGetPlayerGrade = false;
        // No pre-quiz line: the quizzes here are played without sound.
        m_data.m_bFirstTimeQuizMode = true;
    }

    // The numbers of the learning log's reward records, as "34,".
    std::string Rewards() const {
        std::string const text = ReadProfile("learninglog.jsonl");
        std::string const mark = "\"record\":\"AchievementEarned\"";
        std::string numbers;
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + 1)) {
            std::size_t const number = text.find("\"number\":", at) + 9;
            numbers += text.substr(number, text.find('}', number) - number) + ",";
        }
        return numbers;
    }

    static void Complete(MissionSystem& missions, char const* const name) {
        missions.StartMission(name);
        missions.MissionComplete();
    }

    support::BarePlatform m_platform;
    CLogger m_logger;
};

// The completion that finishes every mission, balloon missions included, earns the finale's
// badge once, records it in the profile, logs reward 34 and raises the finale flag; an earlier
// completion does none of it, and the badge is not earned twice.
TEST_F(ProgressFlowTest, TheLastMissionEarnsTheFinale) {
    BadgeSystem badges;
    BadgeSystem::m_pInstance = &badges;
    MissionSystem missions;
    for (char const* const name : {"M1", "M2", "M3"}) {
        Complete(missions, name);
        EXPECT_FALSE(missions.m_bAllMissionsDone) << name;
    }
    EXPECT_FALSE(badges.HasBeenAwarded(37));
    // The third completion opened the balloon mission.
    Complete(missions, "B1");
    EXPECT_TRUE(missions.m_bAllMissionsDone);
    EXPECT_TRUE(badges.HasBeenAwarded(37));
    ASSERT_EQ(HostCountBadges(1), 1u);
    EXPECT_EQ(HostGetBadge(1, 0), 37u);
    EXPECT_EQ(Rewards(), "34,");

    MissionSystem again;
    Complete(again, "B1");
    EXPECT_EQ(Rewards(), "34,") << "a complete mission completes no more";
    BadgeSystem::m_pInstance = nullptr;
}

// An expansion pack's missions never earn the base game's finale.
TEST_F(ProgressFlowTest, APacksMissionsEarnNoFinale) {
    ActivatePack();
    BadgeSystem badges;
    BadgeSystem::m_pInstance = &badges;
    MissionSystem missions;
    for (char const* const name : {"M1", "M2", "M3", "B1"}) {
        Complete(missions, name);
    }
    EXPECT_TRUE(missions.CompletedAllMissions());
    EXPECT_FALSE(missions.m_bAllMissionsDone);
    EXPECT_FALSE(badges.HasBeenAwarded(37));
    EXPECT_EQ(Rewards(), "");
    BadgeSystem::m_pInstance = nullptr;
}

// Missions bound to Europe's hotspots count for Europe's badge; one never bound to a zone counts
// for none (and does not stop the others).
TEST_F(ProgressFlowTest, MissionsCountForTheirZonesBadge) {
    WriteTitle("xml/design/mission_structure.xml",
               "<mission_group><group1><E1/><E2/><E3/><E4/><X1/></group1></mission_group>");
    BadgeSystem badges;
    BadgeSystem::m_pInstance = &badges;
    MissionSystem missions;
    for (MissionSystem::Mission* const mission :
         {missions.FindMission("E1"), missions.FindMission("E2"), missions.FindMission("E3"),
          missions.FindMission("E4")}) {
        ASSERT_NE(mission, nullptr);
        delete[] mission->m_szZone;
        mission->m_szZone = str::dup("Europe");
    }
    Complete(missions, "X1");
    for (char const* const name : {"E1", "E2", "E3"}) {
        Complete(missions, name);
    }
    EXPECT_FALSE(badges.HasBeenAwarded(25));
    Complete(missions, "E4");
    EXPECT_TRUE(badges.HasBeenAwarded(25));
    BadgeSystem::m_pInstance = nullptr;
}

// Five first wins in a row earn the streak badge on the fifth; the frame after the last quiz is
// complete earns the quiz badge; both wait for the wrap-up screens in that order.
TEST_F(ProgressFlowTest, QuizWinsEarnTheStreakAndEveryQuizBadge) {
    BadgeSystem badges;
    BadgeSystem::m_pInstance = &badges;
    QuizSystem quizzes;
    QuizSystem::m_pInstance = &quizzes;
    for (char const* const name : {"Q1", "Q2", "Q3", "Q4"}) {
        quizzes.StartQuiz(name);
        quizzes.UnlockNextQuiz();
        quizzes.QuizComplete();
        badges.Update(math::Fixed(1) / 60);
    }
    EXPECT_EQ(badges.m_lJustEarned.m_uiCount, 0u);
    quizzes.StartQuiz("Q5");
    quizzes.UnlockNextQuiz();
    quizzes.QuizComplete();
    EXPECT_TRUE(badges.HasBeenAwarded(12));
    EXPECT_FALSE(badges.HasBeenAwarded(36));
    badges.Update(math::Fixed(1) / 60);
    EXPECT_TRUE(badges.HasBeenAwarded(36));
    ASSERT_EQ(badges.m_lJustEarned.m_uiCount, 2u);
    EXPECT_EQ(badges.m_lJustEarned[0]->m_iLogId, 12);
    EXPECT_EQ(badges.m_lJustEarned[1]->m_iLogId, 36);
    QuizSystem::m_pInstance = nullptr;
    BadgeSystem::m_pInstance = nullptr;
}

}  // namespace
