// The sound-id table "audio/soundid.conf": its records, how its two sections are read into lists,
// and the name rules of the files it names (expansion-pack files, numbered ids).
#pragma once

#include <initializer_list>

namespace Wug {
class LinkedList;
}
namespace xml {
class Document;
}

// One record, 512 bytes on the heap; both texts are always terminated (longer ones are cut).
struct SoundIDRecord {
    static constexpr unsigned kTextSize = 256;
    char id[kTextSize];
    char filename[kTextSize];
};

// The section names and the table's place in the title (or in an expansion pack's directory).
constexpr char kSoundIDFile[] = "audio/soundid.conf";
constexpr char kSoundIDSection[] = "sound_id";
constexpr char kSoundIDSectionUK[] = "sound_id_uk";

// Appends the records of a parsed table to the two lists in file order: the "sound" children of
// the first top-level element when it is named exactly "sound_id", and of the second when it is
// named exactly "sound_id_uk". A record without an id or a file name is skipped with a debug line.
void ReadSoundIDTables(xml::Document const& document, Wug::LinkedList& main, Wug::LinkedList& uk);
// Frees every record and the list; the pointer becomes null (null does nothing).
void FreeSoundIDTable(Wug::LinkedList*& table);
// The file name of the first record whose id equals id exactly, or null (also for a null table).
char const* FindSoundID(Wug::LinkedList const* table, char const* id);

// out = the parts one after another. False, with a debug line, when they are longer than
// size - 1 characters: out is then cut to fit and names no file that plays (so the missing-sound
// file plays instead).
bool JoinSoundPath(char* out, unsigned size, std::initializer_list<char const*> parts);

// Only a leading "EXPN_", in any case, marks a file of the active expansion pack.
constexpr int kExpansionPrefixLength = 5;
bool IsExpansionSoundFile(char const* file);
// out = the pack directory, '/', and the file (an expansion file) without its "EXPN_" prefix;
// as JoinSoundPath.
bool MakeExpansionSoundPath(char* out, unsigned size, char const* packDir, char const* file);
// A picture under "stock/": out = "stock/" and the name, or for a name with a leading "EXPN_"
// (any case) while a pack is active (packDir not null), "<pack dir>/stock/" and the name without
// that prefix. False when it does not fit in size (out is then cut).
bool MakeStockPicturePath(char* out, unsigned size, char const* packDir, char const* name);

// The id of a numbered line: the stem followed by the number in at least three digits
// ("FE_GEN_QUIZ_RANK_" and 12 give "FE_GEN_QUIZ_RANK_012"), cut to size - 1 characters.
void FormatNumberedSoundID(char* out, unsigned size, char const* stem, unsigned number);
