// Fuzz target of the sound-id table: any bytes as the title's "audio/soundid.conf", loaded into
// the game data store. Every record must be terminated within its 256 bytes, every id must find
// the file of its first record (the UK section first outside the US and Canada), and releasing
// the tables must give back every block of the heap they were loaded on.
#include "base/Str.h"
#include "core/LinkedList.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"
#include "support/FuzzHeap.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool const condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckRecords(Wug::LinkedList const* const table) {
    for (Wug::ListIterator it = table->First(); !it.IsEnd(); ++it) {
        SoundIDRecord const* const record = static_cast<SoundIDRecord const*>(*it);
        Check(std::memchr(record->id, 0, sizeof(record->id)) != nullptr);
        Check(std::memchr(record->filename, 0, sizeof(record->filename)) != nullptr);
    }
}

// The file of the first record with the id, searched in file order.
char const* FirstFile(Wug::LinkedList const* const table, char const* const id) {
    for (Wug::ListIterator it = table->First(); !it.IsEnd(); ++it) {
        SoundIDRecord const* const record = static_cast<SoundIDRecord const*>(*it);
        if (std::strcmp(record->id, id) == 0) {
            return record->filename;
        }
    }
    return nullptr;
}

void CheckLookups(GameData& data, Wug::LinkedList const* const table) {
    for (bool const usOrCanada : {true, false}) {
        data.m_bLocaleUSorCA = usOrCanada;
        for (Wug::ListIterator it = table->First(); !it.IsEnd(); ++it) {
            char const* const id = static_cast<SoundIDRecord const*>(*it)->id;
            char const* expected = usOrCanada ? nullptr : FirstFile(data.m_pSoundIDsUK, id);
            if (expected == nullptr) {
                expected = FirstFile(data.m_pSoundIDs, id);
            }
            Check(data.GetSoundByID(id) == expected);
        }
    }
}

// Each file name as the voice and music channels take it: an expansion file becomes a path in the
// pack's directory, in a buffer of the size the channels use and in one too small, always
// terminated within it.
void CheckFileNames(Wug::LinkedList const* const table) {
    for (Wug::ListIterator it = table->First(); !it.IsEnd(); ++it) {
        SoundIDRecord const* const record = static_cast<SoundIDRecord const*>(*it);
        if (!IsExpansionSoundFile(record->filename)) {
            continue;
        }
        Check(str::len(record->filename) >= kExpansionPrefixLength);
        for (unsigned const size : {1024u, 24u}) {
            char path[1024];
            bool const whole = MakeExpansionSoundPath(path, size, "packs/pack0", record->filename);
            Check(std::memchr(path, 0, size) != nullptr);
            Check(whole == (std::strlen("packs/pack0/") + std::strlen(record->filename) -
                                kExpansionPrefixLength <
                            size));
        }
        char id[SoundIDRecord::kTextSize];
        FormatNumberedSoundID(id, sizeof(id), record->id, 7);
        Check(std::memchr(id, 0, sizeof(id)) != nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = support::FuzzTitle("soundidfuzz");
    if (!support::WriteFile(title.Title(kSoundIDFile), data, size)) {
        return 0;
    }
    support::FuzzHeapScope const heap;
    GameData game;
    game.LoadSoundIDs();
    Check(game.m_pSoundIDs != nullptr && game.m_pSoundIDsUK != nullptr);
    CheckRecords(game.m_pSoundIDs);
    CheckRecords(game.m_pSoundIDsUK);
    CheckLookups(game, game.m_pSoundIDs);
    CheckLookups(game, game.m_pSoundIDsUK);
    CheckFileNames(game.m_pSoundIDs);
    CheckFileNames(game.m_pSoundIDsUK);
    Check(FindSoundID(nullptr, "PESK_MenuSelectSfx_6") == nullptr);
    game.ReleaseSoundIDs();
    Check(game.m_pSoundIDs == nullptr && game.m_pSoundIDsUK == nullptr);
    return 0;
}
