// The level manager: placing the child on the ladder, and writing the curriculum save, whose
// format CurricSave reads and puts together. Each save is written whole to "Curric.save" and then
// to "Curric.save.bak".
#include "learning/LevelManager.h"

#include "BaseUtils.h"
#include "CSystemData.h"
#include "Qorv/CPlayerProfile.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "io/IO_KeptFile.h"
#include "learning/CurricSave.h"
#include "learning/Logger.h"
#include "learning/XmlEdit.h"
#include "xml/Document.h"
#include "xml/Element.h"
#include "xml/Writer.h"

namespace {

constexpr unsigned kProfilePreKGrade = 255;
constexpr unsigned kNumberSize = 12;
constexpr int kCountCount = CurricSave::kCountCount;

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

}  // namespace

void tAssesmentState::ToXMLNode(xml::Element* const element, XmlEdit& edit) const {
    char texts[kCountCount][kNumberSize];
    Counts(*this, texts);
    if (element->m_pAttribute == nullptr) {
        for (int i = 0; i < kCountCount; ++i) {
            edit.AddAttribute(element, CurricSave::kCountNames[i], texts[i]);
        }
        return;
    }
    xml::Attribute* const first = element->m_pAttribute;
    for (xml::Attribute* attribute = first; attribute != nullptr;) {
        for (int i = 0; i < kCountCount; ++i) {
            if (str::icmp(attribute->m_pName, CurricSave::kCountNames[i]) == 0) {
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
    CurricSave save = ReadSave();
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

CurricSave LevelManager::ReadSave() const {
    return CurricSave(kSaveName, m_sVersion, m_iTrack, GetLevel().GetAchievements() != nullptr);
}

void LevelManager::GetGradeToCheck(CurricSave const& save) {
    m_iGradeOnProfile = kNoSavedGrade;
    xml::Element const* const version = save.GetTrack();
    bool found = false;
    if (version != nullptr) {
        char name[32];
        CurricSave::TrackName(m_iTrack, name);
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
    CurricSave const save = ReadSave();
    return CheckSessionID(save);
}

bool LevelManager::CheckSessionID(CurricSave const& save) const {
    xml::Element const* const version = save.GetTrack();
    if (version == nullptr) {
        return false;
    }
    char name[32];
    CurricSave::TrackName(m_iTrack, name);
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
    CurricSave::TrackName(m_iTrack, name);
    AutoSubleveler& judge = m_cSublevelSet.m_cJudge;
    for (xml::Element const* set = version->IterateChildren(nullptr, name); set != nullptr;
         set = version->IterateChildren(set, name)) {
        for (xml::Element const* child = set->IterateChildren(nullptr); child != nullptr;
             child = set->IterateChildren(child)) {
            if (str::icmp(child->m_pName, "AssessmentState") == 0) {
                char const* const* const names = CurricSave::kCountNames;
                judge.m_tState.m_iQuestionsThisEval = child->GetAttributeInt(names[0]);
                judge.m_tState.m_iCAsThisEval = child->GetAttributeInt(names[1]);
                judge.m_tState.m_iCAsInARow = child->GetAttributeInt(names[2]);
                judge.m_tState.m_iWAsInARow = child->GetAttributeInt(names[3]);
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

// Formats the whole file first and writes it only when every piece could be written. The
// player's own save (own) holds the session id and is written with its copy; a copy for
// elsewhere is written alone, without the session id.
bool LevelManager::WriteSave(char const* const name, bool const own) const {
    io::File* const text = io::File::OpenInMemory(io::File::kWriteBinary, 1024);
    bool written = FormSave(text, own);
    if (written) {
        written = WriteText(name, own, text->GetMemFileBufferPtr(), text->GetSize());
    } else {
        DebugPrintf("%s could not be written whole; the old file stays\n", name);
    }
    io::File::Close(text);
    return written;
}

bool LevelManager::FormSave(io::File* const text, bool const own) const {
    xml::Writer writer(text);
    char track[32];
    CurricSave::TrackName(m_iTrack, track);
    CurricularLevel const& level = m_cSublevelSet.m_cLevel;
    tAssesmentState const& state = m_cSublevelSet.m_cJudge.m_tState;
    char counts[kCountCount][kNumberSize];
    Counts(state, counts);
    Wug::List<char const*> names(kCountCount);
    Wug::List<char const*> values(kCountCount);
    for (int i = 0; i < kCountCount; ++i) {
        names.Add(CurricSave::kCountNames[i]);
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
    return !writer.HasFailed();
}

// Through the platform's atomic writing: the old file (and, for the player's own save, its copy)
// stays unless the new one was written whole.
bool LevelManager::WriteText(char const* const name, bool const own, void const* const text,
                             int const size) const {
    if (!IsGuest()) {
        // A fresh profile's directory is made by its first save.
        BaseUtils::Instance()->CreateDirectory(
            CSystemData::Instance()->GetDataProfileGamePath(Qorv::CSystem().GetCurrentPlayerID()));
    }
    bool const written =
        own ? io::KeptFile::Write(name, text, size) : io::KeptFile::WriteWhole(name, text, size);
    if (!written) {
        DebugPrintf(own ? "%s could not be written whole; the old file and its copy stay\n"
                        : "%s could not be written whole; the old file stays\n",
                    name);
    }
    return written;
}

void LevelManager::SaveToXML() {
    if (IsGuest()) {
        return;
    }
    CurricSave save = ReadSave();
    SaveToXML(save);
}

void LevelManager::SaveToXML(CurricSave& save) {
    if (IsGuest()) {
        return;
    }
    // Without a whole save of this version the save is written anew from the current state.
    XmlEdit edit;
    xml::Element* const version = save.PutTogether(edit);
    if (version == nullptr) {
        CreateCurricSave();
        return;
    }
    BringTrackUpToDate(*version, edit);
    // What a text without a seal holds beside the values read may be more than the writer
    // writes: a save that cannot be formed so is written anew from the current state, with every
    // other track that can be written, so that the child's place is always saved. A save formed
    // and not written (the flash full) leaves the file and its copy as they were.
    Wug::ExpList<char> text(1024);
    if (save.GetDocument()->Format(text)) {
        WriteText(kSaveName, true, text.m_pData, static_cast<int>(text.m_uiCount));
        return;
    }
    DebugPrintf(
        "%s: the save put together cannot be written so that it reads back; it is written anew "
        "with every track that can be\n",
        kSaveName);
    WriteAnew(save, edit);
}

// Every whole track stays, and this one is brought up to date where it is whole or written anew
// where no text holds it whole: bringing up to date only the values a damaged track still holds
// would keep it without the child's place for good.
void LevelManager::BringTrackUpToDate(xml::Element& version, XmlEdit& edit) const {
    CurricularLevel const& level = m_cSublevelSet.m_cLevel;
    tAssesmentState const& state = m_cSublevelSet.m_cJudge.m_tState;
    char sublevel[kNumberSize];
    char grade[kNumberSize];
    char session[kNumberSize];
    str::print(sublevel, sizeof(sublevel), "%d", level.GetSublevelNum());
    str::print(grade, sizeof(grade), "%d", m_iGradeOnProfile);
    str::print(session, sizeof(session), "%d", SessionID());
    char track[32];
    CurricSave::TrackName(m_iTrack, track);
    bool found = false;
    bool achievements = false;
    for (xml::Element* set = version.IterateChildren(nullptr, track); set != nullptr;
         set = version.IterateChildren(set, track)) {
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
        xml::Element* const set = edit.InsertFirstChild(&version, track);
        state.ToXMLNode(edit.AppendChild(set, "AssessmentState"), edit);
        m_cSublevelSet.GetAchievementsAsXMLNode(edit.AppendChild(set, "m_piAchieveArray"), edit);
        edit.AddAttribute(edit.AppendChild(set, "m_iSavedJUBLevel"), "value", "-1");
        edit.AddAttribute(edit.AppendChild(set, "m_iSublevel"), "value", sublevel);
        edit.AddAttribute(edit.AppendChild(set, "m_iSessionID"), "value", session);
        edit.AddAttribute(edit.AppendChild(set, "m_iGradeOnProfile"), "value", grade);
    }
    if (found && !achievements && level.GetAchievements() != nullptr) {
        // A ladder that gained achievements since its track was saved.
        xml::Element* const set = version.IterateChildren(nullptr, track);
        m_cSublevelSet.GetAchievementsAsXMLNode(edit.AppendChild(set, "m_piAchieveArray"), edit);
    }
}

// This track from the current state, as the writer writes a fresh save, and beside it every
// other track of the save put together with which the text can still be written.
void LevelManager::WriteAnew(CurricSave& save, XmlEdit& edit) const {
    io::File* const text = io::File::OpenInMemory(io::File::kWriteBinary, 1024);
    Wug::ExpList<char> formatted(1024);
    bool formed = FormSave(text, true);
    if (formed) {
        xml::Document fresh(reinterpret_cast<char const*>(text->GetMemFileBufferPtr()),
                            text->GetSize(), kSaveName);
        save.KeepWritableTracks(fresh, edit);
        formed = fresh.Format(formatted);
    }
    io::File::Close(text);
    if (!formed) {
        DebugPrintf("%s could not be written whole; the old file stays\n", kSaveName);
        return;
    }
    WriteText(kSaveName, true, formatted.m_pData, static_cast<int>(formatted.m_uiCount));
}
