// The curriculum save's format, read and judged, and put together to be written again.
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
// and the next save replaces it whole. Each save is written whole to the file and then to its
// copy. A text whose seal holds is taken as written; one whose seal is broken is damaged, and
// read from the other. A text without a seal (written before saves were sealed) is judged by its
// structure and its tracks, and a track damaged in the file but whole in the copy is read from
// the copy; such a text is sealed at its next save. A file without a seal beside a copy whose
// seal holds is not one of this release's writes (the file is written first): the copy is read.
// When neither text is sealed whole, each is judged as one without a seal, the file first.
#include "learning/CurricSave.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "io/IO_KeptFile.h"
#include "learning/XmlEdit.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstring>

namespace {

char const kOtherVersion[] = "Invalid or Old version number - not a valid save file\n";
char const kSealBroken[] = "its seal does not match its text";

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
    for (int i = 0; i < CurricSave::kCountCount; ++i) {
        if (!str::readsWholeInt(element.GetAttribute(CurricSave::kCountNames[i]))) {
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

// Where a track is taken from: the text read while it holds it whole, else the other's. A ladder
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

// The names of the version element's tracks not yet listed, each once.
void AddTrackNames(xml::Element const& version, Wug::List<char const*>& names) {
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

void RemoveTrack(xml::Element& version, char const* const track, XmlEdit& edit) {
    while (xml::Element* const set = version.IterateChildren(nullptr, track)) {
        edit.Remove(set);
    }
}

}  // namespace

// One text of the curriculum save, the file or its copy, taken whole or not at all. A text
// whose seal holds is exactly what the writer wrote. Its structure is damaged when it does not
// end with its top element's closing tag (cut off while it was written, or damaged since), when
// its text stops the parse before that tag, or when its top element does not open with the
// version and its value. A text whose seal is broken is damaged, and its structure is judged all
// the same, for when neither text is sealed whole.
class CurricSave::SaveText {
public:
    SaveText()
        : m_sName{},
          m_pText(nullptr),
          m_iSealed(0),
          m_pDocument(nullptr),
          m_pVersion(nullptr),
          m_pDamage(nullptr),
          m_bSealed(false),
          m_bSealBroken(false) {}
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
        io::KeptFile::eSeal const seal = io::KeptFile::CheckSeal(m_pText, size, &m_iSealed);
        m_bSealed = seal == io::KeptFile::kSealHolds;
        m_bSealBroken = seal == io::KeptFile::kSealBroken;
        m_pDocument = new xml::Document(m_pText, m_iSealed, name);
        xml::Element* const top = m_pDocument->m_pRoot->m_pChild;
        xml::Element* const version = top != nullptr ? top->m_pChild : nullptr;
        if (top == nullptr ||
            !xml::Document::EndsWithClosingTag(m_pText, m_iSealed, top->m_pName)) {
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
    // The version element of a text whole by its structure, its seal aside; null when it is
    // damaged so or missing.
    xml::Element* GetVersion() const { return m_pVersion; }
    bool IsOfVersion(char const* const version) const {
        return m_pVersion != nullptr && str::cmp(m_pVersion->GetAttribute("value"), version) == 0;
    }
    // Its seal holds, and it is whole.
    bool IsSealedWhole() const { return m_bSealed && m_pVersion != nullptr; }
    bool HasBrokenSeal() const { return m_bSealBroken; }
    // What damages a text read: its seal first; null when it is whole or missing.
    char const* GetDamage() const { return m_bSealBroken ? kSealBroken : m_pDamage; }
    // What damages its structure; else, for a text not sealed whole, what its seal lacks.
    char const* GetStructureDamage() const {
        if (m_pDamage != nullptr) {
            return m_pDamage;
        }
        return m_bSealBroken ? kSealBroken : "it has no seal";
    }
    // The same text as the other's, each without its seal.
    bool HoldsTextOf(SaveText const& other) const {
        return m_pText != nullptr && other.m_pText != nullptr && m_iSealed == other.m_iSealed &&
               std::memcmp(m_pText, other.m_pText, static_cast<std::size_t>(m_iSealed)) == 0;
    }

    // The state of a track in a text whole by its structure. A sealed text holds what the writer
    // wrote: each track it holds is whole. The track checks judge any other, naming what is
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
    int m_iSealed;  // the size of the text before its seal, the whole text's without one
    xml::Document* m_pDocument;
    xml::Element* m_pVersion;
    char const* m_pDamage;  // what damages its structure
    bool m_bSealed;         // its seal holds
    bool m_bSealBroken;
};

char const* const CurricSave::kCountNames[kCountCount] = {"m_iQuestionsThisEval", "m_iCAsThisEval",
                                                          "m_iCAsInARow", "m_iWAsInARow"};

void CurricSave::TrackName(int const track, char (&out)[32]) {
    str::print(out, sizeof(out), "m_iSublevelSet%d", track);
}

CurricSave::CurricSave(char const* const name, char const* const version, int const track,
                       bool const achievements)
    : m_pName(name),
      m_pVersionText(version),
      m_bAchievements(achievements),
      m_sTrack{},
      m_pFile(new SaveText),
      m_pCopy(new SaveText),
      m_pMain(nullptr),
      m_pOther(nullptr),
      m_pTrack(nullptr),
      m_bOtherVersion(false) {
    TrackName(track, m_sTrack);
    bool const fileExists = m_pFile->Read(name);
    // A file sealed whole is read alone, unless it lacks this track, which the copy may hold.
    bool copyExists = false;
    if (!m_pFile->IsSealedWhole() ||
        (m_pFile->IsOfVersion(version) && m_pFile->GetTrackState(m_sTrack, false) != kTrackWhole)) {
        char copy[io::File::MAX_FILENAME_LENGTH];
        copyExists = io::KeptFile::GetCopyName(name, copy, sizeof(copy)) && m_pCopy->Read(copy);
    }
    ChooseTexts(fileExists, copyExists);
    if (m_pMain == nullptr) {
        return;
    }
    m_bOtherVersion = !m_pMain->IsOfVersion(version);
    if (m_bOtherVersion) {
        DebugPrintf(kOtherVersion);
        return;
    }
    ChooseTracks();
}

CurricSave::~CurricSave() {
    delete m_pCopy;
    delete m_pFile;
}

void CurricSave::ChooseTexts(bool const fileExists, bool const copyExists) {
    SaveText const& file = *m_pFile;
    SaveText const& copy = *m_pCopy;
    // Neither sealed whole: each is judged as a text written before saves were sealed.
    bool const judged = !file.IsSealedWhole() && !copy.IsSealedWhole();
    if (!judged) {
        m_pMain = file.IsSealedWhole() ? m_pFile : m_pCopy;
    } else if (file.GetVersion() != nullptr) {
        m_pMain = m_pFile;
    } else if (copy.GetVersion() != nullptr) {
        m_pMain = m_pCopy;
    }
    if (m_pMain == m_pFile && file.IsOfVersion(m_pVersionText) &&
        copy.IsOfVersion(m_pVersionText)) {
        m_pOther = m_pCopy;
    }
    char const* const fileState = fileExists ? file.GetStructureDamage() : "missing";
    char const* const copyState = copyExists ? copy.GetStructureDamage() : "missing";
    if (m_pMain == nullptr) {
        if (fileExists || copyExists) {
            DebugPrintf(
                "%s and its copy are damaged or missing (the file: %s; the copy: %s); the child "
                "is placed by the grade\n",
                m_pName, fileState, copyState);
        }
    } else if (judged && (file.HasBrokenSeal() || copy.HasBrokenSeal())) {
        DebugPrintf(
            "%s: neither it nor its copy is sealed whole (the file: %s; the copy: %s); each is "
            "judged by its structure, track by track, the file first\n",
            m_pName, fileState, copyState);
    } else if (m_pMain == m_pCopy && !fileExists) {
        DebugPrintf("%s is missing; its copy %s is read\n", m_pName, copy.GetName());
    } else if (m_pMain == m_pCopy && !file.HoldsTextOf(copy)) {
        // A file without a seal beside a copy sealed whole is not one of this release's writes.
        char const* const why = file.GetDamage() != nullptr
                                    ? file.GetDamage()
                                    : "it has no seal, and its copy is sealed over another text";
        DebugPrintf("%s is damaged (%s); its copy %s is read\n", m_pName, why, copy.GetName());
    }
}

bool CurricSave::IsCurrentTrack(char const* const name) const {
    return str::icmp(name, m_sTrack) == 0;
}

void CurricSave::ChooseTracks() {
    Wug::List<char const*> names(8);
    AddTrackNames(*m_pMain->GetVersion(), names);
    if (m_pOther != nullptr) {
        AddTrackNames(*m_pOther->GetVersion(), names);
    }
    for (unsigned i = 0; i < names.m_uiCount; ++i) {
        char const* const track = names[i];
        bool const current = IsCurrentTrack(track);
        TrackState const inMain = m_pMain->GetTrackState(track, true);
        TrackState const inOther =
            m_pOther != nullptr ? m_pOther->GetTrackState(track, true) : kTrackAbsent;
        // Another track's ladder is unknown here; it may keep no achievements.
        TrackSource const source = ChooseTrack(inMain, inOther, current ? m_bAchievements : false);
        if (source == kFromOther) {
            DebugPrintf("%s: %s is read from %s\n", m_pName, track, m_pOther->GetName());
            m_lFromOther.Add(track);
        } else if (source == kFromNeither) {
            DebugPrintf("%s: %s is damaged in the file and its copy; it is %s\n", m_pName, track,
                        current ? "written anew, the child placed by the grade" : "dropped");
            m_lDropped.Add(track);
        }
        if (current && source != kFromNeither) {
            m_pTrack = (source == kFromMain ? m_pMain : m_pOther)->GetVersion();
        }
    }
}

xml::Element* CurricSave::PutTogether(XmlEdit& edit) {
    if (m_pMain == nullptr || m_bOtherVersion) {
        return nullptr;
    }
    xml::Element* const version = m_pMain->GetVersion();
    for (unsigned i = 0; i < m_lDropped.m_uiCount; ++i) {
        RemoveTrack(*version, m_lDropped[i], edit);
    }
    for (unsigned i = 0; i < m_lFromOther.m_uiCount; ++i) {
        char const* const track = m_lFromOther[i];
        RemoveTrack(*version, track, edit);
        xml::Element* const other = m_pOther->GetVersion();
        while (xml::Element* const set = other->IterateChildren(nullptr, track)) {
            edit.Move(set, version);
        }
    }
    return version;
}

xml::Document const* CurricSave::GetDocument() const {
    return m_pMain != nullptr ? m_pMain->GetDocument() : nullptr;
}

void CurricSave::KeepWritableTracks(xml::Document& fresh, XmlEdit& edit) {
    xml::Element* const top = fresh.m_pRoot->m_pChild;
    xml::Element* const into = top != nullptr ? top->m_pChild : nullptr;
    xml::Element* const version = m_pMain != nullptr ? m_pMain->GetVersion() : nullptr;
    if (into == nullptr || version == nullptr) {
        return;
    }
    // Listed first: each is taken out of the version element as it is moved.
    Wug::List<xml::Element*> tracks(8);
    for (xml::Element* set = version->IterateChildren(nullptr); set != nullptr;
         set = version->IterateChildren(set)) {
        if (IsTrackName(set->m_pName) && !IsCurrentTrack(set->m_pName)) {
            tracks.Add(set);
        }
    }
    for (unsigned i = 0; i < tracks.m_uiCount; ++i) {
        edit.Move(tracks[i], into);
        Wug::ExpList<char> text(1024);
        if (!fresh.Format(text)) {
            edit.Remove(tracks[i]);
            DebugPrintf("%s: %s cannot be written so that it reads back; it is dropped\n", m_pName,
                        tracks[i]->m_pName);
        }
    }
}
