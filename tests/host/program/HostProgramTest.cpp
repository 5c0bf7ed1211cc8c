// The engine demo of the host program (--engine-demo) driven as a person or CI drives it: the
// headless run with its sound, input
// scripts (bad lines, the same frames and sound on every run, the passport typed into in both
// languages) and the window under Xvfb, whose picture must be the engine's frame, whose
// keyboard types into the passport, which takes a quick click, and whose closing exits the title.
#include "HostProgramFixture.h"
#include "capture/Image.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"
#include "support/WavFile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using support::ReadText;
using support::WriteFile;

using hosttest::HostProgramTest;
using hosttest::Load;
using hosttest::Outcome;

constexpr char const kTapScript[] =
    "# A tap in the middle of the screen, a picture while it holds and one after; once the\n"
    "# menu's intro has played, a tap on its first button.\n"
    "0.20 tap 160 120\n"
    "0.25 shot touched\n"
    "0.30 press A\n"
    "0.35 release A\n"
    "0.40 key h\n"
    "0.50 shot after\n"
    "1.50 tap 58 208\n"
    "1.60 quit\n";

// The menu's first button opens the passport: a tap on its name field, a name typed, a picture
// while the caret shows, and a tap on its button.
constexpr char kPassportScript[] =
    "1.50 tap 58 208\n"
    "1.90 tap 150 86\n"
    "2.10 key A\n"
    "2.12 key d\n"
    "2.14 key a\n"
    "2.25 shot passport\n"
    "2.40 tap 280 216\n"
    "2.60 quit\n";

// The passport's picture is the one the GUI tests keep for the language.
void ExpectThePassport(std::string const& out, std::string const& shot,
                       std::string const& language) {
    EXPECT_NE(out.find("passport calls Done, name \"Ada\"\n"), std::string::npos) << out;
    capture::Image frame;
    ASSERT_TRUE(capture::ReadPng(shot.c_str(), frame)) << shot;
    std::string const golden =
        std::string(GT_GUI_GOLDEN_DIR) + "/gui_passport_" + language + ".png";
    capture::Image expected;
    ASSERT_TRUE(capture::ReadPng(golden.c_str(), expected)) << golden;
    capture::Difference const difference = capture::Compare(frame, expected, 2);
    EXPECT_TRUE(difference.Matches())
        << language << ": " << difference.differingPixels << " pixels differ from " << golden;
}

// The sample title reports the input each frame saw: the tap, the button and the key of
// kTapScript reached the engine's input state, and the tap on the menu's button reached the
// view tree, whose handler called the controller.
void ExpectTheTapScriptReachedTheEngine(std::string const& out) {
    for (char const* const line :
         {"touch down at 160,120\n", "touch up at 160,120\n", "pressed A\n", "key character 104\n",
          "menu calls Choose(Europe, 1)\n"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << " is missing from:\n" << out;
    }
}

// The default run: two frames and, beside them, five seconds of what the title played.
TEST_F(HostProgramTest, TheHeadlessRunWritesItsFramesAndItsSound) {
    Outcome const run = Host("'" + Path("run/frame.png") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    Load(Path("run/frame.png"));
    Load(Path("run/frame-later.png"));
    audiotest::Wav wav;
    ASSERT_TRUE(audiotest::ReadWav(Path("run/frame.wav"), wav));
    EXPECT_EQ(wav.m_uiRate, 44100u);
    EXPECT_EQ(wav.m_uiChannels, 2u);
    EXPECT_NEAR(static_cast<double>(wav.Frames()), 5 * 44100, 44100 / 30);
    // The music, the welcome and a chime start at once; the music still loops at the end, at
    // half volume under where a line would be (data/audio-levels.md: some -35 dBFS).
    EXPECT_GT(audiotest::Peak(wav, 0, 0.1), 1000);
    EXPECT_GT(audiotest::Peak(wav, 4.5, 5), 300);
}

TEST_F(HostProgramTest, ABadScriptLineIsReportedWithItsNumber) {
    WriteFile(Path("bad.txt"), "0.5 tap 160 120\n\n1.0 press Q\n");
    Outcome const run = Host("--script '" + Path("bad.txt") + "' --out '" + Path("shots") + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("bad.txt: line 3: unknown button \"Q\""), std::string::npos) << run.err;

    EXPECT_EQ(Host("--script '" + Path("missing.txt") + "'").status, 2);
    EXPECT_EQ(Host("--scale 0 --window").status, 2);
    EXPECT_EQ(Host("--bogus").status, 2);
}

TEST_F(HostProgramTest, AScriptGivesTheSameFramesOnEveryRun) {
    WriteFile(Path("tap.txt"), kTapScript);
    for (char const* const out : {"first", "second"}) {
        Outcome const run = Host("--script '" + Path("tap.txt") + "' --out '" + Path(out) + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        ExpectTheTapScriptReachedTheEngine(run.out);
    }
    for (char const* const name : {"/touched.png", "/after.png"}) {
        capture::Image const first = Load(Path("first") + name);
        capture::Image const second = Load(Path("second") + name);
        EXPECT_TRUE(capture::Compare(second, first, 0).Matches()) << name;
    }
    // And the same sound: the script's 1.6 seconds of it, to the sample.
    std::string const sound = ReadText(Path("first/run.wav"));
    EXPECT_EQ(ReadText(Path("second/run.wav")), sound);
    audiotest::Wav wav;
    ASSERT_TRUE(audiotest::ReadWav(Path("first/run.wav"), wav));
    EXPECT_NEAR(static_cast<double>(wav.Frames()), 44100 * 1.6, 44100 / 60);
    // The touch shows on the frame while it holds.
    capture::Difference const touched =
        capture::Compare(Load(Path("first/touched.png")), Load(Path("first/after.png")), 0);
    EXPECT_GT(touched.differingPixels, 0u);
}

// The passport in both languages, drawn by the host program from a script.
TEST_F(HostProgramTest, ThePassportTakesAScriptedNameInBothLanguages) {
    WriteFile(Path("passport.txt"), kPassportScript);
    for (char const* const language : {"english", "french"}) {
        std::string upper = language;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        Outcome const run = Host("--script '" + Path("passport.txt") + "' --out '" +
                                 Path(language) + "' --language " + upper);
        ASSERT_EQ(run.status, 0) << run.err;
        ExpectThePassport(run.out, Path(language) + "/passport.png", language);
    }
}

// Hint shows the meadow in the menu's place: taps on the sky, the hills and the windmill pick them
// (the hills where the menu's first button lies, which must not hear it), the picture taken while
// the windmill is touched; Hint again brings the menu back, whose button then answers the tap.
constexpr char kMeadowScript[] =
    "1.50 press Hint\n"
    "1.55 release Hint\n"
    "1.70 tap 200 60\n"
    "1.90 tap 58 208\n"
    "2.10 tap 70 182\n"
    "2.15 shot meadow\n"
    "2.40 press Hint\n"
    "2.45 release Hint\n"
    "2.60 tap 58 208\n"
    "2.80 quit\n";

// The picture is the meadow under the panned camera: the sky a quarter as far down as the hills,
// the windmill and the title with them; the touch marker on the windmill.
TEST_F(HostProgramTest, HintShowsTheMeadowWhoseTapsPickWhatLiesUnderThem) {
    WriteFile(Path("meadow.txt"), kMeadowScript);
    Outcome const run = Host("--script '" + Path("meadow.txt") + "' --out '" + Path("meadow") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string::size_type at = 0;
    for (char const* const line :
         {"scene shown\n", "scene picks sky\n", "scene picks hills\n", "scene picks windmill\n",
          "scene hidden\n", "menu calls Choose(Europe, 1)\n"}) {
        std::string::size_type const found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " is missing, or early, in:\n" << run.out;
        at = found;
    }
    EXPECT_EQ(run.out.find("menu calls Choose"), at) << "the menu heard a tap on the meadow";
    ExpectGolden("meadow/meadow.png", "demo_meadow");
}

// Finds a program on the PATH.
bool OnPath(char const* const program) {
    char const* const path = std::getenv("PATH");
    std::stringstream directories(path != nullptr ? path : "");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        if (access((directory + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// An X server of its own for the test, on a display number it picks itself.
class Xvfb {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        std::string const fd = std::to_string(fds[1]);
        char const* const argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                                    "800x600x24", "-nolisten",  "tcp",      nullptr};
        int const spawned =
            posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ);
        close(fds[1]);
        if (spawned != 0) {
            m_pid = -1;
            close(fds[0]);
            return false;
        }
        // Xvfb writes the display number once it accepts connections.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        m_sDisplay = ":" + number;
        return !number.empty();
    }
    ~Xvfb() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    std::string const& Display() const { return m_sDisplay; }

private:
    pid_t m_pid = -1;
    std::string m_sDisplay;
};

// Without a display server SDL would draw the window nowhere, and the run would go on unseen
// until killed.
TEST_F(HostProgramTest, AWindowWithoutADisplayIsRefused) {
    std::string const runs[] = {
        "--window --profiles '" + Path("profiles") + "' --out '" + Path("module") + "'",
        "--engine-demo --window --out '" + Path("demo") + "'",
    };
    for (std::string const& run : runs) {
        Outcome const refused = Run(run, "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER;");
        EXPECT_EQ(refused.status, 1) << run;
        EXPECT_NE(refused.err.find("globetrotter-host: --window needs a display"),
                  std::string::npos)
            << run << ": " << refused.err;
    }
}

// The program's window on the test's X server, and what a person does to it there.
class WindowOnX {
public:
    explicit WindowOnX(std::string const& display) : m_pDisplay(XOpenDisplay(display.c_str())) {}
    ~WindowOnX() {
        if (m_pDisplay != nullptr) {
            XCloseDisplay(m_pDisplay);
        }
    }
    WindowOnX(WindowOnX const&) = delete;
    WindowOnX& operator=(WindowOnX const&) = delete;

    // Waits for the program's window to be shown; false if it is not within two minutes.
    bool Find() {
        for (int i = 0; m_pDisplay != nullptr && m_window == 0 && i < 2400; ++i) {
            ::Window root = 0;
            ::Window parent = 0;
            ::Window* children = nullptr;
            unsigned count = 0;
            XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &children,
                       &count);
            for (unsigned c = 0; c < count; ++c) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(m_pDisplay, children[c], &name) != 0 && name != nullptr &&
                    std::strcmp(name, "Globetrotter") == 0 &&
                    XGetWindowAttributes(m_pDisplay, children[c], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    m_window = children[c];
                }
                XFree(name);
            }
            XFree(children);
            usleep(m_window == 0 ? 50 * 1000 : 0);
        }
        return m_window != 0;
    }

    // The pointer moved to (x, y) in the window, then the left button pressed and released,
    // sent together so that both reach the program in one frame.
    void Click(int const x, int const y) {
        XWarpPointer(m_pDisplay, None, m_window, 0, 0, 0, 0, x, y);
        for (bool const press : {true, false}) {
            XEvent event = {};
            event.xbutton.type = press ? ButtonPress : ButtonRelease;
            event.xbutton.window = m_window;
            event.xbutton.root = DefaultRootWindow(m_pDisplay);
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.same_screen = True;
            event.xbutton.button = Button1;
            event.xbutton.state = press ? 0 : Button1Mask;
            XSendEvent(m_pDisplay, m_window, True, press ? ButtonPressMask : ButtonReleaseMask,
                       &event);
        }
        XFlush(m_pDisplay);
    }

    // What the window manager sends when the window's close button is pressed.
    void Close() {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_pDisplay, m_window, False, NoEventMask, &event);
        XFlush(m_pDisplay);
    }

private:
    Display* const m_pDisplay;
    ::Window m_window = 0;
};

// A quick click, whose press and release come in one frame, still reaches the title (the touch
// queue keeps a frame's last sample); closing the window ends the run, and for the game
// module it is the user who left the title (logged as reason 1).
TEST_F(HostProgramTest, TheWindowTakesAQuickClickAndItsCloseIsTheUsersExit) {
    if (!OnPath("Xvfb")) {
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the window test is skipped";
    }
    Xvfb server;
    ASSERT_TRUE(server.Start()) << "Xvfb did not start";
    std::string const environment = "DISPLAY=" + server.Display() +
                                    " LSAN_OPTIONS=suppressions='" GT_WINDOW_LEAKS "'" +
                                    " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                                    Path("speaker.raw") + "' SDL_MOUSE_FOCUS_CLICKTHROUGH=1";

    pid_t const demo =
        Start("--engine-demo --window --scale 2 --out '" + Path("demo") + "'", environment);
    ASSERT_GT(demo, 0);
    {
        WindowOnX window(server.Display());
        ASSERT_TRUE(window.Find());
        window.Click(160 * 2, 120 * 2);
        EXPECT_TRUE(WaitForText(Path("stdout.txt"), "touch up at 160,120\n"));
        window.Close();
    }
    Outcome const clicked = Finish(demo);
    EXPECT_EQ(clicked.status, 0) << clicked.err;
    EXPECT_NE(clicked.out.find("touch down at 160,120\n"), std::string::npos) << clicked.out;

    std::string const log = Path("profiles/player1/learninglog.jsonl");
    pid_t const module =
        Start("--window --profiles '" + Path("profiles") + "' --out '" + Path("module") + "'",
              environment);
    ASSERT_GT(module, 0);
    {
        WindowOnX window(server.Display());
        ASSERT_TRUE(window.Find());
        EXPECT_TRUE(WaitForText(log, "\"TitleStart\""));
        window.Close();
    }
    Outcome const closed = Finish(module);
    EXPECT_EQ(closed.status, 0) << closed.err;
    std::string const text = ReadText(log);
    EXPECT_NE(text.find("{\"record\":\"TitleExit\",\"time\":"), std::string::npos) << text;
    EXPECT_NE(text.find(",\"reason\":1}\n"), std::string::npos) << text;
}

TEST_F(HostProgramTest, TheWindowShowsTheEnginesFrameAndTakesAScriptedClick) {
    if (!OnPath("Xvfb")) {
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the window test is skipped";
    }
    Xvfb server;
    ASSERT_TRUE(server.Start()) << "Xvfb did not start";
    WriteFile(Path("tap.txt"), kTapScript);

    Outcome const headless =
        Host("--script '" + Path("tap.txt") + "' --out '" + Path("headless") + "'");
    ASSERT_EQ(headless.status, 0) << headless.err;
    Outcome const window =
        Host("--window --scale 2 --script '" + Path("tap.txt") + "' --out '" + Path("window") + "'",
             "DISPLAY=" + server.Display() + " LSAN_OPTIONS=suppressions='" GT_WINDOW_LEAKS "'" +
                 " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + Path("speaker.raw") + "'");
    ASSERT_EQ(window.status, 0) << window.err;
    // The click went through the window's mouse events to the engine's touch state.
    ExpectTheTapScriptReachedTheEngine(window.out);

    // The script keeps the virtual clock in the window too: the same sound as headless. The
    // window also played it: SDL's file-writing audio driver stands in for a sound card.
    EXPECT_EQ(ReadText(Path("window/run.wav")), ReadText(Path("headless/run.wav")));
    std::string const played = ReadText(Path("speaker.raw"));
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < played.size(); i += 2) {
        int const sample = static_cast<std::int16_t>(
            static_cast<unsigned char>(played[i]) | static_cast<unsigned char>(played[i + 1]) << 8);
        loudest = std::max(loudest, std::abs(sample));
    }
    EXPECT_GT(loudest, 4000) << played.size() << " bytes reached the audio device";

    for (char const* const name : {"touched", "after"}) {
        std::string const stem = Path("window/") + name;
        capture::Image const frame = Load(stem + ".png");
        // The same script gives the same frames in the window as headless.
        EXPECT_TRUE(capture::Compare(frame, Load(Path("headless/") + name + ".png"), 0).Matches())
            << name;
        // What the X server shows is the frame, each pixel a 2x2 block.
        capture::Image const shown = Load(stem + "-window.png");
        ASSERT_EQ(shown.width, frame.width * 2) << name;
        ASSERT_EQ(shown.height, frame.height * 2) << name;
        capture::Image reduced = frame;
        for (unsigned y = 0; y < frame.height; ++y) {
            for (unsigned x = 0; x < frame.width; ++x) {
                for (unsigned c = 0; c < 4; ++c) {
                    reduced.rgba[(y * frame.width + x) * 4 + c] =
                        shown.Pixel(x * 2 + (x + y) % 2, y * 2 + 1)[c];
                }
            }
        }
        capture::Difference const difference = capture::Compare(reduced, frame, 0);
        EXPECT_TRUE(difference.Matches()) << name << ": " << difference.differingPixels
                                          << " pixels differ, worst by " << difference.worstChannel;
    }
}

// The window's own key events type the name: the script's keys go through SDL as a person's
// typing does.
TEST_F(HostProgramTest, TheWindowsKeyboardTypesIntoThePassport) {
    if (!OnPath("Xvfb")) {
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the window test is skipped";
    }
    Xvfb server;
    ASSERT_TRUE(server.Start()) << "Xvfb did not start";
    WriteFile(Path("passport.txt"), kPassportScript);
    Outcome const window = Host(
        "--window --scale 1 --script '" + Path("passport.txt") + "' --out '" + Path("window") + "'",
        "DISPLAY=" + server.Display() + " LSAN_OPTIONS=suppressions='" GT_WINDOW_LEAKS "'" +
            " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + Path("speaker.raw") + "'");
    ASSERT_EQ(window.status, 0) << window.err;
    for (char const* const key :
         {"key character 65\n", "key character 100\n", "key character 97\n"}) {
        EXPECT_NE(window.out.find(key), std::string::npos) << key << window.out;
    }
    ExpectThePassport(window.out, Path("window/passport.png"), "english");
}

}  // namespace
