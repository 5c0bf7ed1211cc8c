// Downloadable content installed for the current player: which vehicles, themes and expansion
// packs the device put in place, found from the marker file in each download's directory, and
// the directory of each installed pack.
#pragma once

constexpr int kVehicleCount = 3;
constexpr int kThemeCount = 3;
constexpr int kPackCount = 4;
// A pack directory and its terminator; a longer directory is refused (the pack is then not
// installed, with a debug line).
constexpr unsigned kPackDirSize = 1024;

// Filled by GetMDLs, read by the game data store.
extern bool bVehiclesOwned[kVehicleCount];
extern bool bThemesOwned[kThemeCount];
extern bool bPacksOwned[kPackCount];
extern char strPack01Dir[kPackDirSize];
extern char strPack02Dir[kPackDirSize];
extern char strPack03Dir[kPackDirSize];
extern char strPack04Dir[kPackDirSize];

// The scan: every flag cleared; nothing for the guest; otherwise, for each download directory
// of the current player in install order, its "vehicle.txt", "theme.txt" and "pack.txt" mark the
// item of their number owned (a later pack of the same number takes the directory).
void GetMDLs();
// The number in a marker file: its first byte as a decimal digit, 0 for any other byte (or an
// empty file); -1 when the file cannot be opened.
int GetNumberFromFile(char const* path);
// The directory of pack 0 to 3 (empty when not installed); null for any other number.
char const* GetPackDirectory(int pack);
