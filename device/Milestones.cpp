// Host stand-in for the platform's milestone record: a file of names per player, read whole at
// every question and rewritten whole (atomically) at every addition.
#include "BaseUtils.h"
#include "CMilestones.h"
#include "CSystemData.h"
#include "PlayerData.h"
#include "Qorv/CSystem.h"
#include "fopenAtomic.h"
#include "vask/DebugVun.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The record's file name, appended directly to the profile directory, whose path already ends with
// '/'.
char const kRecordName[] = "milestones.txt";

// The guest's record, for the run.
std::vector<Glib::ustring> l_aGuestNames;

Halvorin::Vask::CDebugVun const l_cDebug(0);

// Copied into a std::string because the text CSystemData returns is overwritten by its next call.
std::string RecordDirectory(Qorv::tPlayerID const player) {
    return CSystemData::Instance()->GetDataProfileGamePath(player);
}

// A missing or unreadable file leaves the stream failed, so the loop never runs and the record is
// empty; blank lines are dropped, so a trailing newline adds no name.
std::vector<Glib::ustring> ReadRecord(Qorv::tPlayerID const player) {
    if (player == Qorv::kGuestPlayerID) {
        return l_aGuestNames;
    }
    std::vector<Glib::ustring> names;
    std::ifstream file(RecordDirectory(player) + kRecordName);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) {
            names.emplace_back(line);
        }
    }
    return names;
}

// The whole list replaces the file each time, one name a line in the order held; for the guest it
// only replaces the in-memory list and cannot fail.
bool WriteRecord(Qorv::tPlayerID const player, std::vector<Glib::ustring> const& names) {
    if (player == Qorv::kGuestPlayerID) {
        l_aGuestNames = names;
        return true;
    }
    std::string const directory = RecordDirectory(player);
    BaseUtils::Instance()->CreateDirectory(directory.c_str());
    FILE* const file = fopenAtomic((directory + kRecordName).c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    for (Glib::ustring const& name : names) {
        std::fputs(name.c_str(), file);
        std::fputc('\n', file);
    }
    return fcloseAtomic(file) == 0;
}

}  // namespace

namespace device {

// Player records are files and are left as they are; only the guest's in-memory names are cleared.
void ResetMilestones() {
    l_aGuestNames.clear();
}

}  // namespace device

CMilestones* CMilestones::Instance() {
    static CMilestones s_cInstance;
    return &s_cInstance;
}

bool CMilestones::Add(Glib::ustring const& name) {
    // A name holding a newline between a and b would be written as two lines and read back as two
    // names, a and b.
    if (name.empty() || name.raw().find_first_of("\r\n") != std::string::npos) {
        l_cDebug.DebugOut(Halvorin::Vask::kDebugLevelInfo,
                          "Milestones: refused a name that is empty or holds a line break\n");
        return false;
    }
    Qorv::tPlayerID const player = Qorv::CSystem().GetCurrentPlayerID();
    std::vector<Glib::ustring> names = ReadRecord(player);
    // A duplicate returns true without writing: with the record {a, b}, Add(b) leaves the file
    // untouched, while Add(c) rewrites it with three lines.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return true;
    }
    names.push_back(name);
    if (!WriteRecord(player, names)) {
        l_cDebug.DebugOut(Halvorin::Vask::kDebugLevelInfo,
                          "Milestones: the record of player %d could not be written\n", player);
        return false;
    }
    return true;
}

// Each given name is looked up linearly in a fresh read of the record, so order and repeats carry
// over: names {x, a, a} against the record {a} give {a, a}.
std::vector<Glib::ustring> CMilestones::GetMatch(std::vector<Glib::ustring> const& names) const {
    std::vector<Glib::ustring> const record = ReadRecord(Qorv::CSystem().GetCurrentPlayerID());
    std::vector<Glib::ustring> matches;
    for (Glib::ustring const& name : names) {
        if (std::find(record.begin(), record.end(), name) != record.end()) {
            matches.push_back(name);
        }
    }
    return matches;
}
