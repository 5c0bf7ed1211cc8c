// The host program as the device's application manager: the game module is loaded with dlopen
// and driven frame by frame through CreateApp's application object. Headless by default, from an
// input script or in a window; the device's state comes from the host settings file in the
// profile directory, each value overridable for one run.
#include "ModuleRun.h"

#include "AppManager.h"
#include "DeviceSettings.h"
#include "HostSetup.h"
#include "Play.h"
#include "Speaker.h"
#include "Window.h"
#include "vask/AudioHost.h"
#include "vask/KernelHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace host {

namespace {

constexpr char const kDefaultOutput[] = "out/frame.png";
constexpr char const kRunSound[] = "run.wav";
// The headless run without a script: long enough for the loading picture and the menu's intro.
constexpr int kDefaultFrames = 3 * script::kFramesPerSecond;

struct ModuleArguments {
    bool window = false;
    int scale = 0;
    std::string script;
    std::string outDirectory = "out";
    std::string output = kDefaultOutput;
    // 0: as long as the script or the window goes on (headless without a script: the default).
    int frames = 0;
    std::string module = GT_MODULE_PATH;
    std::string profiles = "out/profiles";
    // What the command line overrides in the settings file, applied after it is read.
    std::vector<std::pair<std::string, std::string>> overrides;
};

constexpr char const kUsage[] =
    "usage: globetrotter-host [output.png] [options]\n"
    "       globetrotter-host --engine-demo [the engine demo's options]\n"
    "  Runs the game module as the device does: loaded with dlopen, driven through CreateApp.\n"
    "  Headless without a script: --frames N (default 180) or --seconds S, then the last frame\n"
    "  is written to output.png (default out/frame.png) and the sound to its .wav.\n"
    "  --window, --scale N, --script F, --out D: as for the engine demo (a window with a\n"
    "               mouse touch screen, arrows, Z = A, X = B, H = Hint, Escape = Home; timed\n"
    "               inputs and shots at 60 frames a second; where shots and run.wav go)\n"
    "  --frames N   end the run after N frames; --seconds S after S seconds\n"
    "  --module M   the game module (default: the one built with this program)\n"
    "  --profiles D the device's profile directory (default out/profiles): the saves,\n"
    "               and host-settings.txt, the device's state, made on the first run\n"
    "  For this run only, over host-settings.txt: --player N (3 is the guest), --grade G (the\n"
    "  player's grade), --locale L, --cheats on|off, --download DIR (repeatable: the\n"
    "  player's installed downloads), --local-data DIR (where the guest's saves go)\n";

bool Fail() {
    std::fprintf(stderr, "%s", kUsage);
    return false;
}

bool ParseModuleArguments(int const argc, char** const argv, ModuleArguments& arguments) {
    static char const* const kOverrides[] = {"--player", "--grade",    "--locale",
                                             "--cheats", "--download", "--local-data"};
    bool positional = false;
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        bool const hasValue = i + 1 < argc;
        bool overridden = false;
        for (char const* const option : kOverrides) {
            if (argument == option && hasValue) {
                arguments.overrides.emplace_back(argument.substr(2), argv[++i]);
                overridden = true;
            }
        }
        if (overridden) {
            continue;
        }
        if (argument == "--window") {
            arguments.window = true;
        } else if ((argument == "--scale" || argument == "--frames" || argument == "--seconds") &&
                   hasValue) {
            char* end = nullptr;
            double const value = std::strtod(argv[++i], &end);
            bool const whole = argument != "--seconds";
            double const most = argument == "--scale" ? 8 : 3600.0 * script::kFramesPerSecond;
            if (*end != '\0' || value <= 0 || value > most ||
                (whole && value != static_cast<int>(value))) {
                std::fprintf(stderr, "globetrotter-host: %s takes a number above 0\n",
                             argument.c_str());
                return Fail();
            }
            if (argument == "--scale") {
                arguments.scale = static_cast<int>(value);
            } else {
                arguments.frames =
                    static_cast<int>(whole ? value : value * script::kFramesPerSecond);
            }
        } else if (argument == "--script" && hasValue) {
            arguments.script = argv[++i];
        } else if (argument == "--out" && hasValue) {
            arguments.outDirectory = argv[++i];
        } else if (argument == "--module" && hasValue) {
            arguments.module = argv[++i];
        } else if (argument == "--profiles" && hasValue) {
            arguments.profiles = argv[++i];
        } else if (argument.compare(0, 1, "-") != 0 && !positional) {
            arguments.output = argument;
            positional = true;
        } else {
            return Fail();
        }
    }
    return true;
}

// The command line's values over the file's, in their order: a grade or a download is the
// player's named before it (or the file's); downloads given here replace the player's.
bool ApplyOverrides(ModuleArguments const& arguments, DeviceSettings& settings) {
    bool downloadsGiven = false;
    for (auto const& value : arguments.overrides) {
        std::string key = value.first;
        if (key == "grade" || key == "download") {
            key += " " + std::to_string(settings.player);
        }
        if (value.first == "download" && !downloadsGiven) {
            settings.downloads[settings.player].clear();
            downloadsGiven = true;
        }
        std::string const wrong = SetDeviceSetting(key, value.second, settings);
        if (!wrong.empty()) {
            std::fprintf(stderr, "globetrotter-host: --%s: %s\n", value.first.c_str(),
                         wrong.c_str());
            return false;
        }
    }
    return true;
}

std::string Stem(std::string const& path) {
    std::string::size_type const dot = path.rfind('.');
    std::string::size_type const slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? path
               : path.substr(0, dot);
}

std::string Directory(std::string const& path) {
    std::string::size_type const slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

bool TakeOption(int& argc, char** argv, char const* const option) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            found = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

int RunModule(int const argc, char** const argv) {
    ModuleArguments arguments;
    if (!ParseModuleArguments(argc, argv, arguments)) {
        return 2;
    }
    PlayOptions options;
    if (!arguments.script.empty() && !ReadScript(arguments.script, options.events)) {
        return 2;
    }
    DeviceSettings settings;
    std::string error;
    if (!LoadDeviceSettings(arguments.profiles, settings, error)) {
        std::fprintf(stderr, "globetrotter-host: %s\n", error.c_str());
        return 2;
    }
    if (!ApplyOverrides(arguments, settings)) {
        return 2;
    }
    bool const scripted = arguments.window || !arguments.script.empty();
    std::string sound;
    if (scripted) {
        options.shotDirectory = arguments.outDirectory;
        sound = arguments.outDirectory + "/" + kRunSound;
    } else {
        // Headless without a script: the last frame is the output picture.
        options.shotDirectory = Directory(arguments.output);
        sound = Stem(arguments.output) + ".wav";
        std::string const name = Stem(arguments.output).substr(options.shotDirectory.size() + 1);
        script::FrameEvent shot;
        shot.frame = (arguments.frames != 0 ? arguments.frames : kDefaultFrames) - 1;
        shot.kind = script::FrameEvent::kShot;
        shot.name = name;
        options.events.push_back(shot);
    }
    if (arguments.frames != 0) {
        script::FrameEvent quit;
        quit.frame = arguments.frames - 1;
        quit.kind = script::FrameEvent::kQuit;
        options.events.push_back(quit);
    }
    PrepareHost();
    ApplyDeviceSettings(arguments.profiles, settings);
    Window window;
    Speaker speaker;
    if (arguments.window &&
        !OpenWindowAndSpeaker(arguments.scale, arguments.script.empty(), window, speaker)) {
        return 1;
    }
    options.window = arguments.window ? &window : nullptr;
    // Interactive, the title keeps the wall clock's time; a script or a headless run keeps the
    // fixed frame time, so that it plays the same on every run.
    Halvorin::Vask::HostSetKernelClock(arguments.window && arguments.script.empty()
                                           ? Halvorin::Vask::kKernelClockRealTime
                                           : Halvorin::Vask::kKernelClockVirtual);
    if (!MakeDirectories(options.shotDirectory) ||
        !Halvorin::Vask::HostStartAudioCapture(sound.c_str())) {
        return 1;
    }
    AppManager manager;
    if (!manager.Start(arguments.module, error)) {
        std::fprintf(stderr, "globetrotter-host: %s\n", error.c_str());
        Halvorin::Vask::HostStopAudioCapture();
        return 1;
    }
    bool const played = Play(manager, options);
    if (manager.IsOver()) {
        std::printf("globetrotter-host: the title left\n");
    }
    manager.Stop();
    bool const captured = Halvorin::Vask::HostStopAudioCapture();
    if (captured) {
        std::printf("globetrotter-host: wrote %s\n", sound.c_str());
    }
    return played && captured ? 0 : 1;
}

}  // namespace host
