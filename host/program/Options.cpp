// The program's options: the one table the runs read, the refusals and the help (see Options.h).
#include "Options.h"

#include "DeviceSettings.h"
#include "Help.h"
#include "base/Str.h"
#include "script/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

constexpr unsigned Bit(Run const run) {
    return 1u << static_cast<unsigned>(run);
}

constexpr unsigned kModuleRun = Bit(Run::kModule);
// Every bit up to the last run's.
constexpr unsigned kEveryRun = Bit(Run::kLearningDemo) * 2 - 1;
// The runs that keep saves and a learning log in the device's profiles.
constexpr unsigned kProfileRuns = kModuleRun | Bit(Run::kEventsDemo) | Bit(Run::kLearningDemo);

// What an option's value must be.
enum class Value {
    // No value follows the option.
    kNone,
    kText,
    // A text, the empty one too.
    kAnyText,
    // Decimal digits alone, from m_iLeast to m_iMost.
    kWhole,
    // Decimal digits, a '.' and more of them or not, from m_iLeast to m_iMost hundredths;
    // read as whole frames.
    kSeconds,
    // 255 before kindergarten, 0 kindergarten, 1 to 8 the school grades.
    kGrade,
    kOnOff,
};

constexpr long kBeforeKindergarten = 255;
constexpr long kHighestGrade = 8;

// Options of one group cannot go together.
enum class Group { kNone, kDemo, kEnd };

// Why the options of a group cannot go together, by Group.
constexpr char const* kGroupReasons[] = {"", "one demo a run", "one end of the run"};

// The option may be given more than once: each adds a stem or a download, or names the player
// whose grade or downloads follow.
constexpr unsigned kRepeatable = 1;
// The option overrides the settings file's value for the run.
constexpr unsigned kOverride = 2;
// The option is named in the usage rather than among the runs' options: --help and the demos'
// options, which choose the run.
constexpr unsigned kInUsage = 4;

struct OptionRow {
    Option m_option;
    char const* m_sName;
    // What follows the option, as the help and the refusals name it; null for kNone.
    char const* m_sValue;
    Value m_value;
    long m_iLeast;
    long m_iMost;
    // The runs that honour it, by Bit.
    unsigned m_uiRuns;
    Group m_group;
    unsigned m_uiFlags;
    // What the value takes, as the refusal of another value and the help say it.
    char const* m_sTakes;
    // What the option does, for the help.
    char const* m_sHelp;
};

constexpr char const kNotEmpty[] = "a text that is not empty";

// In the help's order; the help lists a run's options after its text and before those of every
// run.
constexpr OptionRow kOptions[] = {
    {Option::kHelp, "--help", nullptr, Value::kNone, 0, 0, kEveryRun, Group::kNone, kInUsage,
     nullptr, nullptr},
    {Option::kEngineDemo, "--engine-demo", nullptr, Value::kNone, 0, 0, Bit(Run::kEngineDemo),
     Group::kDemo, kInUsage, nullptr, nullptr},
    {Option::kLandDemo, "--land-demo", "ZONE", Value::kText, 0, 0, Bit(Run::kLandDemo),
     Group::kDemo, kInUsage, kNotEmpty, nullptr},
    {Option::kEventsDemo, "--events-demo", "NAME", Value::kText, 0, 0, Bit(Run::kEventsDemo),
     Group::kDemo, kInUsage, kNotEmpty, nullptr},
    {Option::kLearningDemo, "--learning-demo", nullptr, Value::kNone, 0, 0, Bit(Run::kLearningDemo),
     Group::kDemo, kInUsage, nullptr, nullptr},
    {Option::kFrames, "--frames", "N", Value::kWhole, 1, 3600L * script::kFramesPerSecond,
     kModuleRun, Group::kEnd, 0, "a whole number 1 to 216000 (an hour)",
     "end the run after N frames, even before a script's end"},
    {Option::kSeconds, "--seconds", "S", Value::kSeconds, 1, 3600L * 100, kModuleRun, Group::kEnd,
     0, "a number of seconds from 0.01 to 3600",
     "end the run after S seconds, rounded to whole frames"},
    {Option::kModule, "--module", "M", Value::kText, 0, 0, kModuleRun, Group::kNone, 0, kNotEmpty,
     "the game module (default: the one built with this program); a name without a '/' is a "
     "file in the current directory"},
    {Option::kVoiceStem, "--voice-stem", "T", Value::kText, 0, 0, kModuleRun, Group::kNone,
     kRepeatable, kNotEmpty,
     "also write the sound in two stems beside it, its name ending -voice.wav for the plays of "
     "files whose path holds T (repeatable) and -rest.wav for every other play"},
    {Option::kProfiles, "--profiles", "D", Value::kText, 0, 0, kProfileRuns, Group::kNone, 0,
     kNotEmpty,
     "the device's profile directory (default out/profiles): the saves, the learning logs and "
     "host-settings.txt, the device's state (made with defaults on the first run)"},
    {Option::kPlayer, "--player", "N", Value::kWhole, DeviceSettings::kLowestPlayer,
     DeviceSettings::kGuest, kModuleRun, Group::kNone, kRepeatable | kOverride,
     "a whole number 0 to 3 (3 the guest)",
     "the current player (the guest's saves last only the session)"},
    {Option::kGrade, "--grade", "G", Value::kGrade, 0, 0, kModuleRun, Group::kNone,
     kRepeatable | kOverride, "255 before kindergarten, 0 kindergarten or 1 to 8",
     "the player's grade"},
    {Option::kLocale, "--locale", "L", Value::kAnyText, 0, 0, kModuleRun, Group::kNone, kOverride,
     nullptr, "the device's locale, such as en-us or en-gb"},
    {Option::kCheats, "--cheats", "on|off", Value::kOnOff, 0, 0, kModuleRun, Group::kNone,
     kOverride, "on or off", "the platform's developer cheats"},
    {Option::kDownload, "--download", "DIR", Value::kText, 0, 0, kModuleRun, Group::kNone,
     kRepeatable | kOverride, kNotEmpty, "an installed download of the player (repeatable)"},
    {Option::kLocalData, "--local-data", "DIR", Value::kAnyText, 0, 0, kModuleRun, Group::kNone,
     kOverride, nullptr, "where the guest's saves go while it plays"},
    {Option::kTrack, "--track", "N", Value::kWhole, 0, 999, Bit(Run::kLearningDemo), Group::kNone,
     0, "a whole number 0 to 999", "the curriculum's track (default 0)"},
    {Option::kLanguage, "--language", "L", Value::kText, 0, 0, Bit(Run::kEngineDemo), Group::kNone,
     0, kNotEmpty, "the text table's language: ENGLISH (default) or FRENCH"},
    {Option::kWindow, "--window", nullptr, Value::kNone, 0, 0, kEveryRun, Group::kNone, 0, nullptr,
     "show the title in a window (it needs a display): the left mouse button is the touch "
     "screen, the arrow keys the d-pad, Z = A, X = B, H = Hint, Escape = Home, typed characters "
     "the keyboard"},
    {Option::kScale, "--scale", "N", Value::kWhole, 1, 8, kEveryRun, Group::kNone, 0,
     "a whole number 1 to 8",
     "with --window, window pixels per screen pixel (default: what fits, up to 4)"},
    {Option::kScript, "--script", "FILE", Value::kText, 0, 0, kEveryRun, Group::kNone, 0, kNotEmpty,
     "play the timed inputs of FILE at 60 frames a second"},
    {Option::kOut, "--out", "DIRECTORY", Value::kText, 0, 0, kEveryRun, Group::kNone, 0, kNotEmpty,
     "with --script or --window, where the script's shots and the run's sound, run.wav, go "
     "(default out)"},
};

// The help's option lines: the option and its value from the third column, what it does from
// kHelpColumn, the lines at most kHelpWidth wide.
constexpr std::size_t kHelpColumn = 19;
constexpr std::size_t kHelpWidth = 94;

OptionRow const* Find(std::string const& name) {
    for (OptionRow const& row : kOptions) {
        if (name == row.m_sName) {
            return &row;
        }
    }
    return nullptr;
}

OptionRow const& RowOf(Option const option) {
    return *std::find_if(std::begin(kOptions), std::end(kOptions),
                         [option](OptionRow const& row) { return row.m_option == option; });
}

constexpr Run kRuns[] = {Run::kModule, Run::kEngineDemo, Run::kLandDemo, Run::kEventsDemo,
                         Run::kLearningDemo};

// The run as the usage names it: the demo's option, or the game module's run.
std::string RunName(Run const run) {
    for (OptionRow const& row : kOptions) {
        if (row.m_group == Group::kDemo && row.m_uiRuns == Bit(run)) {
            return row.m_sName;
        }
    }
    return "the game module's run";
}

// The runs of the bits, as the usage names them: "A", "A or B", "A, B or C".
std::string RunNames(unsigned const runs) {
    std::vector<std::string> names;
    for (Run const run : kRuns) {
        if ((runs & Bit(run)) != 0) {
            names.push_back(RunName(run));
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return text;
}

// The run the command line asks for: the first of the demos' options, read as the table reads
// the options (a value is no option); the game module's run without one.
Run RunOf(int const argc, char** const argv) {
    for (int i = 1; i < argc; ++i) {
        OptionRow const* const row = Find(argv[i]);
        for (Run const run : kRuns) {
            if (row != nullptr && row->m_group == Group::kDemo && row->m_uiRuns == Bit(run)) {
                return run;
            }
        }
        if (row != nullptr && row->m_value != Value::kNone) {
            ++i;
        }
    }
    return Run::kModule;
}

// The letters added, dropped, changed or swapped with their neighbour that turn one text into
// the other (each swap of two neighbours counting one).
std::size_t Distance(std::string const& from, std::string const& to) {
    std::size_t const columns = to.size() + 1;
    std::vector<std::size_t> cost((from.size() + 1) * columns);
    auto const at = [columns](std::size_t const i, std::size_t const j) { return i * columns + j; };
    for (std::size_t i = 0; i <= from.size(); ++i) {
        for (std::size_t j = 0; j <= to.size(); ++j) {
            if (i == 0 || j == 0) {
                cost[at(i, j)] = i + j;
                continue;
            }
            std::size_t best = std::min({cost[at(i - 1, j)] + 1, cost[at(i, j - 1)] + 1,
                                         cost[at(i - 1, j - 1)] + (from[i - 1] != to[j - 1])});
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
                best = std::min(best, cost[at(i - 2, j - 2)] + 1);
            }
            cost[at(i, j)] = best;
        }
    }
    return cost[at(from.size(), to.size())];
}

// The option nearest in spelling: at most one step for every three letters of its name (at
// least one step); empty when none is that near.
std::string NearestOption(std::string const& argument) {
    std::string nearest;
    std::size_t nearestDistance = 0;
    for (OptionRow const& row : kOptions) {
        std::string const name = row.m_sName;
        std::size_t const distance = Distance(argument, name);
        if (distance <= std::max<std::size_t>(1, (name.size() - 2) / 3) &&
            (nearest.empty() || distance < nearestDistance)) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Decimal digits alone, within an unsigned int.
bool ReadsWhole(std::string const& text, long& number) {
    if (!str::readsWholeUInt(text.c_str())) {
        return false;
    }
    number = static_cast<long>(str::toUInt(text.c_str()));
    return true;
}

// Decimal digits, then a '.' and more of them or not, as hundredths of a second within the
// row's range; number is the whole frames nearest.
bool ReadsSeconds(OptionRow const& row, std::string const& text, long& number) {
    std::size_t const point = text.find('.');
    std::string const whole = text.substr(0, point);
    std::string const fraction = point == std::string::npos ? "0" : text.substr(point + 1);
    auto const digits = [](std::string const& part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(whole) || !digits(fraction)) {
        return false;
    }
    double const seconds = std::strtod(text.c_str(), nullptr);
    number = std::lround(seconds * script::kFramesPerSecond);
    return seconds >= row.m_iLeast / 100.0 && seconds <= row.m_iMost / 100.0;
}

// Whether the text is what the row takes; number is its value then.
bool Takes(OptionRow const& row, std::string const& text, long& number) {
    switch (row.m_value) {
        case Value::kNone:
        case Value::kAnyText:
            return true;
        case Value::kText:
            return !text.empty();
        case Value::kWhole:
            return ReadsWhole(text, number) && number >= row.m_iLeast && number <= row.m_iMost;
        case Value::kSeconds:
            return ReadsSeconds(row, text, number);
        case Value::kGrade:
            return ReadsWhole(text, number) &&
                   (number <= kHighestGrade || number == kBeforeKindergarten);
        case Value::kOnOff:
            return text == "on" || text == "off";
    }
    return false;
}

// What is wrong with an option the run does not honour.
std::string NotOfTheRun(OptionRow const& row, Run const run) {
    std::string const name = row.m_sName;
    if (run == Run::kModule) {
        return name + " is an option of " + RunNames(row.m_uiRuns) + ", not of " + RunName(run);
    }
    if ((row.m_uiRuns & ~kModuleRun) == 0) {
        return name + " is an option of " + RunNames(row.m_uiRuns) + ", not of the demos";
    }
    return name + " goes with " + RunNames(row.m_uiRuns);
}

// What is wrong with the option given after the others; empty when nothing is.
std::string WrongOption(OptionRow const& row, std::string const& text, CommandLine const& line,
                        long& number) {
    for (GivenOption const& earlier : line.options) {
        OptionRow const& other = RowOf(earlier.option);
        if (&other != &row && row.m_group != Group::kNone && other.m_group == row.m_group) {
            return std::string(other.m_sName) + " and " + row.m_sName +
                   " cannot go together: " + kGroupReasons[static_cast<int>(row.m_group)];
        }
        if (&other == &row && row.m_value != Value::kNone && (row.m_uiFlags & kRepeatable) == 0) {
            return std::string(row.m_sName) + " given twice: " + earlier.text + ", then " + text;
        }
    }
    if ((row.m_uiRuns & Bit(line.run)) == 0) {
        return NotOfTheRun(row, line.run);
    }
    if (!Takes(row, text, number)) {
        return std::string(row.m_sName) + " takes " + row.m_sTakes +
               (text.empty() ? "" : ", not \"" + text + "\"");
    }
    return "";
}

// The first rule between the options that they break, as a line naming it; empty when they keep
// every rule.
std::string BrokenRule(CommandLine const& line) {
    auto const played =
        std::find_if(line.options.begin(), line.options.end(), [](GivenOption const& given) {
            return given.option == Option::kScript || given.option == Option::kWindow;
        });
    bool const headless = played == line.options.end();
    if (headless && line.run != Run::kModule && line.run != Run::kEngineDemo) {
        return RunName(line.run) + " needs --script or --window: it has no headless run";
    }
    if (!headless && !line.output.empty()) {
        return "the output picture " + line.output + " cannot go with " +
               RowOf(played->option).m_sName + ": only the headless " +
               (line.run == Run::kModule ? "run" : "engine demo") + " writes one";
    }
    if (headless && line.Has(Option::kOut)) {
        return "--out goes with --script or --window: without them the run writes the output "
               "picture";
    }
    if (line.Has(Option::kScale) && !line.Has(Option::kWindow)) {
        return "--scale goes with --window";
    }
    return "";
}

// The first mistake of the arguments, as a line naming it; empty when there is none.
std::string ReadArguments(int const argc, char** const argv, CommandLine& line) {
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        if (argument.empty()) {
            return "an output picture takes a name that is not empty";
        }
        if (argument[0] != '-') {
            if (!line.output.empty()) {
                return "one output picture only: " + line.output + ", then " + argument;
            }
            line.output = argument;
            continue;
        }
        OptionRow const* const row = Find(argument);
        if (row == nullptr) {
            std::string const nearest = NearestOption(argument);
            return "unknown option " + argument +
                   (nearest.empty() ? "" : " (did you mean " + nearest + "?)");
        }
        if (row->m_value != Value::kNone && i + 1 == argc) {
            return argument + " is missing its value (" + argument + " " + row->m_sValue + ")";
        }
        GivenOption given{row->m_option, row->m_value == Value::kNone ? "" : argv[++i]};
        std::string const wrong = WrongOption(*row, given.text, line, given.number);
        if (!wrong.empty()) {
            return wrong;
        }
        line.options.push_back(given);
    }
    return BrokenRule(line);
}

// The row's help line: the option and its value, then what it does and, for a number, what it
// takes, wrapped.
std::string HelpLines(OptionRow const& row) {
    std::string line = std::string("  ") + row.m_sName;
    if (row.m_sValue != nullptr) {
        line += std::string(" ") + row.m_sValue;
    }
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    bool const number = row.m_value == Value::kWhole || row.m_value == Value::kSeconds ||
                        row.m_value == Value::kGrade;
    std::istringstream words(row.m_sHelp + (number ? std::string(": ") + row.m_sTakes : ""));
    std::string lines;
    bool fresh = true;
    for (std::string word; words >> word;) {
        if (!fresh && line.size() + 1 + word.size() > kHelpWidth) {
            lines += line + "\n";
            line.assign(kHelpColumn, ' ');
            fresh = true;
        }
        line += (fresh ? "" : " ") + word;
        fresh = false;
    }
    return lines + line + "\n";
}

// The help lines of the rows that the predicate picks, in the table's order.
template <typename Picks>
std::string HelpOf(Picks const& picks) {
    std::string lines;
    for (OptionRow const& row : kOptions) {
        if ((row.m_uiFlags & kInUsage) == 0 && picks(row)) {
            lines += HelpLines(row);
        }
    }
    return lines;
}

}  // namespace

bool CommandLine::Has(Option const option) const {
    return std::any_of(options.begin(), options.end(),
                       [option](GivenOption const& given) { return given.option == option; });
}

std::string CommandLine::TextOf(Option const option, std::string const& fallback) const {
    for (GivenOption const& given : options) {
        if (given.option == option) {
            return given.text;
        }
    }
    return fallback;
}

long CommandLine::NumberOf(Option const option, long const fallback) const {
    for (GivenOption const& given : options) {
        if (given.option == option) {
            return given.number;
        }
    }
    return fallback;
}

bool ReadCommandLine(int const argc, char** const argv, CommandLine& line) {
    line.run = RunOf(argc, argv);
    std::string const wrong = ReadArguments(argc, argv, line);
    if (!wrong.empty()) {
        ReportWrongCommandLine(wrong);
        return false;
    }
    return true;
}

void TakePlayArguments(CommandLine const& line, PlayArguments& arguments) {
    arguments.window = line.Has(Option::kWindow);
    arguments.scale = static_cast<int>(line.NumberOf(Option::kScale, arguments.scale));
    arguments.script = line.TextOf(Option::kScript, arguments.script);
    arguments.outDirectory = line.TextOf(Option::kOut, arguments.outDirectory);
    if (!line.output.empty()) {
        arguments.output = line.output;
    }
}

std::string SettingKey(Option const option) {
    return RowOf(option).m_sName + 2;
}

bool IsSettingOverride(Option const option) {
    return (RowOf(option).m_uiFlags & kOverride) != 0;
}

std::string RunOptionsHelp(Run const run, bool const overrides) {
    return HelpOf([run, overrides](OptionRow const& row) {
        return (row.m_uiRuns & Bit(run)) != 0 && row.m_uiRuns != kEveryRun &&
               ((row.m_uiFlags & kOverride) != 0) == overrides;
    });
}

std::string EveryRunOptionsHelp() {
    return HelpOf([](OptionRow const& row) { return row.m_uiRuns == kEveryRun; });
}

void ReportWrongCommandLine(std::string const& what) {
    std::fprintf(stderr, "globetrotter-host: %s\n", what.c_str());
    PrintUsage();
}

}  // namespace host
