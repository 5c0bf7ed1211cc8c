// Host stand-ins for the platform's system-data and system services: directories, the current
// player, the locale and the cheats setting come from settings (environment variables, or the
// setters of HostSettings.h).
#include "CSystemData.h"
#include "HostSettings.h"
#include "PlayerData.h"
#include "Qorv/CSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Room for a setting of kMaxSetting characters plus an appended '/' and the zero byte.
constexpr unsigned kMaxSetting = 1000;
// 1,000 characters, a possible appended '/' and the zero byte: the longest stored setting fills
// exactly 1,002 bytes.
constexpr unsigned kTextSize = kMaxSetting + 2;
// Room for a setting, a player or package part and the zero byte.
constexpr unsigned kPathSize = 2 * kTextSize + 32;

// A static object starts zeroed, so m_bLoaded is false until the first Get loads every field.
struct Settings {
    bool m_bLoaded;
    char m_sTitle[kTextSize];
    char m_sProfile[kTextSize];
    char m_sLocalData[kTextSize];
    char m_sPackage[kTextSize];
    char m_sSystemAudio[kTextSize];
    char m_sTutorials[kTextSize];
    char m_sLocale[kTextSize];
    char m_sContent[kTextSize];
    int m_iPlayer;
    bool m_bCheats;
};

Settings l_cSettings;
// Each path getter builds into its own buffer, so a returned text is overwritten only by the next
// call to the same getter.
char l_sProfileGamePath[kPathSize];
char l_sLocalDataPath[kPathSize];
char l_sAudioPath[kPathSize];
char l_sContentFilePath[kPathSize];

// Stores text into out (kTextSize bytes), appending '/' to a directory that lacks it. False,
// with out unchanged, when the text is too long.
bool Store(char* out, char const* text, bool directory) {
    // Examples: "data" as a directory becomes "data/"; "data/" is kept as is; an empty text stays
    // empty with no '/' added; 1,001 characters are refused.
    size_t const length = std::strlen(text);
    if (length > kMaxSetting) {
        std::fprintf(stderr, "host settings: refused a setting of %zu characters\n", length);
        return false;
    }
    std::memcpy(out, text, length + 1);
    if (directory && length > 0 && text[length - 1] != '/') {
        out[length] = '/';
        out[length + 1] = '\0';
    }
    return true;
}

// out (kPathSize bytes) = first followed by second, cut to fit; first may be out itself.
char const* Join(char* out, char const* first, char const* second) {
    // The first part keeps at most kPathSize - 1 characters and the second only what is left, so
    // the result and its zero byte always fit; memmove allows first to be out itself.
    size_t const firstLength = std::min(std::strlen(first), size_t{kPathSize - 1});
    size_t const secondLength = std::min(std::strlen(second), kPathSize - 1 - firstLength);
    std::memmove(out, first, firstLength);
    std::memcpy(out + firstLength, second, secondLength);
    out[firstLength + secondLength] = '\0';
    return out;
}

// An unset variable, or one too long to store, falls back to the default, which always fits.
void StoreFromEnvironment(char* out, char const* variable, char const* fallback, bool directory) {
    char const* const value = std::getenv(variable);
    if (value == nullptr || !Store(out, value, directory)) {
        Store(out, fallback, directory);
    }
}

void LoadTitle() {
    StoreFromEnvironment(l_cSettings.m_sTitle, "GT_TITLE_PATH", "./", true);
}
void LoadProfile() {
    StoreFromEnvironment(l_cSettings.m_sProfile, "GT_PROFILE_PATH", "./profiles/", true);
}
void LoadLocalData() {
    StoreFromEnvironment(l_cSettings.m_sLocalData, "GT_LOCAL_DATA_PATH", "./localdata/", true);
}
void LoadPackage() {
    StoreFromEnvironment(l_cSettings.m_sPackage, "GT_PACKAGE_ID", "globetrotter", false);
}
void LoadSystemAudio() {
    StoreFromEnvironment(l_cSettings.m_sSystemAudio, "GT_SYSTEM_AUDIO_PATH", "./system/audio/",
                         true);
}
void LoadTutorials() {
    StoreFromEnvironment(l_cSettings.m_sTutorials, "GT_TUTORIAL_PATH", "./tutorials/", true);
}
void LoadContent() {
    StoreFromEnvironment(l_cSettings.m_sContent, "GT_CONTENT_PATH", "./content/", true);
}
void LoadLocale() {
    StoreFromEnvironment(l_cSettings.m_sLocale, "GT_LOCALE", "en-us", false);
}
int NumberFromEnvironment(char const* variable) {
    char const* const value = std::getenv(variable);
    // atoi gives 0 for a text that is not a number, so an unset or malformed variable both mean 0:
    // player 0, cheats off.
    return value != nullptr ? std::atoi(value) : 0;
}

// Also called by HostResetSettings, which thereby overwrites any value a setter changed.
void LoadAll() {
    LoadTitle();
    LoadProfile();
    LoadLocalData();
    LoadPackage();
    LoadSystemAudio();
    LoadTutorials();
    LoadLocale();
    LoadContent();
    l_cSettings.m_iPlayer = NumberFromEnvironment("GT_PLAYER_ID");
    l_cSettings.m_bCheats = NumberFromEnvironment("GT_CHEATS") != 0;
    l_cSettings.m_bLoaded = true;
}

// Settings load lazily on first use, from the environment as it is then.
Settings& Get() {
    if (!l_cSettings.m_bLoaded) {
        LoadAll();
    }
    return l_cSettings;
}

void Set(char* out, char const* text, bool directory, void (*load)()) {
    // Loading first matters: otherwise a value stored before any Get would be overwritten when the
    // first Get loads everything from the environment. A null text reloads just this one setting.
    Get();
    if (text == nullptr) {
        load();
    } else {
        Store(out, text, directory);
    }
}

}  // namespace

extern "C" {

void HostSetTitlePath(char const* path) {
    Set(Get().m_sTitle, path, true, LoadTitle);
}
void HostSetProfilePath(char const* root) {
    Set(Get().m_sProfile, root, true, LoadProfile);
}
void HostSetLocalDataPath(char const* root) {
    Set(Get().m_sLocalData, root, true, LoadLocalData);
}
void HostSetPackageID(char const* id) {
    Set(Get().m_sPackage, id, false, LoadPackage);
}
// Number settings have no null form, so they bypass Set; HostResetSettings restores them.
void HostSetPlayerID(int const player) {
    Get().m_iPlayer = player;
}
void HostSetSystemAudioPath(char const* path) {
    Set(Get().m_sSystemAudio, path, true, LoadSystemAudio);
}
void HostSetTutorialPath(char const* path) {
    Set(Get().m_sTutorials, path, true, LoadTutorials);
}
void HostSetLocale(char const* locale) {
    Set(Get().m_sLocale, locale, false, LoadLocale);
}
void HostSetCheats(bool const enabled) {
    Get().m_bCheats = enabled;
}
void HostSetContentPath(char const* root) {
    Set(Get().m_sContent, root, true, LoadContent);
}
char const* HostGetContentFilePath(int const player) {
    char name[32];
    // Player 2 with the default root gives "./content/player2.jub".
    std::snprintf(name, sizeof(name), "player%d.jub", player);
    return Join(l_sContentFilePath, Get().m_sContent, name);
}
// Reloads every setting from the environment, then clears grades, downloads, badges and the
// guest's milestones.
void HostResetSettings() {
    LoadAll();
    device::ResetPlayerData();
}
}

CSystemData* CSystemData::Instance() {
    static CSystemData s_cInstance;
    return &s_cInstance;
}

char const* CSystemData::GetCurrentTitlePath() const {
    return Get().m_sTitle;
}

char const* CSystemData::GetDataProfileGamePath(Qorv::tPlayerID const player) const {
    char number[24];
    // Player 5 with the default root gives "./profiles/player5/".
    std::snprintf(number, sizeof(number), "player%d/", player);
    return Join(l_sProfileGamePath, Get().m_sProfile, number);
}

char const* CSystemData::GetLocalDataPath(int, char const* const packageID) const {
    // The scope is ignored, and a null package id counts as empty.
    char const* const id = packageID != nullptr ? packageID : "";
    Join(l_sLocalDataPath, Get().m_sLocalData, id);
    // The second join appends '/' to the buffer in place: with the default root and package this
    // gives "./localdata/globetrotter/".
    return Join(l_sLocalDataPath, l_sLocalDataPath, "/");
}

char const* CSystemData::GetCurrentGamePackageID() const {
    return Get().m_sPackage;
}

char const* CSystemData::FindAudio(char const* const name) const {
    // A null name gives the audio directory itself.
    return Join(l_sAudioPath, Get().m_sSystemAudio, name != nullptr ? name : "");
}

char const* CSystemData::GetBaseTutorialPath() const {
    return Get().m_sTutorials;
}

namespace Qorv {

tPlayerID CSystem::GetCurrentPlayerID() const {
    // The player id comes from settings only; with GT_PLAYER_ID unset it is 0.
    return Get().m_iPlayer;
}

bool CSystem::AreCheatsEnabled() const {
    return Get().m_bCheats;
}

Glib::ustring CSystem::GetLocale() const {
    // Built as a new Glib::ustring from the stored locale text, by default en-us.
    return Glib::ustring(Get().m_sLocale);
}

}  // namespace Qorv
