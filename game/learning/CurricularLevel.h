// The ladder of one curriculum track: its sublevels with their names and tutorials, the current
// sublevel, the starting sublevel of each school grade, and the rewards tied to sublevels:
// achievements (earned by climbing out of their sublevel, kept in the curriculum save) and
// milestones (recorded with the platform's milestone record, where a passed one is remembered).
#pragma once

#include "core/List.h"

class XmlEdit;

namespace xml {
class Writer;
struct Element;
}  // namespace xml

struct Milestone {
    // The milestone's sublevel; -1 once it is known to be passed.
    int m_iSublevel;
    char m_sName[32];
    // Logged when the milestone is passed; 999 when the curriculum file gives none.
    int m_iAchievement;
};

struct Achievement {
    int m_iSublevel;
    // Logged when earned; the achievement's attribute name in the curriculum save.
    int m_iNumber;
    bool m_bAchieved;
};

// The highest sublevel above current of a milestone the platform's record holds as passed, or
// -1. Passed milestones get the sublevel -1 in sublevels; unbeaten is false when a passed one
// lies at the sublevel returned.
int CheckMilestoneFiles(char** names, int* sublevels, int count, int current, bool* unbeaten);
// Whether the current sublevel is not a milestone, or one the record does not hold as passed.
int CheckMilestoneFilesForUnbeatenMilestone(char** names, int* sublevels, int count, int current);

class CurricularLevel {
public:
    static constexpr int kGradeCount = 10;
    static constexpr int kNoMilestoneAchievement = 999;

    // Without lists: the curriculum file's reader makes them with Init.
    CurricularLevel();
    explicit CurricularLevel(int count);
    virtual ~CurricularLevel();
    CurricularLevel(CurricularLevel const&) = delete;
    CurricularLevel& operator=(CurricularLevel const&) = delete;

    // Empty lists for count sublevels (dropping any there were), both flags true.
    void Init(int count);
    // The file held only this many positions: the ladder ends there when they are fewer than
    // its count, so every sublevel of the ladder is one the file described.
    void EndLevels(int positions);
    // The file's additions, in ladder order. A milestone's name is cut to 31 characters.
    void AddSublevelName(char const* name);
    void AddTutorialName(char const* name);
    void AddMilestone(int sublevel, char const* name, int achievement);
    void AddAchievement(int sublevel, int number);
    void SetResetWithBASEGradeChange(bool reset) { m_bResetWithGradeChange = reset; }
    // grade: 0 Pre-K, 1 kindergarten, 2 to 9 grades 1 to 8.
    void SetGradeStart(int grade, int sublevel);

    // The whole achievements element of the curriculum save, self-closing, through the writer:
    // an attribute per achievement named by its number, valued 0 or 1. Nothing without a list.
    virtual void GetAchievementsAsXMLString(xml::Writer& writer) const;
    // Brings the save's achievements element up to date: each achievement's attribute (named by
    // its whole number) gets 0 or 1; one that is missing is added.
    virtual void GetAchievementsAsXMLNode(xml::Element* element, XmlEdit& edit) const;
    // Never null: "" for a sublevel without a name or off the ladder.
    virtual char const* GetSublevelName() const;
    virtual char const* GetSublevelName(unsigned i) const;
    // Null when there is none: the tutorial names skip sublevels without a tutorial.
    virtual char const* GetTutorialName() const;
    virtual char const* GetTutorialName(unsigned i) const;
    // The first milestone at the sublevel, or null.
    virtual char const* GetMilestoneName() const;
    virtual char const* GetMilestoneName(unsigned i) const;
    virtual int GetSublevelNum() const { return m_iCurrentSublevel; }
    // The first sublevel of that name (ignoring case), or -1.
    virtual int GetSublevelIndex(char const* name) const;
    // An unbeaten milestone lies at the current sublevel.
    virtual bool IsMilestone() const;
    virtual bool IsAchievement() const;
    // Of the first milestone or achievement at the current sublevel; -1 when there is none.
    virtual int GetMilestoneAchievement() const;
    virtual int GetAchievement() const;
    // True when no achievement lies at the current sublevel.
    virtual bool GetAchievementAchieved() const;
    virtual bool ResetWithBASEGradeChange() const { return m_bResetWithGradeChange; }
    // Each achievement achieved when the element has its attribute valued 1.
    virtual void SetAchievementsFromXMLNode(xml::Element const* element);
    // Ignored off the ladder.
    virtual void SetSublevel(int i);
    // Climbs out of the current sublevel, granting its milestone or achievement; false at the
    // top, where the reward is still granted.
    virtual bool IncrementSublevel();
    virtual void SetAchievementAchieved();
    virtual bool DecrementSublevel();
    // The grade's start (grade clamped to 0..9), itself clamped into the ladder.
    virtual void SetSublevelFromStartingGrade(int grade);
    virtual void AddMilestoneToBase();
    virtual void Achieve();
    virtual void FirstTimeRound() { m_bResetWithGradeChange = true; }
    // start: a passed milestone above the current sublevel becomes current (true returned).
    virtual bool CheckForMilestoneStart(bool start);
    virtual void CheckForUnbeatenMilestoneLevel();
    virtual void CompleteMilestone();

    int GetSublevelCount() const { return m_iSublevelCount; }
    int GetGradeStart(int grade) const { return m_aGradeStarts[grade]; }
    Wug::List<Milestone*> const* GetMilestones() const { return m_pMilestones; }
    Wug::List<Achievement*> const* GetAchievements() const { return m_pAchievements; }

private:
    void FreeLists();
    Milestone const* FindMilestone(int sublevel) const;
    Achievement* FindAchievement(int sublevel) const;
    struct MilestoneArrays;

    Wug::List<char*>* m_pSublevelNames;
    Wug::List<char*>* m_pTutorialNames;
    Wug::List<Milestone*>* m_pMilestones;
    Wug::List<Achievement*>* m_pAchievements;
    int m_iCurrentSublevel;
    int m_iSublevelCount;
    bool m_bResetWithGradeChange;
    bool m_bUnbeatenMilestone;
    int m_aGradeStarts[kGradeCount];
};
