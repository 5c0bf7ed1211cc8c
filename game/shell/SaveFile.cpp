// The save-file form shared by every owner: names, writing, reading and checking, wiping.
#include "shell/SaveFile.h"

#include "BaseUtils.h"
#include "CSystemData.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "shell/GameData.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdlib>

SaveOwner const SaveFile::kGame = {
    "gamesave.save",
    "savegame",
    false,
    "GameData::Load() GAME SAVE DATA NOT FOUND - this isn't a problem, I'm just letting you "
    "know\n",
    "GameData::Load() GAME SAVE DATA CORRUPT - this isn't a problem, I'm just letting you know\n",
    "GameData::Load",
    "GameData: Clearing Save Data: %s\n",
};
SaveOwner const SaveFile::kMission = {
    "missionsave.save",
    "savegame",
    true,
    "MissionSystem::Load() missionsave NOT FOUND - this isn't a problem, I'm just letting you "
    "know\n",
    "MissionSystem::Load() missionsave CORRUPT - this isn't a problem, I'm just letting you "
    "know\n",
    "MissionSystem::Load",
    "MissionSystem:: Save data wiped: %s\n",
};
SaveOwner const SaveFile::kQuiz = {
    "quizsave.save",
    "savegame",
    true,
    "QuizSystem::Load() quizsave NOT FOUND - this isn't a problem, I'm just letting you know\n",
    "QuizSystem::Load() quizsave CORRUPT - this isn't a problem, I'm just letting you know\n",
    "QuizSystem::Load",
    "QuizSystem: Save data wiped: %s\n",
};
SaveOwner const SaveFile::kCards = {
    "cardssave.save",
    "savecards",
    true,
    "AdventureCards::Load() cardssave NOT FOUND - this isn't a problem, I'm just letting you "
    "know\n",
    "AdventureCards::Load() cardssave CORRUPT - this isn't a problem, I'm just letting you know\n",
    "AdventureCards::Load",
    "AdventureCards: Save data wiped: %s\n",
};
SaveOwner const SaveFile::kFunFacts = {
    "funfactssave.save",
    "savegame",
    true,
    "FunFacts::Load() funfacts.save NOT FOUND - this isn't a problem, I'm just letting you know\n",
    "FunFacts::Load() FunFactsSave CORRUPT - this isn't a problem, I'm just letting you know\n",
    "FunFacts::Load",
    "FunFacts: Save data wiped: %s\n",
};
SaveOwner const SaveFile::kBadge = {
    "badgesave.save",
    "savebadges",
    false,
    "BadgeSystem::Load() Badge save NOT FOUND - this isn't a problem, I'm just letting you know\n",
    "BadgeSystem::Load() badge save CORRUPT - this isn't a problem, I'm just letting you know\n",
    "BadgeSystem::Load",
    "BadgeSystem: Save data wiped: %s\n",
};
SaveOwner const* const SaveFile::kOwners[kOwnerCount] = {&kGame,  &kMission,  &kQuiz,
                                                         &kCards, &kFunFacts, &kBadge};

namespace {

// What a value line adds to its key and value: "\t\t<", " value=\"" and "\"/>\n".
constexpr int kLineOverhead = 15;

void VariantName(SaveOwner const& owner, int const pack, char (&out)[SaveFile::kNameSize]) {
    str::print(out, sizeof(out), "%s_expan_%d", owner.m_sFile, pack);
}

// The value of the last entry of the key (ignoring case) that has one; null when none has.
char const* FindValue(xml::Element const* const root, char const* const key) {
    char const* found = nullptr;
    for (xml::Element const* entry = root->IterateChildren(nullptr); entry != nullptr;
         entry = root->IterateChildren(entry)) {
        char const* const value = entry->GetAttribute("value");
        if (value != nullptr && str::icmp(entry->m_pName, key) == 0) {
            found = value;
        }
    }
    return found;
}

// A magic number as read, 0 when missing.
int MagicNumber(xml::Element const* const root, char const* const key) {
    char const* const value = FindValue(root, key);
    return value != nullptr ? str::toInt(value) : 0;
}

}  // namespace

void SaveFile::GetName(SaveOwner const& owner, char (&out)[kNameSize]) {
    GameData const* const data = GameData::s_pData;
    if (owner.m_bExpansionVariants && data != nullptr && data->m_szPackDir != nullptr) {
        VariantName(owner, data->m_iPackMdlActive, out);
    } else {
        str::cpy(out, sizeof(out), owner.m_sFile);
    }
}

void SaveFile::Wipe(SaveOwner const& owner) {
    DebugPrintf(owner.m_sWiped, owner.m_sFile);
    io::File::Delete(owner.m_sFile, true);
    if (!owner.m_bExpansionVariants) {
        return;
    }
    for (int pack = 0; pack < kVariantCount; ++pack) {
        char name[kNameSize];
        VariantName(owner, pack, name);
        io::File::Delete(name, true);
    }
}

void SaveFile::WipeAll() {
    for (SaveOwner const* const owner : kOwners) {
        Wipe(*owner);
    }
}

int (*SaveWriter::s_pRandom)() = std::rand;

SaveWriter::SaveWriter(char const* const name, char const* const root, bool const guest)
    : m_sName(name), m_sRoot(root), m_bGuest(guest), m_iMagic(s_pRandom()), m_bFailed(false) {
    if (m_iMagic == 0) {
        m_iMagic = 1;
    }
    AddLine("<%s>\n", root, nullptr);
    WriteInt("iMagicNumber", m_iMagic);
}

void SaveWriter::AddLine(char const* const format, char const* const key, char const* const text) {
    char line[kLineSize];
    int const length = str::print(line, sizeof(line), format, key, text);
    // A line cut by the buffer would not read back.
    if (length >= static_cast<int>(sizeof(line)) - 1) {
        m_bFailed = true;
        return;
    }
    m_lText.Add(line, length);
}

void SaveWriter::WriteInt(char const* const key, int const value) {
    char number[16];
    str::print(number, sizeof(number), "%d", value);
    AddLine("\t\t<%s value=\"%s\"/>\n", key, number);
}

void SaveWriter::WriteUInt(char const* const key, unsigned const value) {
    char number[16];
    str::print(number, sizeof(number), "%u", value);
    AddLine("\t\t<%s value=\"%s\"/>\n", key, number);
}

bool SaveWriter::WriteText(char const* const key, char const* const value) {
    // The reader takes a value up to the next double quote, and nothing else in a text changes
    // on the way back; a line longer than its buffer would be cut.
    if (str::sub(value, "\"") != nullptr ||
        str::len(key) + str::len(value) + kLineOverhead >= static_cast<int>(kLineSize) - 1) {
        DebugPrintf("Save: %s cannot be written so that it reads back; left out\n", key);
        return false;
    }
    AddLine("\t\t<%s value=\"%s\"/>\n", key, value != nullptr ? value : "");
    return true;
}

bool SaveWriter::Finish() {
    WriteInt("iOtherMagicNumber", m_iMagic);
    AddLine("</%s>\n", m_sRoot, nullptr);
    if (m_bFailed) {
        DebugPrintf("Save: %s not written: a line did not fit\n", m_sName);
        return false;
    }
    if (!m_bGuest) {
        char const* const directory =
            CSystemData::Instance()->GetDataProfileGamePath(Qorv::CSystem().GetCurrentPlayerID());
        if (!BaseUtils::Instance()->DirectoryExists(directory)) {
            BaseUtils::Instance()->CreateDirectory(directory);
        }
    }
    io::File* const file = io::File::Open(m_sName, io::File::kWrite, true);
    if (file == nullptr) {
        DebugPrintf("Save: %s cannot be opened for writing\n", m_sName);
        return false;
    }
    int const length = static_cast<int>(m_lText.m_uiCount);
    // A short write leaves the stream's error flag, which keeps the close from putting the
    // file in place.
    bool const written = file->Write(m_lText.m_pData, length) == length;
    bool const closed = io::File::Close(file);
    if (!written || !closed) {
        DebugPrintf("Save: %s could not be written whole; the old file stays\n", m_sName);
    }
    return written && closed;
}

SaveReader::SaveReader(SaveOwner const& owner, char const* const name)
    : m_pText(nullptr), m_pDocument(nullptr), m_eResult(kMissing) {
    Check(owner, name);
}

SaveReader::~SaveReader() {
    delete m_pDocument;
    delete[] m_pText;
}

void SaveReader::Check(SaveOwner const& owner, char const* const name) {
    io::File* const file = io::File::ExistsOnDisk(name, true, false)
                               ? io::File::Open(name, io::File::kReadBinary, true)
                               : nullptr;
    if (file == nullptr) {
        DebugPrintf("%s", owner.m_sNotFound);
        return;
    }
    int size = 0;
    m_pText = file->ReadWholeFile(&size);
    io::File::Close(file);
    m_pDocument = new xml::Document(m_pText, size, name);
    xml::Element const* const root = m_pDocument->m_pRoot->m_pChild;
    if (root == nullptr) {
        DebugPrintf("%s", owner.m_sCorrupt);
        m_eResult = kCorrupt;
        return;
    }
    // Under another root no value counts, the magic numbers included.
    bool const rootMatches = str::icmp(root->m_pName, owner.m_sRoot) == 0;
    int const first = rootMatches ? MagicNumber(root, "iMagicNumber") : 0;
    int const last = rootMatches ? MagicNumber(root, "iOtherMagicNumber") : 0;
    bool const magic = first != 0 && first == last;
    bool const whole = xml::Document::EndsWithClosingTag(m_pText, size, owner.m_sRoot);
    if (magic && whole) {
        m_eResult = kGood;
        return;
    }
    m_eResult = kBadMagic;
    if (!magic) {
        DebugPrintf("%s: Magic numbers not as magic as you might like: %d %d\n", owner.m_sPrefix,
                    first, last);
    } else {
        DebugPrintf("%s: %s is cut off before its closing tag\n", owner.m_sPrefix, name);
    }
    DebugPrintf("%s: load failed: deleting %s; the other save files stay\n", owner.m_sPrefix, name);
    io::File::Delete(name, true);
}

xml::Element const* SaveReader::GetRoot() const {
    return m_eResult == kGood ? m_pDocument->m_pRoot->m_pChild : nullptr;
}

char const* SaveReader::Find(char const* const key) const {
    xml::Element const* const root = GetRoot();
    return root != nullptr ? FindValue(root, key) : nullptr;
}
