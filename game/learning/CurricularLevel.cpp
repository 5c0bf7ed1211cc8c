// The ladder: its sublevels and rewards, the moves along it, the milestone checks against the
// platform's record, and the achievements in the curriculum save.
#include "learning/CurricularLevel.h"

#include "CMilestones.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "learning/Logger.h"
#include "learning/XmlEdit.h"
#include "xml/Element.h"
#include "xml/Writer.h"

#include <vector>

namespace {

// Passed as each list's constructor argument, in Init and in the achievement writer's name and
// value lists.
constexpr unsigned kListGrow = 64;
// A milestone name keeps at most this many characters; its buffers, here and in MilestoneArrays,
// are one longer for the terminator.
constexpr unsigned kMaxMilestoneName = 31;
// Room for any int in decimal with its terminator.
constexpr unsigned kNumberSize = 12;

// Rewards are logged only while a logger instance exists; without one the call does nothing, and
// the reward's state still changes in the callers.
void LogReward(int const number) {
    if (CLogger::m_pInstance != nullptr) {
        CLogger::m_pInstance->LogReward(number);
    }
}

// Frees each text and then the list itself; a null list, as before Init or after FreeLists, is
// left alone.
void FreeTexts(Wug::List<char*>* const texts) {
    if (texts == nullptr) {
        return;
    }
    for (unsigned i = 0; i < texts->m_uiCount; ++i) {
        delete[] (*texts)[i];
    }
    delete texts;
}

// Same as FreeTexts for lists of single objects, each freed with delete.
template <typename T>
void FreeItems(Wug::List<T*>* const items) {
    if (items == nullptr) {
        return;
    }
    for (unsigned i = 0; i < items->m_uiCount; ++i) {
        delete (*items)[i];
    }
    delete items;
}

// The platform's record of which of the names are passed.
std::vector<Glib::ustring> PassedMilestones(char** const names, int const count) {
    DebugPrintf("Making vector of title Milestones.\n");
    std::vector<Glib::ustring> titleNames;
    for (int k = 0; k < count; ++k) {
        titleNames.emplace_back(names[k]);
    }
    DebugPrintf("Getting list of leftover Milestones.\n");
    // The answer is taken as the subset of these names that is passed: the checks below compare
    // its size with the names' count and look names up in it.
    return CMilestones::Instance()->GetMatch(titleNames);
}

// Matches the name's bytes exactly, so unlike GetSublevelIndex a name differing only in case is
// not found.
bool Contains(std::vector<Glib::ustring> const& passed, char const* const name) {
    for (Glib::ustring const& each : passed) {
        if (each.raw() == name) {
            return true;
        }
    }
    return false;
}

// kNumberSize fits the longest int text, "-2147483648", 11 characters and its terminator.
void NumberText(int const number, char (&out)[kNumberSize]) {
    str::print(out, sizeof(out), "%d", number);
}

}  // namespace

// Returns the highest milestone sublevel above current whose milestone is passed, or -1 when there
// is none, and rewrites sublevels so that each passed milestone's entry is -1. *unbeaten turns
// false only when the returned sublevel's milestone is among those passed. Example: sublevels {3,
// 7, 10}, current 5, names 0 and 1 passed: 3 is not above 5, so the result is 7; entries 0 and 1
// become -1, leaving {-1, -1, 10}, and since 7 matched entry 1, *unbeaten is false.
int CheckMilestoneFiles(char** const names, int* const sublevels, int const count,
                        int const current, bool* const unbeaten) {
    std::vector<Glib::ustring> const passed = PassedMilestones(names, count);
    int result = -1;
    for (int k = 0; k < count; ++k) {
        if (sublevels[k] > current && sublevels[k] > result && Contains(passed, names[k])) {
            result = sublevels[k];
        }
    }
    *unbeaten = true;
    if (passed.empty()) {
        DebugPrintf("No Milestones Complete (at least none in this sublevel set).\n");
    } else {
        // When the record holds at least as many names as were asked about, every milestone is
        // taken as passed without a name lookup.
        bool const all = static_cast<int>(passed.size()) >= count;
        for (int k = 0; k < count; ++k) {
            if (!all && !Contains(passed, names[k])) {
                continue;
            }
            // Compared before the entry is overwritten with -1 below.
            if (result == sublevels[k]) {
                *unbeaten = false;
            }
            DebugPrintf("Already beaten Milestone Level %d\n", sublevels[k]);
            sublevels[k] = -1;
        }
        if (all) {
            DebugPrintf("All Milestones Achieved!\n");
        }
    }
    // True here also covers a current sublevel that holds no milestone at all.
    DebugPrintf(*unbeaten ? "*p_pbIsUnbeatenMilestoneLevel = true, may not even be a milestone "
                            "level\n"
                          : "*p_pbIsUnbeatenMilestoneLevel = false\n");
    return result;
}

// Returns nonzero when the current sublevel holds no milestone, when no milestone is passed, or
// when the current one is not; 0 only when its milestone is passed. The platform's record is asked
// only when some entry equals current. Example: sublevels {3, 7}, current 7, name 1 passed: entry
// 1 matches and is passed, so 0 is returned.
int CheckMilestoneFilesForUnbeatenMilestone(char** const names, int* const sublevels,
                                            int const count, int const current) {
    bool atCurrent = false;
    for (int k = 0; k < count; ++k) {
        atCurrent = atCurrent || sublevels[k] == current;
    }
    if (!atCurrent) {
        DebugPrintf("p_iCurrentSubLevel = %d isn't a milestone level\n", current);
        return true;
    }
    std::vector<Glib::ustring> const passed = PassedMilestones(names, count);
    if (passed.empty()) {
        DebugPrintf("Haven't beaten any milestones, so there's no way we've already beaten this "
                    "one\n");
        return true;
    }
    bool beaten = static_cast<int>(passed.size()) >= count;
    // Stops at the first entry that is at current and passed; passed entries at other sublevels do
    // not count.
    for (int k = 0; k < count && !beaten; ++k) {
        beaten = sublevels[k] == current && Contains(passed, names[k]);
    }
    if (beaten) {
        DebugPrintf("Already beaten milestone in sub-level %d\n", current);
    }
    return !beaten;
}

// Until Init the lists are null: the queries answer "", null or -1, and the moves stay within a
// count of 0.
CurricularLevel::CurricularLevel()
    : m_pSublevelNames(nullptr),
      m_pTutorialNames(nullptr),
      m_pMilestones(nullptr),
      m_pAchievements(nullptr),
      m_iCurrentSublevel(0),
      m_iSublevelCount(0),
      m_bResetWithGradeChange(true),
      m_bUnbeatenMilestone(true),
      m_aGradeStarts{} {}

CurricularLevel::CurricularLevel(int const count) : CurricularLevel() {
    Init(count);
}

CurricularLevel::~CurricularLevel() {
    FreeLists();
}

// The pointers are cleared so that a later Init or the destructor does not free the same lists
// again.
void CurricularLevel::FreeLists() {
    FreeTexts(m_pSublevelNames);
    FreeTexts(m_pTutorialNames);
    FreeItems(m_pMilestones);
    FreeItems(m_pAchievements);
    m_pSublevelNames = nullptr;
    m_pTutorialNames = nullptr;
    m_pMilestones = nullptr;
    m_pAchievements = nullptr;
}

// May be called again to load a ladder anew, as the old lists are freed first; the current
// sublevel and the grade starts are not reset here.
void CurricularLevel::Init(int const count) {
    FreeLists();
    m_iSublevelCount = count;
    m_bResetWithGradeChange = true;
    m_bUnbeatenMilestone = true;
    m_pSublevelNames = new Wug::List<char*>(kListGrow);
    m_pTutorialNames = new Wug::List<char*>(kListGrow);
    m_pMilestones = new Wug::List<Milestone*>(kListGrow);
    m_pAchievements = new Wug::List<Achievement*>(kListGrow);
}

// Only shortens the ladder. Example: 20 sublevels with positions 12 leave 12; positions 25 leave
// 20.
void CurricularLevel::EndLevels(int const positions) {
    if (positions < m_iSublevelCount) {
        m_iSublevelCount = positions;
    }
}

void CurricularLevel::AddSublevelName(char const* const name) {
    // A null name is stored as an empty text so that each later name keeps its sublevel's index.
    m_pSublevelNames->Add(str::dup(name != nullptr ? name : ""));
}

void CurricularLevel::AddTutorialName(char const* const name) {
    m_pTutorialNames->Add(str::dup(name));
}

void CurricularLevel::AddMilestone(int const sublevel, char const* const name,
                                   int const achievement) {
    // The sublevel, then the name's buffer left empty for the copy below, then the achievement
    // number.
    Milestone* const milestone = new Milestone{sublevel, {}, achievement};
    str::cpy(milestone->m_sName, kMaxMilestoneName + 1, name);
    m_pMilestones->Add(milestone);
}

void CurricularLevel::AddAchievement(int const sublevel, int const number) {
    // Every achievement starts unachieved; SetAchievementsFromXMLNode and Achieve set it.
    m_pAchievements->Add(new Achievement{sublevel, number, false});
}

void CurricularLevel::SetGradeStart(int const grade, int const sublevel) {
    // Grades out of range are ignored; a grade never set keeps the start 0.
    if (grade >= 0 && grade < kGradeCount) {
        m_aGradeStarts[grade] = sublevel;
    }
}

// ---- Queries ----------------------------------------------------------------------------------

char const* CurricularLevel::GetSublevelName() const {
    return GetSublevelName(static_cast<unsigned>(m_iCurrentSublevel));
}

char const* CurricularLevel::GetSublevelName(unsigned const i) const {
    // A name past those added, or past the count EndLevels left, reads as "".
    bool const named = m_pSublevelNames != nullptr && i < m_pSublevelNames->m_uiCount &&
                       static_cast<int>(i) < m_iSublevelCount;
    return named ? (*m_pSublevelNames)[i] : "";
}

char const* CurricularLevel::GetTutorialName() const {
    return GetTutorialName(static_cast<unsigned>(m_iCurrentSublevel));
}

char const* CurricularLevel::GetTutorialName(unsigned const i) const {
    // Unlike a sublevel name, a missing tutorial name reads as null.
    bool const found = m_pTutorialNames != nullptr && m_iSublevelCount > 0 &&
                       i < static_cast<unsigned>(m_iSublevelCount) &&
                       i < m_pTutorialNames->m_uiCount;
    return found ? (*m_pTutorialNames)[i] : nullptr;
}

// Returns the first milestone at the sublevel; a completed milestone sits at -1, so it is no
// longer found at the sublevel it was on.
Milestone const* CurricularLevel::FindMilestone(int const sublevel) const {
    if (m_pMilestones == nullptr) {
        return nullptr;
    }
    for (unsigned i = 0; i < m_pMilestones->m_uiCount; ++i) {
        if ((*m_pMilestones)[i]->m_iSublevel == sublevel) {
            return (*m_pMilestones)[i];
        }
    }
    return nullptr;
}

Achievement* CurricularLevel::FindAchievement(int const sublevel) const {
    if (m_pAchievements == nullptr) {
        return nullptr;
    }
    for (unsigned i = 0; i < m_pAchievements->m_uiCount; ++i) {
        if ((*m_pAchievements)[i]->m_iSublevel == sublevel) {
            return (*m_pAchievements)[i];
        }
    }
    return nullptr;
}

char const* CurricularLevel::GetMilestoneName() const {
    return GetMilestoneName(static_cast<unsigned>(m_iCurrentSublevel));
}

char const* CurricularLevel::GetMilestoneName(unsigned const i) const {
    // A passed milestone's sublevel is -1, which no unsigned index names.
    Milestone const* const milestone =
        i <= static_cast<unsigned>(INT32_MAX) ? FindMilestone(static_cast<int>(i)) : nullptr;
    return milestone != nullptr ? milestone->m_sName : nullptr;
}

// Case-insensitive, first match wins; it searches every name added, regardless of the count
// EndLevels set.
int CurricularLevel::GetSublevelIndex(char const* const name) const {
    if (m_pSublevelNames == nullptr || name == nullptr) {
        return -1;
    }
    for (unsigned i = 0; i < m_pSublevelNames->m_uiCount; ++i) {
        if (str::icmp((*m_pSublevelNames)[i], name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CurricularLevel::IsMilestone() const {
    // False once the record checks found the current milestone beaten, or once it was completed
    // and moved to -1.
    return m_bUnbeatenMilestone && FindMilestone(m_iCurrentSublevel) != nullptr;
}

bool CurricularLevel::IsAchievement() const {
    return FindAchievement(m_iCurrentSublevel) != nullptr;
}

int CurricularLevel::GetMilestoneAchievement() const {
    Milestone const* const milestone = FindMilestone(m_iCurrentSublevel);
    return milestone != nullptr ? milestone->m_iAchievement : -1;
}

int CurricularLevel::GetAchievement() const {
    Achievement const* const achievement = FindAchievement(m_iCurrentSublevel);
    return achievement != nullptr ? achievement->m_iNumber : -1;
}

bool CurricularLevel::GetAchievementAchieved() const {
    Achievement const* const achievement = FindAchievement(m_iCurrentSublevel);
    // With no achievement at the current sublevel this is true, so Achieve does nothing there.
    return achievement == nullptr || achievement->m_bAchieved;
}

// ---- Moves ------------------------------------------------------------------------------------

void CurricularLevel::SetSublevel(int const i) {
    // An index outside the ladder leaves the current sublevel as it is.
    if (i >= 0 && i < m_iSublevelCount) {
        m_iCurrentSublevel = i;
    }
}

void CurricularLevel::SetSublevelFromStartingGrade(int grade) {
    // The grade is clamped into the table, then its start into the ladder. Example: a start of 30
    // on a 20-sublevel ladder gives 19; a negative start gives 0; with no sublevels the result is
    // 0.
    grade = grade < 0 ? 0 : grade >= kGradeCount ? kGradeCount - 1 : grade;
    int const start = m_aGradeStarts[grade];
    int const top = m_iSublevelCount > 0 ? m_iSublevelCount - 1 : 0;
    m_iCurrentSublevel = start < 0 ? 0 : start > top ? top : start;
}

// The sublevel being left is rewarded first, even at the top where no step follows; a milestone
// takes precedence, so a sublevel with both a milestone and an achievement records only the
// milestone. Example: 10 sublevels at index 9: the reward is given and false is returned.
bool CurricularLevel::IncrementSublevel() {
    if (IsMilestone()) {
        AddMilestoneToBase();
    } else if (IsAchievement()) {
        Achieve();
    }
    if (m_iCurrentSublevel < m_iSublevelCount - 1) {
        ++m_iCurrentSublevel;
        return true;
    }
    return false;
}

bool CurricularLevel::DecrementSublevel() {
    // Stepping down grants and takes back nothing.
    if (m_iCurrentSublevel > 0) {
        --m_iCurrentSublevel;
        return true;
    }
    return false;
}

void CurricularLevel::Achieve() {
    // Logs the reward only the first time; afterwards GetAchievementAchieved is true and the call
    // does nothing.
    if (!GetAchievementAchieved()) {
        LogReward(GetAchievement());
        SetAchievementAchieved();
    }
}

void CurricularLevel::SetAchievementAchieved() {
    if (m_pAchievements == nullptr) {
        return;
    }
    for (unsigned i = 0; i < m_pAchievements->m_uiCount; ++i) {
        // Marks every achievement at the current sublevel, not only the first one FindAchievement
        // returns.
        if ((*m_pAchievements)[i]->m_iSublevel == m_iCurrentSublevel) {
            (*m_pAchievements)[i]->m_bAchieved = true;
        }
    }
}

void CurricularLevel::AddMilestoneToBase() {
    // The name and the reward are read while the milestone still sits at the current sublevel;
    // CompleteMilestone comes last, since after it FindMilestone no longer finds it and the name
    // would be null.
    CMilestones::Instance()->Add(Glib::ustring(GetMilestoneName()));
    LogReward(GetMilestoneAchievement());
    CompleteMilestone();
}

void CurricularLevel::CompleteMilestone() {
    if (m_pMilestones == nullptr) {
        return;
    }
    for (unsigned i = 0; i < m_pMilestones->m_uiCount; ++i) {
        // Moving it to -1 keeps IsMilestone false there, so climbing past this sublevel again does
        // not record the milestone twice.
        if ((*m_pMilestones)[i]->m_iSublevel == m_iCurrentSublevel) {
            (*m_pMilestones)[i]->m_iSublevel = -1;
        }
    }
}

// ---- Milestone checks -------------------------------------------------------------------------

// The milestones' names and sublevels as the record's checks take them.
struct CurricularLevel::MilestoneArrays {
    // Copies each milestone's name and sublevel so the checks can rewrite the sublevels without
    // touching the ladder until the caller writes them back.
    explicit MilestoneArrays(Wug::List<Milestone*> const& milestones)
        : m_iCount(static_cast<int>(milestones.m_uiCount)),
          m_pNames(new char*[milestones.m_uiCount]),
          m_pSublevels(new int[milestones.m_uiCount]) {
        DebugPrintf("Making list of title Milestones.\n");
        for (int k = 0; k < m_iCount; ++k) {
            m_pNames[k] = new char[kMaxMilestoneName + 1];
            str::cpy(m_pNames[k], kMaxMilestoneName + 1, milestones[k]->m_sName);
            m_pSublevels[k] = milestones[k]->m_iSublevel;
        }
    }
    ~MilestoneArrays() {
        for (int k = 0; k < m_iCount; ++k) {
            delete[] m_pNames[k];
        }
        delete[] m_pNames;
        delete[] m_pSublevels;
    }
    MilestoneArrays(MilestoneArrays const&) = delete;
    MilestoneArrays& operator=(MilestoneArrays const&) = delete;

    int const m_iCount;
    char** const m_pNames;
    int* const m_pSublevels;
};

// Asks the record which milestones are passed; m_bUnbeatenMilestone gets the answer for the
// current sublevel.
bool CurricularLevel::CheckForMilestoneStart(bool const start) {
    m_bUnbeatenMilestone = true;
    if (m_pMilestones == nullptr || m_pMilestones->m_uiCount == 0) {
        DebugPrintf("No milestones detected.\n");
        return false;
    }
    MilestoneArrays const arrays(*m_pMilestones);
    int const passed = CheckMilestoneFiles(arrays.m_pNames, arrays.m_pSublevels, arrays.m_iCount,
                                           m_iCurrentSublevel, &m_bUnbeatenMilestone);
    // With start set and a passed milestone above the current sublevel, the ladder jumps to the
    // highest one and the milestones keep their sublevels. Example: sublevels {3, 7, 10} at
    // current 5 with the first two passed go to sublevel 7.
    if (passed >= 0 && start) {
        m_iCurrentSublevel = passed;
        DebugPrintf("Starting from Milestone\n");
        return true;
    }
    // Otherwise the rewritten sublevels are kept: each passed milestone moves to -1 and is not
    // recorded again. In the example above without start, the milestones end at {-1, -1, 10}.
    for (int k = 0; k < arrays.m_iCount; ++k) {
        Milestone* const milestone = (*m_pMilestones)[k];
        milestone->m_iSublevel = arrays.m_pSublevels[k];
        DebugPrintf("%s:%d\n", milestone->m_sName, milestone->m_iSublevel);
    }
    return false;
}

// Sets only the flag; unlike CheckForMilestoneStart it leaves the milestones' sublevels and the
// current sublevel as they are.
void CurricularLevel::CheckForUnbeatenMilestoneLevel() {
    m_bUnbeatenMilestone = true;
    if (m_pMilestones == nullptr || m_pMilestones->m_uiCount == 0) {
        DebugPrintf("CheckForUnbeatenMilestoneLevel() - No milestones detected.\n");
        return;
    }
    MilestoneArrays const arrays(*m_pMilestones);
    m_bUnbeatenMilestone =
        CheckMilestoneFilesForUnbeatenMilestone(arrays.m_pNames, arrays.m_pSublevels,
                                                arrays.m_iCount, m_iCurrentSublevel) != 0;
    DebugPrintf(m_bUnbeatenMilestone ? "SubLevel %d is either an un-beaten Milestone level, or "
                                       "it's not a Milestone level at all\n"
                                     : "SubLevel %d is a beaten Milestone level\n",
                m_iCurrentSublevel);
}

// ---- Achievements in the save -----------------------------------------------------------------

void CurricularLevel::GetAchievementsAsXMLString(xml::Writer& writer) const {
    if (m_pAchievements == nullptr) {
        return;
    }
    // Writes one attribute per achievement, its number as the name and "1" or "0" as the value.
    unsigned const count = m_pAchievements->m_uiCount;
    // The numbers' texts first, in one block that no longer moves once the names point into it.
    char (*const numbers)[kNumberSize] = new char[count + 1][kNumberSize];
    Wug::List<char const*> names(kListGrow);
    Wug::List<char const*> values(kListGrow);
    for (unsigned i = 0; i < count; ++i) {
        Achievement const* const achievement = (*m_pAchievements)[i];
        NumberText(achievement->m_iNumber, numbers[i]);
        names.Add(numbers[i]);
        values.Add(achievement->m_bAchieved ? "1" : "0");
    }
    writer.WriteElement("m_piAchieveArray", true, names, values);
    // Freed only after the element is written, as every name points into the block.
    delete[] numbers;
}

// Brings an existing element up to date: each attribute named by an achievement's number gets its
// value, and attributes for numbers the ladder lacks stay as they are.
void CurricularLevel::GetAchievementsAsXMLNode(xml::Element* const element,
                                               XmlEdit& edit) const {
    if (m_pAchievements == nullptr) {
        return;
    }
    for (unsigned i = 0; i < m_pAchievements->m_uiCount; ++i) {
        Achievement const* const achievement = (*m_pAchievements)[i];
        char number[kNumberSize];
        NumberText(achievement->m_iNumber, number);
        char const* const value = achievement->m_bAchieved ? "1" : "0";
        bool found = false;
        xml::Attribute* const first = element->m_pAttribute;
        // The attributes form a ring: the walk ends when the next one is the first again.
        for (xml::Attribute* attribute = first; attribute != nullptr;) {
            if (str::icmp(attribute->m_pName, number) == 0) {
                edit.SetValue(attribute, value);
                found = true;
            }
            attribute = attribute->m_pNext != first ? attribute->m_pNext : nullptr;
        }
        // Also an achievement the curriculum file gained after the save was first written.
        if (!found) {
            edit.AddAttribute(element, number, value);
        }
    }
}

// An achievement is achieved only when its attribute reads as 1; a missing attribute or any other
// value leaves it unachieved.
void CurricularLevel::SetAchievementsFromXMLNode(xml::Element const* const element) {
    if (m_pAchievements == nullptr) {
        return;
    }
    for (unsigned i = 0; i < m_pAchievements->m_uiCount; ++i) {
        Achievement* const achievement = (*m_pAchievements)[i];
        char number[kNumberSize];
        NumberText(achievement->m_iNumber, number);
        char const* const value = element->GetAttribute(number);
        achievement->m_bAchieved = value != nullptr && str::toInt(value) == 1;
    }
}
