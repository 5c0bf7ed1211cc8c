// The host program's frame loop: the game run frame by frame at the fixed frame time, fed by a
// script, a window, or both, with the script's named frames written as PNG files.
#pragma once

#include "math/Fixed.h"
#include "script/Script.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tobb {
class TobbGame;
}  // namespace tobb

namespace host {

class Window;

struct PlayOptions {
    // The script's events; the run ends after the last of them unless a window is open.
    std::vector<script::FrameEvent> events;
    // Where the shots go: "<directory>/<name>.png", and with a window also
    // "<directory>/<name>-window.png", the window's picture as the display shows it.
    std::string shotDirectory;
    // Null: headless, as fast as the frames can be drawn. Otherwise the frames keep to the
    // frame time and the run ends when the window closes or the script quits.
    Window* window = nullptr;
};

// What the frame loop drives: one frame, updated and drawn, by dt; and whether the run is over
// before its script or window ends it.
class FrameRunner {
public:
    virtual void Frame(math::Fixed dt) = 0;
    virtual bool IsOver() const { return false; }
    // The device goes to sleep (the window is minimised) and wakes; no frame runs between.
    virtual void Suspend() {}
    virtual void Resume() {}

protected:
    ~FrameRunner() = default;
};

// Why the frame loop ended.
enum class Ending {
    // The script's last step or its quit.
    kScript,
    kWindowClosed,
    // The runner said it was over.
    kRunnerOver,
    // SIGINT, SIGTERM or SIGHUP arrived (see CatchStopSignals).
    kSignal,
};

// Runs frames until the end. Every frame: the script's input for this frame, the window's
// events, the runner's frame (the first by 0, the others by the frame time), the frame shown
// and the shots written. False when a shot could not be written or read back. ending, when
// given, says why the loop ended.
bool Play(FrameRunner& runner, PlayOptions const& options, Ending* ending = nullptr);
// The same for a game whose content is loaded: its update (UpdateFrame) and render; over, when
// given, says after a frame that the game has ended the run.
bool Play(tobb::TobbGame& game, PlayOptions const& options,
          std::function<bool()> const& over = {});

// From here on SIGINT, SIGTERM and SIGHUP end the frame loop before its next frame instead of
// the program, so that the title is exited as the device's manager exits it. A second signal
// of the kind ends the program at once.
void CatchStopSignals();
// The signal that ended the frame loop; 0 when none came.
int GetStopSignal();

// 16.16 seconds as microseconds, rounded to nearest; 0 for a negative time.
std::uint64_t Microseconds(math::Fixed dt);

// One update of the game by dt, after the audio service's clock has run for the same time (when
// it is the virtual clock), so that sounds keep the game's time.
void UpdateFrame(tobb::TobbGame& game, math::Fixed dt);

// Makes the directory and any missing parents; false, with a line on standard error, when it
// cannot.
bool MakeDirectories(std::string const& directory);

}  // namespace host
