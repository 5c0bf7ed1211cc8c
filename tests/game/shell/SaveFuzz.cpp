// Fuzz target: any bytes as the player's game save, loaded into the game data store, saved, and
// loaded again into a second store, whose save must then be the first one's byte for byte (the
// magic numbers aside): what one load made of the file reads back unchanged. The same bytes are
// then every other owner's file, checked and searched as the owners do, as they are and sealed
// (a sealed file is always read, unless it holds no element or is another owner's text: under
// another root, or holding another owner's key), then the copy beside a
// missing file and beside a damaged one, wiped one by one and all at once, after which no owner
// finds a file or a copy.
#include "io/IO_KeptFile.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "support/DebugCaptureGuard.h"
#include "support/FuzzParts.h"
#include "support/SaveOwners.h"
#include "support/SaveText.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Keys of the owners' files, one of each kind of line, and one no owner writes.
constexpr char const* kKeys[] = {"iMagicNumber", "strHQLocation", "m_iCurrLevel", "nothing"};

void Write(std::string const& path, void const* const data, std::size_t const size) {
    if (!support::WriteFile(path, data, size)) {
        std::abort();
    }
}

// Reads the owner's file as the owner does; what the quiet check said of it beforehand must be
// what the reading found.
void Read(SaveOwner const& owner, char const* const name) {
    bool const whole = SaveReader::IsWhole(owner, name);
    SaveReader const reader(owner, name);
    for (char const* const key : kKeys) {
        reader.Find(key);
    }
    // A file that checked out has the magic number it was checked by.
    if (reader.GetRoot() != nullptr && reader.Find("iMagicNumber") == nullptr) {
        std::fprintf(stderr, "%s checked out without its magic number\n", name);
        std::abort();
    }
    if (reader.IsGood() != whole) {
        std::fprintf(stderr, "%s: the quiet check and the reading disagree\n", name);
        std::abort();
    }
}

void ReadAsEveryOwner(support::ScratchTitle const& title, std::uint8_t const* const data,
                      std::size_t const size) {
    for (SaveOwner const* const owner : support::kSaveOwners) {
        char name[SaveFile::kNameSize];
        SaveFile::GetName(*owner, name);
        std::string const copy = std::string(name) + io::KeptFile::kCopySuffix;
        Write(title.Profile(name), data, size);
        Read(*owner, name);
        // The bytes sealed, as its writer seals a file: read as written, whatever they hold.
        std::string const sealed =
            support::SavePart("!" + std::string(reinterpret_cast<char const*>(data), size));
        Write(title.Profile(name), sealed.data(), sealed.size());
        bool const whole = SaveReader::IsWhole(*owner, name);
        support::ClearCaptured();
        SaveReader const reader(*owner, name);
        for (char const* const key : kKeys) {
            reader.Find(key);
        }
        std::string const said = support::Captured();
        bool const anothers = said.find(", a key of ") != std::string::npos ||
                              said.find(": it is a text under ") != std::string::npos;
        if (reader.IsGood() != whole ||
            (reader.GetResult() != SaveReader::kGood &&
             reader.GetResult() != SaveReader::kCorrupt &&
             !(reader.GetResult() == SaveReader::kDamaged && anothers))) {
            std::fprintf(stderr, "%s: a sealed file was not read as written\n", name);
            std::abort();
        }
        // The bytes as the copy of a missing file, then of a file cut short.
        std::remove(title.Profile(name).c_str());
        Write(title.Profile(copy), data, size);
        Read(*owner, name);
        Write(title.Profile(name), "<savegame>", 10);
        Read(*owner, name);
        SaveFile::Wipe(*owner);
        if (SaveReader(*owner, name).GetRoot() != nullptr) {
            std::fprintf(stderr, "%s was wiped but still reads\n", name);
            std::abort();
        }
    }
    support::WipeSaves();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    support::ScratchTitle const& title = support::FuzzTitle("savefuzz");
    std::string const path = title.Profile("gamesave.save");
    if (!support::WriteFile(path, data, size)) {
        return 0;
    }
    GameData first;
    first.Load();
    bool const saved = first.Save();
    std::string const once = support::WithoutMagicLines(support::ReadText(path));
    first.CleanUp();
    if (!saved) {
        ReadAsEveryOwner(title, data, size);
        return 0;
    }
    GameData second;
    second.Load();
    second.Save();
    std::string const twice = support::WithoutMagicLines(support::ReadText(path));
    second.CleanUp();
    if (once != twice) {
        std::fprintf(stderr, "the save read back differently:\n%s\n----\n%s\n", once.c_str(),
                     twice.c_str());
        std::abort();
    }
    ReadAsEveryOwner(title, data, size);
    return 0;
}
