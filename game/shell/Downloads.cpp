// The scan of the installed downloadable content.
#include "shell/Downloads.h"

#include "BaseUtils.h"
#include "Qorv/CMicroDownloads.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "io/IO_File.h"

#include <cstring>

// One ownership flag per item of each kind, cleared at the start of every GetMDLs.
bool bVehiclesOwned[kVehicleCount];
bool bThemesOwned[kThemeCount];
bool bPacksOwned[kPackCount];
char strPack01Dir[kPackDirSize];
char strPack02Dir[kPackDirSize];
char strPack03Dir[kPackDirSize];
char strPack04Dir[kPackDirSize];

namespace {

// Indexed by pack number, so the directory of pack n is written into buffer n.
char* const l_aPackDirs[kPackCount] = {strPack01Dir, strPack02Dir, strPack03Dir, strPack04Dir};

// One kind of marker: its file and the flags its numbers mark.
struct Marker {
    char const* m_sFile;
    bool* m_pOwned;
    int m_iCount;
};

// A directory may hold several markers; each kind is read on its own.
Marker const l_aMarkers[] = {
    {"/vehicle.txt", bVehiclesOwned, kVehicleCount},
    {"/theme.txt", bThemesOwned, kThemeCount},
    {"/pack.txt", bPacksOwned, kPackCount},
};

// Reads the directory's marker of one kind; the item's number, or -1 when the directory has no
// such marker or marks nothing of the kind.
int ReadMarker(char const* const directory, Marker const& marker) {
    // Sixteen bytes past a full directory leave room for the longest marker name, "/vehicle.txt"
    // (12 characters), and the terminator.
    char path[kPackDirSize + 16];
    if (str::len(directory) + str::len(marker.m_sFile) >= static_cast<int>(sizeof(path))) {
        DebugPrintf("GetMDLs: a download directory too long for its path is passed over: %s\n",
                    directory);
        return -1;
    }
    str::cpy(path, sizeof(path), directory);
    str::cat(path, sizeof(path), marker.m_sFile);
    if (!BaseUtils::Instance()->FileExists(path)) {
        return -1;
    }
    int const number = GetNumberFromFile(path);
    // GetNumberFromFile gives -1 to 9; example: a "7" in pack.txt with four packs is not below 4,
    // so it counts as -1.
    return number < marker.m_iCount ? number : -1;
}

void ScanDirectory(char const* const directory) {
    for (Marker const& marker : l_aMarkers) {
        int const number = ReadMarker(directory, marker);
        if (number < 0) {
            continue;
        }
        if (marker.m_pOwned == bPacksOwned) {
            // The copy needs room for the terminator, so the directory must be shorter than the
            // buffer.
            if (str::len(directory) >= static_cast<int>(kPackDirSize)) {
                DebugPrintf("GetMDLs: pack %d is passed over, its directory too long: %s\n", number,
                            directory);
                continue;
            }
            str::cpy(l_aPackDirs[number], kPackDirSize, directory);
        }
        // When two directories mark the same number, the flag just stays set, and for a pack the
        // directory scanned last is kept.
        marker.m_pOwned[number] = true;
    }
}

}  // namespace

void GetMDLs() {
    // Cleared before the guest check, so a guest or a player with no downloads owns nothing.
    std::memset(bVehiclesOwned, 0, sizeof(bVehiclesOwned));
    std::memset(bThemesOwned, 0, sizeof(bThemesOwned));
    std::memset(bPacksOwned, 0, sizeof(bPacksOwned));
    Qorv::tPlayerID const player = Qorv::CSystem().GetCurrentPlayerID();
    if (player == Qorv::kGuestPlayerID) {
        return;
    }
    Qorv::CMicroDownloads const downloads = Qorv::CMicroDownloads::get(player);
    for (unsigned i = 0; i < downloads.size(); ++i) {
        ScanDirectory(downloads[i].c_str());
    }
}

int GetNumberFromFile(char const* const path) {
    io::File* const file = io::File::OpenFullPath(path, io::File::kRead);
    if (file == nullptr) {
        return -1;
    }
    char digit = 0;
    file->Read(&digit, 1, 1);
    io::File::Close(file);
    // Only the first byte is read, so "12" reads as 1; a file that is empty or does not start with
    // a digit gives 0.
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

char const* GetPackDirectory(int const pack) {
    // A pack number in range gives its buffer whether or not the pack is owned.
    return pack >= 0 && pack < kPackCount ? l_aPackDirs[pack] : nullptr;
}
