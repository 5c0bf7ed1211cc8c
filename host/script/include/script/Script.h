// Input scripts of the host program: a plain text file of timed inputs ("0.50 tap 160 120",
// "1.00 press A", "2.00 drag 10 10 200 10 0.5", "3.00 key h", "4.00 shot name") read into
// steps, and the steps laid out on frames of a fixed frame time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace script {

// The fixed frame time: 60 frames a second, as on the device.
constexpr int kFramesPerSecond = 60;
// A tap holds the screen this long.
constexpr int kTapMilliseconds = 100;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
// Times run from 0 to an hour, in milliseconds.
constexpr int kLongestScriptMilliseconds = 3600 * 1000;
constexpr unsigned kLongestShotName = 64;

// Keys that are no character.
constexpr int kKeyEnter = -1;
constexpr int kKeyBackspace = -2;

enum class Action { kTap, kPress, kRelease, kDrag, kKey, kShot, kQuit };

struct Step {
    int line = 0;
    int timeMs = 0;
    Action action = Action::kTap;
    // Tap: the position in (x0, y0); drag: from (x0, y0) to (x1, y1) over durationMs.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int durationMs = 0;
    // Press and release: the device's button bit.
    std::uint32_t button = 0;
    // Key: a character code 1 to 255, kKeyEnter or kKeyBackspace.
    int key = 0;
    // Shot: the picture's name, without ".png".
    std::string name;
};

// The first frame whose time (frame / kFramesPerSecond) is not before timeMs.
int FrameOf(int timeMs);

// Reads the whole script. Blank lines and text from a '#' at the start of a word on are
// ignored. False on the first bad line, with error "line N: what is wrong"; steps then holds the
// lines before it. Times never go back; a touch starts after the previous one has ended; a
// button is pressed only while up and released only while down; shot names are letters,
// digits, '-' and '_', each used once.
bool Parse(std::string const& text, std::vector<Step>& steps, std::string& error);

// One thing that happens on one frame, in the order the script gave them.
struct FrameEvent {
    enum Kind { kTouch, kButtonDown, kButtonUp, kKey, kShot, kQuit };
    int frame = 0;
    Kind kind = kTouch;
    bool touching = false;
    int x = 0, y = 0;
    std::uint32_t button = 0;
    int key = 0;
    std::string name;
};

// The steps as frame events, sorted by frame (stable). A tap touches at its frame and lets go
// at FrameOf(time + kTapMilliseconds); a drag touches at each frame from FrameOf(time) to
// FrameOf(time + duration), moving in a straight line, and lets go one frame later at its end.
std::vector<FrameEvent> Expand(std::vector<Step> const& steps);

// The device button bit of a button name (up, down, left, right, A, B, Hint, Home; any case),
// 0 for another name.
std::uint32_t ButtonOfName(std::string const& name);
// The name of a device button bit as the script writes it ("A", "Hint", ...), "?" for another.
char const* NameOfButton(std::uint32_t button);

}  // namespace script
