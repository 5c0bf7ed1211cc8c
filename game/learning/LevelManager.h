// The curriculum engine's front door: a level manager reads one track of the curriculum file,
// places the child on its ladder from the player's school grade or from the curriculum save,
// takes every answered question, and keeps the track's state in the player's "Curric.save",
// written when it is built and again when it goes.
#pragma once

#include "learning/SublevelSet.h"

class CurricSave;
class XmlEdit;
namespace io {
class File;
}

class LevelManager {
public:
    static constexpr char const* kCurriculumFile = "curriculum/CurriculumInitXML.CIF";
    static constexpr char const* kSaveName = "Curric.save";
    // m_iGradeOnProfile when the save holds no grade for the track.
    static constexpr int kNoSavedGrade = 150;

    explicit LevelManager(int track);
    ~LevelManager();
    LevelManager(LevelManager const&) = delete;
    LevelManager& operator=(LevelManager const&) = delete;

    // assess: the answer goes to the judge (and may move the child); otherwise it is only
    // logged and false returned. Nothing is saved here.
    bool QuestionAnswered(bool correct, char const* question, char const* answer, int number,
                          bool assess);
    // Makes sublevel i current (when it lies on the ladder) with the assessment cleared.
    void ForceSublevel(int i);
    // The current player's grade index: 0 Pre-K (profile grade 255), 1 kindergarten, 2 to 9
    // grades 1 to 8.
    int GetProfileGrade() const;
    int GetGradeFromProfile() const { return GetProfileGrade(); }
    // Each of the next two reads the save anew; the constructor reads it once and hands it on.
    // The save holds this run's session id for the track.
    bool CheckSessionID() const;
    // Brings the save up to date, keeping every other track it or its copy holds whole; writes
    // a fresh one when neither is whole or the save is from another version, and one with every
    // track that can be written when the save put together cannot be. Never for the guest. The
    // save is written sealed, with its copy beside it; a write that fails leaves both as they
    // were.
    void SaveToXML();
    // A fresh save holding only this track, written with its copy.
    bool CreateCurricSave();
    // The same text, without the session id, to another file of the player's save location;
    // written alone, without a copy.
    bool CopyCurricSave(char const* name);
    bool SaveExists() const;
    bool SavePathSanityCheck(char const*) const { return true; }

    SublevelSet& GetSublevelSet() { return m_cSublevelSet; }
    CurricularLevel const& GetLevel() const { return m_cSublevelSet.m_cLevel; }

    // The grade index for which the ladder was last placed.
    int m_iGradeOnProfile;
    int m_iTrack;
    SublevelSet m_cSublevelSet;
    char m_sVersion[64];

private:
    // The save as read once at a start; the steps of the start each take it.
    CurricSave ReadSave() const;
    // m_iGradeOnProfile from the save (kNoSavedGrade without one); a missing, outdated or
    // gradeless save sets the ladder to restart with the grade.
    void GetGradeToCheck(CurricSave const& save);
    bool CheckSessionID(CurricSave const& save) const;
    void LoadFromXML(CurricSave const& save);
    // Puts the save together from what was read; once for each save read.
    void SaveToXML(CurricSave& save);
    void BringTrackUpToDate(xml::Element& version, XmlEdit& edit) const;
    void WriteAnew(CurricSave& save, XmlEdit& edit) const;
    bool WriteSave(char const* name, bool own) const;
    // The text of a save holding only this track; false when a piece of it cannot be written.
    bool FormSave(io::File* text, bool own) const;
    bool WriteText(char const* name, bool own, void const* text, int size) const;
};
