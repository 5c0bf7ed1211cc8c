// The host program's help: every run with its options (from the table in Options.cpp), the input
// scripts, the environment and the exit status.
#include "Help.h"

#include "Options.h"

#include <cstdio>
#include <string>

namespace host {

namespace {

// This text opens the full help page and is also the whole of what PrintUsage writes to standard
// error.
constexpr char const kUsage[] =
    "usage: globetrotter-host [output.png] [options]      the game module\n"
    "       globetrotter-host --engine-demo [options]     the engine's demo of the sample title\n"
    "       globetrotter-host --land-demo ZONE [options]  a zone's land view, the plane flown\n"
    "       globetrotter-host --events-demo NAME [options] an activator's events played\n"
    "       globetrotter-host --learning-demo [options]   the curriculum on a question card\n"
    "       globetrotter-host --help                      every option, the script syntax\n";

// The runs' texts, each followed by the options the run honours and some other run does not.
struct RunText {
    // The run whose options RunOptionsHelp lists after the text.
    Run m_run;
    // The description printed before the run's options. Each one starts with a newline so that a
    // blank line separates it from the section above.
    char const* m_sText;
};

// A script is the only thing that changes how long a headless module run lasts; the wording here
// is what users read, so keep it in step with the run's code.
constexpr char const kModuleText[] =
    "\n"
    "The game module, loaded with dlopen and driven through CreateApp as the device does.\n"
    "Headless without a script it runs 3 seconds, then writes the last frame to output.png\n"
    "(default out/frame.png) and the sound to output.wav.\n";

constexpr char const kEngineDemoText[] =
    "\n"
    "The engine demo (--engine-demo): without options, two frames of the sample title a\n"
    "quarter second apart, headless, to output.png (default out/frame.png) and\n"
    "output-later.png, and five seconds of its sound to output.wav. With --script or --window,\n"
    "Hint shows the meadow, the title's 2D scene under a camera panned down (the sky lags behind\n"
    "the hills), and shows the menu again; a tap on the meadow reports the thing under it\n"
    "(\"scene picks windmill\").\n";

constexpr char const kLandDemoText[] =
    "\n"
    "The land demo (--land-demo ZONE, with --script or --window): the sample title's zone (such as\n"
    "Europe, Africa or Asia) in mission mode as the world will play it: its map tiles, its mission\n"
    "icons, the hazards of its first mission (else world/ZONE/2D/hazards_zone.xml), the plane,\n"
    "a coin ahead of it and the multiplier, the points box and the compass rose. The d-pad steers\n"
    "the plane, B speeds it up, A is its action button, Hint points the compass at the mission.\n"
    "Turns, points and hazard hits are reported on standard output.\n";

constexpr char const kEventsDemoText[] =
    "\n"
    "The events demo (--events-demo NAME, with --script or --window): the activator NAME of the\n"
    "sample title's events file (a mission's name, such as EUR_Mission_01) queued and played in\n"
    "mission mode as the land view starts it, with the progress systems made as the states make\n"
    "them; a flight, which needs the land view, ends at once. A and touches answer the\n"
    "screens; each event that starts and the end of the queue are reported on standard output.\n";

constexpr char const kLearningDemoText[] =
    "\n"
    "The learning demo (--learning-demo, with --script or --window): the curriculum engine on a\n"
    "track of the sample title's curriculum for the device's current player, who starts at the\n"
    "sublevel of their grade or where their Curric.save left them. A question card shows the\n"
    "sublevel, the level and the answers so far: A answers right, B wrong; the judge moves the\n"
    "child up and down the ladder, each move reported on standard output and logged. Hint starts\n"
    "the sublevel's tutorial (the pushed app is reported), Home ends the demo and saves.\n";

// The runs' texts in the help's order.
constexpr RunText kRunTexts[] = {
    {Run::kModule, kModuleText},
    {Run::kEngineDemo, kEngineDemoText},
    {Run::kLandDemo, kLandDemoText},
    {Run::kEventsDemo, kEventsDemoText},
    {Run::kLearningDemo, kLearningDemoText},
};

// This heading is printed only for a run that has options overriding the settings file; a run
// whose override list is empty gets no heading at all.
constexpr char const kOverridesText[] = "  For this run only, over host-settings.txt:\n";

// This heading is printed once, after every run's section.
constexpr char const kEveryRunText[] = "\nEvery run:\n";

// This closes the page after the every-run options. The script example times must follow the
// parser's rules (at most three decimals, never decreasing), or the help would show syntax the
// parser rejects.
constexpr char const kScriptAndMore[] =
    "\n"
    "A script has a step a line, at a time in seconds (at most 3 decimals, never going back);\n"
    "'#' starts a comment:\n"
    "  0.50 tap 160 120              touch (160, 120) for 0.1 s\n"
    "  1.00 press A                  buttons: up down left right A B Hint Home\n"
    "  1.10 release A\n"
    "  2.00 drag 10 10 200 10 0.5    from (10, 10) to (200, 10) over 0.5 s, then let go\n"
    "  3.00 key h                    a typed character, or space, enter, backspace\n"
    "  4.00 shot NAME                writes DIRECTORY/NAME.png (in a window also NAME-window.png)\n"
    "  5.00 quit                     ends the run\n"
    "Headless the run ends after the last step; in a window at quit or when it is closed.\n"
    "\n"
    "Environment:\n"
    "  GT_TITLE_PATH         the title directory, holding data.arc (default: the sample title\n"
    "                        built with this program)\n"
    "  GT_SYSTEM_AUDIO_PATH  the platform's stock sounds (default: the built ones)\n"
    "  GT_PACKAGE_ID         the game package's id, naming the guest's directory in the local\n"
    "                        data (default globetrotter)\n"
    "  GT_TUTORIAL_PATH      the tutorial modules (default ./tutorials/)\n"
    "  LP_NUM_THREADS        Mesa's rasteriser threads (default 0: drawn on the calling thread;\n"
    "                        more can corrupt the heap)\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  SDL's drivers for the window and the loudspeaker\n"
    "\n"
    "At each state's end the title's heap is printed: the state's peak and the bytes it left\n"
    "short of the free bytes at start-up (\"globetrotter-host: state NAME: peak P bytes, N bytes\n"
    "short of start-up\").\n"
    "\n"
    "Exit status: 0 done; 1 the run failed, something was not saved or a state left the heap\n"
    "short (named on standard error); 2 a wrong option, setting or script; 128 + N stopped by\n"
    "signal N (the title is exited first, as the device exits it).\n";

}  // namespace

// The page is built in the order of kRunTexts. Each run's text comes first, then its own options;
// next come its settings overrides under kOverridesText when RunOptionsHelp(run, true) gives any.
// The options shared by every run and the closing text follow, and the whole page is written with
// a single fputs. For example, a run with no overrides goes straight from its options to the next
// run's text.
void PrintHelp() {
    std::string help = kUsage;
    for (RunText const& text : kRunTexts) {
        // The char pointer plus the std::string from RunOptionsHelp yields a std::string, so no
        // explicit conversion is needed.
        help += text.m_sText + RunOptionsHelp(text.m_run, false);
        std::string const overrides = RunOptionsHelp(text.m_run, true);
        if (!overrides.empty()) {
            help += kOverridesText + overrides;
        }
    }
    // The order of these four pieces is the order they appear on the page.
    help += kEveryRunText + EveryRunOptionsHelp() + kScriptAndMore;
    std::fputs(help.c_str(), stdout);
}

// Only the short usage is printed, and it goes to standard error so that it does not mix with a
// run's report on standard output.
void PrintUsage() {
    std::fputs(kUsage, stderr);
}

}  // namespace host
