// The program's options by run, and what a wrong one is told (see Options.h).
#include "Options.h"

#include "Help.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace host {

namespace {

// Who takes an option: the module's parser, the demos' parser, or neither because main takes it
// before either parses (--help, --engine-demo), though a mistyped one is still meant for it.
constexpr unsigned kModuleRun = 1;
constexpr unsigned kDemoRuns = 2;
constexpr unsigned kSwitch = 4;

struct Option {
    char const* m_sName;
    // What follows the option, as the usage names it; null for an option that takes nothing.
    char const* m_sValue;
    unsigned m_uiRuns;
    // Where an option of one run belongs, for the other run's message.
    char const* m_sOwner;
};

constexpr char const kModuleOwner[] = "the game module's run";

constexpr Option kOptions[] = {
    {"--help", nullptr, kSwitch, nullptr},
    {"--window", nullptr, kModuleRun | kDemoRuns, nullptr},
    {"--scale", "N", kModuleRun | kDemoRuns, nullptr},
    {"--script", "FILE", kModuleRun | kDemoRuns, nullptr},
    {"--out", "DIRECTORY", kModuleRun | kDemoRuns, nullptr},
    {"--profiles", "D", kModuleRun | kDemoRuns, nullptr},
    {"--frames", "N", kModuleRun, kModuleOwner},
    {"--seconds", "S", kModuleRun, kModuleOwner},
    {"--module", "M", kModuleRun, kModuleOwner},
    {"--voice-stem", "T", kModuleRun, kModuleOwner},
    {"--player", "N", kModuleRun, kModuleOwner},
    {"--grade", "G", kModuleRun, kModuleOwner},
    {"--locale", "L", kModuleRun, kModuleOwner},
    {"--cheats", "on|off", kModuleRun, kModuleOwner},
    {"--download", "DIR", kModuleRun, kModuleOwner},
    {"--local-data", "D", kModuleRun, kModuleOwner},
    {"--engine-demo", nullptr, kSwitch, nullptr},
    // The demos' switches choose the demos' parser, so the module's never sees them spelt right.
    {"--land-demo", "ZONE", kDemoRuns | kSwitch, nullptr},
    {"--events-demo", "NAME", kDemoRuns | kSwitch, nullptr},
    {"--learning-demo", nullptr, kDemoRuns | kSwitch, nullptr},
    {"--track", "N", kDemoRuns, "--learning-demo"},
    {"--language", "L", kDemoRuns, "--engine-demo"},
};

unsigned RunBit(Run const run) {
    return run == Run::kModule ? kModuleRun : kDemoRuns;
}

Option const* Find(std::string const& name) {
    for (Option const& option : kOptions) {
        if (name == option.m_sName) {
            return &option;
        }
    }
    return nullptr;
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

// The option of the run, or a switch, nearest in spelling: at most one step for every three
// letters of its name (at least one step); empty when none is that near.
std::string NearestOption(std::string const& argument, Run const run) {
    std::string nearest;
    std::size_t nearestDistance = 0;
    for (Option const& option : kOptions) {
        if ((option.m_uiRuns & (RunBit(run) | kSwitch)) == 0) {
            continue;
        }
        std::string const name = option.m_sName;
        std::size_t const distance = Distance(argument, name);
        if (distance <= std::max<std::size_t>(1, (name.size() - 2) / 3) &&
            (nearest.empty() || distance < nearestDistance)) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace

void ReportWrongArgument(std::string const& argument, bool const valueFollows, Run const run) {
    Option const* const option = Find(argument);
    if (option != nullptr && (option->m_uiRuns & RunBit(run)) != 0 && !valueFollows &&
        option->m_sValue != nullptr) {
        ReportWrongCommandLine(argument + " is missing its value (" + argument + " " +
                               option->m_sValue + ")");
    } else if (option != nullptr && option->m_sOwner != nullptr &&
               (option->m_uiRuns & RunBit(run)) == 0) {
        ReportWrongCommandLine(argument + " is an option of " + option->m_sOwner + ", not of " +
                               (run == Run::kModule ? kModuleOwner : "the demos"));
    } else {
        std::string const nearest = NearestOption(argument, run);
        ReportWrongCommandLine("unknown option " + argument +
                               (nearest.empty() ? "" : " (did you mean " + nearest + "?)"));
    }
}

void ReportWrongCommandLine(std::string const& what) {
    std::fprintf(stderr, "globetrotter-host: %s\n", what.c_str());
    PrintUsage();
}

}  // namespace host
