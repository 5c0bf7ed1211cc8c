// The curriculum file's reader and the moves of a track.
//
// The file: a top element of any name holding one "CurriculumList<n>" element per track (names
// ignore case), each holding in any order
//   <AutoSublevelParameters QuestionsToAssess= LevelUpThreshold= LevelDownThreshold=
//       FasttrackUpThreshold= FasttrackDownThreshold= WAsTillNewQuestion= />
//   <ResetSublevelForBASEGradeChange True="0|1" />     (only after Levels: Levels sets it true)
//   <GradeStarts Pre-K= Kintergarten= Grade1= ... Grade8= />
//   <Levels Number="n"> <Sublevel Name= Tutorial= Milestone= Achievement= /> ... </Levels>
// A sublevel's index is its position among the children of Levels, other children counted too.
#include "learning/SublevelSet.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "learning/Logger.h"
#include "xml/Document.h"
#include "xml/Element.h"

namespace {

// The judge's starting values. The constructor installs them, and each Init starts from them
// again, so an attribute the file leaves out keeps its default rather than a value from an earlier
// read.
tAutoSublevelParameters const kDefaultParameters = {10, 8, 5, 5, 4, 3};

// Indexed by grade number as SetGradeStart and NewProfileGrade take it: 0 Pre-K, 1 kindergarten, 2
// to 9 grades 1 to 8. Each entry is the attribute name exactly as a file must spell it.
char const* const kGradeStartNames[CurricularLevel::kGradeCount] = {
    "Pre-K",  "Kintergarten", "Grade1", "Grade2", "Grade3",
    "Grade4", "Grade5",       "Grade6", "Grade7", "Grade8",
};

// An absent attribute leaves the parameter as it was. So several AutoSublevelParameters elements,
// in one list or across lists, add up, with a later one overriding only what it names.
void ReadParameter(xml::Element const& element, char const* const name, int& parameter) {
    char const* const value = element.GetAttribute(name);
    if (value != nullptr) {
        parameter = str::toInt(value);
    }
}

void ReadParameters(xml::Element const& element, tAutoSublevelParameters& parameters) {
    ReadParameter(element, "QuestionsToAssess", parameters.m_iQuestionsToAssess);
    ReadParameter(element, "LevelUpThreshold", parameters.m_iLevelUpThreshold);
    ReadParameter(element, "LevelDownThreshold", parameters.m_iLevelDownThreshold);
    ReadParameter(element, "FasttrackUpThreshold", parameters.m_iFasttrackUpThreshold);
    ReadParameter(element, "FasttrackDownThreshold", parameters.m_iFasttrackDownThreshold);
    ReadParameter(element, "WAsTillNewQuestion", parameters.m_iWAsTillNewQuestion);
    // A fast track of 0 is one that never fires: a period never counts more questions.
    // Unsigned, so that a period of INT_MAX wraps as the device's arithmetic does.
    int const never = static_cast<int>(static_cast<unsigned>(parameters.m_iQuestionsToAssess) + 1u);
    // The zeros are replaced after all six are read, using the period just read: with
    // QuestionsToAssess="10", a FasttrackUpThreshold of 0 becomes 11. A threshold replaced here
    // keeps that value even if a later element changes the period.
    if (parameters.m_iFasttrackUpThreshold == 0) {
        parameters.m_iFasttrackUpThreshold = never;
    }
    if (parameters.m_iFasttrackDownThreshold == 0) {
        parameters.m_iFasttrackDownThreshold = never;
    }
}

// Number both sizes the ladder and caps how many children are visited. position counts every
// child, Sublevel or not, and keys milestones and achievements. Example: Number="3" over the
// children Sublevel, Note, Sublevel, Sublevel reads two sublevels at positions 0 and 2, skips the
// fourth child and passes 3 to EndLevels; with fewer children than Number, EndLevels gets the
// child count.
void ReadLevels(xml::Element const& levels, CurricularLevel& level) {
    int const count = levels.GetAttributeInt("Number");
    level.Init(count);
    int position = 0;
    for (xml::Element const* child = levels.IterateChildren(nullptr);
         child != nullptr && position < count; child = levels.IterateChildren(child), ++position) {
        if (str::icmp(child->m_pName, "Sublevel") != 0) {
            continue;
        }
        level.AddSublevelName(child->GetAttribute("Name"));
        char const* const tutorial = child->GetAttribute("Tutorial");
        if (tutorial != nullptr) {
            level.AddTutorialName(tutorial);
        }
        char const* const milestone = child->GetAttribute("Milestone");
        char const* const achievement = child->GetAttribute("Achievement");
        if (milestone != nullptr) {
            level.AddMilestone(position, milestone,
                               achievement != nullptr ? str::toInt(achievement)
                                                      : CurricularLevel::kNoMilestoneAchievement);
        } else if (achievement != nullptr) {
            level.AddAchievement(position, str::toInt(achievement));
        }
    }
    level.EndLevels(position);
}

}  // namespace

SublevelSet::SublevelSet() {
    // The file's reader always sets all six before any answer is judged.
    m_cJudge.SetAutoSublevelParameters(kDefaultParameters);
}

void SublevelSet::Init(xml::Document const& document, int const track) {
    tAutoSublevelParameters parameters = kDefaultParameters;
    char name[32];
    // The buffer holds "CurriculumList" plus at most eleven characters of a negative int, 26 bytes
    // with the terminator, within the 32 it has.
    str::print(name, sizeof(name), "CurriculumList%d", track);
    // Lists are looked for only among the children of the document's first top element. When there
    // is none, no list is read and the judge still gets the defaults at the end.
    xml::Element const* const top = document.m_pRoot->m_pChild;
    // Every matching list is read in file order into the same ladder and the same parameter set,
    // so a later list overrides what an earlier one set.
    for (xml::Element const* list = top != nullptr ? top->IterateChildren(nullptr, name) : nullptr;
         list != nullptr; list = top->IterateChildren(list, name)) {
        for (xml::Element const* child = list->IterateChildren(nullptr); child != nullptr;
             child = list->IterateChildren(child)) {
            char const* const kind = child->m_pName;
            if (str::icmp(kind, "AutoSublevelParameters") == 0) {
                ReadParameters(*child, parameters);
            } else if (str::icmp(kind, "ResetSublevelForBASEGradeChange") == 0) {
                m_cLevel.SetResetWithBASEGradeChange(child->GetAttributeInt("True") == 1);
            } else if (str::icmp(kind, "GradeStarts") == 0) {
                for (int grade = 0; grade < CurricularLevel::kGradeCount; ++grade) {
                    m_cLevel.SetGradeStart(grade, child->GetAttributeInt(kGradeStartNames[grade]));
                }
            } else if (str::icmp(kind, "Levels") == 0) {
                ReadLevels(*child, m_cLevel);
            }
        }
    }
    // Set once, after every list is read, so the judge never sees half-read parameters. When the
    // file has no such list, this also returns a judge from an earlier Init to the defaults.
    m_cJudge.SetAutoSublevelParameters(parameters);
}

bool SublevelSet::QuestionAnswered(bool const correct, char const* const question,
                                   char const* const answer, int const number) {
    // The answer is logged before the judge decides, so its record comes before any sublevel
    // record the move writes. The milestone flag is taken from the sublevel the question was asked
    // at.
    if (CLogger::m_pInstance != nullptr) {
        CLogger::m_pInstance->LogUserAnswer(correct, question, answer, number);
    }
    bool const milestone = m_cLevel.IsMilestone();
    eSublevelChange const change =
        correct ? m_cJudge.CASelected(milestone) : m_cJudge.WASelected(milestone);
    ChangeSublevel(change);
    return change == kSublevelDown || change == kSublevelUp;
}

void SublevelSet::ChangeSublevel(eSublevelChange const change) {
    if (change == kSublevelUp) {
        SublevelUp();
    } else if (change == kSublevelDown) {
        SublevelDown();
    }
}

// Only a move the ladder reports is logged, and the name is read after the move, so it is the new
// sublevel's. When IncrementSublevel reports no move, the judge's decision leaves no record.
void SublevelSet::SublevelUp() {
    if (m_cLevel.IncrementSublevel() && CLogger::m_pInstance != nullptr) {
        CLogger::m_pInstance->LogSublevelUp(m_cLevel.GetSublevelName());
    }
}

// As SublevelUp, downward.
void SublevelSet::SublevelDown() {
    if (m_cLevel.DecrementSublevel() && CLogger::m_pInstance != nullptr) {
        CLogger::m_pInstance->LogSublevelDown(m_cLevel.GetSublevelName());
    }
}

// The grade start is placed first so that the milestone check starts from it. The assessment is
// then cleared whether or not a milestone moved the child, unlike CheckMilestoneLevel.
void SublevelSet::NewProfileGrade(int const grade) {
    m_cLevel.SetSublevelFromStartingGrade(grade);
    m_cLevel.CheckForMilestoneStart(true);
    DebugPrintf("Milestones done\n");
    m_cJudge.ClearAssessment();
    DebugPrintf("Assessment cleared\n");
}

// Clears only on a move, so an assessment under way at an unchanged sublevel keeps counting.
bool SublevelSet::CheckMilestoneLevel(bool const start) {
    bool const moved = m_cLevel.CheckForMilestoneStart(start);
    if (moved) {
        m_cJudge.ClearAssessment();
    }
    return moved;
}
