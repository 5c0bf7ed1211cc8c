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
// read or made in error.
bool LoadDeviceSettings(std::string const& profiles, DeviceSettings& settings, std::string& error);
// The file's text for the settings.
std::string FormatDeviceSettings(DeviceSettings const& settings);
// Reads the text of a settings file into settings, over what it holds. False with
// "line N: ..." in error.
bool ParseDeviceSettings(std::string const& text, DeviceSettings& settings, std::string& error);
// One "key = value" setting ("player", "grade P", "download P", "locale", "cheats",
// "local-data") into settings; an empty text when it is good, else what is wrong.
std::string SetDeviceSetting(std::string const& key, std::string const& value,
                             DeviceSettings& settings);
// Hands everything to the device's stand-ins: the profile root, the local data, the current
// player, grades, locale, cheats and downloads (earlier downloads forgotten).
void ApplyDeviceSettings(std::string const& profiles, DeviceSettings const& settings);

}  // namespace host
