// The frame loop of the host program.
#include "Play.h"

#include "InputFeed.h"
#include "Window.h"
#include "capture/Image.h"
#include "gamebase/TobbGame.h"
#include "vask/AudioHost.h"
#include "vask/InputInjection.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

// Set only by OnStopSignal and never reset; the frame loop and Sleep read it, so once a signal has
// come, every later Play ends before its first frame.
volatile std::sig_atomic_t l_iStopSignal = 0;

void OnStopSignal(int const signal) {
    l_iStopSignal = signal;
}

// One frame's time as 16.16, rounded to nearest: every frame advances the game alike.
math::Fixed const kFrameTime =
    math::Fixed::FromRaw((65536 + script::kFramesPerSecond / 2) / script::kFramesPerSecond);

// With a window, the script's input is pushed as SDL events, so Poll turns it into the device's
// input the same way as real input; headless, it goes straight to the feed. Shots and quits are
// left to the loop.
void Apply(script::FrameEvent const& event, InputFeed& feed, Window* const window) {
    switch (event.kind) {
        case script::FrameEvent::kTouch:
            if (window != nullptr) {
                window->PushTouch(event.touching, event.x, event.y);
            } else {
                feed.Touch(event.touching, event.x, event.y);
            }
            break;
        case script::FrameEvent::kButtonDown:
        case script::FrameEvent::kButtonUp: {
            bool const down = event.kind == script::FrameEvent::kButtonDown;
            if (window != nullptr) {
                window->PushButton(event.button, down);
            } else {
                feed.Button(event.button, down);
            }
            break;
        }
        case script::FrameEvent::kKey:
            if (window != nullptr) {
                window->PushKey(event.key);
            } else {
                feed.Key(event.key);
            }
            break;
        case script::FrameEvent::kShot:
        case script::FrameEvent::kQuit:
            break;
    }
}

// frame is a copy, so making it opaque leaves the caller's picture alone; with a window, a second
// file holds the window read back as shown, and either failure gives false.
bool WriteShot(std::string const& directory, std::string const& name, capture::Image frame,
               Window* const window) {
    capture::MakeOpaque(frame);
    std::string const path = directory + "/" + name + ".png";
    if (!capture::WritePng(path.c_str(), frame)) {
        return false;
    }
    std::printf("globetrotter-host: wrote %s\n", path.c_str());
    if (window == nullptr) {
        return true;
    }
    capture::Image shown;
    std::string const windowPath = directory + "/" + name + "-window.png";
    if (!window->ReadBack(shown)) {
        std::fprintf(stderr, "globetrotter-host: the window's picture could not be read back\n");
        return false;
    }
    return capture::WritePng(windowPath.c_str(), shown);
}

// While the window is minimised the device sleeps: no frame runs. False when the window was
// closed meanwhile.
bool Sleep(FrameRunner& runner, Window& window, InputFeed& feed) {
    // The runner is told of the sleep before the wait and of the wake after it, however the wait
    // ends: a restore, a close or a stop signal, which the loop then sees.
    runner.Suspend();
    bool open = true;
    while (open && window.IsMinimized() && l_iStopSignal == 0) {
        SDL_Delay(1000 / script::kFramesPerSecond);
        open = window.Poll(feed);
    }
    runner.Resume();
    return open;
}

}  // namespace

void CatchStopSignals() {
    // SA_RESETHAND puts the default action back after the first signal, so a second one ends the
    // program; SA_RESTART keeps interrupted system calls from failing.
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int const signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int GetStopSignal() {
    return l_iStopSignal;
}

std::uint64_t Microseconds(math::Fixed const dt) {
    // Multiplying before the shift keeps the fraction: a raw 32768 (half a second) gives 500000,
    // and a raw 1 gives (1000000 + 32768) >> 16 = 15.
    std::int64_t const microseconds = (static_cast<std::int64_t>(dt.Raw()) * 1000000 + 32768) >> 16;
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, microseconds));
}

void UpdateFrame(tobb::TobbGame& game, math::Fixed const dt) {
    Halvorin::Vask::HostAdvanceAudioClock(Microseconds(dt));
    game.Update(dt);
}

bool MakeDirectories(std::string const& directory) {
    // Each prefix up to a slash is made in turn, with the whole path last; the search starts at 1
    // so that a leading slash makes no empty first part. For "a/b": "a", then "a/b". A directory
    // that already exists is no failure.
    for (std::string::size_type slash = directory.find('/', 1);;
         slash = directory.find('/', slash + 1)) {
        std::string const part = directory.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "globetrotter-host: cannot make %s: %s\n", part.c_str(),
                         std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

bool Play(tobb::TobbGame& game, PlayOptions const& options, std::function<bool()> const& over) {
    class GameRunner final : public FrameRunner {
    public:
        GameRunner(tobb::TobbGame& game, std::function<bool()> const& over)
            : m_game(game), m_over(over) {}
        void Frame(math::Fixed const dt) override {
            UpdateFrame(m_game, dt);
            m_game.Render(dt);
        }
        // An empty over never ends the run.
        bool IsOver() const override { return m_over && m_over(); }

    private:
        tobb::TobbGame& m_game;
        // A reference: over lives in the caller and outlives this runner, which is local to the
        // call.
        std::function<bool()> const& m_over;
    };
    GameRunner runner(game, over);
    return Play(runner, options);
}

bool Play(FrameRunner& runner, PlayOptions const& options, Ending* const ending) {
    Ending why = Ending::kScript;
    InputFeed feed;
    Window* const window = options.window;
    // The first event not yet applied; a frame takes events only while their frame equals its own,
    // so the events must be ordered by frame.
    std::size_t next = 0;
    // Becomes false at the first shot that fails and stays false; WriteShot comes first in the &&
    // below, so later shots are still written.
    bool written = true;
    // Microseconds on the wall clock when the next frame is due (window only).
    Uint64 due = SDL_GetTicks64() * 1000;
    for (int frame = 0;; ++frame) {
        bool quit = false;
        std::size_t const first = next;
        // The script's events go in before Poll, so events pushed to the window are read in this
        // same frame.
        for (; next < options.events.size() && options.events[next].frame == frame; ++next) {
            Apply(options.events[next], feed, window);
            quit = quit || options.events[next].kind == script::FrameEvent::kQuit;
        }
        // A minimised window sleeps here; a close, asleep or awake, ends the loop.
        if (window != nullptr &&
            (!window->Poll(feed) || (window->IsMinimized() && !Sleep(runner, *window, feed)))) {
            why = Ending::kWindowClosed;
            break;
        }
        if (l_iStopSignal != 0) {
            why = Ending::kSignal;
            break;
        }
        // Every button change of this frame reaches the listener before the latch.
        Halvorin::Vask::HostFlushButtonEvents();
        // The first frame runs by 0, so the game starts at time 0.
        math::Fixed const dt = frame == 0 ? math::Fixed(0) : kFrameTime;
        runner.Frame(dt);

        capture::Image picture;
        bool const shot = std::any_of(
            options.events.begin() + first, options.events.begin() + next,
            [](script::FrameEvent const& e) { return e.kind == script::FrameEvent::kShot; });
        // The frame is read back only when something uses it: the window, or a shot of this frame.
        if ((window != nullptr || shot) && !capture::ReadFrame(picture)) {
            std::fprintf(stderr, "globetrotter-host: the frame could not be read back\n");
            return false;
        }
        if (window != nullptr) {
            window->Show(picture);
        }
        for (std::size_t i = first; i < next; ++i) {
            if (options.events[i].kind == script::FrameEvent::kShot) {
                written =
                    WriteShot(options.shotDirectory, options.events[i].name, picture, window) &&
                    written;
            }
        }
        // Asked after the shots, so that the last frame's shots are written.
        if (runner.IsOver()) {
            why = Ending::kRunnerOver;
            break;
        }
        // A quit ends the run after its frame; headless, the run also ends after the frame of the
        // last event, while a window run without a quit goes on until it is closed.
        if (quit || (window == nullptr && next == options.events.size())) {
            break;
        }
        if (window != nullptr) {
            // Keep to the frame time on the wall clock; a late frame does not hurry the next.
            due += 1000000 / script::kFramesPerSecond;
            Uint64 const now = SDL_GetTicks64() * 1000;
            // At 60 frames a second, for example, due moves by 16666 microseconds: due 10000 after
            // now sleeps 10 ms, and a due already past is set to now.
            if (due > now) {
                SDL_Delay(static_cast<Uint32>((due - now) / 1000));
            } else {
                due = now;
            }
        }
    }
    // ending is set on every end through the loop's breaks, but not when a frame could not be read
    // back.
    if (ending != nullptr) {
        *ending = why;
    }
    return written;
}

}  // namespace host
