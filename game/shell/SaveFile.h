// The form every save file shares: where it lives (the player's save location, through the file
// layer's profile lookup), its name while an expansion pack is active, the lines it is written
// in, the matching magic numbers first and last, the whole copy kept beside it, how it is read
// back and checked, and what a damaged file costs. Each owner defines its SaveOwner beside its
// writer: the table of the keys it writes, which the writer holds its lines to and the reader
// checks files by.
#pragma once

#include "core/List.h"

namespace xml {
class Document;
struct Element;
}  // namespace xml

// One key of a save, as the owner's writer writes it: the kind of its value, how often it stands
// in a file, and what it follows. A file holding a key its owner never writes, a key more or
// less often than the writer writes it, a value that does not read whole or lies outside its
// range, or a line that does not follow what it must follow, is damaged.
struct SaveKey {
    enum eValue : unsigned char {
        kInt,   // "%d": an optional '-' and digits, within the signed 32-bit range
        kUInt,  // "%u": digits within the unsigned 32-bit range
        kText,  // any text; the bytes no save holds are refused for the whole file
    };
    enum eCount : unsigned char {
        kOnce,  // exactly once (a record's value line: once in each record)
        // At most once: written only when set (a record's value line: a record of an earlier
        // writer may end before it, and then before every value line after it)
        kMaybe,
        kAny,  // any number of times
    };
    enum eFollows : unsigned char {
        kAlone,  // anywhere among the values; it heads the record or list of the keys below it
        // A value line of the record of the nearest kAlone key above it in the table: right
        // after that record's name, or after the value line above it in the table
        kField,
        // One of the list that the nearest kAlone key above it heads: right after that key, or
        // after another of the list
        kItem,
    };
    char const* m_sKey;
    eValue m_eValue;
    eCount m_eCount;
    eFollows m_eFollows;
    // A number narrowed by Within to the range its writer writes (a flag 0 or 1, a state among
    // its values); otherwise any number of its kind.
    bool m_bRanged = false;
    int m_iMin = 0;
    int m_iMax = 0;

    // The key with its number held between min and max, both included.
    constexpr SaveKey Within(int const min, int const max) const {
        SaveKey key = *this;
        key.m_bRanged = true;
        key.m_iMin = min;
        key.m_iMax = max;
        return key;
    }

    // The rows of an owner's table.
    // A value written once.
    static constexpr SaveKey Value(char const* const key, eValue const value) {
        return {key, value, kOnce, kAlone};
    }
    // A line written only when there is something to write.
    static constexpr SaveKey Maybe(char const* const key, eValue const value) {
        return {key, value, kMaybe, kAlone};
    }
    // A line written any number of times: a record's name, or a line standing alone.
    static constexpr SaveKey Repeated(char const* const key, eValue const value) {
        return {key, value, kAny, kAlone};
    }
    static constexpr SaveKey Field(char const* const key, eValue const value,
                                   eCount const count = kOnce) {
        return {key, value, count, kField};
    }
    static constexpr SaveKey Item(char const* const key) { return {key, kText, kAny, kItem}; }
};

// One owner's file: its base name, root element, whether an active expansion pack gives it a
// file of its own, the owner's debug lines, and the keys its writer writes, in writing order.
struct SaveOwner {
    char const* m_sFile;
    char const* m_sRoot;
    bool m_bExpansionVariants;
    char const* m_sNotFound;
    char const* m_sCorrupt;
    // Begins the lines about a failed check, e.g. "GameData::Load".
    char const* m_sPrefix;
    // Written with the base name when the owner's files are wiped.
    char const* m_sWiped;
    // The keys between the two magic numbers.
    SaveKey const* m_pKeys;
    int m_iKeyCount;

    // The count of a table of keys, which the check can follow.
    template <int kCount>
    static constexpr int CountOf(SaveKey const (&)[kCount]);
};

// Every owner of a save file of the game, in the order the game wipes them.
struct SaveOwners {
    SaveOwner const* const* m_pOwners;
    int m_iCount;

    SaveOwner const* const* begin() const { return m_pOwners; }
    SaveOwner const* const* end() const { return m_pOwners + m_iCount; }
};

class SaveFile {
public:
    // Expansion packs 0 to 3 each have a variant of the files that take one.
    static constexpr int kVariantCount = 4;
    // Room for every name GetName makes, with its terminator.
    static constexpr unsigned kNameSize = 64;

    // The name the owner's file has now: the base name, or while an expansion pack is active
    // (GameData's pack directory set) and the owner takes variants, "%s_expan_%d" of the base
    // name and the pack's number.
    static void GetName(SaveOwner const& owner, char (&out)[kNameSize]);
    // Writes the owner's wipe line and deletes its base file and, for an owner with variants,
    // the four variants, whichever pack is active, each with its copy, so that nothing is left
    // to come back from. A missing file is no error.
    static void Wipe(SaveOwner const& owner);
};

// Follows the values of one file, in order, and tells whether they have the owner's shape
// (SaveKey): every key one the owner's writer writes (named exactly as it writes it), each value
// reading whole as its kind, each key as often as the writer writes it, every value line after
// its own record's name in writing order. The writer holds its lines to it and the reader its
// files, so that the owner's table is the one list of what its save holds.
class SaveShape {
public:
    // The most keys an owner's table has.
    static constexpr int kMaxKeys = 64;

    explicit SaveShape(SaveOwner const& owner);

    // Takes the next value line; false, with the reason in GetWhy, when it does not fit.
    bool Take(char const* key, char const* value);
    // Whether the values taken may end here: no value line a record must hold is still to
    // come, and every key written once was met.
    bool Ends();
    char const* GetWhy() const { return m_sWhy; }

private:
    bool Fail(char const* format, char const* key);
    bool Closes();

    SaveOwner const& m_rOwner;
    // The key whose record or list the last line is in, and the last line's key; -1 before the
    // first.
    int m_iOpen;
    int m_iLast;
    // How often each key standing alone was met.
    int m_aSeen[kMaxKeys];
    char m_sWhy[160];
};

template <int kCount>
constexpr int SaveOwner::CountOf(SaveKey const (&)[kCount]) {
    static_assert(kCount <= SaveShape::kMaxKeys, "more keys than the check follows");
    return kCount;
}

// Writes one save file: the opening line, the first magic number, the owner's values, the last
// magic number and the closing line, each formatted as one line. A value line that does not fit
// the owner's shape (SaveShape: a key its table lacks, a record's value without its record) is
// left out with a debug line. The lines are kept until Finish, which writes them whole and
// sealed to the file and then to its copy (io::KeptFile), each through the platform's atomic
// writing, so the old file is only ever replaced by a whole new one, and a whole copy stands
// beside it.
class SaveWriter {
public:
    // Draws the magic number (s_pRandom; 0 becomes 1). name as SaveFile::GetName makes it for the
    // owner. guest: the player is the guest, whose save location is the platform's and never
    // made by the game.
    SaveWriter(SaveOwner const& owner, char const* name, bool guest);
    ~SaveWriter() = default;
    SaveWriter(SaveWriter const&) = delete;
    SaveWriter& operator=(SaveWriter const&) = delete;

    // "\t\t<key value=\"%d\"/>\n" and "...%u..."; false when the line was left out.
    bool WriteInt(char const* key, int value);
    bool WriteUInt(char const* key, unsigned value);
    // Only a text that reads back unchanged is written: one holding a double quote or a byte no
    // save holds (a control byte other than tab, line feed and carriage return), or too long for
    // its line, is left out, with a debug line, and false returned; its key then keeps its
    // default when read, and the values of its record are left out with it.
    bool WriteText(char const* key, char const* value);
    // Adds the last magic line and the closing line, makes sure the player's save location
    // exists (unless guest) and writes the file and its copy, sealed. False, the old file
    // staying as it was, when a line did not fit its buffer, or the file could not be opened,
    // written whole or closed.
    bool Finish();

    int GetMagicNumber() const { return m_iMagic; }

    // Where magic numbers are drawn from: the C library's rand (seeded at the game's start), or
    // a test's own source.
    static int (*s_pRandom)();

    // The line format takes a whole line in this many bytes.
    static constexpr unsigned kLineSize = 1024;

private:
    void AddLine(char const* format, char const* key, char const* text);
    bool AddValue(char const* key, char const* value);
    // The line of a magic number: "iMagicNumber" first, "iOtherMagicNumber" last.
    void AddMagicLine(char const* key);

    char const* m_sName;
    char const* m_sRoot;
    bool m_bGuest;
    int m_iMagic;
    bool m_bFailed;
    SaveShape m_cShape;
    Wug::ExpList<char> m_lText{1024};
};

// Reads one save file and checks it whole before any value is taken from it. A sealed file
// (io::KeptFile) is whole when its seal holds (it is exactly the text a writer wrote) and it is
// its owner's text: under its owner's root and holding no key that only another owner's writer
// writes. A file whose seal is broken, or whose sealed text is another owner's, is damaged. A
// file without a seal (written before saves were sealed) is whole when it passes today's check:
// present and parsed to its end, its root named as the owner's, its first value "iMagicNumber"
// and its last "iOtherMagicNumber", both non-zero and equal, the root's closing tag followed by no
// more markup (text, white space, NUL bytes, comments and declarations may follow it), no byte
// before that tag one no save holds (a control byte other than tab, line feed and carriage
// return), and its values of the owner's shape (SaveShape), each element under the root with
// one attribute, "value". Root and keys match exactly as written; the closing tag in any case,
// as the parser reads it.
//
// A file that is not whole is never taken in part: its copy ("<name>.bak", io::KeptFile) is
// judged the same way and read when whole, with a debug line naming both, and the file is
// written again from it at once; a copy is also read when the file is missing. The file is
// written before its copy, so a file without a seal beside a copy sealed whole is damaged. Where
// neither text is sealed whole, each is judged by today's check alone, the file first, and the
// one it takes is read, said in one line, nothing written or deleted. When nothing can be read,
// the owner keeps the values it had, with a debug line naming the file. A file read whole whose
// copy is missing or differs has its copy written again from it at once. What is damaged and
// not read (not one without elements) is otherwise deleted, that one only: the owner's other
// files and every other owner's stay. A file whose seal holds and is its owner's is never
// deleted: were its values ever not of the shape its owner's table now gives (a key no owner of
// this release knows), it is read as written, with a debug line.
class SaveReader {
public:
    enum eResult {
        kMissing,  // the owner's NOT FOUND line (not written when a copy is there)
        kCorrupt,  // no element at all: the owner's CORRUPT line
        // Parsed but not whole: wrong root, magic numbers missing, zero or unequal, cut off, a
        // byte no save holds, or values not of the owner's shape; its lines, deleted.
        kDamaged,
        kGood,
    };

    // name as SaveFile::GetName makes it for the owner.
    SaveReader(SaveOwner const& owner, char const* name);
    ~SaveReader();
    SaveReader(SaveReader const&) = delete;
    SaveReader& operator=(SaveReader const&) = delete;

    // What the check found of the file itself.
    eResult GetResult() const { return m_eResult; }
    // Whether there are values to take: the file's, or its copy's.
    bool IsGood() const { return m_pTaken != nullptr; }
    // The root of the file read (or of its copy), whose children are the values in file order;
    // null unless IsGood.
    xml::Element const* GetRoot() const { return m_pTaken; }
    // The value text of the last entry of that key (named exactly as written), as a walk over the
    // entries leaves it; null when the file has no such entry with a value, or is not good.
    char const* Find(char const* key) const;

    // Whether the reader would read the owner's file of that name or its copy; nothing is
    // deleted or written and no line of the owner's is written.
    static bool IsWhole(SaveOwner const& owner, char const* name);
    // Whether the file itself is sealed, its seal holds and its values have the owner's shape:
    // what every save the owner's writer writes is.
    static bool IsAsWritten(SaveOwner const& owner, char const* name);

private:
    // One file's bytes and document, kept for the values' life.
    struct Read {
        Read() = default;
        ~Read();
        Read(Read const&) = delete;
        Read& operator=(Read const&) = delete;

        char* m_pText = nullptr;
        int m_iSize = 0;
        // The size of the text before its seal (m_iSize when it has none).
        int m_iSealed = 0;
        xml::Document* m_pDocument = nullptr;
    };
    // Why a file is not whole, for its lines.
    struct Damage;

    void Check(SaveOwner const& owner, char const* name);
    // Reads and checks one file (the file or its copy) into read; writes none of the owner's
    // lines and deletes nothing.
    static eResult Examine(SaveOwner const& owner, char const* name, Read& read, Damage& damage);
    // Today's check of a read file's text up to end (where its root closes, when whole).
    static eResult Judge(SaveOwner const& owner, Read const& read, int end, bool whole,
                         Damage& damage);
    // Whether the two hold the same bytes, or (withoutSeal) the same text before their seals.
    static bool SameText(Read const& first, Read const& second, bool withoutSeal);
    // A file read whole keeps a copy of the same bytes: a copy missing or differing is named and
    // written again from the file at once.
    void KeepCopy(SaveOwner const& owner, char const* name, char const* copy, eResult copyResult,
                  Damage const& copyDamage) const;
    // Deletes a damaged file, saying so.
    static void DeleteDamaged(SaveOwner const& owner, char const* name);
    // The line saying why a file is not whole.
    static void Report(SaveOwner const& owner, char const* name, bool copy, eResult result,
                       Damage const& damage);

    Read m_cFile;
    Read m_cCopy;
    xml::Element const* m_pTaken;
    eResult m_eResult;
};
