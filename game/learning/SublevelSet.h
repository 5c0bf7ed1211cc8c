// One curriculum track: the ladder of sublevels and the judge that moves the child along it,
// read from the curriculum file. Every answer goes to the judge; its decisions move the ladder,
// and each move is recorded in the learning log.
#pragma once

#include "learning/AutoSubleveler.h"
#include "learning/CurricularLevel.h"

namespace xml {
class Document;
}

class SublevelSet {
public:
    // The judge's reader defaults, before the curriculum file is read.
    SublevelSet();
    ~SublevelSet() = default;
    SublevelSet(SublevelSet const&) = delete;
    SublevelSet& operator=(SublevelSet const&) = delete;

    // Reads the element "CurriculumList<track>" of the parsed curriculum file (see the .cpp for
    // its layout); a file without it leaves the ladder without lists and the judge's defaults.
    void Init(xml::Document const& document, int track);

    virtual void GetAchievementsAsXMLString(xml::Writer& writer) const {
        m_cLevel.GetAchievementsAsXMLString(writer);
    }
    virtual void GetAchievementsAsXMLNode(xml::Element* element, XmlEdit& edit) const {
        m_cLevel.GetAchievementsAsXMLNode(element, edit);
    }
    virtual void SetAchievementsFromXMLNode(xml::Element const* element) {
        m_cLevel.SetAchievementsFromXMLNode(element);
    }

    // Logs the answer and acts on the judge's decision; true when it was to move, also when the
    // ladder could not.
    bool QuestionAnswered(bool correct, char const* question, char const* answer, int number);
    // Up or down as a judge's decision would; another value does nothing.
    void ChangeSublevel(eSublevelChange change);
    void SublevelUp();
    void SublevelDown();
    // grade: 0 Pre-K, 1 kindergarten, 2 to 9 grades 1 to 8. Places the child at the grade's
    // start (or a passed milestone above it) with the assessment cleared.
    void NewProfileGrade(int grade);
    // True when the child was moved up to a passed milestone (the assessment then cleared).
    bool CheckMilestoneLevel(bool start);
    void CheckForUnbeatenMilestoneLevel() { m_cLevel.CheckForUnbeatenMilestoneLevel(); }

    AutoSubleveler m_cJudge;
    CurricularLevel m_cLevel;
};
