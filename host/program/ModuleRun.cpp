// The host program as the device's application manager: the game module is loaded with dlopen
// and driven frame by frame through CreateApp's application object. Headless by default, from an
// input script or in a window; the device's state comes from the host settings file in the
// profile directory, each value overridable for one run.
#include "ModuleRun.h"

#include "AppManager.h"
#include "AppManagerHost.h"
#include "DeviceSettings.h"
#include "HostSetup.h"
#include "Options.h"
#include "Play.h"
#include "Speaker.h"
#include "Window.h"
#include "vask/AudioHost.h"
#include "vask/KernelHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace host {

namespace {

constexpr char const kRunSound[] = "run.wav";
// The headless run without a script: long enough for the loading picture and the menu's intro.
constexpr int kDefaultFrames = 3 * script::kFramesPerSecond;
// The device's exit reasons, as the application reads them when it is exited: a person asked
// (Home in the title, a closed window), or the system did (a signal to the program).
constexpr unsigned char kExitReasonUser = 1;
constexpr unsigned char kExitReasonSystem = 2;

struct ModuleArguments : PlayArguments {
    // 0: as long as the script or the window goes on (headless without a script: the default).
    int frames = 0;
    std::string module = GT_MODULE_PATH;
    std::string profiles = "out/profiles";
    // What the command line overrides in the settings file, applied after it is read.
    std::vector<std::pair<std::string, std::string>> overrides;
    // --voice-stem's texts: the plays of files whose path holds one go to the voice stem.
    std::vector<std::string> voiceMarks;
};

// The run's arguments from the command line the table has read.
void TakeModuleArguments(CommandLine const& line, ModuleArguments& arguments) {
    TakePlayArguments(line, arguments);
    // Both are read as frames; the table lets one of them through at most.
    arguments.frames =
        static_cast<int>(line.NumberOf(Option::kFrames, line.NumberOf(Option::kSeconds, 0)));
    // A bare file name is a file here, not a library for dlopen to search for.
    arguments.module = line.TextOf(Option::kModule, arguments.module);
    if (arguments.module.find('/') == std::string::npos) {
        arguments.module = "./" + arguments.module;
    }
    arguments.profiles = line.TextOf(Option::kProfiles, arguments.profiles);
    for (GivenOption const& given : line.options) {
        if (IsSettingOverride(given.option)) {
            arguments.overrides.emplace_back(SettingKey(given.option), given.text);
        } else if (given.option == Option::kVoiceStem) {
            arguments.voiceMarks.push_back(given.text);
        }
    }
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
        std::string warning;
        std::string const wrong = SetDeviceSetting(key, value.second, settings, warning);
        if (!wrong.empty()) {
            ReportWrongCommandLine("--" + value.first + ": " + wrong);
            return false;
        }
        if (!warning.empty()) {
            std::fprintf(stderr, "globetrotter-host: --%s: warning: %s\n", value.first.c_str(),
                         warning.c_str());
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

// The path without its directory.
std::string FileName(std::string const& path) {
    std::string::size_type const slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

unsigned char ExitReason(Ending const ending) {
    switch (ending) {
        case Ending::kRunnerOver:
        case Ending::kWindowClosed:
            return kExitReasonUser;
        case Ending::kSignal:
            return kExitReasonSystem;
        case Ending::kScript:
            break;
    }
    return 0;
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

int RunModule(CommandLine const& line) {
    ModuleArguments arguments;
    TakeModuleArguments(line, arguments);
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
        std::string const name = FileName(Stem(arguments.output));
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
        // In its frame's place among the script's steps, which the frame loop takes in order:
        // the steps after it are not played.
        options.events.insert(
            std::upper_bound(options.events.begin(), options.events.end(), quit,
                             [](script::FrameEvent const& a, script::FrameEvent const& b) {
                                 return a.frame < b.frame;
                             }),
            quit);
    }
    PrepareHost();
    if (!ApplyDeviceSettings(arguments.profiles, settings) || !CheckTitleArchive()) {
        return 1;
    }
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
    // The stems lie beside the sound: run-voice.wav and run-rest.wav beside run.wav.
    std::string const soundStem = sound.substr(0, sound.size() - 4);
    std::string const voiceStem = soundStem + "-voice.wav";
    std::string const restStem = soundStem + "-rest.wav";
    std::vector<char const*> marks;
    for (std::string const& mark : arguments.voiceMarks) {
        marks.push_back(mark.c_str());
    }
    Halvorin::Vask::tAudioStems const stems = {voiceStem.c_str(), restStem.c_str(), marks.data(),
                                               static_cast<unsigned>(marks.size())};
    if (!MakeDirectories(options.shotDirectory) ||
        !Halvorin::Vask::HostStartAudioCapture(sound.c_str(), marks.empty() ? nullptr : &stems)) {
        return 1;
    }
    AppManager manager;
    if (!manager.Start(arguments.module, error)) {
        std::fprintf(stderr, "globetrotter-host: %s\n", error.c_str());
        Halvorin::Vask::HostStopAudioCapture();
        // Nothing was played: no sound file is left behind.
        std::remove(sound.c_str());
        if (!marks.empty()) {
            std::remove(voiceStem.c_str());
            std::remove(restStem.c_str());
        }
        return 1;
    }
    Ending ending = Ending::kScript;
    bool const played = Play(manager, options, &ending);
    if (manager.IsOver()) {
        std::printf("globetrotter-host: the title left\n");
    }
    HostSetExitReason(ExitReason(ending));
    manager.Stop();
    bool const captured = Halvorin::Vask::HostStopAudioCapture();
    if (captured) {
        ReportSound(sound);
        if (!marks.empty()) {
            std::printf("globetrotter-host: wrote its stems %s and %s\n", voiceStem.c_str(),
                        restStem.c_str());
        }
    }
    if (ending == Ending::kSignal) {
        std::fprintf(stderr, "globetrotter-host: stopped by signal %d\n", GetStopSignal());
        return 128 + GetStopSignal();
    }
    return played && captured && !manager.HasLostASave() && !manager.HasLeftHeapShort() ? 0 : 1;
}

}  // namespace host
