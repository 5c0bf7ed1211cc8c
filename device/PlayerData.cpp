// Host stand-ins for the player profile and the downloads record: per player, a grade, the
// installed download directories and the badges earned, kept in memory for the run.
#include "HostSettings.h"
#include "PlayerData.h"
#include "Qorv/CMicroDownloads.h"
#include "Qorv/CPlayerProfile.h"
#include "vask/DebugVun.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Any path the system can open (PATH_MAX less its terminator).
constexpr unsigned kMaxDirectory = 4095;

// One player's data: the grade starts at kHostDefaultGrade, and downloads and badges keep the
// order they were added in.
struct Player {
    int m_iID;
    unsigned m_uiGrade;
    std::vector<Glib::ustring> m_aDownloads;
    std::vector<unsigned long> m_aBadges;
};

// Set up by the host before the module runs, read by the module's thread: no lock.
std::vector<Player> l_aPlayers;

// Linear search of the table by id; null when the player was never added.
Player* Find(int const id) {
    for (Player& player : l_aPlayers) {
        if (player.m_iID == id) {
            return &player;
        }
    }
    return nullptr;
}

// The player's record, made with the default grade; null when the table is full.
Player* FindOrAdd(int const id) {
    Player* const found = Find(id);
    if (found != nullptr) {
        return found;
    }
    // With 16 players held, a 17th id is refused and the caller's change is dropped.
    if (l_aPlayers.size() >= kHostMaxPlayers) {
        std::fprintf(stderr, "host settings: refused player %d: at most %d players\n", id,
                     kHostMaxPlayers);
        return nullptr;
    }
    l_aPlayers.push_back(Player{id, kHostDefaultGrade, {}, {}});
    return &l_aPlayers.back();
}

Halvorin::Vask::CDebugVun const l_cDebug(0);

}  // namespace

namespace device {

// Empties the table, so every grade falls back to kHostDefaultGrade, and forgets the guest's
// milestones.
void ResetPlayerData() {
    l_aPlayers.clear();
    ResetMilestones();
}

}  // namespace device

extern "C" {

void HostSetPlayerGrade(int const player, unsigned const grade) {
    Player* const record = FindOrAdd(player);
    if (record != nullptr) {
        record->m_uiGrade = grade;
    }
}

void HostAddDownload(int const player, char const* const directory) {
    if (directory == nullptr) {
        return;
    }
    // The length is checked before FindOrAdd, so a refused directory adds no player record.
    if (std::strlen(directory) > kMaxDirectory) {
        std::fprintf(stderr, "host settings: refused a download directory of %zu characters\n",
                     std::strlen(directory));
        return;
    }
    Player* const record = FindOrAdd(player);
    if (record == nullptr) {
        return;
    }
    // A 17th directory for the same player is refused, while other players' lists are unaffected.
    if (record->m_aDownloads.size() >= kHostMaxDownloads) {
        std::fprintf(stderr, "host settings: refused %s: at most %d downloads per player\n",
                     directory, kHostMaxDownloads);
        return;
    }
    record->m_aDownloads.emplace_back(directory);
}

// Grades and badges stay; only every player's download list is emptied.
void HostClearDownloads() {
    for (Player& player : l_aPlayers) {
        player.m_aDownloads.clear();
    }
}

unsigned HostCountBadges(int const player) {
    Player const* const record = Find(player);
    return record != nullptr ? static_cast<unsigned>(record->m_aBadges.size()) : 0;
}

// An unknown player or an index at or past the count gives 0, e.g. index 2 of a player with two
// badges.
unsigned long HostGetBadge(int const player, unsigned const index) {
    Player const* const record = Find(player);
    return record != nullptr && index < record->m_aBadges.size() ? record->m_aBadges[index] : 0;
}
}

namespace Qorv {

// Uses Find rather than FindOrAdd, so reading a grade never adds a player or uses up a table slot.
unsigned CPlayerProfile::GetGrade() const {
    Player const* const record = Find(m_iPlayer);
    return record != nullptr ? record->m_uiGrade : unsigned{kHostDefaultGrade};
}

// Unlike GetGrade this adds the player, taking a slot; the debug line is written even when the
// table is full and the badge was not kept.
void CPlayerProfile::AddBadge(unsigned long const badge) {
    Player* const record = FindOrAdd(m_iPlayer);
    if (record != nullptr) {
        record->m_aBadges.push_back(badge);
    }
    l_cDebug.DebugOut(Halvorin::Vask::kDebugLevelInfo, "Profile: player %d earned badge %lu\n",
                      m_iPlayer, badge);
}

struct CMicroDownloads::tList {
    std::vector<Glib::ustring> m_aDirectories;
};

// The list is owned through m_pList: the copy constructor and assignment copy the directories, and
// the destructor deletes it.
CMicroDownloads::CMicroDownloads() : m_pList(new tList) {}

CMicroDownloads::CMicroDownloads(CMicroDownloads const& other)
    : m_pList(new tList(*other.m_pList)) {}

CMicroDownloads& CMicroDownloads::operator=(CMicroDownloads const& other) {
    *m_pList = *other.m_pList;
    return *this;
}

CMicroDownloads::~CMicroDownloads() {
    delete m_pList;
}

// The guest always gets an empty list, even if HostAddDownload was called with the guest's id.
CMicroDownloads CMicroDownloads::get(tPlayerID const player) {
    CMicroDownloads list;
    Player const* const record = Find(player);
    if (player != kGuestPlayerID && record != nullptr) {
        list.m_pList->m_aDirectories = record->m_aDownloads;
    }
    return list;
}

unsigned CMicroDownloads::size() const {
    return static_cast<unsigned>(m_pList->m_aDirectories.size());
}

// i must be below size(); the index is not checked here.
Glib::ustring const& CMicroDownloads::operator[](unsigned const i) const {
    return m_pList->m_aDirectories[i];
}

}  // namespace Qorv
