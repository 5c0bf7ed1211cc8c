// The level manager: placing the child on the ladder, and the curriculum save.
//
// The save, in the player's save location:
//   <CurriculumStatusSaveFile>
//     <m_sVersion value="version text">
//       <m_iSublevelSet<track>>   (one element per track saved)
//         <AssessmentState m_iQuestionsThisEval= m_iCAsThisEval= m_iCAsInARow= m_iWAsInARow= />
//         <m_piAchieveArray 12="1" 40="0" />    (an attribute per achievement, by its number)
//         <m_iSublevel value= />  <m_iSavedJUBLevel value="-1" />
//         <m_iGradeOnProfile value= />  <m_iSessionID value= />
// followed by the seal line io::KeptFile writes. A save of another version text is not read,
// and the next save replaces it whole. Each save is written whole to "Curric.save" and then to
// "Curric.save.bak". A text whose seal holds is taken as written; one whose seal is broken is
// damaged, and read from the other. A text without a seal (written before saves were sealed)
// is judged by its structure and its tracks, and a track damaged in the file but whole in the
// copy is read from the copy; such a text is sealed at its next save.
#include "learning/LevelManager.h"

#include "BaseUtils.h"
#include "CSystemData.h"
#include "Qorv/CPlayerProfile.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "io/IO_KeptFile.h"
#include "learning/Logger.h"
#include "learning/XmlEdit.h"
#include "xml/Document.h"
#include "xml/Element.h"
#include "xml/Writer.h"

namespace {

constexpr unsigned kProfilePreKGrade = 255;
constexpr unsigned kNumberSize = 12;
char const kOtherVersion[] = "Invalid or Old version number - not a valid save file\n";

char const* const kCountNames[] = {"m_iQuestionsThisEval", "m_iCAsThisEval", "m_iCAsInARow",
                                   "m_iWAsInARow"};
constexpr int kCountCount = 4;

void Counts(tAssesmentState const& state, char (&texts)[kCountCount][kNumberSize]) {
    int const counts[kCountCount] = {state.m_iQuestionsThisEval, state.m_iCAsThisEval,
                                     state.m_iCAsInARow, state.m_iWAsInARow};
    for (int i = 0; i < kCountCount; ++i) {
        str::print(texts[i], kNumberSize, "%d", counts[i]);
    }
}

int SessionID() {
    return CLogger::m_pInstance != nullptr ? CLogger::m_pInstance->m_iSessionID : 0;
}

bool IsGuest() {
    return Qorv::CSystem().GetCurrentPlayerID() == Qorv::kGuestPlayerID;
}

// One "value" element of the track, self-closing, on a line of its own.
void WriteValue(xml::Writer& writer, char const* const name, int const value) {
    char text[kNumberSize];
    str::print(text, sizeof(text), "%d", value);
    writer.WriteElement(name, true, "value", text, nullptr, nullptr, nullptr, nullptr);
    writer.m_pFile->Write("\n", 1);
}

// Replaces the value of the element's first attribute; one without attributes is skipped.
void ReplaceFirstValue(xml::Element* const element, char const* const value, XmlEdit& edit) {
    if (element->m_pAttribute != nullptr) {
        edit.SetValue(element->m_pAttribute, value);
    }
}

// The track element's name in the save.
void TrackName(int const track, char (&out)[32]) {
    str::print(out, sizeof(out), "m_iSublevelSet%d", track);
}

// Names compare ignoring case, as the reader's do.
bool IsTrackName(char const* const name) {
    char const* const prefix = "m_iSublevelSet";
    int i = 0;
    for (; prefix[i] != 0; ++i) {
        if (str::toupper(name[i]) != str::toupper(prefix[i])) {
            return false;
        }
    }
    return name[i] != 0;
}

// A "value" element as the writer writes it and the reader and the in-place update take it:
// its first attribute is "value", holding a number.
bool HoldsValue(xml::Element const& element) {
    xml::Attribute const* const first = element.m_pAttribute;
    return first != nullptr && str::icmp(first->m_pName, "value") == 0 &&
           str::readsWholeInt(first->m_pValue);
}

bool HoldsCounts(xml::Element const& element) {
    for (int i = 0; i < kCountCount; ++i) {
        if (!str::readsWholeInt(element.GetAttribute(kCountNames[i]))) {
            return false;
        }
    }
    return true;
}

// Every attribute an achievement's number with a number for its value.
bool HoldsAchievements(xml::Element const& element) {
    xml::Attribute const* const first = element.m_pAttribute;
    for (xml::Attribute const* attribute = first; attribute != nullptr;) {
        if (!str::readsWholeInt(attribute->m_pName) || !str::readsWholeInt(attribute->m_pValue)) {
            return false;
        }
        attribute = attribute->m_pNext != first ? attribute->m_pNext : nullptr;
    }
    return true;
}

// What one text of the save holds of a track, worst first. A track holds the values the
// curriculum reads from it: the four counts, the sublevel, the grade and, for a ladder that keeps
// achievements (every track the curriculum loads), the achievements. m_iSavedJUBLevel is read and
// ignored, and a copy written for elsewhere lacks the session id: neither is needed.
enum TrackState { kTrackDamaged, kTrackAbsent, kTrackWithoutAchievements, kTrackWhole };

// The values the curriculum reads, with the test each must pass; the achievements last.
struct TrackValue {
    char const* m_sName;
    bool (*m_pHolds)(xml::Element const& element);
};
constexpr int kTrackValueCount = 4;
TrackValue const kTrackValues[kTrackValueCount] = {{"AssessmentState", HoldsCounts},
                                                   {"m_iSublevel", HoldsValue},
                                                   {"m_iGradeOnProfile", HoldsValue},
                                                   {"m_piAchieveArray", HoldsAchievements}};

// The state of the track over every element of its name in the version element, as the reader
// reads them all. A value missing, or present and unreadable (a misnamed attribute, NUL bytes
// over it), damages the track; what is wrong is named in a debug line with the file's name
// (when file is given).
TrackState ReadTrackState(xml::Element const& version, char const* const track,
                          char const* const file) {
    bool found[kTrackValueCount] = {};
    bool any = false;
    for (xml::Element const* set = version.IterateChildren(nullptr, track); set != nullptr;
         set = version.IterateChildren(set, track)) {
        any = true;
        for (xml::Element const* child = set->IterateChildren(nullptr); child != nullptr;
             child = set->IterateChildren(child)) {
            for (int i = 0; i < kTrackValueCount; ++i) {
                if (str::icmp(child->m_pName, kTrackValues[i].m_sName) != 0) {
                    continue;
                }
                if (!kTrackValues[i].m_pHolds(*child)) {
                    if (file != nullptr) {
                        DebugPrintf("%s is damaged (%s holds an unreadable %s)\n", file, track,
                                    kTrackValues[i].m_sName);
                    }
                    return kTrackDamaged;
                }
                found[i] = true;
            }
        }
    }
    if (!any) {
        return kTrackAbsent;
    }
    for (int i = 0; i < kTrackValueCount - 1; ++i) {
        if (!found[i]) {
            if (file != nullptr) {
                DebugPrintf("%s is damaged (%s lacks %s)\n", file, track, kTrackValues[i].m_sName);
            }
            return kTrackDamaged;
        }
    }
    return found[kTrackValueCount - 1] ? kTrackWhole : kTrackWithoutAchievements;
}

// Where a track is taken from: the file's text while it holds it whole, else the copy's. A ladder
// without achievements (achievements false) takes a track without them, after a whole one.
enum TrackSource { kFromNeither, kFromMain, kFromOther };

TrackSource ChooseTrack(TrackState const inMain, TrackState const inOther,
                        bool const achievements) {
    if (inMain == kTrackWhole) {
        return kFromMain;
    }
    if (inOther == kTrackWhole) {
        return kFromOther;
    }
    if (!achievements && inMain == kTrackWithoutAchievements) {
        return kFromMain;
    }
    if (!achievements && inOther == kTrackWithoutAchievements) {
        return kFromOther;
    }
    return kFromNeither;
}

// One text of the curriculum save, the file or its copy, taken whole or not at all. A text
// whose seal holds is exactly what the writer wrote. It is damaged when its seal is broken, when
// it does not end with its top element's closing tag (cut off while it was written, or damaged
// since), when its text stops the parse before that tag, or when its top element does not open
// with the version and its value.
class SaveText {
public:
    SaveText()
        : m_sName{},
          m_pText(nullptr),
          m_pDocument(nullptr),
          m_pVersion(nullptr),
          m_pDamage(nullptr),
          m_bSealed(false) {}
    ~SaveText() {
        delete m_pDocument;
        delete[] m_pText;
    }
    SaveText(SaveText const&) = delete;
    SaveText& operator=(SaveText const&) = delete;

    // Reads the named file of the player's save location; false when it does not exist.
    bool Read(char const* const name) {
        str::cpy(m_sName, sizeof(m_sName), name);
        int size = 0;
        m_pText = io::KeptFile::ReadWhole(name, &size);
        if (m_pText == nullptr) {
            return false;
        }
        int sealed = size;
        io::KeptFile::eSeal const seal = io::KeptFile::CheckSeal(m_pText, size, &sealed);
        if (seal == io::KeptFile::kSealBroken) {
            m_pDamage = "its seal does not match its text";
            return true;
        }
        m_bSealed = seal == io::KeptFile::kSealHolds;
        m_pDocument = new xml::Document(m_pText, sealed, name);
        xml::Element* const top = m_pDocument->m_pRoot->m_pChild;
        xml::Element* const version = top != nullptr ? top->m_pChild : nullptr;
        if (top == nullptr || !xml::Document::EndsWithClosingTag(m_pText, sealed, top->m_pName)) {
            m_pDamage = "cut off, or damaged at its end";
        } else if (m_pDocument->HasStopped()) {
            m_pDamage = "its parse stopped";
        } else if (version == nullptr || str::icmp(version->m_pName, "m_sVersion") != 0 ||
                   version->GetAttribute("value") == nullptr) {
            m_pDamage = "it does not open with its version";
        } else {
            m_pVersion = version;
        }
        return true;
    }

    char const* GetName() const { return m_sName; }
    xml::Document const* GetDocument() const { return m_pDocument; }
    // The version element of a whole text; null when it is damaged or missing.
    xml::Element* GetVersion() const { return m_pVersion; }
    bool IsOfVersion(char const* const version) const {
        return m_pVersion != nullptr && str::cmp(m_pVersion->GetAttribute("value"), version) == 0;
    }
    // What damages a text read; null when it is whole or missing.
    char const* GetDamage() const { return m_pDamage; }

    // The state of a track in a whole text. A sealed text holds what the writer wrote: each
    // track it holds is whole. The track checks judge a text without a seal, naming what is
    // wrong in a debug line when report is set.
    TrackState GetTrackState(char const* const track, bool const report) const {
        if (!m_bSealed) {
            return ReadTrackState(*m_pVersion, track, report ? m_sName : nullptr);
        }
        return m_pVersion->IterateChildren(nullptr, track) != nullptr ? kTrackWhole : kTrackAbsent;
    }

private:
    char m_sName[io::File::MAX_FILENAME_LENGTH];
    char* m_pText;
    xml::Document* m_pDocument;
    xml::Element* m_pVersion;
    char const* m_pDamage;
    bool m_bSealed;  // its seal holds
};

// A track of the save and the text it is taken from.
struct TrackChoice {
    char const* m_sName;
    TrackSource m_eSource;
};

}  // namespace

// The curriculum save as read once at a start from the player's save location: "Curric.save",
// or its copy when the file is damaged or missing. A track damaged or missing in a file without
// a seal but whole in the copy is taken from the copy. Nothing is taken from a damaged text or
// a damaged track; only when neither text holds the track whole is the child placed by the
// grade. What is damaged is named once, here.
class LevelManager::CurricSave {
public:
    explicit CurricSave(LevelManager const& manager)
        : m_pVersionText(manager.m_sVersion),
          m_bAchievements(manager.GetLevel().GetAchievements() != nullptr),
          m_pMain(nullptr),
          m_pOther(nullptr),
          m_pTrack(nullptr),
          m_bOtherVersion(false) {
        TrackName(manager.m_iTrack, m_sTrack);
        bool const fileExists = m_cFile.Read(kSaveName);
        bool const fileRead = m_cFile.IsOfVersion(m_pVersionText);
        // The copy is needed when the file is damaged, or when one of its tracks is not whole.
        bool copyExists = false;
        if (m_cFile.GetVersion() == nullptr || (fileRead && !HoldsEveryTrackWhole())) {
            char copy[io::File::MAX_FILENAME_LENGTH];
            copyExists =
                io::KeptFile::GetCopyName(kSaveName, copy, sizeof(copy)) && m_cCopy.Read(copy);
        }
        if (m_cFile.GetVersion() != nullptr) {
            m_pMain = &m_cFile;
            if (fileRead && m_cCopy.IsOfVersion(m_pVersionText)) {
                m_pOther = &m_cCopy;
            }
        } else if (m_cCopy.GetVersion() != nullptr) {
            if (fileExists) {
                DebugPrintf("%s is damaged (%s); its copy %s is read\n", kSaveName,
                            m_cFile.GetDamage(), m_cCopy.GetName());
            } else {
                DebugPrintf("%s is missing; its copy %s is read\n", kSaveName, m_cCopy.GetName());
            }
            m_pMain = &m_cCopy;
        } else if (fileExists || copyExists) {
            DebugPrintf(
                "%s and its copy are damaged or missing (the file: %s; the copy: %s); the child is "
                "placed by the grade\n",
                kSaveName, fileExists ? m_cFile.GetDamage() : "missing",
                copyExists ? m_cCopy.GetDamage() : "missing");
        }
        if (m_pMain == nullptr) {
            return;
        }
        m_bOtherVersion = !m_pMain->IsOfVersion(m_pVersionText);
        if (m_bOtherVersion) {
            DebugPrintf(kOtherVersion);
            return;
        }
        ChooseTracks();
    }
    CurricSave(CurricSave const&) = delete;
    CurricSave& operator=(CurricSave const&) = delete;

    // The version element holding the track whole; null when no text holds it whole, or the
    // save is of another version.
    xml::Element const* GetTrack() const { return m_pTrack; }
    // A whole save of another version: nothing is read from it, and it is replaced whole.
    bool IsOtherVersion() const { return m_bOtherVersion; }

    // Puts the save to write together in the text read: every track it holds whole stays, one
    // damaged or missing in it but whole in the copy is taken from the copy, and one damaged in
    // both is dropped (this track is then written anew whole). Returns its version element to
    // bring this track up to date in, or null when there is no whole save of this version. Once.
    xml::Element* PutTogether(XmlEdit& edit) {
        if (m_pMain == nullptr || m_bOtherVersion) {
            return nullptr;
        }
        xml::Element* const version = m_pMain->GetVersion();
        for (unsigned i = 0; i < m_lTracks.m_uiCount; ++i) {
            TrackChoice const& choice = m_lTracks[i];
            if (choice.m_eSource == kFromMain) {
                continue;
            }
            RemoveTrack(*version, choice.m_sName, edit);
            if (choice.m_eSource == kFromOther) {
                xml::Element* const other = m_pOther->GetVersion();
                while (xml::Element* const set = other->IterateChildren(nullptr, choice.m_sName)) {
                    edit.Move(set, version);
                }
            }
        }
        return version;
    }
    xml::Document const* GetDocument() const {
        return m_pMain != nullptr ? m_pMain->GetDocument() : nullptr;
    }

private:
    // Whether the file is sealed or holds this track and every other one whole (the damage is
    // named later, when a track is taken from one text or the other).
    bool HoldsEveryTrackWhole() const {
        if (m_cFile.GetTrackState(m_sTrack, false) != kTrackWhole) {
            return false;  // also when it is missing: the copy may hold it
        }
        xml::Element const* const version = m_cFile.GetVersion();
        for (xml::Element const* set = version->IterateChildren(nullptr); set != nullptr;
             set = version->IterateChildren(set)) {
            if (IsTrackName(set->m_pName) &&
                m_cFile.GetTrackState(set->m_pName, false) != kTrackWhole) {
                return false;
            }
        }
        return true;
    }

    // Chooses the text each track of the save is taken from, naming what is damaged.
    void ChooseTracks() {
        Wug::List<char const*> names(8);
        AddTrackNames(*m_pMain->GetVersion(), names);
        if (m_pOther != nullptr) {
            AddTrackNames(*m_pOther->GetVersion(), names);
        }
        for (unsigned i = 0; i < names.m_uiCount; ++i) {
            char const* const track = names[i];
            bool const current = str::icmp(track, m_sTrack) == 0;
            TrackState const inMain = m_pMain->GetTrackState(track, true);
            TrackState const inOther =
                m_pOther != nullptr ? m_pOther->GetTrackState(track, true) : kTrackAbsent;
            // Another track's ladder is unknown here; it may keep no achievements.
            TrackSource const source =
                ChooseTrack(inMain, inOther, current ? m_bAchievements : false);
            if (source == kFromOther) {
                DebugPrintf("%s: %s is read from %s\n", kSaveName, track, m_pOther->GetName());
            } else if (source == kFromNeither) {
                DebugPrintf("%s: %s is damaged in the file and its copy; it is %s\n", kSaveName,
                            track,
                            current ? "written anew, the child placed by the grade" : "dropped");
            }
            if (current && source != kFromNeither) {
                m_pTrack = (source == kFromMain ? m_pMain : m_pOther)->GetVersion();
            }
            m_lTracks.Add(TrackChoice{track, source});
        }
    }

    // The names of the version element's tracks not yet listed, each once.
    static void AddTrackNames(xml::Element const& version, Wug::List<char const*>& names) {
        for (xml::Element const* set = version.IterateChildren(nullptr); set != nullptr;
             set = version.IterateChildren(set)) {
            if (!IsTrackName(set->m_pName)) {
                continue;
            }
            bool listed = false;
            for (unsigned i = 0; i < names.m_uiCount && !listed; ++i) {
                listed = str::icmp(names[i], set->m_pName) == 0;
            }
            if (!listed) {
                names.Add(set->m_pName);
            }
        }
    }

    static void RemoveTrack(xml::Element& version, char const* const track, XmlEdit& edit) {
        while (xml::Element* const set = version.IterateChildren(nullptr, track)) {
            edit.Remove(set);
        }
    }

    char const* const m_pVersionText;
    bool const m_bAchievements;
    char m_sTrack[32];
    SaveText m_cFile;
    SaveText m_cCopy;
    SaveText* m_pMain;   // the text read: the file when whole, else the copy when whole
    SaveText* m_pOther;  // the copy, when the file is read and the copy is whole and of its version
    xml::Element* m_pTrack;
    bool m_bOtherVersion;
    Wug::List<TrackChoice> m_lTracks{8};  // every track of either text, and where it is taken from
};

void tAssesmentState::ToXMLNode(xml::Element* const element, XmlEdit& edit) const {
    char texts[kCountCount][kNumberSize];
    Counts(*this, texts);
    if (element->m_pAttribute == nullptr) {
        for (int i = 0; i < kCountCount; ++i) {
            edit.AddAttribute(element, kCountNames[i], texts[i]);
        }
        return;
    }
    xml::Attribute* const first = element->m_pAttribute;
    for (xml::Attribute* attribute = first; attribute != nullptr;) {
        for (int i = 0; i < kCountCount; ++i) {
            if (str::icmp(attribute->m_pName, kCountNames[i]) == 0) {
                edit.SetValue(attribute, texts[i]);
            }
        }
        attribute = attribute->m_pNext != first ? attribute->m_pNext : nullptr;
    }
}

LevelManager::LevelManager(int const track)
    : m_iGradeOnProfile(kNoSavedGrade), m_iTrack(track), m_sVersion{} {
    {
        xml::Document const curriculum(kCurriculumFile, false);
        m_cSublevelSet.Init(curriculum, track);
    }
    if (CLogger::m_pInstance != nullptr) {
        str::cpy(m_sVersion, sizeof(m_sVersion), CLogger::m_pInstance->m_szVersion);
    }
    // The save is read once here, and every step of the start takes what it needs from it.
    CurricSave save(*this);
    GetGradeToCheck(save);
    int const profileGrade = GetProfileGrade();
    DebugPrintf("m_iGradeOnProfile = %d\n", m_iGradeOnProfile);
    DebugPrintf("iProfileGrade = %d\n", profileGrade);
    if (profileGrade != m_iGradeOnProfile && m_cSublevelSet.m_cLevel.ResetWithBASEGradeChange()) {
        m_iGradeOnProfile = profileGrade;
        m_cSublevelSet.NewProfileGrade(profileGrade);
    } else {
        LoadFromXML(save);
        if (CheckSessionID(save)) {
            m_cSublevelSet.CheckForUnbeatenMilestoneLevel();
        } else {
            m_cSublevelSet.CheckMilestoneLevel(true);
        }
    }
    DebugPrintf("Preparing to save\n");
    SaveToXML(save);
    DebugPrintf("saved\n");
}

LevelManager::~LevelManager() {
    SaveToXML();
}

bool LevelManager::QuestionAnswered(bool const correct, char const* const question,
                                    char const* const answer, int const number,
                                    bool const assess) {
    DebugPrintf("Question answered: %s\n", correct ? "CA" : "WA");
    if (!assess) {
        if (CLogger::m_pInstance != nullptr) {
            CLogger::m_pInstance->LogUserAnswer(correct, question, answer, number);
        }
        return false;
    }
    bool const changed = m_cSublevelSet.QuestionAnswered(correct, question, answer, number);
    if (changed) {
        DebugPrintf("Sublevel changed to %s\n", m_cSublevelSet.m_cLevel.GetSublevelName());
    }
    return changed;
}

void LevelManager::ForceSublevel(int const i) {
    char const* const name =
        i >= 0 ? m_cSublevelSet.m_cLevel.GetSublevelName(static_cast<unsigned>(i)) : "";
    DebugPrintf("ForceSublevel called for level %s\n", name);
    m_cSublevelSet.m_cJudge.ClearAssessment();
    m_cSublevelSet.m_cLevel.SetSublevel(i);
}

int LevelManager::GetProfileGrade() const {
    unsigned const grade = Qorv::CPlayerProfile(Qorv::CSystem().GetCurrentPlayerID()).GetGrade();
    return grade == kProfilePreKGrade ? 0 : static_cast<int>(grade) + 1;
}

bool LevelManager::SaveExists() const {
    return io::File::ExistsOnDisk(kSaveName, true, false);
}

void LevelManager::GetGradeToCheck(CurricSave const& save) {
    m_iGradeOnProfile = kNoSavedGrade;
    xml::Element const* const version = save.GetTrack();
    bool found = false;
    if (version != nullptr) {
        char name[32];
        TrackName(m_iTrack, name);
        for (xml::Element const* set = version->IterateChildren(nullptr, name); set != nullptr;
             set = version->IterateChildren(set, name)) {
            for (xml::Element const* grade = set->IterateChildren(nullptr, "m_iGradeOnProfile");
                 grade != nullptr; grade = set->IterateChildren(grade, "m_iGradeOnProfile")) {
                m_iGradeOnProfile = grade->GetAttributeInt("value");
                found = true;
            }
        }
    }
    if (!found) {
        m_cSublevelSet.m_cLevel.FirstTimeRound();
    }
}

bool LevelManager::CheckSessionID() const {
    CurricSave const save(*this);
    return CheckSessionID(save);
}

bool LevelManager::CheckSessionID(CurricSave const& save) const {
    xml::Element const* const version = save.GetTrack();
    if (version == nullptr) {
        return false;
    }
    char name[32];
    TrackName(m_iTrack, name);
    char session[kNumberSize];
    str::print(session, sizeof(session), "%d", SessionID());
    for (xml::Element const* set = version->IterateChildren(nullptr, name); set != nullptr;
         set = version->IterateChildren(set, name)) {
        xml::Element const* const id = set->FindChild("m_iSessionID");
        if (id != nullptr) {
            xml::Attribute const* const first = id->m_pAttribute;
            return first != nullptr && first->m_pValue != nullptr &&
                   str::cmp(first->m_pValue, session) == 0;
        }
    }
    return false;
}

void LevelManager::LoadFromXML(CurricSave const& save) {
    xml::Element const* const version = save.GetTrack();
    if (version == nullptr) {
        return;
    }
    char name[32];
    TrackName(m_iTrack, name);
    AutoSubleveler& judge = m_cSublevelSet.m_cJudge;
    for (xml::Element const* set = version->IterateChildren(nullptr, name); set != nullptr;
         set = version->IterateChildren(set, name)) {
        for (xml::Element const* child = set->IterateChildren(nullptr); child != nullptr;
             child = set->IterateChildren(child)) {
            if (str::icmp(child->m_pName, "AssessmentState") == 0) {
                judge.m_tState.m_iQuestionsThisEval = child->GetAttributeInt(kCountNames[0]);
                judge.m_tState.m_iCAsThisEval = child->GetAttributeInt(kCountNames[1]);
                judge.m_tState.m_iCAsInARow = child->GetAttributeInt(kCountNames[2]);
                judge.m_tState.m_iWAsInARow = child->GetAttributeInt(kCountNames[3]);
                judge.m_iWrongTries = 0;
            } else if (str::icmp(child->m_pName, "m_iSublevel") == 0) {
                m_cSublevelSet.m_cLevel.SetSublevel(child->GetAttributeInt("value"));
            } else if (str::icmp(child->m_pName, "m_piAchieveArray") == 0) {
                m_cSublevelSet.SetAchievementsFromXMLNode(child);
            }
        }
    }
}

bool LevelManager::CreateCurricSave() {
    return WriteSave(kSaveName, true);
}

bool LevelManager::CopyCurricSave(char const* const name) {
    return WriteSave(name, false);
}

// Formats the whole file first and writes it only when every piece could be written, through
// the platform's atomic writing: an old save is replaced by a whole new one or not at all. The
// player's own save (own) holds the session id and is written with its copy; a copy for
// elsewhere is written alone, without the session id.
bool LevelManager::WriteSave(char const* const name, bool const own) {
    io::File* const text = io::File::OpenInMemory(io::File::kWriteBinary, 1024);
    xml::Writer writer(text);
    char track[32];
    TrackName(m_iTrack, track);
    CurricularLevel const& level = m_cSublevelSet.m_cLevel;
    tAssesmentState const& state = m_cSublevelSet.m_cJudge.m_tState;
    char counts[kCountCount][kNumberSize];
    Counts(state, counts);
    Wug::List<char const*> names(kCountCount);
    Wug::List<char const*> values(kCountCount);
    for (int i = 0; i < kCountCount; ++i) {
        names.Add(kCountNames[i]);
        values.Add(counts[i]);
    }
    writer.WriteElement("CurriculumStatusSaveFile", false, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr);
    text->Write("\n", 1);
    writer.WriteElement("m_sVersion", false, "value", m_sVersion, nullptr, nullptr, nullptr,
                        nullptr);
    text->Write("\n", 1);
    writer.WriteElement(track, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    text->Write("\n", 1);
    writer.WriteElement("AssessmentState", true, names, values);
    text->Write("\n", 1);
    if (level.GetAchievements() != nullptr) {
        m_cSublevelSet.GetAchievementsAsXMLString(writer);
        text->Write("\n", 1);
    }
    WriteValue(writer, "m_iSublevel", level.GetSublevelNum());
    WriteValue(writer, "m_iSavedJUBLevel", -1);
    WriteValue(writer, "m_iGradeOnProfile", m_iGradeOnProfile);
    if (own) {
        WriteValue(writer, "m_iSessionID", SessionID());
    }
    writer.WriteClosingTag(track);
    text->Write("\n", 1);
    writer.WriteClosingTag("m_sVersion");
    text->Write("\n", 1);
    writer.WriteClosingTag("CurriculumStatusSaveFile");
    text->Write("\n", 1);
    bool written = !writer.HasFailed();
    if (written) {
        if (!IsGuest()) {
            // A fresh profile's directory is made by its first save.
            BaseUtils::Instance()->CreateDirectory(
                CSystemData::Instance()->GetDataProfileGamePath(Qorv::CSystem().GetCurrentPlayerID()));
        }
        int const size = text->GetSize();
        written = own ? io::KeptFile::Write(name, text->GetMemFileBufferPtr(), size)
                      : io::KeptFile::WriteWhole(name, text->GetMemFileBufferPtr(), size);
    }
    io::File::Close(text);
    if (!written) {
        DebugPrintf("%s could not be written whole; the old file stays\n", name);
    }
    return written;
}

void LevelManager::SaveToXML() {
    if (IsGuest()) {
        return;
    }
    CurricSave save(*this);
    SaveToXML(save);
}

void LevelManager::SaveToXML(CurricSave& save) {
    if (IsGuest()) {
        return;
    }
    // Without a whole save of this version the save is written anew from the current state.
    // Otherwise every whole track stays, and this one is brought up to date where it is whole
    // or written anew where no text holds it whole: bringing up to date only the values a
    // damaged track still holds would keep it without the child's place for good.
    XmlEdit edit;
    xml::Element* const version = save.PutTogether(edit);
    if (version == nullptr) {
        CreateCurricSave();
        return;
    }
    CurricularLevel const& level = m_cSublevelSet.m_cLevel;
    tAssesmentState const& state = m_cSublevelSet.m_cJudge.m_tState;
    char sublevel[kNumberSize];
    char grade[kNumberSize];
    char session[kNumberSize];
    str::print(sublevel, sizeof(sublevel), "%d", level.GetSublevelNum());
    str::print(grade, sizeof(grade), "%d", m_iGradeOnProfile);
    str::print(session, sizeof(session), "%d", SessionID());
    char track[32];
    TrackName(m_iTrack, track);
    bool found = false;
    bool achievements = false;
    for (xml::Element* set = version->IterateChildren(nullptr, track); set != nullptr;
         set = version->IterateChildren(set, track)) {
        for (xml::Element* child = set->IterateChildren(nullptr); child != nullptr;
             child = set->IterateChildren(child)) {
            char const* const kind = child->m_pName;
            bool known = true;
            if (str::icmp(kind, "m_piAchieveArray") == 0) {
                m_cSublevelSet.GetAchievementsAsXMLNode(child, edit);
                achievements = true;
            } else if (str::icmp(kind, "AssessmentState") == 0) {
                state.ToXMLNode(child, edit);
            } else if (str::icmp(kind, "m_iSavedJUBLevel") == 0) {
                ReplaceFirstValue(child, "-1", edit);
            } else if (str::icmp(kind, "m_iSublevel") == 0) {
                ReplaceFirstValue(child, sublevel, edit);
            } else if (str::icmp(kind, "m_iSessionID") == 0) {
                ReplaceFirstValue(child, session, edit);
            } else if (str::icmp(kind, "m_iGradeOnProfile") == 0) {
                ReplaceFirstValue(child, grade, edit);
            } else {
                known = false;
            }
            found = found || known;
        }
    }
    if (!found) {
        xml::Element* const set = edit.InsertFirstChild(version, track);
        state.ToXMLNode(edit.AppendChild(set, "AssessmentState"), edit);
        m_cSublevelSet.GetAchievementsAsXMLNode(edit.AppendChild(set, "m_piAchieveArray"), edit);
        edit.AddAttribute(edit.AppendChild(set, "m_iSavedJUBLevel"), "value", "-1");
        edit.AddAttribute(edit.AppendChild(set, "m_iSublevel"), "value", sublevel);
        edit.AddAttribute(edit.AppendChild(set, "m_iSessionID"), "value", session);
        edit.AddAttribute(edit.AppendChild(set, "m_iGradeOnProfile"), "value", grade);
    }
    if (found && !achievements && level.GetAchievements() != nullptr) {
        // A ladder that gained achievements since its track was saved.
        xml::Element* const set = version->IterateChildren(nullptr, track);
        m_cSublevelSet.GetAchievementsAsXMLNode(edit.AppendChild(set, "m_piAchieveArray"), edit);
    }
    // What a text without a seal holds beside the values read may be more than the writer
    // writes: a save that cannot be written so is written anew from the current state instead,
    // so that the child's place is always saved.
    Wug::ExpList<char> text(1024);
    if (!save.GetDocument()->Format(text) ||
        !io::KeptFile::Write(kSaveName, text.m_pData, static_cast<int>(text.m_uiCount))) {
        DebugPrintf("%s: the save put together could not be written; it is written anew\n",
                    kSaveName);
        CreateCurricSave();
    }
}
