// Reading input scripts line by line, and laying their steps out on frames.
#include "script/Script.h"

#include "vask/ButtonVun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace script {

namespace {

struct ButtonName {
    char const* name;
    std::uint32_t bit;
};

constexpr ButtonName kButtons[] = {
    {"up", Halvorin::Vask::kDeviceButtonUp},     {"down", Halvorin::Vask::kDeviceButtonDown},
    {"left", Halvorin::Vask::kDeviceButtonLeft}, {"right", Halvorin::Vask::kDeviceButtonRight},
    {"A", Halvorin::Vask::kDeviceButtonA},       {"B", Halvorin::Vask::kDeviceButtonB},
    {"Hint", Halvorin::Vask::kDeviceButtonHint}, {"Home", Halvorin::Vask::kDeviceButtonHome},
};

// Only ASCII A to Z are folded, and the loop stops at the shorter string, so the final test needs
// both strings to end at the same index; "TAP" matches "tap", but "tap" does not match "taps".
bool SameIgnoringCase(std::string const& a, char const* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char const ca = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char const cb = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (ca != cb) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

// The words of one line, up to a word starting with '#'.
std::vector<std::string> Words(std::string const& line) {
    // Carriage returns count as spaces, so a file with CRLF endings leaves no '\r' glued to its
    // last word. A '#' starts a comment only at the start of a word, so "a#b" stays one word.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        if (i == line.size() || line[i] == '#') {
            break;
        }
        std::size_t const start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Seconds with at most three decimals ("2", "0.5", "1.250") as milliseconds, up to the longest
// script. False for anything else.
bool ParseTime(std::string const& word, int& ms) {
    // The whole part is checked against the limit after each digit, so a long run of digits is
    // rejected before it can overflow.
    std::size_t i = 0;
    long long whole = 0;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') {
        whole = whole * 10 + (word[i] - '0');
        if (whole > kLongestScriptMilliseconds / 1000) {
            return false;
        }
        ++i;
    }
    if (i == 0) {
        return false;
    }
    int fraction = 0;
    if (i < word.size() && word[i] == '.') {
        ++i;
        int digits = 0;
        // At most three decimals are read, then the fraction is padded to milliseconds: "1.25"
        // gives whole 1 and fraction 25, padded to 250, for 1250 ms. "1.2345" stops with a digit
        // left over and fails the end check below. ".5" fails at i == 0, and "2." fails at digits
        // == 0.
        while (i < word.size() && word[i] >= '0' && word[i] <= '9' && digits < 3) {
            fraction = fraction * 10 + (word[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0) {
            return false;
        }
        for (; digits < 3; ++digits) {
            fraction *= 10;
        }
    }
    if (i != word.size()) {
        return false;
    }
    long long const total = whole * 1000 + fraction;
    // A whole part at the limit can still go over it once its fraction is added, so the total is
    // checked again.
    if (total > kLongestScriptMilliseconds) {
        return false;
    }
    ms = static_cast<int>(total);
    return true;
}

// An integer of at most six digits with an optional minus sign.
bool ParseInteger(std::string const& word, int& value) {
    // Six digits keep the result far inside int. A lone "-" or an empty word fails, a leading '+'
    // is not a digit and fails, and "-0" gives 0.
    std::size_t i = word.size() > 0 && word[0] == '-' ? 1 : 0;
    if (i == word.size() || word.size() - i > 6) {
        return false;
    }
    int result = 0;
    for (std::size_t j = i; j < word.size(); ++j) {
        if (word[j] < '0' || word[j] > '9') {
            return false;
        }
        result = result * 10 + (word[j] - '0');
    }
    value = i == 1 ? -result : result;
    return true;
}

// The bounds are half-open, so x == kScreenWidth is already off the screen.
bool OnScreen(int const x, int const y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

bool ValidShotName(std::string const& name) {
    if (name.empty() || name.size() > kLongestShotName) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char const c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// What the lines so far have left behind, for the checks that span lines.
struct ParseState {
    // Times may repeat but never go back, so equal times are allowed.
    int lastTimeMs = 0;
    // It starts at -1 so that a touch on frame 0 passes the overlap check.
    int touchEndFrame = -1;  // the frame of the last touch's letting go
    // A bit mask of the buttons pressed and not yet released by the script.
    std::uint32_t held = 0;
    std::set<std::string> shots;
};

// The frame on which a touch step lets go.
int ReleaseFrame(Step const& step) {
    // A tap lets go on the frame its fixed length reaches. A drag lets go one frame after the
    // frame of its last move, which matches the release that Expand adds at last + 1.
    if (step.action == Action::kTap) {
        return FrameOf(step.timeMs + kTapMilliseconds);
    }
    return FrameOf(step.timeMs + step.durationMs) + 1;
}

// One line's words (the time already read) into step; "" when it is good, else what is wrong.
std::string ParseAction(std::vector<std::string> const& words, ParseState& state, Step& step) {
    // ParseLine has already made sure there are at least two words, so words[1] exists.
    std::string const& action = words[1];
    std::size_t const arguments = words.size() - 2;
    auto wrongCount = [&](char const* usage) { return "expected \"" + std::string(usage) + "\""; };
    if (SameIgnoringCase(action, "tap") || SameIgnoringCase(action, "drag")) {
        bool const drag = SameIgnoringCase(action, "drag");
        step.action = drag ? Action::kDrag : Action::kTap;
        if (arguments != (drag ? 5u : 2u)) {
            return wrongCount(drag ? "TIME drag X0 Y0 X1 Y1 SECONDS" : "TIME tap X Y");
        }
        // A tap fills only x0 and y0. Its end point is copied below, so the on-screen check and
        // Expand can treat both kinds the same way.
        int* const targets[] = {&step.x0, &step.y0, &step.x1, &step.y1};
        for (std::size_t i = 0; i < (drag ? 4u : 2u); ++i) {
            if (!ParseInteger(words[2 + i], *targets[i])) {
                return "\"" + words[2 + i] + "\" is not a whole number of pixels";
            }
        }
        if (!drag) {
            step.x1 = step.x0;
            step.y1 = step.y0;
        }
        for (std::pair<int, int> const& position :
             {std::make_pair(step.x0, step.y0), std::make_pair(step.x1, step.y1)}) {
            if (!OnScreen(position.first, position.second)) {
                return "position " + std::to_string(position.first) + "," +
                       std::to_string(position.second) + " is off the 320x240 screen";
            }
        }
        // "0" and "0.000" are both rejected, because a drag needs a length of time to move over.
        if (drag && (!ParseTime(words[6], step.durationMs) || step.durationMs == 0)) {
            return "drag duration \"" + words[6] + "\" is not a time above 0 seconds";
        }
        // The check is made in frames, not milliseconds. Two touches whose times differ but fall
        // on overlapping frames would otherwise run together, since a touch is only ever pressed
        // or let go on a whole frame.
        if (FrameOf(step.timeMs) <= state.touchEndFrame) {
            return "touch starts before the previous touch has let go";
        }
        state.touchEndFrame = ReleaseFrame(step);
        return "";
    }
    if (SameIgnoringCase(action, "press") || SameIgnoringCase(action, "release")) {
        bool const press = SameIgnoringCase(action, "press");
        step.action = press ? Action::kPress : Action::kRelease;
        if (arguments != 1) {
            return wrongCount(press ? "TIME press BUTTON" : "TIME release BUTTON");
        }
        step.button = ButtonOfName(words[2]);
        if (step.button == 0) {
            return "unknown button \"" + words[2] + "\" (up, down, left, right, A, B, Hint, Home)";
        }
        bool const held = (state.held & step.button) != 0;
        // A press is allowed only while the button is up, and a release only while it is down, so
        // each button alternates. The XOR then flips that button's bit. Buttons still held at the
        // end of the script are not checked.
        if (press == held) {
            return std::string(NameOfButton(step.button)) +
                   (press ? " is already pressed" : " is not pressed");
        }
        state.held ^= step.button;
        return "";
    }
    if (SameIgnoringCase(action, "key")) {
        step.action = Action::kKey;
        if (arguments != 1) {
            return wrongCount("TIME key CHARACTER");
        }
        std::string const& key = words[2];
        // Named keys are tested first. A literal space can never be a word, because Words splits
        // on it, so "space" is the only way to type one. Other single characters must be printable
        // ASCII from '!' to '~'.
        if (SameIgnoringCase(key, "enter")) {
            step.key = kKeyEnter;
        } else if (SameIgnoringCase(key, "backspace")) {
            step.key = kKeyBackspace;
        } else if (SameIgnoringCase(key, "space")) {
            step.key = ' ';
        } else if (key.size() == 1 && key[0] > ' ' && key[0] < 127) {
            step.key = key[0];
        } else {
            return "key \"" + key + "\" is not one character, space, enter or backspace";
        }
        return "";
    }
    if (SameIgnoringCase(action, "shot")) {
        step.action = Action::kShot;
        if (arguments != 1) {
            return wrongCount("TIME shot NAME");
        }
        step.name = words[2];
        if (!ValidShotName(step.name)) {
            return "shot name \"" + step.name + "\" must be 1 to 64 letters, digits, '-' or '_'";
        }
        // insert reports false for a name already in the set, so a second shot with the same name
        // is rejected. The match is case-sensitive, unlike action names.
        if (!state.shots.insert(step.name).second) {
            return "shot name \"" + step.name + "\" is used twice";
        }
        return "";
    }
    if (SameIgnoringCase(action, "quit")) {
        step.action = Action::kQuit;
        return arguments == 0 ? "" : wrongCount("TIME quit");
    }
    return "unknown action \"" + action + "\" (tap, press, release, drag, key, shot, quit)";
}

std::string ParseLine(std::vector<std::string> const& words, ParseState& state, Step& step) {
    // The time is read, and lastTimeMs moved forward, before the action is checked. A line with a
    // bad action still fails the whole parse, so that early update does no harm.
    if (!ParseTime(words[0], step.timeMs)) {
        return "\"" + words[0] + "\" is not a time in seconds (at most 3 decimals, up to 3600)";
    }
    if (step.timeMs < state.lastTimeMs) {
        return "time " + words[0] + " is before the previous line's";
    }
    state.lastTimeMs = step.timeMs;
    if (words.size() < 2) {
        return "no action after the time";
    }
    return ParseAction(words, state, step);
}

int Lerp(int const from, int const to, int const step, int const steps) {
    // std::lround rounds halves away from zero: going from 0 to 10 at step 1 of 3 gives 3.33,
    // which rounds to 3.
    return from + static_cast<int>(std::lround(static_cast<double>(to - from) * step / steps));
}

}  // namespace

int FrameOf(int const timeMs) {
    // This is a ceiling division, so a time between two frames lands on the later one, never on an
    // earlier one. The long long product keeps the longest script from overflowing int.
    long long const scaled = static_cast<long long>(timeMs) * kFramesPerSecond;
    return static_cast<int>((scaled + 999) / 1000);
}

std::uint32_t ButtonOfName(std::string const& name) {
    for (ButtonName const& button : kButtons) {
        if (SameIgnoringCase(name, button.name)) {
            return button.bit;
        }
    }
    return 0;
}

char const* NameOfButton(std::uint32_t const bit) {
    for (ButtonName const& button : kButtons) {
        if (button.bit == bit) {
            return button.name;
        }
    }
    return "?";
}

// On failure, steps keeps the lines parsed before the bad one, and error names that line.
bool Parse(std::string const& text, std::vector<Step>& steps, std::string& error) {
    steps.clear();
    error.clear();
    ParseState state;
    int line = 0;
    std::size_t start = 0;
    // The condition uses <= so that a last line with no '\n' is still read. After a final '\n', an
    // empty tail is read and skipped as a blank line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Blank and comment-only lines are counted too, so the line numbers in errors match the
        // file.
        ++line;
        std::vector<std::string> const words = Words(text.substr(start, end - start));
        start = end + 1;
        if (words.empty()) {
            continue;
        }
        Step step;
        step.line = line;
        std::string const problem = ParseLine(words, state, step);
        if (!problem.empty()) {
            error = "line " + std::to_string(line) + ": " + problem;
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

std::vector<FrameEvent> Expand(std::vector<Step> const& steps) {
    std::vector<FrameEvent> events;
    auto add = [&events](int const frame, FrameEvent::Kind const kind) -> FrameEvent& {
        events.emplace_back();
        events.back().frame = frame;
        events.back().kind = kind;
        return events.back();
    };
    auto touch = [&add](int const frame, bool const touching, int const x, int const y) {
        FrameEvent& event = add(frame, FrameEvent::kTouch);
        event.touching = touching;
        event.x = x;
        event.y = y;
    };
    for (Step const& step : steps) {
        int const frame = FrameOf(step.timeMs);
        switch (step.action) {
            case Action::kTap:
                touch(frame, true, step.x0, step.y0);
                touch(ReleaseFrame(step), false, step.x0, step.y0);
                break;
            case Action::kDrag: {
                int const last = FrameOf(step.timeMs + step.durationMs);
                // When the drag starts and ends on the same frame, span is forced to 1, which
                // avoids dividing by zero, and done = 1 puts that single touch at the end point.
                int const span = std::max(last - frame, 1);
                // For example, a drag from frame 10 to frame 13 touches on frames 10 through 13,
                // at 0/3, 1/3, 2/3 and 3/3 of the way, then lets go on frame 14.
                for (int f = frame; f <= last; ++f) {
                    int const done = last == frame ? 1 : f - frame;
                    touch(f, true, Lerp(step.x0, step.x1, done, span),
                          Lerp(step.y0, step.y1, done, span));
                }
                touch(last + 1, false, step.x1, step.y1);
                break;
            }
            case Action::kPress:
            case Action::kRelease:
                add(frame,
                    step.action == Action::kPress ? FrameEvent::kButtonDown : FrameEvent::kButtonUp)
                    .button = step.button;
                break;
            case Action::kKey:
                add(frame, FrameEvent::kKey).key = step.key;
                break;
            case Action::kShot:
                add(frame, FrameEvent::kShot).name = step.name;
                break;
            case Action::kQuit:
                add(frame, FrameEvent::kQuit);
                break;
        }
    }
    // A drag's events reach frames that later steps may also use, so events are sorted by frame.
    // Using a stable sort keeps events on the same frame in script order.
    std::stable_sort(events.begin(), events.end(),
                     [](FrameEvent const& a, FrameEvent const& b) { return a.frame < b.frame; });
    return events;
}

}  // namespace script
