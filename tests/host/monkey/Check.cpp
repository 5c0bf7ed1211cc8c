// monkey_check DIR: reads back what a run left in a player's directory as the game reads it.
// Every save of the six owners (and their expansion-pack variants) and the whole copy beside
// each ("<name>.bak") goes through the game's own save reader and must be exactly what its
// writer wrote: sealed, the seal holding, its values of its owner's shape; "Curric.save" and its
// copy must be sealed likewise and parse, with the version first; every line of the learning log
// must be a record as the logger writes it. Each file is read from a copy (the save reader
// deletes a file that fails its check). Prints what is damaged; exit status 0 when nothing is,
// 1 when something is, 2 when DIR cannot be read.
#include "io/IO_KeptFile.h"
#include "learning/LevelManager.h"
#include "logview/LogView.h"
#include "shell/SaveFile.h"
#include "support/DebugCaptureGuard.h"
#include "support/Files.h"
#include "support/SaveOwners.h"
#include "support/ScratchTitle.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char const kLog[] = "learninglog.jsonl";
constexpr char const kVariant[] = "_expan_";

bool EndsWith(std::string const& text, std::string const& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The owner of a file name: its base name, or for an owner with variants that name followed by
// "_expan_" and the pack's number. Null for a name no owner writes.
SaveOwner const* OwnerOf(std::string const& name) {
    for (SaveOwner const* const owner : support::kSaveOwners) {
        std::string const base = owner->m_sFile;
        if (name == base) {
            return owner;
        }
        std::string const variant = base + kVariant;
        if (owner->m_bExpansionVariants && name.size() == variant.size() + 1 &&
            name.compare(0, variant.size(), variant) == 0 && name.back() >= '0' &&
            name.back() < '0' + SaveFile::kVariantCount) {
            return owner;
        }
    }
    return nullptr;
}

// The curriculum save as the level manager reads it: sealed, then one element holding the
// version first.
std::string CheckCurriculum(std::string const& text) {
    int sealed = 0;
    if (io::KeptFile::CheckSeal(text.data(), static_cast<int>(text.size()), &sealed) !=
        io::KeptFile::kSealHolds) {
        return "is not sealed as its writer seals it";
    }
    support::ClearCaptured();
    xml::Document const save(text.data(), static_cast<int>(text.size()), LevelManager::kSaveName);
    xml::Element const* const top = save.m_pRoot != nullptr ? save.m_pRoot->m_pChild : nullptr;
    xml::Element const* const version = top != nullptr ? top->m_pChild : nullptr;
    if (!support::Captured().empty()) {
        return "does not parse: " + support::Captured();
    }
    if (version == nullptr || std::string(version->m_pName) != "m_sVersion") {
        return "has no version first";
    }
    return "";
}

std::string CheckSave(support::ScratchTitle const& title, SaveOwner const& owner,
                      std::string const& name, std::string const& text) {
    if (!support::WriteFile(title.Profile(name), text.data(), text.size())) {
        return "cannot be copied to " + title.Profile(name);
    }
    support::ClearCaptured();
    if (!SaveReader::IsAsWritten(owner, name.c_str())) {
        SaveReader const reader(owner, name.c_str());
        return "is not as its writer wrote it: " + support::Captured();
    }
    return "";
}

std::string CheckLog(std::string const& text) {
    std::vector<std::string> problems;
    logview::Outline(text, problems);
    std::string what;
    for (std::string const& problem : problems) {
        what += "\n  " + problem;
    }
    return what.empty() ? "" : "has lines that are no records:" + what;
}

}  // namespace

int main(int const argc, char** const argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: monkey_check PLAYER_DIRECTORY\n");
        return 2;
    }
    std::string const directory = argv[1];
    std::vector<std::string> names;
    if (DIR* const listing = opendir(directory.c_str())) {
        while (dirent const* const entry = readdir(listing)) {
            names.emplace_back(entry->d_name);
        }
        closedir(listing);
    } else {
        std::perror(argv[1]);
        return 2;
    }
    std::sort(names.begin(), names.end());
    support::DebugCaptureGuard const quiet;
    support::ScratchTitle const title("monkey");
    int damaged = 0;
    for (std::string const& name : names) {
        std::string const text = support::ReadText(directory + "/" + name);
        // A copy is checked as the file it stands in for.
        std::string const suffix = io::KeptFile::kCopySuffix;
        std::string const base =
            EndsWith(name, suffix) ? name.substr(0, name.size() - suffix.size()) : name;
        SaveOwner const* const owner = OwnerOf(base);
        std::string wrong;
        if (owner != nullptr) {
            wrong = CheckSave(title, *owner, base, text);
        } else if (base == LevelManager::kSaveName) {
            wrong = CheckCurriculum(text);
        } else if (name == kLog) {
            wrong = CheckLog(text);
        } else if (EndsWith(base, ".save")) {
            wrong = "is a save no reader knows";
        } else {
            continue;
        }
        if (!wrong.empty()) {
            std::printf("%s/%s %s\n", directory.c_str(), name.c_str(), wrong.c_str());
            ++damaged;
        }
    }
    return damaged == 0 ? 0 : 1;
}
