// The random input scripts: steps drawn at a moving time, each touch after the last one has let
// go, each button pressed only while up; sorted by time (a step drawn earlier stays first among
// those of one time) and checked with the host's own parser.
#include "MonkeyScript.h"

#include "script/Script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace monkey {

std::uint64_t Random::Next() {
    std::uint64_t z = (m_uiState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::Below(int const count) {
    return static_cast<int>(Next() % static_cast<std::uint64_t>(count));
}

namespace {

// The buttons as the script names them; Home is drawn apart.
constexpr char const* kButtons[] = {"up", "down", "left", "right", "A", "B", "Hint", "Home"};
constexpr int kHome = 7;
// Each button's weight among the rest: A and the d-pad most, Hint least.
constexpr int kWeights[] = {14, 14, 14, 14, 26, 14, 4};
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct Timed {
    int ms;
    std::string text;
};

// The time of a frame: the last millisecond the parser puts on that frame.
int MillisecondsOf(int const frame) {
    return frame * 1000 / script::kFramesPerSecond;
}

class Maker {
public:
    Maker(std::uint64_t const seed, int const frames)
        : m_random(seed), m_iQuitMs(MillisecondsOf(frames - 1)) {}

    std::string Make(std::uint64_t const seed, int const frames) {
        while (m_iNow < m_iQuitMs) {
            Draw();
        }
        std::stable_sort(m_aSteps.begin(), m_aSteps.end(),
                         [](Timed const& a, Timed const& b) { return a.ms < b.ms; });
        std::string text = "# monkey seed " + std::to_string(seed) + ", " +
                           std::to_string(frames) + " frames\n";
        for (Timed const& step : m_aSteps) {
            if (step.ms < m_iQuitMs) {
                text += Time(step.ms) + " " + step.text + "\n";
            }
        }
        text += Time(m_iQuitMs) + " quit\n";
        return text;
    }

private:
    static std::string Time(int const ms) {
        char text[32];
        std::snprintf(text, sizeof(text), "%d.%03d", ms / 1000, ms % 1000);
        return text;
    }

    void Add(int const ms, std::string text) { m_aSteps.push_back({ms, std::move(text)}); }

    // One thing a child might do, then a pause before the next.
    void Draw() {
        int const roll = m_random.Below(1000);
        if (roll < 250) {
            Tap(m_iNow);
        } else if (roll < 500) {
            Press(m_iNow, OtherButton(), HoldTime());
        } else if (roll < 580) {
            Drag(m_iNow);
        } else if (roll < 670) {
            Type();
        } else if (roll < 730) {
            Burst();
        } else if (roll < 770) {
            m_iNow += m_random.Between(3000, 20000);
        } else if (roll < 785) {
            Home();
        }
        // Mostly a few frames, now and then a second or so.
        m_iNow += m_random.Chance(80) ? m_random.Between(0, 400) : m_random.Between(400, 2000);
    }

    int OtherButton() {
        int roll = m_random.Below(100);
        int button = 0;
        while (roll >= kWeights[button]) {
            roll -= kWeights[button];
            ++button;
        }
        return button;
    }

    // How long a button is held: mostly a tap of it, sometimes a second or two, now and then
    // several seconds.
    int HoldTime() {
        int const roll = m_random.Below(100);
        if (roll < 70) {
            return m_random.Between(17, 200);
        }
        if (roll < 95) {
            return m_random.Between(300, 2000);
        }
        return m_random.Between(3000, 10000);
    }

    // Pressed at ms, or once it is up if it is still held then.
    void Press(int ms, int const button, int const hold) {
        ms = std::max(ms, m_aReleaseAt[button]);
        Add(ms, std::string("press ") + kButtons[button]);
        Add(ms + hold, std::string("release ") + kButtons[button]);
        m_aReleaseAt[button] = ms + hold;
    }

    // The first time from ms on at which a new touch may start.
    int TouchFree(int const ms) const {
        return std::max(ms, MillisecondsOf(m_iTouchEndFrame + 1));
    }

    void Tap(int ms) {
        ms = TouchFree(ms);
        Add(ms, "tap " + std::to_string(m_random.Below(script::kScreenWidth)) + " " +
                    std::to_string(m_random.Below(script::kScreenHeight)));
        m_iTouchEndFrame = script::FrameOf(ms + script::kTapMilliseconds);
    }

    void Drag(int ms) {
        ms = TouchFree(ms);
        int const duration = m_random.Between(50, 1500);
        std::string text = "drag";
        for (int const extent : {script::kScreenWidth, script::kScreenHeight,
                                 script::kScreenWidth, script::kScreenHeight}) {
            text += " " + std::to_string(m_random.Below(extent));
        }
        Add(ms, text + " " + Time(duration));
        m_iTouchEndFrame = script::FrameOf(ms + duration) + 1;
    }

    void Key(int const ms) {
        int const roll = m_random.Below(100);
        if (roll < 70) {
            Add(ms, std::string("key ") + kLetters[m_random.Below(sizeof(kLetters) - 1)]);
        } else if (roll < 82) {
            Add(ms, "key space");
        } else if (roll < 92) {
            Add(ms, "key backspace");
        } else {
            Add(ms, "key enter");
        }
    }

    // A word or a few, one key after another.
    void Type() {
        int const count = m_random.Between(1, 12);
        for (int i = 0; i < count; ++i) {
            Key(m_iNow);
            m_iNow += m_random.Between(0, 250);
        }
    }

    // Many inputs within a few frames: buttons, keys and at most a touch or two.
    void Burst() {
        int const end = m_iNow + m_random.Between(0, 100);
        int const count = m_random.Between(5, 25);
        for (int i = 0; i < count; ++i) {
            int const ms = m_random.Between(m_iNow, end);
            int const roll = m_random.Below(100);
            if (roll < 55) {
                Press(ms, m_random.Chance(3) ? kHome : OtherButton(), m_random.Between(0, 80));
            } else if (roll < 85) {
                Key(ms);
            } else if (m_iTouchEndFrame < script::FrameOf(end)) {
                Tap(ms);
            }
        }
        m_iNow = end;
    }

    // Home asks the quit question, which opens on No: mostly A answers it after a moment.
    void Home() {
        Press(m_iNow, kHome, m_random.Between(30, 150));
        if (m_random.Chance(90)) {
            Press(m_iNow + m_random.Between(300, 1500), 4, m_random.Between(30, 150));
            m_iNow = m_aReleaseAt[4];
        }
    }

    Random m_random;
    int const m_iQuitMs;
    int m_iNow = 0;
    int m_iTouchEndFrame = -1;
    int m_aReleaseAt[8] = {};
    std::vector<Timed> m_aSteps;
};

}  // namespace

std::string MakeScript(std::uint64_t const seed, int const frames) {
    int const length = std::max(frames, 2);
    std::string const text = Maker(seed, length).Make(seed, length);
    std::vector<script::Step> steps;
    std::string error;
    if (!script::Parse(text, steps, error)) {
        std::fprintf(stderr, "monkey_script: seed %llu made a bad script: %s\n",
                     static_cast<unsigned long long>(seed), error.c_str());
        std::abort();
    }
    return text;
}

}  // namespace monkey
