// A curriculum track read from the curriculum file and moved along its ladder: which element is
// read, the judge's parameters, the sublevels with their tutorials, milestones and achievements,
// the grade starts kept on the ladder, the rewards and level changes in the learning log, and the
// milestones recorded with the device's record.
#include "CMilestones.h"
#include "CurriculumTestSupport.h"
#include "learning/Logger.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Five sublevels: B an achievement, C a milestone, E (the top) an achievement.
std::string const kTrack = R"(<Curriculum>
  <CurriculumList0>
    <AutoSublevelParameters QuestionsToAssess="10" FasttrackUpThreshold="2" />
    <GradeStarts Pre-K="0" Kintergarten="1" Grade1="1" Grade2="2" Grade8="3" />
    <Levels Number="5">
      <Sublevel Name="A" Tutorial="tutA" />
      <Sublevel Name="B" Achievement="12" />
      <Sublevel Name="C" Milestone="Capitals" Achievement="40" />
      <Sublevel Name="D" Tutorial="tutD" />
      <Sublevel Name="E" Achievement="77" />
    </Levels>
  </CurriculumList0>
</Curriculum>)";

bool Passed(char const* name) {
    return !CMilestones::Instance()->GetMatch({Glib::ustring(name)}).empty();
}

class CurriculumTest : public ::testing::Test {
protected:
    std::string Log() const { return support::LevelRecords(m_title.Profile("learninglog.jsonl")); }

    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"curriculum"};
    CLogger m_logger;
};

TEST_F(CurriculumTest, ReadsTheRequestedTrack) {
    std::string const file = R"(<c>
      <CurriculumList0><Levels Number="1"><Sublevel Name="zero" /></Levels></CurriculumList0>
      <curriculumlist1>
        <ResetSublevelForBASEGradeChange True="0" />
        <AutoSublevelParameters QuestionsToAssess="12" FasttrackUpThreshold="0"
                                WAsTillNewQuestion="2" />
        <Levels Number="4">
          <Sublevel Name="one" Tutorial="t1" />
          <Comment />
          <Sublevel Name="two" />
          <Sublevel Name="three" Tutorial="t3" Milestone="0123456789012345678901234567890123" />
          <Sublevel Name="four" Tutorial="t4" Achievement="5" />
        </Levels>
        <ResetSublevelForBASEGradeChange True="0" />
      </curriculumlist1>
    </c>)";
    SublevelSet set;
    support::ReadTrack(set, file, 1);
    CurricularLevel const& level = set.m_cLevel;
    EXPECT_EQ(level.GetSublevelIndex("ONE"), 0);
    EXPECT_EQ(level.GetSublevelIndex("zero"), -1);
    // Number 4 reads four positions; the foreign child counts one, so "four" is not read.
    EXPECT_EQ(level.GetSublevelCount(), 4);
    EXPECT_EQ(level.GetSublevelIndex("four"), -1);
    EXPECT_STREQ(level.GetMilestoneName(3), "0123456789012345678901234567890");
    // The tutorials skip the sublevels that have none.
    EXPECT_STREQ(level.GetTutorialName(1), "t3");
    EXPECT_EQ(level.GetTutorialName(2), nullptr);
    EXPECT_FALSE(level.ResetWithBASEGradeChange());
    tAutoSublevelParameters const& parameters = set.m_cJudge.m_tParameters;
    EXPECT_EQ(parameters.m_iQuestionsToAssess, 12);
    EXPECT_EQ(parameters.m_iFasttrackUpThreshold, 13);
    EXPECT_EQ(parameters.m_iFasttrackDownThreshold, 4);
    EXPECT_EQ(parameters.m_iLevelUpThreshold, 8);
    EXPECT_EQ(parameters.m_iWAsTillNewQuestion, 2);

    // Before Levels the flag is set true again by it; a missing track leaves the defaults.
    SublevelSet before;
    support::ReadTrack(before,
                       R"(<c><CurriculumList0><ResetSublevelForBASEGradeChange True="0" />
                          <Levels Number="1"><Sublevel Name="a" /></Levels>
                          </CurriculumList0></c>)",
                       0);
    EXPECT_TRUE(before.m_cLevel.ResetWithBASEGradeChange());
    SublevelSet missing;
    support::ReadTrack(missing, file, 7);
    EXPECT_EQ(missing.m_cLevel.GetSublevelCount(), 0);
    EXPECT_EQ(missing.m_cJudge.m_tParameters.m_iWAsTillNewQuestion, 3);
    EXPECT_EQ(missing.m_cJudge.m_tParameters.m_iFasttrackUpThreshold, 5);
}

TEST_F(CurriculumTest, ClimbingGrantsEachRewardOnceAndLogsTheMoves) {
    SublevelSet set;
    support::ReadTrack(set, kTrack, 0);
    EXPECT_TRUE(set.QuestionAnswered(true, "q1", "a1", 1) == false);
    EXPECT_TRUE(set.QuestionAnswered(true, "q2", "a2", 2));  // the fast track up, out of A
    set.SublevelUp();                                         // out of B: achievement 12
    EXPECT_TRUE(set.m_cLevel.IsMilestone());
    set.SublevelUp();  // out of C: the milestone, its achievement 40
    EXPECT_TRUE(Passed("Capitals"));
    set.SublevelDown();
    EXPECT_FALSE(set.m_cLevel.IsMilestone());
    set.SublevelDown();
    set.SublevelUp();  // out of B again: nothing
    set.SublevelUp();  // out of the passed milestone: nothing
    set.SublevelUp();
    set.SublevelUp();  // out of the top: its achievement, no move
    set.SublevelUp();
    EXPECT_EQ(set.m_cLevel.GetSublevelNum(), 4);
    EXPECT_EQ(Log(), "up B;reward 12;up C;reward 40;up D;down C;down B;up C;up D;up E;reward 77;");
}

TEST_F(CurriculumTest, APassedMilestoneIsAStartAndNoMilestone) {
    ASSERT_TRUE(CMilestones::Instance()->Add("Capitals"));
    SublevelSet set;
    support::ReadTrack(set, kTrack, 0);
    set.NewProfileGrade(0);
    EXPECT_EQ(set.m_cLevel.GetSublevelNum(), 2);
    EXPECT_FALSE(set.m_cLevel.IsMilestone());
    set.SublevelUp();
    EXPECT_EQ(Log(), "up D;");

    // Told of the record at the milestone itself, the ladder no longer treats it as one.
    SublevelSet again;
    support::ReadTrack(again, kTrack, 0);
    again.m_cLevel.SetSublevel(2);
    EXPECT_TRUE(again.m_cLevel.IsMilestone());
    again.CheckForUnbeatenMilestoneLevel();
    EXPECT_FALSE(again.m_cLevel.IsMilestone());
}

// Only a passed milestone above the child is a start: one at the child's own sublevel moves
// nothing and keeps the assessment under way.
TEST_F(CurriculumTest, APassedMilestoneStartsOnlyFromBelowIt) {
    ASSERT_TRUE(CMilestones::Instance()->Add("Capitals"));
    struct Case {
        int m_iSublevel;
        bool m_bStart;
        int m_iAfter;
    };
    Case const cases[] = {{0, true, 2}, {1, true, 2}, {2, false, 2}, {3, false, 3}};
    for (Case const& c : cases) {
        SublevelSet set;
        support::ReadTrack(set, kTrack, 0);
        set.m_cLevel.SetSublevel(c.m_iSublevel);
        set.m_cJudge.m_tState.m_iQuestionsThisEval = 3;
        EXPECT_EQ(set.CheckMilestoneLevel(true), c.m_bStart) << c.m_iSublevel;
        EXPECT_EQ(set.m_cLevel.GetSublevelNum(), c.m_iAfter) << c.m_iSublevel;
        EXPECT_EQ(set.m_cJudge.m_tState.m_iQuestionsThisEval, c.m_bStart ? 0 : 3) << c.m_iSublevel;
    }
}

// The save marks an achievement earned with the value 1; any other value, or none, is not earned.
TEST_F(CurriculumTest, OnlyTheValueOneMarksASavedAchievementEarned) {
    struct Case {
        char const* m_sAttributes;
        bool m_bAchieved;
    };
    Case const cases[] = {
        {R"(12="1")", true},   {R"(12="0")", false}, {R"(12="2")", false},
        {R"(12="-1")", false}, {R"(12="")", false},  {R"(77="1")", false},
    };
    for (Case const& c : cases) {
        SublevelSet set;
        support::ReadTrack(set, kTrack, 0);
        std::string const save = std::string("<m_piAchieveArray ") + c.m_sAttributes + " />";
        xml::Document const document(save.data(), static_cast<int>(save.size()));
        set.SetAchievementsFromXMLNode(document.m_pRoot->m_pChild);
        set.m_cLevel.SetSublevel(1);
        EXPECT_EQ(set.m_cLevel.GetAchievementAchieved(), c.m_bAchieved) << c.m_sAttributes;
    }
}

TEST_F(CurriculumTest, TheCurrentSublevelStaysOnTheLadder) {
    struct Case {
        char const* m_sWhat;
        std::string m_sLevels;
        int m_iGrade;
        int m_iStart;
    };
    std::string const five = R"(<Levels Number="5"><Sublevel Name="A" /><Sublevel Name="B" />
        <Sublevel Name="C" /><Sublevel Name="D" /><Sublevel Name="E" /></Levels>)";
    Case const cases[] = {
        {"grade -1 starts where Pre-K does", five, -1, 0},
        {"grade 12 starts where grade 8 does", five, 12, 3},
        {"a grade start beyond the ladder starts at its top", five, 4, 4},
        {"a grade start below 0 starts at the bottom", five, 5, 0},
        {"a Number beyond the children ends the ladder at the last child",
         R"(<Levels Number="40"><Sublevel Name="A" /><Sublevel Name="B" /></Levels>)", 4, 1},
        {"an empty ladder stays at 0", R"(<Levels Number="3" />)", 9, 0},
    };
    for (Case const& c : cases) {
        SublevelSet set;
        support::ReadTrack(set,
                           R"(<c><CurriculumList0><GradeStarts Pre-K="0" Grade3="30" Grade4="-2"
                              Grade8="3" />)" +
                               c.m_sLevels + "</CurriculumList0></c>",
                           0);
        set.NewProfileGrade(c.m_iGrade);
        EXPECT_EQ(set.m_cLevel.GetSublevelNum(), c.m_iStart) << c.m_sWhat;
        for (int up = 0; up < 50; ++up) {
            set.SublevelUp();
        }
        int const top = set.m_cLevel.GetSublevelNum();
        EXPECT_LT(top, std::max(set.m_cLevel.GetSublevelCount(), 1)) << c.m_sWhat;
        EXPECT_NE(set.m_cLevel.GetSublevelName(), nullptr) << c.m_sWhat;
        EXPECT_STREQ(set.m_cLevel.GetSublevelName(100), "") << c.m_sWhat;
    }
}

}  // namespace
