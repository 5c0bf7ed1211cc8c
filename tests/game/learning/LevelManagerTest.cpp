// The level manager and the curriculum save across runs: the child placed by the profile's grade
// or the save, tracks kept side by side, a version change, a grade change with and without the
// restart, the guest, the session id, the save read once a start, a damaged save (sealed, or
// written before saves were sealed) read from its copy, every one-byte change of a save caught
// or harmless, a track damaged in both written anew beside the other whole tracks, a save that
// cannot be written as put together written anew, achievements by their whole numbers (also
// ones the curriculum gained later, and more than any line buffer holds), and milestones
// remembered by the device's record.
#include "CMilestones.h"
#include "CurriculumTestSupport.h"
#include "HostSettings.h"
#include "Qorv/CSystem.h"
#include "io/IO_KeptFile.h"
#include "learning/LevelManager.h"
#include "learning/Logger.h"
#include "support/DebugCaptureGuard.h"
#include "support/FullFlash.h"
#include "support/SaveText.h"
#include "support/ScratchTitle.h"
#include "xml/Document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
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
    std::string CopyText() const { return support::ReadText(m_title.Profile("Curric.save.bak")); }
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

using support::Unsealed;

// The text sealed anew, as this release writes it.
std::string Resealed(std::string const& text) {
    return support::Sealed(Unsealed(text));
}

bool SealHolds(std::string const& text) {
    int sealed = 0;
    return io::KeptFile::CheckSeal(text.data(), static_cast<int>(text.size()), &sealed) ==
           io::KeptFile::kSealHolds;
}

// How often what appears in text.
int Count(std::string const& text, std::string const& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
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
        io::KeptFile::Delete(LevelManager::kSaveName);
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

// The seal is a comment after the closing tag: a reader that knows no seal reads the save whole.
TEST_F(LevelManagerTest, ASealedSaveReadsWholeWithoutItsSeal) {
    Run(0);
    std::string const text = SaveText();
    ASSERT_TRUE(SealHolds(text)) << text;
    xml::Document const save(text.data(), static_cast<int>(text.size()));
    EXPECT_FALSE(save.HasStopped());
    EXPECT_TRUE(xml::Document::EndsWithClosingTag(text.data(), static_cast<int>(text.size()),
                                                  "CurriculumStatusSaveFile"));
    EXPECT_EQ(Saved(0, "m_iSublevel"), "1");
}

TEST_F(LevelManagerTest, TheGuestReadsTheSaveButNeverWritesIt) {
    HostSetPlayerID(Qorv::kGuestPlayerID);
    HostSetPlayerGrade(Qorv::kGuestPlayerID, 1);
    Run(0, [](LevelManager& manager) { Climb(manager, 1); });
    EXPECT_TRUE(support::ReadText(m_title.Local("Curric.save")).empty());

    std::string const save = R"(<CurriculumStatusSaveFile><m_sVersion value="Here Be Dragons">
        <m_iSublevelSet0><AssessmentState m_iQuestionsThisEval="0" m_iCAsThisEval="0"
        m_iCAsInARow="0" m_iWAsInARow="0" /><m_piAchieveArray /><m_iSublevel value="4" />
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
        <m_iSublevelSet0><AssessmentState m_iQuestionsThisEval="0" m_iCAsThisEval="0"
        m_iCAsInARow="0" m_iWAsInARow="0" /><m_piAchieveArray /><m_iSublevel value="3" />
        <m_iSavedJUBLevel value="-1" /><m_iGradeOnProfile value="2" /></m_iSublevelSet0>
        </m_sVersion></CurriculumStatusSaveFile>)";
    // Alone: beside the sealed copy left by the runs before it would be no save of theirs.
    io::KeptFile::Delete(LevelManager::kSaveName);
    ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), save));
    // Only the children the track has are brought up to date: without a session id the
    // milestone start runs at every construction.
    LevelManager manager(0);
    EXPECT_FALSE(manager.CheckSessionID());
    EXPECT_EQ(Saved(0, "m_iSublevel"), "3");
}

// A save cut off anywhere before its seal, its copy as well, reads as no save: the next start
// places the child by the grade, names the file, and writes the save anew whole, so the child's
// place from then on is kept across starts.
TEST_F(LevelManagerTest, ACutSaveAndCopyAreWrittenAnewAndThePlaceIsKeptFromThen) {
    Run(0, [](LevelManager& manager) { manager.ForceSublevel(3); });
    std::string const whole = SaveText();
    ASSERT_EQ(Saved(0, "m_iSublevel"), "3");
    ASSERT_EQ(CopyText(), whole);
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
        {"inside the last closing tag", whole.find("</CurriculumStatusSaveFile>") + 5},
    };
    int session = 2000;
    for (Case const& c : cases) {
        ASSERT_NE(c.m_uiLength, std::string::npos) << c.m_sWhat;
        std::string const cut = whole.substr(0, c.m_uiLength);
        ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), cut));
        ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"), cut));
        support::ClearCaptured();
        m_logger.CreateSessionID(session++);
        Run(0, [&c](LevelManager& manager) {
            EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 1) << c.m_sWhat;
            manager.ForceSublevel(4);
        });
        EXPECT_NE(support::Captured().find("Curric.save and its copy are damaged"),
                  std::string::npos)
            << c.m_sWhat << support::Captured();
        m_logger.CreateSessionID(session++);
        Run(0, [&c](LevelManager& manager) {
            EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 4) << c.m_sWhat;
        });
        EXPECT_EQ(Saved(0, "m_iGradeOnProfile"), "2") << c.m_sWhat;
        EXPECT_EQ(Saved(0, "m_iSessionID"), std::to_string(session - 1)) << c.m_sWhat;
        EXPECT_EQ(CopyText(), SaveText()) << c.m_sWhat;
    }
}

// The save of both tracks as the fixture leaves it, sealed, its copy the same: track 0 at E (4)
// with achievement 1234 earned, track 1 at "two" (1).
class DamagedSaveTest : public LevelManagerTest {
protected:
    void SetUp() override {
        LevelManagerTest::SetUp();
        Run(0, [](LevelManager& manager) {
            Climb(manager, 1);  // out of B: 1234
            manager.ForceSublevel(4);
        });
        Run(1, [](LevelManager& manager) { manager.ForceSublevel(1); });
        m_sWhole = SaveText();
        ASSERT_EQ(CopyText(), m_sWhole);
        ExpectPlaces("the fixture");
    }

    // The text with the first element of the track's set named element changed: replace gets
    // the element's text, from its '<' to its end, and returns what stands in its place.
    std::string Damaged(int const track, char const* const element,
                        std::function<std::string(std::string const&)> const& replace) const {
        std::string const set = "<m_iSublevelSet" + std::to_string(track) + ">";
        std::size_t const from = m_sWhole.find(set);
        std::size_t const start = m_sWhole.find(std::string("<") + element, from);
        std::size_t const end = m_sWhole.find('>', start);
        EXPECT_NE(from, std::string::npos) << m_sWhole;
        EXPECT_NE(end, std::string::npos) << element << m_sWhole;
        if (end == std::string::npos) {
            return m_sWhole;
        }
        std::string text = m_sWhole;
        return text.replace(start, end + 1 - start,
                            replace(m_sWhole.substr(start, end + 1 - start)));
    }

    // The save holds both places and the achievement (unless track 0 was lost), and its copy the
    // same text.
    void ExpectPlaces(std::string const& what, bool const achieved = true) {
        EXPECT_EQ(Saved(0, "m_iSublevel"), "4") << what << SaveText();
        EXPECT_EQ(Saved(1, "m_iSublevel"), "1") << what << SaveText();
        EXPECT_EQ(Saved(0, "m_iGradeOnProfile"), "2") << what;
        EXPECT_EQ(Saved(1, "m_iGradeOnProfile"), "2") << what;
        EXPECT_EQ(Saved(0, "m_piAchieveArray", "1234"), achieved ? "1" : "0") << what;
        EXPECT_EQ(CopyText(), SaveText()) << what;
    }

    // A start of the track that finds the child at place.
    void Start(int const track, int const place, std::string const& what,
               std::function<void(LevelManager&)> const& calls = {}) {
        m_logger.CreateSessionID(m_iSession++);
        Run(track, [&](LevelManager& manager) {
            EXPECT_EQ(manager.GetLevel().GetSublevelNum(), place) << what << " track " << track;
            if (calls) {
                calls(manager);
            }
        });
    }

    std::string m_sWhole;
    int m_iSession = 2000;
};

// Damages to one element's text, "<m_iSublevel value=\"4\"/>" and its like.
std::string Nuls(std::string const& element) {
    return std::string(element.size(), '\0');
}
std::string Removed(std::string const&) {
    return "";
}
std::string Misnamed(std::string const& element) {  // value="4" becomes valuX="4"
    return element.substr(0, 17) + "X" + element.substr(18);
}
std::string NulRun(std::string const& element) {  // over  value="4"
    return element.substr(0, 12) + Nuls(element.substr(12, 10)) + element.substr(22);
}

// The element's text with one attribute's text (name="value") replaced.
std::function<std::string(std::string const&)> Attribute(std::string const& from,
                                                         std::string const& to) {
    return [from, to](std::string const& element) {
        std::string damaged = element;
        std::size_t const at = element.find(from);
        return at != std::string::npos ? damaged.replace(at, from.size(), to) : element;
    };
}

// Curric.save damaged, its copy whole, both sealed as this release writes them and both without a
// seal as the release before wrote them: each start reads what the child had from the copy (a
// track damaged in an unsealed file alone from the copy's track, the other track from the file),
// and the save written then holds both tracks' places and the achievements again. A sealed file
// changed anywhere has a broken seal, so the changes an unsealed file's checks cannot tell from a
// save (an achievement's number changed or gone) are rows for sealed files alone.
TEST_F(DamagedSaveTest, ADamagedSaveIsReadFromItsCopyAndNothingIsLost) {
    std::string const& whole = m_sWhole;
    std::string cut = whole.substr(0, whole.find("<m_iGradeOnProfile", whole.find("Set0>")));
    std::string stopped = whole;
    stopped[whole.find("/>", whole.find("<AssessmentState")) + 1] = '~';
    std::string track0Nuls = whole;
    std::size_t const track0 = whole.find("<m_iSublevelSet0>");
    std::size_t const track0End = whole.find("</m_iSublevelSet0>") + 18;
    track0Nuls.replace(track0, track0End - track0, std::string(track0End - track0, '\0'));
    char const* const sealBroken =
        "Curric.save is damaged (its seal does not match its text); its copy Curric.save.bak is "
        "read";
    struct Case {
        char const* m_sWhat;
        std::string m_sText;
        char const* m_sSealedSaid;
        char const* m_sUnsealedSaid;  // null: a change only the seal tells
    };
    Case const cases[] = {
        {"one byte that stops the parse", stopped, sealBroken,
         "Curric.save is damaged (its parse stopped); its copy Curric.save.bak is read"},
        {"a value line turned to NULs", Damaged(0, "m_iSublevel ", Nuls), sealBroken,
         "Curric.save is damaged (m_iSublevelSet0 lacks m_iSublevel)"},
        {"a misnamed attribute", Damaged(0, "m_iSublevel ", Misnamed), sealBroken,
         "Curric.save is damaged (m_iSublevelSet0 holds an unreadable m_iSublevel)"},
        {"a NUL run over a value", Damaged(0, "m_iSublevel ", NulRun), sealBroken,
         "Curric.save is damaged (m_iSublevelSet0 holds an unreadable m_iSublevel)"},
        {"a misnamed count",
         Damaged(0, "AssessmentState", Attribute("m_iCAsInARow", "m_iCAsInARoX")), sealBroken,
         "Curric.save is damaged (m_iSublevelSet0 holds an unreadable AssessmentState)"},
        {"a cut file", cut, "Curric.save is damaged (cut off, or damaged at its end)",
         "Curric.save is damaged (cut off, or damaged at its end)"},
        {"a damaged track", Damaged(1, "m_iGradeOnProfile", Removed), sealBroken,
         "Curric.save is damaged (m_iSublevelSet1 lacks m_iGradeOnProfile)"},
        {"the achievements lost", Damaged(0, "m_piAchieveArray", Removed), sealBroken,
         "Curric.save: m_iSublevelSet0 is read from Curric.save.bak"},
        {"the track turned to NULs", track0Nuls, sealBroken,
         "Curric.save: m_iSublevelSet0 is read from Curric.save.bak"},
        {"an empty value", Damaged(0, "m_iSublevel ", Attribute("\"4\"", "\"\"")), sealBroken,
         "Curric.save is damaged (m_iSublevelSet0 holds an unreadable m_iSublevel)"},
        {"an achievement that is no number",
         Damaged(0, "m_piAchieveArray", Attribute("1234=\"1\"", "1234=\"x\"")), sealBroken,
         "Curric.save is damaged (m_iSublevelSet0 holds an unreadable m_piAchieveArray)"},
        {"a value past int", Damaged(0, "m_iGradeOnProfile", Attribute("\"2\"", "\"2147483648\"")),
         sealBroken,
         "Curric.save is damaged (m_iSublevelSet0 holds an unreadable m_iGradeOnProfile)"},
        {"an achievement's number changed",
         Damaged(0, "m_piAchieveArray", Attribute("1234=", "1244=")), sealBroken, nullptr},
        {"an achievement's number made negative",
         Damaged(0, "m_piAchieveArray", Attribute("1234=", "-1234=")), sealBroken, nullptr},
        {"an achievement's number holding a NUL",
         Damaged(0, "m_piAchieveArray", Attribute("1234=", std::string("12") + '\0' + "4=")),
         sealBroken, nullptr},
        {"an achievement removed", Damaged(0, "m_piAchieveArray", Attribute(" 1234=\"1\"", "")),
         sealBroken, nullptr},
    };
    for (Case const& c : cases) {
        for (bool const sealed : {true, false}) {
            if (!sealed && c.m_sUnsealedSaid == nullptr) {
                continue;
            }
            std::string const what = std::string(c.m_sWhat) + (sealed ? ", sealed" : ", unsealed");
            std::string const text = sealed ? c.m_sText : Unsealed(c.m_sText);
            ASSERT_NE(Unsealed(text), Unsealed(whole)) << what;
            ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), text));
            ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"),
                                           sealed ? whole : Unsealed(whole)));
            support::ClearCaptured();
            Start(0, 4, what);
            char const* const said = sealed ? c.m_sSealedSaid : c.m_sUnsealedSaid;
            EXPECT_NE(support::Captured().find(said), std::string::npos) << what << "\n"
                                                                         << support::Captured();
            ExpectPlaces(what);
            EXPECT_TRUE(SealHolds(SaveText())) << what;
            Start(1, 1, what);
            Start(0, 4, what);
            ExpectPlaces(what);
        }
    }
    // The copy for elsewhere is written alone, without the session id.
    Run(0, [](LevelManager& manager) { EXPECT_TRUE(manager.CopyCurricSave("Curric.copy")); });
    std::string const copy = support::ReadText(m_title.Profile("Curric.copy"));
    EXPECT_NE(copy.find("<m_iSublevel value=\"4\""), std::string::npos) << copy;
    EXPECT_EQ(copy.find("m_iSessionID"), std::string::npos) << copy;
    EXPECT_FALSE(std::ifstream(m_title.Profile("Curric.copy.bak")).good());
}

// Damage in Curric.save and its copy alike, both written before saves were sealed. A track
// damaged in both places the child by the grade and is written anew whole, and every other whole
// track stays; a value the curriculum ignores is not needed, and a value that cannot be read is
// one that is missing.
TEST_F(DamagedSaveTest, ATrackDamagedInTheSaveAndItsCopyIsWrittenAnewBesideTheOthers) {
    struct Case {
        char const* m_sWhat;
        std::string m_sText;
        int m_iTrack;  // the damaged track, started first
        int m_iStart;  // where its start finds the child
    };
    Case const cases[] = {
        {"the other track damaged", Damaged(1, "m_iSublevel ", Nuls), 1, 0},
        {"no m_iSavedJUBLevel", Damaged(0, "m_iSavedJUBLevel", Removed), 0, 4},
        {"a misnamed attribute", Damaged(0, "m_iSublevel ", Misnamed), 0, 1},
        {"a NUL run over a value", Damaged(0, "m_iSublevel ", NulRun), 0, 1},
    };
    for (Case const& c : cases) {
        ASSERT_NE(c.m_sText, m_sWhole) << c.m_sWhat;
        ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), Unsealed(c.m_sText)));
        ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"), Unsealed(c.m_sText)));
        support::ClearCaptured();
        // The child climbs back to the place it had.
        int const place = c.m_iTrack == 0 ? 4 : 1;
        Start(c.m_iTrack, c.m_iStart, c.m_sWhat,
              [place](LevelManager& manager) { manager.ForceSublevel(place); });
        if (c.m_iStart != place) {
            std::string const said = "Curric.save: m_iSublevelSet" + std::to_string(c.m_iTrack) +
                                     " is damaged in the file and its copy";
            EXPECT_NE(support::Captured().find(said), std::string::npos) << c.m_sWhat << "\n"
                                                                         << support::Captured();
        }
        // Track 0 read from neither text lost its achievement with its place.
        bool const achieved = c.m_iTrack != 0 || c.m_iStart == place;
        ExpectPlaces(c.m_sWhat, achieved);
        Start(1 - c.m_iTrack, c.m_iTrack == 0 ? 1 : 4, c.m_sWhat);
        Start(c.m_iTrack, place, c.m_sWhat);
        ExpectPlaces(c.m_sWhat, achieved);
    }
}

// The text with its seal broken and the text before it kept.
std::string SealBroken(std::string text) {
    std::size_t const digit = text.rfind(support::kSealStart) + support::kSealStart.size();
    text[digit] = text[digit] == '0' ? '1' : '0';
    return text;
}

// Neither text sealed whole (a seal broken in one or both, the other unsealed or missing): each is
// judged as a text without a seal, by its structure and track by track, the file first, and that
// is said in one line; a track damaged in both is dropped and every other stays.
TEST_F(DamagedSaveTest, WhenNeitherSealHoldsEachTextIsJudgedByItsStructure) {
    std::string moved = m_sWhole;  // track 0 at D, the seal broken
    moved[moved.find("value=\"4\"") + 7] = '3';
    std::string const cut = Unsealed(m_sWhole).substr(0, m_sWhole.size() / 2);
    struct Case {
        char const* m_sWhat;
        std::string m_sFile;
        std::string m_sCopy;  // "" for none
        int m_iStart;         // where track 0's start finds the child
        char const* m_sSaid;
        char const* m_sTrack1;  // track 1's place in the save written; "" when it is dropped
    };
    Case const cases[] = {
        {"track 1 damaged in both", Damaged(1, "m_iSublevel ", Misnamed),
         Damaged(1, "m_iSublevel ", Misnamed), 4,
         "Curric.save: m_iSublevelSet1 is damaged in the file and its copy; it is dropped", ""},
        {"track 0 damaged in the file alone", Damaged(0, "m_iSublevel ", Misnamed),
         SealBroken(m_sWhole), 4, "Curric.save: m_iSublevelSet0 is read from Curric.save.bak", "1"},
        {"the file before the copy", moved, Unsealed(m_sWhole), 3,
         "(the file: its seal does not match its text; the copy: it has no seal)", "1"},
        {"the copy missing", moved, "", 3, "the copy: missing", "1"},
        {"the file cut", cut, moved, 3, "the file: cut off, or damaged at its end", "1"},
        {"both seals cut short", m_sWhole.substr(0, m_sWhole.size() - 3),
         m_sWhole.substr(0, m_sWhole.size() - 3), 4, "its seal does not match its text", "1"},
    };
    for (Case const& c : cases) {
        io::KeptFile::Delete(LevelManager::kSaveName);
        ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), c.m_sFile));
        if (!c.m_sCopy.empty()) {
            ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"), c.m_sCopy));
        }
        support::ClearCaptured();
        Start(0, c.m_iStart, c.m_sWhat);
        std::string const said = support::Captured();
        EXPECT_EQ(Count(said, "Curric.save: neither it nor its copy is sealed whole"), 1)
            << c.m_sWhat << "\n"
            << said;
        EXPECT_NE(said.find(c.m_sSaid), std::string::npos) << c.m_sWhat << "\n" << said;
        EXPECT_EQ(Saved(0, "m_iSublevel"), std::to_string(c.m_iStart)) << c.m_sWhat;
        EXPECT_EQ(Saved(0, "m_piAchieveArray", "1234"), "1") << c.m_sWhat;
        EXPECT_EQ(Saved(1, "m_iSublevel"), c.m_sTrack1) << c.m_sWhat << SaveText();
        EXPECT_TRUE(SealHolds(SaveText())) << c.m_sWhat;
        EXPECT_EQ(CopyText(), SaveText()) << c.m_sWhat;
    }
}

// A save that cannot be written as it is put together, from texts without a seal that the checks
// take as whole where they are read: the save is written anew from the current state, sealed, so
// that the child's place is saved from then on, and every other track that can be written stays
// beside it.
TEST_F(DamagedSaveTest, ASaveThatCannotBeWrittenAsPutTogetherIsWrittenAnew) {
    std::string const whole = Unsealed(m_sWhole);
    std::string const cut = whole.substr(0, whole.size() / 2);
    // Where no check looks: an element whose name has a NUL, and attribute names of NULs.
    std::string const nulName("<\0\3x value=\"1\" />", 17);
    std::string nulElement = whole;
    nulElement.insert(whole.find("</m_sVersion>"), nulName);
    std::string nulAttribute = whole;
    nulAttribute.insert(whole.find("</m_sVersion>"),
                        std::string("<m_iSublevel \0\0\0=\"1\"/>", 22));
    std::string nulInTrack = whole;
    nulInTrack.insert(whole.find("</m_iSublevelSet1>"), nulName);
    std::string nulInVersion = whole;
    nulInVersion.insert(whole.find("Dragons\"") + 8, std::string(" \0\0=\"1\"", 7));
    struct Case {
        char const* m_sWhat;
        std::string m_sFile;
        std::string m_sCopy;
        char const* m_sTrack1;  // track 1's place in the save written; "" when it is dropped
    };
    Case const cases[] = {
        {"the file cut, the copy holding an element whose name has a NUL", cut, nulElement, "1"},
        {"the file holding an attribute whose name is NULs, the copy cut", nulAttribute, cut, "1"},
        {"the version's attribute named by NULs", nulInVersion, cut, "1"},
        {"track 1 holding an element whose name has a NUL", nulInTrack, cut, ""},
    };
    for (Case const& c : cases) {
        ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), Unsealed(c.m_sFile)));
        ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"), c.m_sCopy));
        support::ClearCaptured();
        Start(0, 4, c.m_sWhat, [](LevelManager& manager) { manager.ForceSublevel(3); });
        EXPECT_EQ(Saved(0, "m_iSublevel"), "3") << c.m_sWhat << support::Captured();
        EXPECT_EQ(Saved(0, "m_piAchieveArray", "1234"), "1") << c.m_sWhat;
        EXPECT_EQ(Saved(1, "m_iSublevel"), c.m_sTrack1) << c.m_sWhat << SaveText();
        EXPECT_TRUE(SealHolds(SaveText())) << c.m_sWhat;
        EXPECT_EQ(CopyText(), SaveText()) << c.m_sWhat;
        EXPECT_EQ(Count(support::Captured(), "it is written anew with every track that can be"), 1)
            << c.m_sWhat << support::Captured();
        EXPECT_EQ(Count(support::Captured(), "m_iSublevelSet1 cannot be written"),
                  *c.m_sTrack1 == 0 ? 1 : 0)
            << c.m_sWhat << support::Captured();
        Start(0, 3, c.m_sWhat);
    }
}

// A save that cannot be written leaves the file and its copy as they were, both tracks in each:
// on a full flash, where a shorter text than the save's would still fit, and where the file's
// place is taken (by a directory that holds a file).
TEST_F(DamagedSaveTest, ASaveThatCannotBeWrittenLeavesTheFileAndItsCopy) {
    struct Case {
        char const* m_sWhat;
        bool m_bFlashFull;  // else the file's place is taken
    };
    Case const cases[] = {{"the flash full", true}, {"the file's place taken", false}};
    for (Case const& c : cases) {
        ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"), m_sWhole));
        std::string const place = m_title.Profile("Curric.save");
        if (!c.m_bFlashFull) {
            ASSERT_EQ(std::remove(place.c_str()), 0);
            ASSERT_EQ(mkdir(place.c_str(), 0755), 0);
            ASSERT_TRUE(support::WriteFile(place + "/keep", "k"));
        }
        support::ClearCaptured();
        {
            // The save's text would not fit; one track's alone would.
            std::unique_ptr<support::FullFlash> const full(
                c.m_bFlashFull ? new support::FullFlash(m_sWhole.size() - 1) : nullptr);
            Start(0, 4, c.m_sWhat, [](LevelManager& manager) { manager.ForceSublevel(2); });
        }
        EXPECT_NE(support::Captured().find(
                      "Curric.save could not be written whole; the old file and its copy stay\n"),
                  std::string::npos)
            << c.m_sWhat << "\n"
            << support::Captured();
        if (c.m_bFlashFull) {
            EXPECT_EQ(SaveText(), m_sWhole) << c.m_sWhat;
        } else {
            ASSERT_EQ(std::remove((place + "/keep").c_str()), 0);
            ASSERT_EQ(rmdir(place.c_str()), 0);
        }
        EXPECT_EQ(CopyText(), m_sWhole) << c.m_sWhat;
        Start(1, 1, c.m_sWhat);
        ExpectPlaces(c.m_sWhat);
    }
}

// A write stopped after its first file leaves the newest text in the file and an older one in the
// copy: the file is read, the copy left alone until the next save.
TEST_F(DamagedSaveTest, AWriteStoppedAfterTheFileLeavesTheNewestTextRead) {
    Start(0, 4, "the newer save", [](LevelManager& manager) { manager.ForceSublevel(2); });
    ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"), m_sWhole));
    support::ClearCaptured();
    Start(0, 2, "the file read");
    EXPECT_EQ(support::Captured().find("Curric.save"), std::string::npos) << support::Captured();
    EXPECT_EQ(CopyText(), SaveText());
}

// The save is read once a start, so each damage is named once; and a save written anew (the first,
// one of another version) or put together is written with its copy at once, while the manager
// still stands. A file without a seal beside a copy sealed over another text is none of this
// release's writes (the file is written first): the copy is read.
TEST_F(DamagedSaveTest, TheSaveIsReadOnceAStartAndAFreshSaveGetsItsCopyAtOnce) {
    std::string other = m_sWhole;
    other = Resealed(other.replace(other.find("Here Be Dragons"), 15, "Here Be Wyverns"));
    std::string broken = m_sWhole;
    broken[broken.find("value=\"4\"") + 7] = '3';
    struct Case {
        char const* m_sWhat;
        std::string m_sFile;  // "" for none
        std::string m_sCopy;
        char const* m_sSaid;  // named once; null when nothing is damaged
        int m_iStart;
    };
    Case const cases[] = {
        {"the first start", "", "", nullptr, 1},
        {"another version", other, other, "Invalid or Old version number", 1},
        {"both seals broken", broken, broken, "neither it nor its copy is sealed whole", 3},
        {"the file's seal broken", broken, m_sWhole, "its seal does not match its text", 4},
        {"an unsealed file beside its sealed copy", Unsealed(broken), m_sWhole,
         "Curric.save is damaged (it has no seal, and its copy is sealed over another text)", 4},
        {"an unsealed file holding its sealed copy's text", Unsealed(m_sWhole), m_sWhole, nullptr,
         4},
        {"a whole save without a seal", Unsealed(m_sWhole), Unsealed(m_sWhole), nullptr, 4},
        {"a track damaged in an unsealed file", Unsealed(Damaged(1, "m_iSublevel ", Misnamed)),
         Unsealed(m_sWhole), "m_iSublevelSet1 holds an unreadable m_iSublevel", 4},
    };
    for (Case const& c : cases) {
        io::KeptFile::Delete(LevelManager::kSaveName);
        if (!c.m_sFile.empty()) {
            ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), c.m_sFile));
            ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"), c.m_sCopy));
        }
        support::ClearCaptured();
        Start(0, c.m_iStart, c.m_sWhat, [this, &c](LevelManager&) {
            EXPECT_EQ(Count(support::Captured(), c.m_sSaid != nullptr ? c.m_sSaid : "damaged"),
                      c.m_sSaid != nullptr ? 1 : 0)
                << c.m_sWhat << "\n"
                << support::Captured();
            EXPECT_TRUE(SealHolds(SaveText())) << c.m_sWhat << SaveText();
            EXPECT_EQ(CopyText(), SaveText()) << c.m_sWhat;
        });
    }
}

// Every one-byte change of a small sealed save is caught, the values read then being the copy's,
// or harmless, the values read being the file's. The copy holds another place so that which text
// was read shows.
TEST_F(LevelManagerTest, EveryOneByteChangeOfASaveIsCaughtOrHarmless) {
    Run(0, [](LevelManager& manager) { manager.ForceSublevel(2); });
    std::string const copy = SaveText();
    m_logger.CreateSessionID(2000);
    Run(0, [](LevelManager& manager) {
        manager.ForceSublevel(1);
        Climb(manager, 1);  // out of B: 1234
        manager.QuestionAnswered(false, "q", "a", 1, true);
        manager.ForceSublevel(4);
        manager.QuestionAnswered(true, "q", "a", 1, true);
    });
    std::string const file = SaveText();
    m_logger.CreateSessionID(3000);
    // What a start reads: the place, the grade, the achievement and the judge's counts.
    auto read = [this]() {
        std::string values;
        Run(0, [&values](LevelManager& manager) {
            tAssesmentState const& state = manager.GetSublevelSet().m_cJudge.m_tState;
            values = std::to_string(manager.GetLevel().GetSublevelNum()) + " " +
                     std::to_string(manager.m_iGradeOnProfile) + " " +
                     std::to_string(manager.GetLevel().GetAchievements()->m_pData[0]->m_bAchieved) +
                     " " + std::to_string(state.m_iQuestionsThisEval) + " " +
                     std::to_string(state.m_iCAsThisEval) + " " +
                     std::to_string(state.m_iCAsInARow) + " " + std::to_string(state.m_iWAsInARow);
        });
        return values;
    };
    auto start = [&](std::string const& saved) {
        EXPECT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), saved));
        EXPECT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"), copy));
        return read();
    };
    std::string const fromFile = start(file);
    std::string const fromCopy = start(copy.substr(0, 20));
    ASSERT_NE(fromFile, fromCopy);
    for (std::size_t i = 0; i < file.size(); ++i) {
        for (char const change :
             {static_cast<char>(file[i] ^ 1), static_cast<char>(file[i] ^ 0x20), '\0'}) {
            if (change == file[i]) {
                continue;
            }
            std::string damaged = file;
            damaged[i] = change;
            std::string const values = start(damaged);
            EXPECT_TRUE(values == fromFile || values == fromCopy)
                << "byte " << i << " of " << file << " made " << static_cast<int>(change) << ": "
                << values;
        }
    }
}

TEST_F(LevelManagerTest, APassedMilestoneIsRememberedAcrossRuns) {
    Run(0, [](LevelManager& manager) {
        Climb(manager, 1);                      // out of B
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

// A sealed save is taken as written. Another track is kept without its achievements when a save
// without a seal holds it so (its ladder may keep none); once sealed, its start keeps the child's
// place, and its save holds the achievements again.
TEST_F(LevelManagerTest, ATrackKeptWithoutItsAchievementsKeepsItsPlace) {
    std::string curriculum = Curriculum();
    curriculum.replace(curriculum.find("Name=\"two\""), 10, "Name=\"two\" Achievement=\"77\"");
    WriteCurriculum(curriculum);
    Run(1, [](LevelManager& manager) { manager.ForceSublevel(1); });
    Run(0);
    std::string text = Unsealed(SaveText());
    std::size_t const track1 = text.find("<m_iSublevelSet1>");
    std::size_t const achievements = text.find("<m_piAchieveArray", track1);
    ASSERT_NE(achievements, std::string::npos) << text;
    text.erase(achievements, text.find('>', achievements) + 1 - achievements);
    ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save"), text));
    ASSERT_TRUE(support::WriteFile(m_title.Profile("Curric.save.bak"), text));
    m_logger.CreateSessionID(2000);
    Run(0);
    ASSERT_EQ(Saved(1, "m_piAchieveArray", "77"), "") << SaveText();
    Run(1, [](LevelManager& manager) { EXPECT_EQ(manager.GetLevel().GetSublevelNum(), 1); });
    EXPECT_EQ(Saved(1, "m_iSublevel"), "1");
    EXPECT_EQ(Saved(1, "m_piAchieveArray", "77"), "0") << SaveText();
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
