// The program's options in one table, read by the runs and printed by the help: what each takes,
// which runs honour it, and the line a wrong command line gets on standard error before the
// usage: the argument named, the value given, and the option a mistyped one was meant to be.
#pragma once

#include <string>
#include <vector>

namespace host {

// The runs: the game module's, or one of the demos its option chooses.
enum class Run { kModule, kEngineDemo, kLandDemo, kEventsDemo, kLearningDemo };

enum class Option {
    kHelp,
    kEngineDemo,
    kLandDemo,
    kEventsDemo,
    kLearningDemo,
    kFrames,
    kSeconds,
    kModule,
    kVoiceStem,
    kProfiles,
    kPlayer,
    kGrade,
    kLocale,
    kCheats,
    kDownload,
    kLocalData,
    kTrack,
    kLanguage,
    kWindow,
    kScale,
    kScript,
    kOut,
};

struct GivenOption {
    Option option;
    // As given; empty for an option that takes nothing.
    std::string text;
    // The value of a number: --frames and --seconds as frames, the others as given.
    long number = 0;
};

struct CommandLine {
    Run run = Run::kModule;
    // In the order given, each value checked against what its option takes.
    std::vector<GivenOption> options;
    // The output picture; empty when none is given.
    std::string output;

    bool Has(Option option) const;
    // The value given with an option that is given once at most; fallback when it is not given.
    std::string TextOf(Option option, std::string const& fallback) const;
    long NumberOf(Option option, long fallback) const;
};

// What every run takes: a window, a script and where their files go, or the headless run's
// output picture.
struct PlayArguments {
    bool window = false;
    // 0: what fits the display.
    int scale = 0;
    std::string script;
    std::string outDirectory = "out";
    std::string output = "out/frame.png";
};

// The command line as the table reads it, refused (false, with the first mistake on standard
// error, then the usage) when it holds an unknown option, an option without its value, a value
// its option does not take, an option the run does not honour, an option given twice, options
// that cannot go together, or one the run cannot honour without another.
bool ReadCommandLine(int argc, char** argv, CommandLine& line);

// The command line's window, script, directory and output picture over the defaults.
void TakePlayArguments(CommandLine const& line, PlayArguments& arguments);

// The option's name in the settings file: its name without the dashes.
std::string SettingKey(Option option);
// Whether the option overrides a value of the settings file for the run.
bool IsSettingOverride(Option option);

// The help's lines for the options the run honours and some other run does not (with
// overrides, those overriding the settings file; otherwise the others): two spaces, the option
// and its value, what it does and what it takes.
std::string RunOptionsHelp(Run run, bool overrides);
// The same for the options every run honours.
std::string EveryRunOptionsHelp();

// "globetrotter-host: " and what is wrong on the command line, then the usage.
void ReportWrongCommandLine(std::string const& what);

}  // namespace host
