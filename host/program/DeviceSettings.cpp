// The host settings file: reading, writing with defaults, and handing it to the stand-ins.
#include "DeviceSettings.h"

#include "CSystemData.h"
#include "HostSettings.h"
#include "HostSetup.h"
#include "Play.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {

namespace {

// Spaces, tabs and carriage returns are stripped at both ends, so CRLF files read like LF ones; an
// all-blank string gives "".
std::string Trim(std::string const& text) {
    std::string::size_type const first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A whole decimal number in [low, high].
bool ReadNumber(std::string const& text, long const low, long const high, long& out) {
    char* end = nullptr;
    // strtol skips leading whitespace and takes a sign. Empty text and any trailing character are
    // rejected, and an out-of-range result, including strtol's clamp on overflow, fails the
    // bounds. out is untouched on failure.
    long const value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// "en-us", "fr-ca", "haw-us": two or three letters of a language, a '-', two of a country.
bool IsLocaleCode(std::string const& locale) {
    std::string::size_type const dash = locale.find('-');
    // With no dash, find gives npos, which is neither 2 nor 3. "en-us" has its dash at 2 and
    // length 5; "haw-us" has it at 3 and length 6.
    if ((dash != 2 && dash != 3) || locale.size() != dash + 3) {
        return false;
    }
    for (std::string::size_type i = 0; i < locale.size(); ++i) {
        // Every other character must be a letter, so a second dash fails. Case is not checked, so
        // "EN-US" passes.
        if (i != dash && std::isalpha(static_cast<unsigned char>(locale[i])) == 0) {
            return false;
        }
    }
    return true;
}

bool IsDirectory(std::string const& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string LocalData(std::string const& profiles, DeviceSettings const& settings) {
    // An empty localData means the "localdata" directory under profiles.
    return settings.localData.empty() ? profiles + "/localdata" : settings.localData;
}

}  // namespace

std::string SetDeviceSetting(std::string const& key, std::string const& value,
                             DeviceSettings& settings, std::string& warning) {
    // This suffix for player-range errors is built from the same constants the checks use.
    std::string const players = " (" + std::to_string(DeviceSettings::kLowestPlayer) + " to " +
                                std::to_string(DeviceSettings::kGuest) + ", " +
                                std::to_string(DeviceSettings::kGuest) + " the guest)";
    long number = 0;
    std::istringstream words(key);
    std::string name;
    long player = 0;
    std::string rest;
    words >> name;
    // The key's first word names the setting, and an optional second word is the player; words
    // after the second are not read. Example: "grade 2" gives name "grade" and player 2.
    bool const perPlayer = static_cast<bool>(words >> rest);
    // The player word is checked before the name, so "foo x" reports a bad player rather than an
    // unknown setting.
    if (perPlayer &&
        !ReadNumber(rest, DeviceSettings::kLowestPlayer, DeviceSettings::kGuest, player)) {
        return "\"" + rest + "\" is no player" + players;
    }
    if (name == "player" && !perPlayer) {
        if (!ReadNumber(value, DeviceSettings::kLowestPlayer, DeviceSettings::kGuest, number)) {
            return "\"" + value + "\" is no player" + players;
        }
        settings.player = static_cast<int>(number);
    } else if (name == "grade" && perPlayer) {
        if (!ReadNumber(value, 0, 255, number)) {
            return "a grade is 0 to 255";
        }
        settings.grades[static_cast<int>(player)] = static_cast<unsigned>(number);
    } else if (name == "download" && perPlayer) {
        if (!IsDirectory(value)) {
            return "no directory \"" + value + "\"";
        }
        // Directories are appended, so several download lines for one player all stay.
        settings.downloads[static_cast<int>(player)].push_back(value);
    } else if (name == "locale" && !perPlayer) {
        if (!IsLocaleCode(value)) {
            warning = "the locale \"" + value +
                      "\" is no language-country code such as en-us or en-gb; the title gets it "
                      "as it is";
        }
        settings.locale = value;
    } else if (name == "cheats" && !perPlayer) {
        if (value != "on" && value != "off") {
            return "cheats are on or off";
        }
        settings.cheats = value == "on";
    } else if (name == "local-data" && !perPlayer) {
        settings.localData = value;
    } else {
        return "unknown setting \"" + key + "\"";
    }
    // An empty string means the setting was taken.
    return "";
}

bool ParseDeviceSettings(std::string const& text, DeviceSettings& settings, std::string& error,
                         std::vector<std::string>& warnings) {
    static char const kByteOrderMark[] = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark at the start is dropped before the lines are split.
    std::istringstream lines(text.compare(0, 3, kByteOrderMark) == 0 ? text.substr(3) : text);
    std::string line;
    // A file that names grades or downloads replaces the defaults'.
    bool gradesRead = false;
    // number counts every line, blank and comment lines included, so messages match the file's
    // line numbers.
    for (int number = 1; std::getline(lines, line); ++number) {
        // A '#' starts a comment anywhere on a line, so no value can contain one.
        std::string const content = Trim(line.substr(0, line.find('#')));
        if (content.empty()) {
            continue;
        }
        std::string::size_type const equals = content.find('=');
        if (equals == std::string::npos) {
            error = "line " + std::to_string(number) + ": no \"=\" in \"" + content + "\"";
            return false;
        }
        std::string const key = Trim(content.substr(0, equals));
        // The first key beginning with "grade" clears the grades already held, just once, so a
        // file's grades replace them rather than merge; later grade lines add to them.
        if (key.compare(0, 5, "grade") == 0 && !gradesRead) {
            settings.grades.clear();
            gradesRead = true;
        }
        std::string warning;
        std::string const wrong =
            SetDeviceSetting(key, Trim(content.substr(equals + 1)), settings, warning);
        // Parsing stops at the first bad line; settings changed by earlier lines stay changed.
        if (!wrong.empty()) {
            error = "line " + std::to_string(number) + ": " + wrong;
            return false;
        }
        if (!warning.empty()) {
            warnings.push_back("line " + std::to_string(number) + ": warning: " + warning);
        }
    }
    return true;
}

std::string FormatDeviceSettings(DeviceSettings const& settings) {
    std::ostringstream text;
    text << "# The device as the title sees it when globetrotter-host runs it. Made with defaults\n"
            "# on the first run; edit it, or override a value for one run on the command line\n"
            "# (--player, --grade, --locale, --cheats, --download, --local-data).\n"
            "# The current player; 3 is the guest, who has no profile and whose saves last only\n"
            "# the session.\n"
         << "player = " << settings.player << "\n"
         << "# Each player's grade: 255 before kindergarten, 0 kindergarten, 1 to 8.\n";
    // Each line is written in the "key = value" form that the parser reads back.
    for (auto const& grade : settings.grades) {
        text << "grade " << grade.first << " = " << grade.second << "\n";
    }
    text << "locale = " << settings.locale << "\n"
         << "# The platform's developer cheats setting.\n"
         << "cheats = " << (settings.cheats ? "on" : "off") << "\n"
         << "# Downloadable content installed for a player, one directory a line, for example\n"
         << "# download 1 = /home/me/packs/pack1\n";
    for (auto const& player : settings.downloads) {
        for (std::string const& directory : player.second) {
            text << "download " << player.first << " = " << directory << "\n";
        }
    }
    text << "# Where the guest's saves go while it plays (the package's local data); empty:\n"
            "# beside this file.\n"
         << "local-data = " << settings.localData << "\n";
    return text.str();
}

bool LoadDeviceSettings(std::string const& profiles, DeviceSettings& settings, std::string& error) {
    std::string const path = profiles + "/" + DeviceSettings::kFileName;
    std::string text;
    struct stat info;
    // Any stat failure counts as no file. The settings as passed in are written out as the file
    // and returned unparsed.
    if (stat(path.c_str(), &info) != 0) {
        if (!MakeDirectories(profiles)) {
            error = "cannot make " + profiles;
            return false;
        }
        std::ofstream out(path, std::ios::binary);
        out << FormatDeviceSettings(settings);
        // flush returns the stream, whose state tells whether the open and the write went through.
        if (!out.flush()) {
            error = "cannot write " + path;
            return false;
        }
        return true;
    }
    if (!ReadTextFile(path, text, error)) {
        error = "cannot read " + path + ": " + error;
        return false;
    }
    std::vector<std::string> warnings;
    bool const read = ParseDeviceSettings(text, settings, error, warnings);
    // Warnings are printed whether or not the parse succeeded.
    for (std::string const& warning : warnings) {
        std::fprintf(stderr, "globetrotter-host: %s: %s\n", path.c_str(), warning.c_str());
    }
    if (!read) {
        error = path + ": " + error;
    }
    return read;
}

bool ApplyDeviceSettings(std::string const& profiles, DeviceSettings const& settings) {
    // Downloads are cleared first, so applying twice does not add each directory again.
    HostClearDownloads();
    HostSetProfilePath(profiles.c_str());
    HostSetLocalDataPath(LocalData(profiles, settings).c_str());
    HostSetPlayerID(settings.player);
    HostSetLocale(settings.locale.c_str());
    HostSetCheats(settings.cheats);
    for (auto const& grade : settings.grades) {
        HostSetPlayerGrade(grade.first, grade.second);
    }
    for (auto const& player : settings.downloads) {
        for (std::string const& directory : player.second) {
            HostAddDownload(player.first, directory.c_str());
        }
    }
    // -2: the platform's scope for a package's own data.
    CSystemData const* const data = CSystemData::Instance();
    // The result is that of making the package's local data directory, at the path the platform
    // reports for it.
    return MakeDirectories(data->GetLocalDataPath(-2, data->GetCurrentGamePackageID()));
}

}  // namespace host
