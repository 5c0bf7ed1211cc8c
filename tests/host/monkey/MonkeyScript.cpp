// The random input scripts: the opening, the routes and the random input between them, as steps
// drawn at a moving time, each touch after the last one has let go, each button pressed only
// while up; sorted by time (a step drawn earlier stays first among those of one time) and checked
// with the host's own parser.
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

// The buttons as the script names them.
constexpr char const* kButtons[] = {"up", "down", "left", "right", "A", "B", "Hint", "Home"};
enum Button { kUp, kDown, kLeft, kRight, kA, kB, kHint, kHome };
// Each button's weight among the rest (Home is drawn apart): A and the d-pad most, Hint least.
constexpr int kWeights[] = {14, 14, 14, 14, 26, 14, 4};
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The downloads of the sample title that a seed with downloads installs.
constexpr char const* kDownloads[] = {"pack-islands", "theme-moon"};

struct Timed {
    int ms;
    std::string text;
};

struct Area {
    int left, top, right, bottom;
};

// What a screen answers to: the relative weights of the inputs its random input draws (kChild is
// any of the child's random inputs) and the area its taps and drags start in (the rows of a menu,
// the tray of a minigame).
struct Screen {
    enum Input { kTapArea, kTapAnywhere, kDrag, kUpDown, kLeftRight, kPressA, kPressB, kChild };
    int weights[8];
    Area area;
};

// Menus: the d-pad and taps on the rows, A now and then (which leaves), B rarely.
constexpr Screen kMenu = {{30, 5, 0, 35, 10, 10, 2, 8}, {20, 30, 180, 215}};
// The globes: drags that turn them, taps on titles and symbols, the d-pad, A.
constexpr Screen kGlobe = {{10, 30, 30, 10, 10, 8, 2, 10}, {40, 40, 280, 200}};
// The minigames: drags from the trays at the left and the bottom, taps on the board.
constexpr Screen kMinigame = {{20, 30, 35, 3, 3, 5, 1, 8}, {0, 40, 60, 240}};
// The balloon race: the d-pad steers, B speeds up, A is the action.
constexpr Screen kDerby = {{0, 10, 5, 35, 35, 15, 10, 5}, {0, 0, 320, 240}};
// Pages turned: the journal, the credits, the badges' list.
constexpr Screen kPages = {{15, 15, 5, 20, 30, 10, 2, 8}, {0, 0, 320, 240}};

// The time of a frame: the last millisecond the parser puts on that frame.
int MillisecondsOf(int const frame) {
    return frame * 1000 / script::kFramesPerSecond;
}

class Maker {
public:
    Maker(std::uint64_t const seed, int const frames)
        : m_random(seed), m_uiSeed(seed), m_iQuitMs(MillisecondsOf(frames - 1)) {}

    std::string Make(int const frames) {
        bool const mission = m_uiSeed % kTestSeeds == 1;
        m_bCheats = m_uiSeed % 2 == 0;
        std::string text = "# monkey seed " + std::to_string(m_uiSeed) + ", " +
                           std::to_string(frames) + " frames\n";
        std::string options;
        if (m_bCheats) {
            options += " --cheats on";
        }
        if (m_uiSeed % 3 != 1) {
            for (char const* const download : kDownloads) {
                options += std::string(" --download ") + download;
            }
        }
        if (!options.empty()) {
            text += "# host options:" + options + "\n";
        }
        Opening(mission);
        if (mission) {
            Mission();
        }
        // Each seed walks the routes from its own place in the list, so that a few seeds
        // between them take every route.
        std::vector<std::string> const& names = RouteNames();
        int const count = static_cast<int>(names.size());
        int next = static_cast<int>((m_uiSeed * 3) % static_cast<std::uint64_t>(count));
        while (m_iNow + kLongestRoute < m_iQuitMs) {
            Route(next);
            next = (next + 1) % count;
        }
        while (m_iNow < m_iQuitMs) {
            Draw();
        }
        std::stable_sort(m_aSteps.begin(), m_aSteps.end(),
                         [](Timed const& a, Timed const& b) { return a.ms < b.ms; });
        for (Timed const& step : m_aSteps) {
            if (step.ms < m_iQuitMs) {
                text += (step.text[0] == '#' ? step.text : Time(step.ms) + " " + step.text) + "\n";
            }
        }
        text += Time(m_iQuitMs) + " quit\n";
        return text;
    }

private:
    // A route is begun only while this much time is left; a longer one (the quiz's) that begins
    // late is cut by the quit.
    static constexpr int kLongestRoute = 45000;

    static std::string Time(int const ms) {
        char text[32];
        std::snprintf(text, sizeof(text), "%d.%03d", ms / 1000, ms % 1000);
        return text;
    }

    void Add(int const ms, std::string text) { m_aSteps.push_back({ms, std::move(text)}); }

    // ---- The routes: the steps a child takes to a screen, as the scripts take them.

    // The opening skipped with A; the guides' first story leads to the headquarters choice on the
    // globe: South America's title tapped, or (for the mission) the globe turned to Europe and its
    // title tapped. B goes back to the hangar, whose monitor comes up with the main menu.
    void Opening(bool const europe) {
        for (int const ms : {1000, 4800, 6200, 10000}) {
            Key(ms, kA);
        }
        if (europe) {
            DragAt(41000, "160 80 160 170", 500);
            DragAt(42500, "200 120 140 120", 500);
            TapAt(44400, 188, 84);
        } else {
            TapAt(44400, 150, 152);
        }
        Key(48400, kB);
        m_iNow = 50500;
    }

    // The first mission from the globe of a headquarters in Europe: Adventure, the compass-rose
    // story skipped, the globe's tutorial; the globe tilted to Europe, its second mission chosen
    // and zoomed into: the briefing, the flight (A drops the crate) and scratch and match, then
    // the child's input on the minigame, and back.
    void Mission() {
        Mark("mission");
        int const start = m_iNow;
        Key(start + 100, kA);
        Key(start + 1500, kA);
        Key(start + 5300, kA);
        DragAt(start + 30250, "160 80 160 170", 500);
        TapAt(start + 33250, 194, 126);
        TapAt(start + 37250, 288, 208);
        Key(start + 59050, kA);
        m_iNow = start + 95000;
        Phase(kMinigame, m_random.Between(15000, 25000));
        Back();
    }

    void Route(int const route) {
        Mark(RouteNames()[static_cast<std::size_t>(route)]);
        switch (route) {
            case 0:  // adventure: mission mode's globe
                GameMenu(0);
                Skip();
                Phase(kGlobe, m_random.Between(12000, 25000));
                break;
            case 1:  // journal
                MainMenu(1);
                Phase(kPages, m_random.Between(20000, 30000));
                break;
            case 2:  // explorer mode's globe
                GameMenu(1);
                Skip();
                Phase(kGlobe, m_random.Between(12000, 25000));
                break;
            case 3:  // options, and the cheats page when the cheats are on
                MainMenu(2);
                if (m_bCheats) {
                    Row(4);
                    Phase(kMenu, m_random.Between(6000, 12000));
                    Key(m_iNow, kB);
                    m_iNow += 1500;
                }
                Phase(kMenu, m_random.Between(6000, 12000));
                break;
            case 4:  // the quiz menu (its first visit's introduction), then its quiz
                GameMenu(2);
                m_iNow += 16000;
                Phase(kMenu, m_random.Between(1000, 3000));
                Row(0);
                Skip();
                Phase(kMinigame, m_random.Between(20000, 30000));
                break;
            case 5:  // badges
                MainMenu(2);
                Row(1);
                Phase(kPages, m_random.Between(8000, 15000));
                break;
            case 6:  // the balloon race
                GameMenu(5);
                Skip();
                Phase(kDerby, m_random.Between(15000, 25000));
                break;
            case 7:  // vehicles and themes
                MainMenu(2);
                Row(0);
                Phase(kMenu, m_random.Between(12000, 20000));
                break;
            case 8:  // a training game: scratch and match or supply delivery
                GameMenu(m_random.Between(3, 4));
                Skip();
                Phase(kMinigame, m_random.Between(15000, 25000));
                break;
            case 9:  // expansions: A switches the pack, and the front end is built again
                MainMenu(3);
                Phase(kMenu, m_random.Between(8000, 15000));
                break;
            case 10:  // the credits
                MainMenu(2);
                Row(3);
                m_iNow += m_random.Between(4000, 12000);
                Phase(kPages, m_random.Between(3000, 6000));
                break;
            case 11:  // the quit question, answered No
                Top(4);
                Phase(kMenu, m_random.Between(2000, 5000));
                Home();
                break;
            default:  // a new headquarters on the globe
                MainMenu(2);
                Row(2);
                m_iNow += 3000;
                Phase(kGlobe, m_random.Between(8000, 15000));
                break;
        }
        Back();
    }

    // "# route NAME" in the script, where the route starts.
    void Mark(std::string const& name) {
        Settle();
        Add(m_iNow, "# route " + name);
    }

    // The highlight to the first row (no menu wraps), then down to row and A.
    void Row(int const row) {
        Top(5);
        for (int i = 0; i < row; ++i) {
            Step(kDown);
        }
        Step(kA);
        m_iNow += 1700;
    }

    void Top(int const rows) {
        Settle();
        for (int i = 0; i < rows; ++i) {
            Step(kUp);
        }
    }

    void MainMenu(int const row) { Row(row); }

    // Play, then the game menu's row.
    void GameMenu(int const row) {
        Row(0);
        Row(row);
    }

    // A skips the vehicle's launch (or the compass-rose story before the first mission).
    void Skip() {
        m_iNow += 1500;
        Step(kA);
        m_iNow += 2500;
    }

    // Back to the main menu from wherever the route went: Home opens the pause dialogue of a game
    // mode, whose Yes a tap chooses and a second confirms (in the front end Home asks the quit
    // question instead, which the taps miss); then B closes the quit question and goes back from
    // the menus.
    void Back() {
        Settle();
        Key(m_iNow, kHome);
        TapAt(m_iNow + 1000, 104, 110);
        TapAt(m_iNow + 2000, 104, 110);
        m_iNow += 8500;
        for (int i = 0; i < 3; ++i) {
            Step(kB);
            m_iNow += 1600;
        }
        m_iNow += 500;
    }

    // A press that a menu takes: held a tenth of a second, the next a few frames later.
    void Step(int const button) {
        Key(m_iNow, button);
        m_iNow += 400;
    }

    void Key(int const ms, int const button) { Press(ms, button, 100); }

    // Every button up and every touch over before a route's next input.
    void Settle() {
        for (int const release : m_aReleaseAt) {
            m_iNow = std::max(m_iNow, release + 50);
        }
        m_iNow = TouchFree(m_iNow);
    }

    void TapAt(int ms, int const x, int const y) {
        ms = TouchFree(ms);
        Add(ms, "tap " + std::to_string(x) + " " + std::to_string(y));
        m_iTouchEndFrame = script::FrameOf(ms + script::kTapMilliseconds);
    }

    void DragAt(int ms, std::string const& path, int const duration) {
        ms = TouchFree(ms);
        Add(ms, "drag " + path + " " + Time(duration));
        m_iTouchEndFrame = script::FrameOf(ms + duration) + 1;
    }

    // ---- Random input on a screen, weighted to what it answers to.

    void Phase(Screen const& screen, int const duration) {
        int const end = m_iNow + duration;
        int total = 0;
        for (int const weight : screen.weights) {
            total += weight;
        }
        while (m_iNow < end) {
            int roll = m_random.Below(total);
            int input = 0;
            while (roll >= screen.weights[input]) {
                roll -= screen.weights[input];
                ++input;
            }
            Area const& area = screen.area;
            switch (input) {
                case Screen::kTapArea:
                    TapAt(m_iNow, m_random.Between(area.left, area.right - 1),
                          m_random.Between(area.top, area.bottom - 1));
                    break;
                case Screen::kTapAnywhere:
                    Tap(m_iNow);
                    break;
                case Screen::kDrag:
                    DragFrom(area);
                    break;
                case Screen::kUpDown:
                    Press(m_iNow, m_random.Chance(50) ? kUp : kDown, m_random.Between(17, 200));
                    break;
                case Screen::kLeftRight:
                    Press(m_iNow, m_random.Chance(50) ? kLeft : kRight, m_random.Between(17, 600));
                    break;
                case Screen::kPressA:
                    Press(m_iNow, kA, m_random.Between(17, 200));
                    break;
                case Screen::kPressB:
                    Press(m_iNow, kB, m_random.Between(17, 200));
                    break;
                default:
                    Draw();
                    break;
            }
            m_iNow += m_random.Chance(85) ? m_random.Between(100, 600) : m_random.Between(600, 2000);
        }
    }

    // A drag from the area to anywhere on the screen.
    void DragFrom(Area const& area) {
        int const duration = m_random.Between(200, 1200);
        std::string const path =
            std::to_string(m_random.Between(area.left, area.right - 1)) + " " +
            std::to_string(m_random.Between(area.top, area.bottom - 1)) + " " +
            std::to_string(m_random.Below(script::kScreenWidth)) + " " +
            std::to_string(m_random.Below(script::kScreenHeight));
        DragAt(m_iNow, path, duration);
    }

    // ---- The child's input at random.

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

    void Tap(int const ms) {
        TapAt(ms, m_random.Below(script::kScreenWidth), m_random.Below(script::kScreenHeight));
    }

    void Drag(int const ms) {
        int const duration = m_random.Between(50, 1500);
        std::string path;
        for (int const extent : {script::kScreenWidth, script::kScreenHeight,
                                 script::kScreenWidth, script::kScreenHeight}) {
            path += (path.empty() ? "" : " ") + std::to_string(m_random.Below(extent));
        }
        DragAt(ms, path, duration);
    }

    void TypeKey(int const ms) {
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
            TypeKey(m_iNow);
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
                Press(ms, OtherButton(), m_random.Between(0, 80));
            } else if (roll < 85) {
                TypeKey(ms);
            } else if (m_iTouchEndFrame < script::FrameOf(end)) {
                Tap(ms);
            }
        }
        m_iNow = end;
    }

    // Home asks the quit question (in a game mode the pause dialogue's), which opens on No and
    // takes input once it is up: A or B answers it No a moment later.
    void Home() {
        Press(m_iNow, kHome, m_random.Between(30, 150));
        int const answer = m_random.Chance(70) ? kA : kB;
        Press(m_iNow + m_random.Between(1000, 1600), answer, m_random.Between(30, 150));
        m_iNow = m_aReleaseAt[answer];
    }

    Random m_random;
    std::uint64_t const m_uiSeed;
    int const m_iQuitMs;
    bool m_bCheats = false;
    int m_iNow = 0;
    int m_iTouchEndFrame = -1;
    int m_aReleaseAt[8] = {};
    std::vector<Timed> m_aSteps;
};

}  // namespace

std::vector<std::string> const& RouteNames() {
    static std::vector<std::string> const s_names = {
        "adventure", "journal",    "explorer",   "options", "quiz",    "badges",      "derby",
        "micromods", "training",   "expansions", "credits", "quit",    "headquarters"};
    return s_names;
}

std::string MakeScript(std::uint64_t const seed, int const frames) {
    int const length = std::max(frames, 2);
    std::string const text = Maker(seed, length).Make(length);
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
