// Fuzz target: any bytes as the player's game save, loaded into the game data store, saved, and
// loaded again into a second store, whose save must then be the first one's byte for byte (the
// magic numbers aside): what one load made of the file reads back unchanged.
#include "shell/GameData.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The save's text without its two magic-number lines, which differ from save to save.
std::string WithoutMagic(std::string const& path) {
    std::string const text = support::ReadText(path);
    std::string kept;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t const end = text.find('\n', start);
        std::size_t const next = end == std::string::npos ? text.size() : end + 1;
        std::string const line = text.substr(start, next - start);
        if (line.find("MagicNumber value=") == std::string::npos) {
            kept += line;
        }
        start = next;
    }
    return kept;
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
    std::string const once = WithoutMagic(path);
    first.CleanUp();
    if (!saved) {
        return 0;
    }
    GameData second;
    second.Load();
    second.Save();
    std::string const twice = WithoutMagic(path);
    second.CleanUp();
    if (once != twice) {
        std::fprintf(stderr, "the save read back differently:\n%s\n----\n%s\n", once.c_str(),
                     twice.c_str());
        std::abort();
    }
    return 0;
}
