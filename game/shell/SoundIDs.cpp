// Reading the sound-id table into its two lists, looking ids up, and the expansion-pack and
// numbered-id name rules.
#include "shell/SoundIDs.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdio>

// The copies in ReadSection pass each field's sizeof, so this layout also sets the longest id and
// file name kept: 255 characters.
static_assert(sizeof(SoundIDRecord) == 512, "a record is an id and a file name of 256 bytes");

namespace {

// Appends one heap record per "sound" child of section, in document order. The list holds the
// pointers and FreeSoundIDTable deletes them. Duplicate ids are all kept, and FindSoundID returns
// the first of them.
void ReadSection(xml::Element const* section, Wug::LinkedList& table) {
    // Each step passes the previous child back in to get the next child of that name; null starts
    // at the first.
    for (xml::Element const* sound = section->IterateChildren(nullptr, "sound"); sound != nullptr;
         sound = section->IterateChildren(sound, "sound")) {
        char const* const id = sound->GetAttribute("id");
        char const* const file = sound->GetAttribute("filename");
        // Only a missing attribute skips the sound. An empty id or file name is not null, so its
        // record is kept.
        if (id == nullptr || file == nullptr) {
            DebugPrintf("GameData: a sound of %s without an id or a file name is skipped\n",
                        kSoundIDFile);
            continue;
        }
        SoundIDRecord* const record = new SoundIDRecord;
        str::cpy(record->id, sizeof(record->id), id);
        str::cpy(record->filename, sizeof(record->filename), file);
        table.PushBack(record);
    }
}

}  // namespace

// Only the first two top-level elements are looked at, each only for its own section name. A
// document that puts "sound_id_uk" first and "sound_id" second fills neither list. A document with
// no root or no children leaves both lists as they were.
void ReadSoundIDTables(xml::Document const& document, Wug::LinkedList& main, Wug::LinkedList& uk) {
    xml::Element const* const root = document.m_pRoot;
    xml::Element const* const first = root != nullptr ? root->IterateChildren(nullptr) : nullptr;
    if (first == nullptr) {
        return;
    }
    if (str::cmp(first->m_pName, kSoundIDSection) == 0) {
        ReadSection(first, main);
    }
    // The second element is checked even when the first was not "sound_id", so a lone UK section
    // in second place is still read.
    xml::Element const* const second = root->IterateChildren(first);
    if (second != nullptr && str::cmp(second->m_pName, kSoundIDSectionUK) == 0) {
        ReadSection(second, uk);
    }
}

// The pointer is taken by reference and set to null at the end, so a second call on the same
// pointer does nothing.
void FreeSoundIDTable(Wug::LinkedList*& table) {
    if (table == nullptr) {
        return;
    }
    for (Wug::ListIterator it = table->First(); !it.IsEnd(); ++it) {
        // The list holds untyped pointers, so each record is cast back to the type ReadSection
        // created before it is deleted.
        delete static_cast<SoundIDRecord*>(*it);
    }
    delete table;
    table = nullptr;
}

char const* FindSoundID(Wug::LinkedList const* const table, char const* const id) {
    if (table == nullptr || id == nullptr) {
        return nullptr;
    }
    // A linear walk in file order. The returned name points into the record and stays valid until
    // FreeSoundIDTable.
    for (Wug::ListIterator it = table->First(); !it.IsEnd(); ++it) {
        SoundIDRecord const* const record = static_cast<SoundIDRecord const*>(*it);
        if (str::cmp(record->id, id) == 0) {
            return record->filename;
        }
    }
    return nullptr;
}

// Example: "expn_Wind.ogg" upper-cases to match "EXPN_" in all five places and gives true. "EXP"
// gives false, because file[3] is '\0' and that never equals 'N'.
bool IsExpansionSoundFile(char const* const file) {
    static constexpr char kPrefix[] = "EXPN_";
    if (file == nullptr) {
        return false;
    }
    // Stops at the name's end: a shorter name differs at its terminator.
    for (int i = 0; i < kExpansionPrefixLength; ++i) {
        if (str::toupper(file[i]) != kPrefix[i]) {
            return false;
        }
    }
    return true;
}

// The full length of every part is summed, even where str::cat cuts, so comparing that sum with
// size shows whether anything was lost. Example: size 8 and parts "pack", "/", "a.ogg" sum to 10,
// which is not below 8, so the call returns false.
bool JoinSoundPath(char* const out, unsigned const size,
                   std::initializer_list<char const*> const parts) {
    unsigned length = 0;
    // str::cat appends, so out must start empty.
    out[0] = '\0';
    for (char const* const part : parts) {
        str::cat(out, size, part);
        length += static_cast<unsigned>(str::len(part));
    }
    if (length < size) {
        return true;
    }
    DebugPrintf("GameData: a sound path of %u characters is cut to %u: %s\n", length, size - 1,
                out);
    return false;
}

bool MakeExpansionSoundPath(char* const out, unsigned const size, char const* const packDir,
                            char const* const file) {
    // file must already pass IsExpansionSoundFile, because its first five characters are skipped
    // unchecked. Example: "packs/p1" and "EXPN_hi.ogg" give "packs/p1/hi.ogg".
    return JoinSoundPath(out, size, {packDir, "/", file + kExpansionPrefixLength});
}

bool MakeStockPicturePath(char* const out, unsigned const size, char const* const packDir,
                          char const* const name) {
    int length = 0;
    // A null packDir means no pack is active, so an "EXPN_" name stays under "stock/" with its
    // prefix.
    if (packDir != nullptr && IsExpansionSoundFile(name)) {
        length = std::snprintf(out, size, "%s/stock/%s", packDir, name + kExpansionPrefixLength);
    } else {
        length = std::snprintf(out, size, "stock/%s", name != nullptr ? name : "");
    }
    // snprintf returns the length it would have written, not counting the terminator, or a
    // negative value on error. Example: size 16 with "stock/button.png" (16 characters) gives 16,
    // which is not below 16, so the call returns false.
    return length >= 0 && static_cast<unsigned>(length) < size;
}

void FormatNumberedSoundID(char* const out, unsigned const size, char const* const stem,
                           unsigned const number) {
    // The system's formatter has no field widths.
    std::snprintf(out, size, "%s%03u", stem, number);
}
