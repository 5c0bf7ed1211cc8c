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
// A save of another version text is not read, and the next save replaces it whole.
#include "learning/LevelManager.h"

#include "BaseUtils.h"
#include "CSystemData.h"
#include "Qorv/CPlayerProfile.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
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

// The children of a track element that every save of the track holds; the session id is left
// out, as a copy of the save is written without it.
constexpr int kValueCount = 5;
char const* const kValueNames[kValueCount] = {"AssessmentState", "m_iSublevel", "m_iSavedJUBLevel",
                                              "m_iGradeOnProfile", "m_piAchieveArray"};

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

// The curriculum save as read from the player's save location. Only a whole file is read: one
// that does not end with its top element's closing tag (cut off while it was written, or damaged
// since), or whose text stops the parse before that tag, counts as damaged, and nothing is taken
// from it.
class CurricSave {
public:
    CurricSave() : m_pText(nullptr), m_pDocument(nullptr) {
        io::File* const file =
            io::File::ExistsOnDisk(LevelManager::kSaveName, true, false)
                ? io::File::Open(LevelManager::kSaveName, io::File::kReadBinary, true)
                : nullptr;
        if (file == nullptr) {
            return;
        }
        int size = 0;
        m_pText = file->ReadWholeFile(&size);
        io::File::Close(file);
        m_pDocument = new xml::Document(m_pText, size, LevelManager::kSaveName);
        xml::Element const* const top = m_pDocument->m_pRoot->m_pChild;
        if (top == nullptr || !xml::Document::EndsWithClosingTag(m_pText, size, top->m_pName)) {
            DebugPrintf("%s is damaged or cut off; it is not read\n", LevelManager::kSaveName);
        } else if (m_pDocument->HasStopped()) {
            DebugPrintf("%s is damaged (its parse stopped); it is not read\n",
                        LevelManager::kSaveName);
        } else {
            return;
        }
        delete m_pDocument;
        m_pDocument = nullptr;
    }
    ~CurricSave() {
        delete m_pDocument;
        delete[] m_pText;
    }
    CurricSave(CurricSave const&) = delete;
    CurricSave& operator=(CurricSave const&) = delete;

    // The parsed save; null when it does not exist or is not whole.
    xml::Document* GetDocument() const { return m_pDocument; }

private:
    char* m_pText;
    xml::Document* m_pDocument;
};

}  // namespace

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
    GetGradeToCheck();
    int const profileGrade = GetProfileGrade();
    DebugPrintf("m_iGradeOnProfile = %d\n", m_iGradeOnProfile);
    DebugPrintf("iProfileGrade = %d\n", profileGrade);
    if (profileGrade != m_iGradeOnProfile && m_cSublevelSet.m_cLevel.ResetWithBASEGradeChange()) {
        m_iGradeOnProfile = profileGrade;
        m_cSublevelSet.NewProfileGrade(profileGrade);
    } else {
        LoadFromXML();
        if (CheckSessionID()) {
            m_cSublevelSet.CheckForUnbeatenMilestoneLevel();
        } else {
            m_cSublevelSet.CheckMilestoneLevel(true);
        }
    }
    DebugPrintf("Preparing to save\n");
    SaveToXML();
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

void LevelManager::TrackName(char (&out)[32]) const {
    str::print(out, sizeof(out), "m_iSublevelSet%d", m_iTrack);
}

xml::Element* LevelManager::FindVersion(xml::Document const& save, bool* const otherVersion) const {
    *otherVersion = false;
    xml::Element const* const top = save.m_pRoot->m_pChild;
    xml::Element* const version = top != nullptr ? top->m_pChild : nullptr;
    if (version == nullptr || str::icmp(version->m_pName, "m_sVersion") != 0) {
        return nullptr;
    }
    char const* const value = version->GetAttribute("value");
    if (value == nullptr || str::cmp(value, m_sVersion) != 0) {
        *otherVersion = true;
        return nullptr;
    }
    return HoldsTrackWhole(*version) ? version : nullptr;
}

// Saving brings up to date only the values a track element holds: one that lost any of them
// would never get them back, so such a save is not read and is written anew whole.
bool LevelManager::HoldsTrackWhole(xml::Element const& version) const {
    // The achievements, last, are written only for a ladder that keeps a list of them.
    int const needed =
        m_cSublevelSet.m_cLevel.GetAchievements() != nullptr ? kValueCount : kValueCount - 1;
    char name[32];
    TrackName(name);
    xml::Element const* const first = version.IterateChildren(nullptr, name);
    if (first == nullptr) {
        return true;  // the track was never saved here; saving adds it
    }
    for (int i = 0; i < needed; ++i) {
        bool found = false;
        for (xml::Element const* set = first; set != nullptr && !found;
             set = version.IterateChildren(set, name)) {
            found = set->FindChild(kValueNames[i]) != nullptr;
        }
        if (!found) {
            DebugPrintf("%s is damaged (%s lacks %s); it is not read\n", kSaveName, name,
                        kValueNames[i]);
            return false;
        }
    }
    return true;
}

void LevelManager::GetGradeToCheck() {
    m_iGradeOnProfile = kNoSavedGrade;
    CurricSave const save;
    if (save.GetDocument() == nullptr) {
        m_cSublevelSet.m_cLevel.FirstTimeRound();
        return;
    }
    bool otherVersion = false;
    xml::Element const* const version = FindVersion(*save.GetDocument(), &otherVersion);
    bool found = false;
    if (version != nullptr) {
        char name[32];
        TrackName(name);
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
    CurricSave const save;
    if (save.GetDocument() == nullptr) {
        return false;
    }
    bool otherVersion = false;
    xml::Element const* const version = FindVersion(*save.GetDocument(), &otherVersion);
    if (version == nullptr) {
        return false;
    }
    char name[32];
    TrackName(name);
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

void LevelManager::LoadFromXML() {
    CurricSave const save;
    if (save.GetDocument() == nullptr) {
        return;
    }
    bool otherVersion = false;
    xml::Element const* const version = FindVersion(*save.GetDocument(), &otherVersion);
    if (version == nullptr) {
        if (otherVersion) {
            DebugPrintf(kOtherVersion);
        }
        return;
    }
    char name[32];
    TrackName(name);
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
// the platform's atomic writing: an old save is replaced by a whole new one or not at all.
bool LevelManager::WriteSave(char const* const name, bool const session) {
    io::File* const text = io::File::OpenInMemory(io::File::kWriteBinary, 1024);
    xml::Writer writer(text);
    char track[32];
    TrackName(track);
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
    if (session) {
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
        io::File* const file = io::File::Open(name, io::File::kWriteBinary, true);
        int const size = text->GetSize();
        written = file != nullptr &&
                  file->Write(text->GetMemFileBufferPtr(), size) == size;
        written = file != nullptr && io::File::Close(file) && written;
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
    // A damaged save is written anew from the current state: bringing up to date only the
    // values it still holds would keep it without the child's place for good.
    CurricSave const save;
    if (save.GetDocument() == nullptr) {
        CreateCurricSave();
        return;
    }
    bool otherVersion = false;
    xml::Element* const version = FindVersion(*save.GetDocument(), &otherVersion);
    if (version == nullptr) {
        if (otherVersion) {
            DebugPrintf(kOtherVersion);
        }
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
    TrackName(track);
    XmlEdit edit;
    bool found = false;
    for (xml::Element* set = version->IterateChildren(nullptr, track); set != nullptr;
         set = version->IterateChildren(set, track)) {
        for (xml::Element* child = set->IterateChildren(nullptr); child != nullptr;
             child = set->IterateChildren(child)) {
            char const* const kind = child->m_pName;
            bool known = true;
            if (str::icmp(kind, "m_piAchieveArray") == 0) {
                m_cSublevelSet.GetAchievementsAsXMLNode(child, edit);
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
    save.GetDocument()->UpdateFile(kSaveName, true);
}
