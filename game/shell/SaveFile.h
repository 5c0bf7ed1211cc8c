// The form every save file shares: where it lives (the player's save location, through the file
// layer's profile lookup), its name while an expansion pack is active, the lines it is written
// in, the matching magic numbers first and last, how it is read back and checked, and what a
// damaged file costs. Each owner keeps its own keys and calls these.
#pragma once

#include "core/List.h"

namespace xml {
class Document;
struct Element;
}  // namespace xml

// One owner's file: its base name, root element, whether an active expansion pack gives it a
// file of its own, and the owner's debug lines.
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
};

class SaveFile {
public:
    // The six owners, in the order the game data store wipes them: the game save, then the
    // missions, quizzes, adventure cards, fun facts and badges.
    static SaveOwner const kGame;
    static SaveOwner const kMission;
    static SaveOwner const kQuiz;
    static SaveOwner const kCards;
    static SaveOwner const kFunFacts;
    static SaveOwner const kBadge;
    static constexpr int kOwnerCount = 6;
    static SaveOwner const* const kOwners[kOwnerCount];

    // Expansion packs 0 to 3 each have a variant of the files that take one.
    static constexpr int kVariantCount = 4;
    // Room for every name GetName makes, with its terminator.
    static constexpr unsigned kNameSize = 64;

    // The name the owner's file has now: the base name, or while an expansion pack is active
    // (GameData's pack directory set) and the owner takes variants, "%s_expan_%d" of the base
    // name and the pack's number.
    static void GetName(SaveOwner const& owner, char (&out)[kNameSize]);
    // Writes the owner's wipe line and deletes its base file and, for an owner with variants,
    // the four variants, whichever pack is active. A missing file is no error.
    static void Wipe(SaveOwner const& owner);
    // Deletes the files of all six owners (the guest's exit).
    static void WipeAll();
};

// Writes one save file: the opening line, the first magic number, the owner's values, the last
// magic number and the closing line, each formatted as one line. The lines are kept until Finish,
// which writes them through the platform's atomic writing, so the old file is only ever replaced
// by a whole new one.
class SaveWriter {
public:
    // Draws the magic number (s_pRandom; 0 becomes 1). guest: the player is the guest, whose save
    // location is the platform's and never made by the game.
    SaveWriter(char const* name, char const* root, bool guest);
    ~SaveWriter() = default;
    SaveWriter(SaveWriter const&) = delete;
    SaveWriter& operator=(SaveWriter const&) = delete;

    // "\t\t<key value=\"%d\"/>\n" and "...%u...".
    void WriteInt(char const* key, int value);
    void WriteUInt(char const* key, unsigned value);
    // Only a text that reads back unchanged is written: one holding a double quote, or too long
    // for its line, is left out, with a debug line, and false returned; its key then keeps its
    // default when read.
    bool WriteText(char const* key, char const* value);
    // Adds the last magic line and the closing line, makes sure the player's save location
    // exists (unless guest) and writes the file. False, the old file staying as it was, when a
    // line did not fit its buffer, or the file could not be opened, written whole or closed.
    bool Finish();

    int GetMagicNumber() const { return m_iMagic; }

    // Where magic numbers are drawn from: the C library's rand (seeded at the game's start), or
    // a test's own source.
    static int (*s_pRandom)();

    // The line format takes a whole line in this many bytes.
    static constexpr unsigned kLineSize = 1024;

private:
    void AddLine(char const* format, char const* key, char const* text);

    char const* m_sName;
    char const* m_sRoot;
    bool m_bGuest;
    int m_iMagic;
    bool m_bFailed;
    Wug::ExpList<char> m_lText{1024};
};

// Reads one save file and checks it whole before any value is taken from it: present, parsed,
// its root named as the owner's, both magic numbers non-zero and equal, and the root's closing
// tag followed by no more markup (text, white space, NUL bytes, comments and declarations may
// follow it). Root and closing tag match the owner's root in any case. A file that fails the
// magic check is deleted (that file only: the owner's other files and every other owner's stay)
// and its owner keeps the values it had.
class SaveReader {
public:
    enum eResult {
        kMissing,  // the owner's NOT FOUND line
        kCorrupt,  // no element at all: the owner's CORRUPT line
        // Wrong root, magic numbers missing, zero or unequal, or cut off: two lines, deleted.
        kBadMagic,
        kGood,
    };

    // name as SaveFile::GetName makes it for the owner.
    SaveReader(SaveOwner const& owner, char const* name);
    ~SaveReader();
    SaveReader(SaveReader const&) = delete;
    SaveReader& operator=(SaveReader const&) = delete;

    eResult GetResult() const { return m_eResult; }
    bool IsGood() const { return m_eResult == kGood; }
    // The checked file's root, whose children are the values in file order; null unless kGood.
    xml::Element const* GetRoot() const;
    // The value text of the last entry of that key (ignoring ASCII case), as a walk over the
    // entries leaves it; null when the file has no such entry with a value, or is not good.
    char const* Find(char const* key) const;

private:
    void Check(SaveOwner const& owner, char const* name);

    // The file's bytes, kept for the document's life.
    char* m_pText;
    xml::Document* m_pDocument;
    eResult m_eResult;
};
