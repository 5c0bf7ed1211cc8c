// The save-file form shared by every owner: names, writing, reading and checking, wiping.
#include "shell/SaveFile.h"

#include "BaseUtils.h"
#include "CSystemData.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"
#include "io/IO_KeptFile.h"
#include "shell/GameData.h"
#include "shell/GameParts.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// What a value line adds to its key and value: "\t\t<", " value=\"" and "\"/>\n".
constexpr int kLineOverhead = 15;

void VariantName(SaveOwner const& owner, int const pack, char (&out)[SaveFile::kNameSize]) {
    str::print(out, sizeof(out), "%s_expan_%d", owner.m_sFile, pack);
}

// A byte no save holds: a control byte other than tab, line feed and carriage return.
bool IsForeignByte(unsigned char const byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f;
}

// Keys and roots are named exactly as the writer writes them.
bool IsKey(xml::Element const& element, char const* const key) {
    return str::cmp(element.m_pName, key) == 0;
}

// The value of the last entry of the key that has one; null when none has.
char const* FindValue(xml::Element const* const root, char const* const key) {
    char const* found = nullptr;
    for (xml::Element const* entry = root->IterateChildren(nullptr); entry != nullptr;
         entry = root->IterateChildren(entry)) {
        char const* const value = entry->GetAttribute("value");
        if (value != nullptr && IsKey(*entry, key)) {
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

// Whether the value reads whole as its kind: a number as the writer writes it, within its range.
bool ReadsWhole(char const* const value, SaveKey::eValue const kind) {
    switch (kind) {
        case SaveKey::kInt:
            return str::readsWholeInt(value);
        case SaveKey::kUInt:
            return str::readsWholeUInt(value);
        case SaveKey::kText:
            break;
    }
    return true;
}

// Whether a number that reads whole lies within the key's range.
bool WithinRange(char const* const value, SaveKey const& key) {
    if (!key.m_bRanged || key.m_eValue == SaveKey::kText) {
        return true;
    }
    long long const number = key.m_eValue == SaveKey::kUInt
                                 ? static_cast<long long>(str::toUInt(value))
                                 : static_cast<long long>(str::toInt(value));
    return number >= key.m_iMin && number <= key.m_iMax;
}

// The value of an element written as a value line (one attribute, "value", and no children);
// null for any other element.
char const* LineValue(xml::Element const& element) {
    xml::Attribute const* const attribute = element.m_pAttribute;
    if (element.m_pChild != nullptr || attribute == nullptr || attribute->m_pNext != attribute ||
        str::cmp(attribute->m_pName, "value") != 0) {
        return nullptr;
    }
    return attribute->m_pValue;
}

// The owner's table index of the key, -1 when the owner never writes it.
int KeyIndex(SaveOwner const& owner, char const* const name) {
    for (int k = 0; k < owner.m_iKeyCount; ++k) {
        if (str::cmp(owner.m_pKeys[k].m_sKey, name) == 0) {
            return k;
        }
    }
    return -1;
}

// The kAlone key a record's value line or a list's name belongs to.
int HeadOf(SaveOwner const& owner, int k) {
    while (k > 0 && owner.m_pKeys[k].m_eFollows != SaveKey::kAlone) {
        --k;
    }
    return k;
}

// Whether the values between the magic numbers have the owner's shape; why not, in why.
bool HasOwnersShape(SaveOwner const& owner, xml::Element const& root, char* const why,
                    unsigned const size) {
    xml::Element const* const first = root.IterateChildren(nullptr);
    xml::Element const* const last = first->m_pPrev;
    if (first == last || !IsKey(*first, "iMagicNumber") || !IsKey(*last, "iOtherMagicNumber")) {
        str::cpy(why, size, "its magic numbers are not its first and last values");
        return false;
    }
    for (xml::Element const* const magic : {first, last}) {
        char const* const value = LineValue(*magic);
        if (value == nullptr || !ReadsWhole(value, SaveKey::kInt)) {
            str::print(why, size, "the value of %s does not read whole", magic->m_pName);
            return false;
        }
    }
    SaveShape shape(owner);
    for (xml::Element const* element = root.IterateChildren(first); element != last;
         element = root.IterateChildren(element)) {
        if (!shape.Take(element->m_pName, LineValue(*element))) {
            str::cpy(why, size, shape.GetWhy());
            return false;
        }
    }
    if (!shape.Ends()) {
        str::cpy(why, size, shape.GetWhy());
        return false;
    }
    return true;
}

// Whether a text whose seal holds is another owner's: under another root, or holding a key that
// another owner's writer writes and this owner's never does (a file's blocks crossed with
// another's, a save copied under another's name). A key no owner knows, a later release's,
// leaves it this owner's. Why, in why.
bool IsAnothersText(SaveOwner const& owner, xml::Element const& root, char* const why,
                    unsigned const size) {
    if (str::cmp(root.m_pName, owner.m_sRoot) != 0) {
        str::print(why, size, "it is a text under %s, not under %s", root.m_pName, owner.m_sRoot);
        return true;
    }
    for (xml::Element const* element = root.IterateChildren(nullptr); element != nullptr;
         element = root.IterateChildren(element)) {
        if (KeyIndex(owner, element->m_pName) >= 0) {
            continue;
        }
        for (SaveOwner const* const other : GameParts::Get().GetSaveOwners()) {
            if (other != &owner && KeyIndex(*other, element->m_pName) >= 0) {
                str::print(why, size, "it holds %s, a key of %s", element->m_pName, other->m_sFile);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

SaveShape::SaveShape(SaveOwner const& owner)
    : m_rOwner(owner), m_iOpen(-1), m_iLast(-1), m_aSeen(), m_sWhy() {}

bool SaveShape::Fail(char const* const format, char const* const key) {
    str::print(m_sWhy, sizeof(m_sWhy), format, key);
    return false;
}

// Whether the open record may end after the last line: no value line it must hold is still to
// come.
bool SaveShape::Closes() {
    int const next = m_iLast + 1;
    if (m_iLast < 0 || next >= m_rOwner.m_iKeyCount) {
        return true;
    }
    SaveKey const& key = m_rOwner.m_pKeys[next];
    if (key.m_eFollows == SaveKey::kField && key.m_eCount == SaveKey::kOnce &&
        HeadOf(m_rOwner, next) == m_iOpen) {
        return Fail("a record ends without its %s", key.m_sKey);
    }
    return true;
}

bool SaveShape::Take(char const* const name, char const* const value) {
    int const k = KeyIndex(m_rOwner, name);
    if (k < 0) {
        return Fail("it holds %s, a key its writer never writes", name);
    }
    SaveKey const& key = m_rOwner.m_pKeys[k];
    if (value == nullptr || !ReadsWhole(value, key.m_eValue)) {
        return Fail("a value of %s does not read whole", key.m_sKey);
    }
    if (!WithinRange(value, key)) {
        return Fail("a value of %s lies outside what its writer writes", key.m_sKey);
    }
    switch (key.m_eFollows) {
        case SaveKey::kAlone:
            if (!Closes()) {
                return false;
            }
            if (key.m_eCount != SaveKey::kAny && m_aSeen[k] > 0) {
                return Fail("it holds %s more than once", key.m_sKey);
            }
            ++m_aSeen[k];
            m_iOpen = k;
            break;
        case SaveKey::kField:
            if (HeadOf(m_rOwner, k) != m_iOpen || m_iLast != k - 1) {
                return Fail("a value of %s follows no record of its own", key.m_sKey);
            }
            break;
        case SaveKey::kItem:
            if (HeadOf(m_rOwner, k) != m_iOpen || (m_iLast != m_iOpen && m_iLast != k)) {
                return Fail("a name of %s follows no counter of its own", key.m_sKey);
            }
            break;
    }
    m_iLast = k;
    return true;
}

bool SaveShape::Ends() {
    if (!Closes()) {
        return false;
    }
    for (int k = 0; k < m_rOwner.m_iKeyCount; ++k) {
        SaveKey const& key = m_rOwner.m_pKeys[k];
        if (key.m_eFollows == SaveKey::kAlone && key.m_eCount == SaveKey::kOnce &&
            m_aSeen[k] == 0) {
            return Fail("it lacks %s", key.m_sKey);
        }
    }
    return true;
}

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
    io::KeptFile::Delete(owner.m_sFile);
    if (!owner.m_bExpansionVariants) {
        return;
    }
    for (int pack = 0; pack < kVariantCount; ++pack) {
        char name[kNameSize];
        VariantName(owner, pack, name);
        io::KeptFile::Delete(name);
    }
}

int (*SaveWriter::s_pRandom)() = std::rand;

SaveWriter::SaveWriter(SaveOwner const& owner, char const* const name, bool const guest)
    : m_sName(name),
      m_sRoot(owner.m_sRoot),
      m_bGuest(guest),
      m_iMagic(s_pRandom()),
      m_bFailed(false),
      m_cShape(owner) {
    if (m_iMagic == 0) {
        m_iMagic = 1;
    }
    AddLine("<%s>\n", m_sRoot, nullptr);
    AddMagicLine("iMagicNumber");
}

void SaveWriter::AddMagicLine(char const* const key) {
    char number[16];
    str::print(number, sizeof(number), "%d", m_iMagic);
    AddLine("\t\t<%s value=\"%s\"/>\n", key, number);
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

bool SaveWriter::AddValue(char const* const key, char const* const value) {
    if (!m_cShape.Take(key, value)) {
        DebugPrintf("Save: %s: %s; that line is left out\n", m_sName, m_cShape.GetWhy());
        return false;
    }
    AddLine("\t\t<%s value=\"%s\"/>\n", key, value);
    return true;
}

bool SaveWriter::WriteInt(char const* const key, int const value) {
    char number[16];
    str::print(number, sizeof(number), "%d", value);
    return AddValue(key, number);
}

bool SaveWriter::WriteUInt(char const* const key, unsigned const value) {
    char number[16];
    str::print(number, sizeof(number), "%u", value);
    return AddValue(key, number);
}

bool SaveWriter::WriteText(char const* const key, char const* const value) {
    // The reader takes a value up to the next double quote, and nothing else in a text changes
    // on the way back; a line longer than its buffer would be cut, and a byte no save holds
    // would make the whole file read as damaged.
    bool foreign = false;
    for (char const* byte = value; byte != nullptr && *byte != '\0' && !foreign; ++byte) {
        foreign = IsForeignByte(static_cast<unsigned char>(*byte));
    }
    if (foreign || str::sub(value, "\"") != nullptr ||
        str::len(key) + str::len(value) + kLineOverhead >= static_cast<int>(kLineSize) - 1) {
        DebugPrintf("Save: %s cannot be written so that it reads back; left out\n", key);
        return false;
    }
    return AddValue(key, value != nullptr ? value : "");
}

bool SaveWriter::Finish() {
    if (!m_cShape.Ends()) {
        DebugPrintf("Save: %s: %s\n", m_sName, m_cShape.GetWhy());
    }
    AddMagicLine("iOtherMagicNumber");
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
    // The file first, then the copy, each put in place only once written and closed whole.
    if (!io::KeptFile::Write(m_sName, m_lText.m_pData, static_cast<int>(m_lText.m_uiCount))) {
        DebugPrintf("Save: %s could not be written whole; the old file stays\n", m_sName);
        return false;
    }
    return true;
}

struct SaveReader::Damage {
    enum eWhy { kMagic, kCut, kOther };
    eWhy m_eWhy = kOther;
    int m_iFirst = 0;
    int m_iLast = 0;
    io::KeptFile::eSeal m_eSeal = io::KeptFile::kUnsealed;
    // Today's check takes the text whole, whatever its seal says: what a text without a seal is
    // judged by.
    bool m_bChecksWhole = false;
    // The seal held, and the text is read as written though its values are not of the shape.
    bool m_bAsWritten = false;
    char m_sWhy[160] = {};
};

SaveReader::Read::~Read() {
    delete m_pDocument;
    delete[] m_pText;
}

SaveReader::SaveReader(SaveOwner const& owner, char const* const name)
    : m_pTaken(nullptr), m_eResult(kMissing) {
    Check(owner, name);
}

SaveReader::~SaveReader() = default;

SaveReader::eResult SaveReader::Examine(SaveOwner const& owner, char const* const name, Read& read,
                                        Damage& damage) {
    read.m_pText = io::KeptFile::ReadWhole(name, &read.m_iSize);
    if (read.m_pText == nullptr) {
        return kMissing;
    }
    damage.m_eSeal = io::KeptFile::CheckSeal(read.m_pText, read.m_iSize, &read.m_iSealed);
    int const size = read.m_iSealed;
    // A whole file is read up to the end of its root, so that what may follow that (text, NUL
    // bytes, comments, a comment never closed) does not count as unreadable.
    int const wholeEnd = xml::Document::WholeEnd(read.m_pText, size, owner.m_sRoot);
    int const end = wholeEnd >= 0 ? wholeEnd : size;
    read.m_pDocument = new xml::Document(read.m_pText, end, name);
    xml::Element const* const root = read.m_pDocument->m_pRoot->m_pChild;
    if (root == nullptr) {
        return kCorrupt;
    }
    eResult const result = Judge(owner, read, end, wholeEnd >= 0, damage);
    damage.m_bChecksWhole = result == kGood;
    switch (damage.m_eSeal) {
        case io::KeptFile::kUnsealed:
            break;
        case io::KeptFile::kSealBroken:
            if (result == kGood) {
                damage.m_eWhy = Damage::kOther;
                str::cpy(damage.m_sWhy, sizeof(damage.m_sWhy),
                         "its text is not the one it was sealed with");
            }
            return kDamaged;
        case io::KeptFile::kSealHolds:
            if (result == kGood) {
                return kGood;
            }
            // A writer wrote exactly this, though maybe another owner's writer.
            if (IsAnothersText(owner, *root, damage.m_sWhy, sizeof(damage.m_sWhy))) {
                damage.m_eWhy = Damage::kOther;
                return kDamaged;
            }
            // Nothing of it is lost by reading it.
            damage.m_bAsWritten = true;
            return kGood;
    }
    return result;
}

SaveReader::eResult SaveReader::Judge(SaveOwner const& owner, Read const& read, int const end,
                                      bool const whole, Damage& damage) {
    xml::Element const* const root = read.m_pDocument->m_pRoot->m_pChild;
    // Under another root no value counts, the magic numbers included.
    // The root in any case, as the parser matches its closing tag; no value is read by it.
    bool const rootMatches = str::icmp(root->m_pName, owner.m_sRoot) == 0;
    damage.m_iFirst = rootMatches ? MagicNumber(root, "iMagicNumber") : 0;
    damage.m_iLast = rootMatches ? MagicNumber(root, "iOtherMagicNumber") : 0;
    if (damage.m_iFirst == 0 || damage.m_iFirst != damage.m_iLast) {
        damage.m_eWhy = Damage::kMagic;
        return kDamaged;
    }
    if (!whole) {
        damage.m_eWhy = Damage::kCut;
        return kDamaged;
    }
    for (int at = 0; at < end; ++at) {
        if (IsForeignByte(static_cast<unsigned char>(read.m_pText[at]))) {
            str::print(damage.m_sWhy, sizeof(damage.m_sWhy), "byte %d is one no save holds", at);
            return kDamaged;
        }
    }
    if (read.m_pDocument->HasStopped()) {
        str::cpy(damage.m_sWhy, sizeof(damage.m_sWhy), "its reading stopped at unreadable text");
        return kDamaged;
    }
    return HasOwnersShape(owner, *root, damage.m_sWhy, sizeof(damage.m_sWhy)) ? kGood : kDamaged;
}

void SaveReader::Report(SaveOwner const& owner, char const* const name, bool const copy,
                        eResult const result, Damage const& damage) {
    if (result == kCorrupt) {
        if (copy) {
            DebugPrintf("%s: %s holds no element\n", owner.m_sPrefix, name);
        } else {
            DebugPrintf("%s", owner.m_sCorrupt);
        }
        return;
    }
    if (result != kDamaged) {
        return;
    }
    switch (damage.m_eWhy) {
        case Damage::kMagic:
            DebugPrintf("%s: %s: Magic numbers not as magic as you might like: %d %d\n",
                        owner.m_sPrefix, name, damage.m_iFirst, damage.m_iLast);
            break;
        case Damage::kCut:
            DebugPrintf("%s: %s is cut off before its closing tag\n", owner.m_sPrefix, name);
            break;
        case Damage::kOther:
            DebugPrintf("%s: %s is damaged: %s\n", owner.m_sPrefix, name, damage.m_sWhy);
            break;
    }
}

bool SaveReader::SameText(Read const& first, Read const& second, bool const withoutSeal) {
    int const size = withoutSeal ? first.m_iSealed : first.m_iSize;
    return size == (withoutSeal ? second.m_iSealed : second.m_iSize) &&
           std::memcmp(first.m_pText, second.m_pText, static_cast<std::size_t>(size)) == 0;
}

void SaveReader::Check(SaveOwner const& owner, char const* const name) {
    Damage damage;
    m_eResult = Examine(owner, name, m_cFile, damage);
    char copy[io::File::MAX_FILENAME_LENGTH];
    bool const named = io::KeptFile::GetCopyName(name, copy, sizeof(copy));
    Damage copyDamage;
    eResult const copyResult = named ? Examine(owner, copy, m_cCopy, copyDamage) : kMissing;
    bool const copySealedWhole =
        copyResult == kGood && copyDamage.m_eSeal == io::KeptFile::kSealHolds;
    if (m_eResult == kMissing && copyResult == kMissing) {
        DebugPrintf("%s", owner.m_sNotFound);
        return;
    }
    // This release writes the file, sealed, before its copy: a file without a seal beside a copy
    // sealed whole lost its seal since, and maybe more with it.
    if (m_eResult == kGood && damage.m_eSeal == io::KeptFile::kUnsealed && copySealedWhole) {
        m_eResult = kDamaged;
        damage.m_eWhy = Damage::kOther;
        str::cpy(damage.m_sWhy, sizeof(damage.m_sWhy),
                 SameText(m_cFile, m_cCopy, true)
                     ? "it has lost its seal"
                     : "it has no seal, and its copy, sealed whole, holds another text");
    }
    if (m_eResult == kGood) {
        m_pTaken = m_cFile.m_pDocument->m_pRoot->m_pChild;
        if (damage.m_bAsWritten) {
            DebugPrintf("%s: %s is read as its seal says it was written, though %s\n",
                        owner.m_sPrefix, name, damage.m_sWhy);
        }
        if (named) {
            KeepCopy(owner, name, copy, copyResult, copyDamage);
        }
        return;
    }
    // Where no text is sealed whole, each is judged as one without a seal, the file first, and
    // nothing is written or deleted: the next save writes both anew.
    if (!copySealedWhole && damage.m_bChecksWhole) {
        m_pTaken = m_cFile.m_pDocument->m_pRoot->m_pChild;
        DebugPrintf(
            "%s: neither %s nor its copy is sealed whole; %s is read, as its check finds "
            "it whole\n",
            owner.m_sPrefix, name, name);
        return;
    }
    Report(owner, name, false, m_eResult, damage);
    bool const copyRead = copyResult == kGood || copyDamage.m_bChecksWhole;
    if (copyResult == kGood) {
        m_pTaken = m_cCopy.m_pDocument->m_pRoot->m_pChild;
        DebugPrintf("%s: %s is %s; its copy %s is read instead\n", owner.m_sPrefix, name,
                    m_eResult == kMissing ? "missing" : "not whole", copy);
    } else if (copyDamage.m_bChecksWhole) {
        m_pTaken = m_cCopy.m_pDocument->m_pRoot->m_pChild;
        DebugPrintf(
            "%s: neither %s nor its copy is sealed whole; its copy %s is read, as its "
            "check finds it whole\n",
            owner.m_sPrefix, name, copy);
    } else {
        Report(owner, copy, true, copyResult, copyDamage);
        DebugPrintf("%s: neither %s nor a copy of it is whole; nothing is read from them\n",
                    owner.m_sPrefix, name);
    }
    // A copy whose text is whole takes the file's place at once: the copy's bytes, seal and all.
    bool restored = false;
    if (copyResult == kGood) {
        restored = io::KeptFile::WriteWhole(name, m_cCopy.m_pText, m_cCopy.m_iSize);
        DebugPrintf(restored ? "%s: %s is written again from its copy\n"
                             : "%s: %s could not be written again from its copy\n",
                    owner.m_sPrefix, name);
    }
    // What is damaged and not written again is gone; the copy read stays, whatever happens to
    // the file.
    if (m_eResult == kDamaged && !restored) {
        DeleteDamaged(owner, name);
    }
    if (copyResult == kDamaged && !copyRead) {
        DeleteDamaged(owner, copy);
    }
}

void SaveReader::KeepCopy(SaveOwner const& owner, char const* const name, char const* const copy,
                          eResult const copyResult, Damage const& copyDamage) const {
    if (copyResult != kMissing && SameText(m_cCopy, m_cFile, false)) {
        return;
    }
    Report(owner, copy, true, copyResult, copyDamage);
    bool const written = io::KeptFile::WriteWhole(copy, m_cFile.m_pText, m_cFile.m_iSize);
    DebugPrintf(written ? "%s: its copy %s %s; it is written again from %s\n"
                        : "%s: its copy %s %s; it could not be written again from %s\n",
                owner.m_sPrefix, copy, copyResult == kMissing ? "is missing" : "differs from it",
                name);
}

void SaveReader::DeleteDamaged(SaveOwner const& owner, char const* const name) {
    DebugPrintf("%s: %s is deleted; the other save files stay\n", owner.m_sPrefix, name);
    io::File::Delete(name, true);
}

bool SaveReader::IsWhole(SaveOwner const& owner, char const* const name) {
    Read file;
    Damage damage;
    if (Examine(owner, name, file, damage) == kGood || damage.m_bChecksWhole) {
        return true;
    }
    char copy[io::File::MAX_FILENAME_LENGTH];
    Read kept;
    Damage copyDamage;
    return io::KeptFile::GetCopyName(name, copy, sizeof(copy)) &&
           (Examine(owner, copy, kept, copyDamage) == kGood || copyDamage.m_bChecksWhole);
}

bool SaveReader::IsAsWritten(SaveOwner const& owner, char const* const name) {
    Read read;
    Damage damage;
    return Examine(owner, name, read, damage) == kGood &&
           damage.m_eSeal == io::KeptFile::kSealHolds && !damage.m_bAsWritten;
}

char const* SaveReader::Find(char const* const key) const {
    return m_pTaken != nullptr ? FindValue(m_pTaken, key) : nullptr;
}
