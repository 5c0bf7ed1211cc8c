// The device's state as the title sees it on the host (the players with their grades, the
// current player, the locale, the cheats setting, the downloads installed per player, where the
// profiles and the guest's saves live), kept in one small text file in the profile directory,
// made with defaults on the first run, and handed to the device's stand-ins.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace host {

struct DeviceSettings {
    static constexpr char const* kFileName = "host-settings.txt";
    // Players 0 to 2 have profiles; kGuest has none.
    static constexpr int kLowestPlayer = 0;
    static constexpr int kGuest = 3;

    int player = 1;
    // Grade by player: 255 before kindergarten, 0 kindergarten, 1 to 8.
    std::map<int, unsigned> grades = {{1, 3}, {2, 0}};
    std::string locale = "en-us";
    bool cheats = false;
    // Download directories by player, in install order.
    std::map<int, std::vector<std::string>> downloads;
    // Root of the packages' local data (the guest's saves); empty: "<profiles>/localdata".
    std::string localData;
};

// The settings of <profiles>/host-settings.txt into settings; the file is made with the
// defaults when missing. False, with "FILE: line N: what is wrong" or the reason it cannot be
// read or made in error. What is doubtful but usable goes to standard error as
// "FILE: line N: warning: ...".
bool LoadDeviceSettings(std::string const& profiles, DeviceSettings& settings, std::string& error);
// The file's text for the settings.
std::string FormatDeviceSettings(DeviceSettings const& settings);
// Reads the text of a settings file (a UTF-8 byte-order mark skipped) into settings, over what
// it holds. False with "line N: ..." in error; "line N: ..." warnings are added to warnings.
bool ParseDeviceSettings(std::string const& text, DeviceSettings& settings, std::string& error,
                         std::vector<std::string>& warnings);
// One "key = value" setting ("player", "grade P", "download P", "locale", "cheats",
// "local-data") into settings; an empty text when it is good, else what is wrong. A player is
// kLowestPlayer to kGuest; a download names an existing directory. A setting that is taken but
// looks wrong (a locale that is no language-country code) says so in warning.
std::string SetDeviceSetting(std::string const& key, std::string const& value,
                             DeviceSettings& settings, std::string& warning);
// Hands everything to the device's stand-ins: the profile root, the local data, the current
// player, grades, locale, cheats and downloads (earlier downloads forgotten). The package's
// directory in the local data, which the device makes when it installs the package, is made
// when missing; false, with a line on standard error, when it cannot be.
bool ApplyDeviceSettings(std::string const& profiles, DeviceSettings const& settings);

}  // namespace host
