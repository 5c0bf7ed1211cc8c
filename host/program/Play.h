// The host program's frame loop: the game run frame by frame at the fixed frame time, fed by a
// script, a window, or both, with the script's named frames written as PNG files.
#pragma once

#include "math/Fixed.h"
#include "script/Script.h"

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

// Runs the game, whose content is loaded, until the end. Every frame: the script's input for
// this frame, the window's events, the game's update (the first frame by 0, the others by the
// frame time) and render, the frame shown and the shots written. False when a shot could not be
// written or read back.
bool Play(tobb::TobbGame& game, PlayOptions const& options);

// One update of the game by dt, after the audio service's clock has run for the same time (when
// it is the virtual clock), so that sounds keep the game's time.
void UpdateFrame(tobb::TobbGame& game, math::Fixed dt);

// Makes the directory and any missing parents; false, with a line on standard error, when it
// cannot.
bool MakeDirectories(std::string const& directory);

}  // namespace host
