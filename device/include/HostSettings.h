// Settings of the host stand-ins for the platform's system services: the directories the game
// reads and writes and the current player. Each setting starts from an environment variable (or
// its default) and can be changed at run time by the host program or a test.
#pragma once

extern "C" {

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
// Returns every setting to its environment value or default.
void HostResetSettings();

// For the text setters: null returns the setting to its environment value or default. Texts
// are kept up to 1,000 characters, directories with a '/' appended when missing; a longer text
// is refused with a line on standard error and the setting stays as it was.
}
