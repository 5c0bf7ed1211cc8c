// The level manager and the curriculum save across runs: the child placed by the profile's grade
// or the save, tracks kept side by side, a version change, a grade change with and without the
// restart, the guest, the session id, achievements by their whole numbers (also ones the
// curriculum gained later, and more than any line buffer holds), and milestones remembered by the
// device's record.
#include "CMilestones.h"
#include "CurriculumTestSupport.h"
#include "HostSettings.h"
#include "Qorv/CSystem.h"
#include "learning/LevelManager.h"
#include "learning/Logger.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"
#include "xml/Document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// Track 0: five sublevels (B achievement 1234, C the milestone "Capitals", E achievement 12);
// track 1: two sublevels. resetWithGrade false puts the flag after Levels.
std::string Curriculum(bool const resetWithGrade = true, std::string const& extra = "") {
    return std::string(R"(<Curriculum><CurriculumList0>
        <AutoSublevelParameters FasttrackUpThreshold="1" />
        <GradeStarts Pre-K="0" Kintergarten="0" Grade1="1" Grade2="1" Grade3="3" />
        <Levels Number="5"><Sublevel Name="A" /><Sublevel Name="B" Achievement="1234" />
          <Sublevel Name="C" Milestone="Capitals" /><Sublevel Name="D" )") +
           extra + R"( /><Sublevel Name="E" Achievement="12" /></Levels>)" +
           (resetWithGrade ? "" : R"(<ResetSublevelForBASEGradeChange True="0" />)") +
           R"(</CurriculumList0><CurriculumList1><GradeStarts Grade3="1" />
        <Levels Number="2"><Sublevel Name="one" /><Sublevel Name="two" /></Levels>
        </CurriculumList1></Curriculum>)";
}

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteCurriculum(Curriculum());
        HostSetPlayerGrade(1, 1);  // grade index 2: track 0 starts at B
        m_logger.CreateSessionID(1000);
    }

    void WriteCurriculum(std::string const& text) const {
        ASSERT_TRUE(m_title.WriteTitle(LevelManager::kCurriculumFile, text.data(), text.size()));
    }
    std::string SaveText() const { return support::ReadText(m_title.Profile("Curric.save")); }
    // The value of an element of the track in the save; "" when it has none.
    std::string Saved(int const track, char const* element, char const* attribute = "value") {
        std::string const text = SaveText();
        xml::Document const save(text.data(), static_cast<int>(text.size()));
        xml::Element const* const top = save.m_pRoot->m_pChild;
        xml::Element const* const version = top != nullptr ? top->FindChild("m_sVersion") : nullptr;
        std::string const name = "m_iSublevelSet" + std::to_string(track);
        xml::Element const* const set =
            version != nullptr ? version->FindChild(name.c_str()) : nullptr;
        xml::Element const* const child = set != nullptr ? set->FindChild(element) : nullptr;
        char const* const value = child != nullptr ? child->GetAttribute(attribute) : nullptr;
        return value != nullptr ? value : "";
    }
    // One run of the title with the track: its manager built, the calls, the manager gone.
    void Run(int const track, std::function<void(LevelManager&)> const& calls = {}) {
        LevelManager manager(track);
        if (calls) {
            calls(manager);
        }
    }
    std::string Log() const { return support::LevelRecords(m_title.Profile("learninglog.jsonl")); }

    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"levelmanager"};
    CLogger m_logger;
};

void Climb(LevelManager& manager, int const steps) {
    for (int i = 0; i < steps; ++i) {
        manager.QuestionAnswered(true, "q", "a", i, true);
    }
}

TEST_F(LevelManagerTest, TracksAreSavedSideBySideUntilTheVersionChanges) {
    Run(0, [](LevelManager& manager) {
        EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 1);
        Climb(manager, 2);  // up from B at once; on the milestone C no fast track
    });
    Run(1);
    EXPECT_EQ(Saved(0, "m_iSublevel"), "2");
    EXPECT_EQ(Saved(0, "m_iGradeOnProfile"), "2");
    EXPECT_EQ(Saved(1, "m_iSublevel"), "0");
    Run(0, [](LevelManager& manager) { EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 2); });

    std::strcpy(m_logger.m_szVersion, "2.0");
    Run(1);
    EXPECT_EQ(Saved(1, "m_iSublevel"), "0");
    EXPECT_EQ(Saved(0, "m_iSublevel"), "");
    EXPECT_NE(SaveText().find("<m_sVersion value=\"2.0\">"), std::string::npos);
}

TEST_F(LevelManagerTest, AGradeChangeRestartsTheLadderOnlyWhenTheFileSaysSo) {
    struct Case {
        char const* m_sWhat;
        bool m_bReset;
        int m_iSublevel;
        char const* m_sGrade;
    };
    Case const cases[] = {
        {"the restart places the child at the new grade's start", true, 3, "4"},
        {"without it the child stays and the save keeps the old grade", false, 2, "2"},
    };
    for (Case const& c : cases) {
        std::remove(m_title.Profile("Curric.save").c_str());
        WriteCurriculum(Curriculum(c.m_bReset));
        HostSetPlayerGrade(1, 1);
        m_logger.CreateSessionID(1000);
        Run(0, [](LevelManager& manager) { Climb(manager, 1); });
        HostSetPlayerGrade(1, 3);
        m_logger.CreateSessionID(2000);
        Run(0, [&c](LevelManager& manager) {
            EXPECT_EQ(manager.GetLevel().GetSublevelNum(), c.m_iSublevel) << c.m_sWhat;
        });
        EXPECT_EQ(Saved(0, "m_iGradeOnProfile"), c.m_sGrade) << c.m_sWhat;
    }
    // Profile grade 255 is Pre-K, index 0.
    HostSetPlayerGrade(1, 255);
    LevelManager manager(1);
    EXPECT_EQ(manager.GetProfileGrade(), 0);
}

TEST_F(LevelManagerTest, TheGuestReadsTheSaveButNeverWritesIt) {
    HostSetPlayerID(Qorv::kGuestPlayerID);
    HostSetPlayerGrade(Qorv::kGuestPlayerID, 1);
    Run(0, [](LevelManager& manager) { Climb(manager, 1); });
    EXPECT_TRUE(support::ReadText(m_title.Local("Curric.save")).empty());

    std::string const save = R"(<CurriculumStatusSaveFile><m_sVersion value="Here Be Dragons">
        <m_iSublevelSet0><AssessmentState /><m_piAchieveArray /><m_iSublevel value="4" />
        <m_iSavedJUBLevel value="-1" /><m_iGradeOnProfile value="2" />
        </m_iSublevelSet0></m_sVersion></CurriculumStatusSaveFile>)";
    ASSERT_TRUE(support::WriteFile(m_title.Local("Curric.save"), save));
    Run(0, [](LevelManager& manager) { EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 4); });
    EXPECT_EQ(support::ReadText(m_title.Local("Curric.save")), save);
}

TEST_F(LevelManagerTest, TheSessionIDSkipsTheMilestoneStartWithinARun) {
    Run(0);
    {
        LevelManager manager(0);
        EXPECT_TRUE(manager.CheckSessionID());
        m_logger.CreateSessionID(2000);
        EXPECT_FALSE(manager.CheckSessionID());
    }
    std::string const save = R"(<CurriculumStatusSaveFile><m_sVersion value="Here Be Dragons">
        <m_iSublevelSet0><AssessmentState /><m_piAchieveArray /><m_iSublevel value="3" />
        <m_iSavedJUBLevel value="-1" /><m_iGradeOnProfile value="2" /></m_iSublevelSet0>
        </m_sVersion></CurriculumStatusSaveFile>)";
    ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), save));
    // Only the children the track has are brought up to date: without a session id the
    // milestone start runs at every construction.
    LevelManager manager(0);
    EXPECT_FALSE(manager.CheckSessionID());
    EXPECT_EQ(Saved(0, "m_iSublevel"), "3");
}

// A save cut off anywhere reads as no save: the next start places the child by the grade and
// writes the save anew whole, so the child's place from then on is kept across starts.
TEST_F(LevelManagerTest, ACutSaveIsWrittenAnewAndThePlaceIsKeptFromThen) {
    Run(0, [](LevelManager& manager) { manager.ForceSublevel(3); });
    std::string const whole = SaveText();
    ASSERT_EQ(Saved(0, "m_iSublevel"), "3");
    struct Case {
        char const* m_sWhat;
        std::size_t m_uiLength;
    };
    Case const cases[] = {
        {"inside the version element", whole.find("Dragons")},
        {"after the track's opening tag", whole.find("<AssessmentState")},
        {"inside the assessment", whole.find("m_iCAsThisEval") + 5},
        {"before the sublevel", whole.find("<m_iSublevel")},
        {"before the grade", whole.find("<m_iGradeOnProfile")},
        {"before the session id", whole.find("<m_iSessionID") + 16},
        {"before the last closing tag", whole.find("</CurriculumStatusSaveFile>")},
        {"inside the last closing tag", whole.size() - 3},
    };
    int session = 2000;
    for (Case const& c : cases) {
        ASSERT_NE(c.m_uiLength, std::string::npos) << c.m_sWhat;
        ASSERT_TRUE(
            support::WriteFile(m_title.Profile("Curric.save"), whole.substr(0, c.m_uiLength)));
        m_logger.CreateSessionID(session++);
        Run(0, [&c](LevelManager& manager) {
            EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 1) << c.m_sWhat;
            manager.ForceSublevel(4);
        });
        m_logger.CreateSessionID(session++);
        Run(0, [&c](LevelManager& manager) {
            EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 4) << c.m_sWhat;
        });
        EXPECT_EQ(Saved(0, "m_iGradeOnProfile"), "2") << c.m_sWhat;
        EXPECT_EQ(Saved(0, "m_iSessionID"), std::to_string(session - 1)) << c.m_sWhat;
    }
}

// A save damaged in its middle, whose parse stops or whose track lost values, is not read: the
// start places the child by the grade and writes the save anew whole, so the place the child
// climbs to is kept at every later start.
TEST_F(LevelManagerTest, ASaveDamagedInItsMiddleIsWrittenAnewAndThePlaceIsKept) {
    Run(0, [](LevelManager& manager) { manager.ForceSublevel(3); });
    std::string const whole = SaveText();
    std::string const counts = "m_iWAsInARow=\"0\"/>";
    std::size_t const values = whole.find("<AssessmentState");
    std::size_t const session = whole.find("<m_iSessionID");
    ASSERT_NE(whole.find(counts), std::string::npos) << whole;
    ASSERT_NE(values, std::string::npos) << whole;
    ASSERT_NE(session, std::string::npos) << whole;
    std::string unreadable = whole;
    unreadable[whole.find(counts) + counts.size() - 1] = '~';
    std::string nuls = whole;
    nuls.replace(values, session - values, session - values, '\0');
    std::string removed = whole;
    removed.erase(values, session - values);
    struct Case {
        char const* m_sWhat;
        std::string m_sText;
        char const* m_sWhy;
    };
    Case const cases[] = {
        {"one byte of the counts", unreadable, "Curric.save is damaged (its parse stopped)"},
        {"the values turned to NUL", nuls, "Curric.save is damaged (m_iSublevelSet0 lacks "},
        {"the values removed", removed, "Curric.save is damaged (m_iSublevelSet0 lacks "},
    };
    int id = 2000;
    for (Case const& c : cases) {
        ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), c.m_sText));
        support::ClearCaptured();
        m_logger.CreateSessionID(id++);
        Run(0, [&c](LevelManager& manager) {
            EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 1) << c.m_sWhat;
            Climb(manager, 1);
        });
        std::string const said = support::Captured();
        EXPECT_NE(said.find(c.m_sWhy), std::string::npos) << c.m_sWhat << said;
        for (int start = 0; start < 2; ++start) {
            m_logger.CreateSessionID(id++);
            Run(0, [&c](LevelManager& manager) {
                EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 2) << c.m_sWhat;
            });
        }
        EXPECT_EQ(Saved(0, "m_iSublevel"), "2") << c.m_sWhat;
        EXPECT_EQ(Saved(0, "m_iGradeOnProfile"), "2") << c.m_sWhat;
        EXPECT_EQ(Saved(0, "AssessmentState", "m_iWAsInARow"), "0") << c.m_sWhat;
    }
}

TEST_F(LevelManagerTest, APassedMilestoneIsRememberedAcrossRuns) {
    Run(0, [](LevelManager& manager) {
        Climb(manager, 1);                     // out of B
        manager.GetSublevelSet().SublevelUp();  // out of the milestone C
        manager.ForceSublevel(0);
    });
    EXPECT_EQ(support::ReadText(m_title.Profile("milestones.txt")), "Capitals\n");
    EXPECT_EQ(Log(), "reward 1234;up C;reward 999;up D;");
    m_logger.CreateSessionID(2000);
    Run(0, [](LevelManager& manager) {
        EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 2);
        EXPECT_FALSE(manager.GetLevel().IsMilestone());
    });
}

TEST_F(LevelManagerTest, AchievementsSurviveByTheirWholeNumbers) {
    Run(0, [](LevelManager& manager) { Climb(manager, 1); });  // out of B: 1234
    EXPECT_EQ(Saved(0, "m_piAchieveArray", "1234"), "1");
    EXPECT_EQ(Saved(0, "m_piAchieveArray", "12"), "0");
    // Back at B in a later run, climbing out of it again earns nothing.
    m_logger.CreateSessionID(2000);
    Run(0, [](LevelManager& manager) {
        manager.ForceSublevel(1);
        manager.GetSublevelSet().SublevelUp();
    });
    EXPECT_EQ(Log(), "reward 1234;up C;up C;");
    EXPECT_EQ(Saved(0, "m_piAchieveArray", "1234"), "1");
}

TEST_F(LevelManagerTest, AnAchievementAddedAfterTheFirstSaveIsSaved) {
    Run(0);
    WriteCurriculum(Curriculum(true, R"(Achievement="56")"));
    Run(0, [](LevelManager& manager) {
        manager.ForceSublevel(3);
        manager.GetSublevelSet().SublevelUp();
    });
    EXPECT_EQ(Saved(0, "m_piAchieveArray", "56"), "1");
    EXPECT_EQ(Saved(0, "m_piAchieveArray", "1234"), "0");
}

TEST_F(LevelManagerTest, TheFirstSaveHoldsEveryAchievementWhole) {
    std::string levels;
    for (int i = 0; i < 300; ++i) {
        levels += "<Sublevel Name=\"s" + std::to_string(i) + "\" Achievement=\"" +
                  std::to_string(100000 + i) + "\" />";
    }
    WriteCurriculum("<c><CurriculumList0><Levels Number=\"300\">" + levels +
                    "</Levels></CurriculumList0></c>");
    Run(0, [](LevelManager& manager) { manager.ForceSublevel(299); });
    EXPECT_EQ(Saved(0, "m_piAchieveArray", "100299"), "0");
    EXPECT_EQ(Saved(0, "m_iSublevel"), "299");
    EXPECT_EQ(Saved(0, "m_iSessionID"), "1000");
}

}  // namespace
