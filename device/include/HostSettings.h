// Settings of the host stand-ins for the platform's system services: the directories the game
// reads and writes and the current player. Each setting starts from an environment variable (or
// its default) and can be changed at run time by the host program or a test.
#pragma once

extern "C" {

enum {
    kHostDefaultGrade = 3,
    kHostMaxPlayers = 16,
    kHostMaxDownloads = 16,
};

// Title directory (data.arc and loose title files). Environment GT_TITLE_PATH, default "./".
void HostSetTitlePath(char const* path);
// Root of the player profiles; player p's game directory is "<root>player<p>/". Environment
// GT_PROFILE_PATH, default "./profiles/". Nothing is created here: the game creates its profile
// directory itself, and tests create what they use.
void HostSetProfilePath(char const* root);
// Root of the packages' local data; a package's directory (the guest's save location) is
// "<root><package id>/". Environment GT_LOCAL_DATA_PATH, default "./localdata/".
void HostSetLocalDataPath(char const* root);
// Current game package id. Environment GT_PACKAGE_ID, default "globetrotter".
void HostSetPackageID(char const* id);
// Current player id (3 is the guest). Environment GT_PLAYER_ID, default 0.
void HostSetPlayerID(int player);
// Directory of the platform's stock sounds (CSystemData::FindAudio). Environment
// GT_SYSTEM_AUDIO_PATH, default "./system/audio/".
void HostSetSystemAudioPath(char const* path);
// Directory of the tutorial modules. Environment GT_TUTORIAL_PATH, default "./tutorials/".
void HostSetTutorialPath(char const* path);
// Root of the players' customised learning content (Qorv/CJub.h); player p's file is
// "<root>player<p>.jub". Environment GT_CONTENT_PATH, default "./content/".
void HostSetContentPath(char const* root);
// The player's content file as the content service reads it. The text stays valid until the
// next call.
char const* HostGetContentFilePath(int player);
// The device's locale. Environment GT_LOCALE, default "en-us".
void HostSetLocale(char const* locale);
// The developer cheats setting. Environment GT_CHEATS (non-zero: on), default off.
void HostSetCheats(bool enabled);

// Players' grades (255 before kindergarten, 0 kindergarten, 1 to 8); a player without one is in
// grade kHostDefaultGrade. At most kHostMaxPlayers players keep a grade of their own; further
// ones are refused with a line on standard error.
void HostSetPlayerGrade(int player, unsigned grade);
// Downloadable content: one more installed directory for the player (any path the system can
// open, up to 4,095 characters; at most kHostMaxDownloads per player; more is refused with a
// line on standard error), or none for any player.
void HostAddDownload(int player, char const* directory);
void HostClearDownloads();
// The badges recorded through CPlayerProfile::AddBadge for a player, in order.
unsigned HostCountBadges(int player);
unsigned long HostGetBadge(int player, unsigned index);

// Returns every setting to its environment value or default: no grades of players' own, no
// downloads, no badges.
void HostResetSettings();

// For the text setters: null returns the setting to its environment value or default. Texts
// are kept up to 1,000 characters, directories with a '/' appended when missing; a longer text
// is refused with a line on standard error and the setting stays as it was.
}
