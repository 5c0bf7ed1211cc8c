// The random scripts: the same for a seed everywhere, over the test's seeds every route of the
// menus, and over a few seeds everything a child can do, with Home always answered.
#include "MonkeyScript.h"

#include "script/Script.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<script::Step> Steps(std::string const& text) {
    std::vector<script::Step> steps;
    std::string error;
    // EXPECT_TRUE rather than ASSERT_TRUE, so a script the parser refuses fails the test with the
    // parser's own error text, and the caller still gets whatever steps were read.
    EXPECT_TRUE(script::Parse(text, steps, error)) << error;
    return steps;
}

TEST(MonkeyScriptTest, ASeedGivesTheSameScriptOnEveryMachine) {
    std::string const script = monkey::MakeScript(2, monkey::kTestFrames);
    EXPECT_EQ(script, monkey::MakeScript(2, monkey::kTestFrames));
    // A second seed must give a different script, so that equality at 84 cannot come from a
    // generator that ignores its seed.
    EXPECT_NE(script, monkey::MakeScript(3, monkey::kTestFrames));
    // Pinned: a seed named in a report must replay the same run anywhere. The balloon race's
    // launch skipped, then the first of its random input.
    std::string const start =
              "# monkey seed 2, 15000 frames\n"
              "# host options: --cheats on --download pack-islands --download theme-moon\n";
    // Compares only the first start.size() characters: the header lines must open the script. A
    // script shorter than that compares whole and fails.
    EXPECT_EQ(script.substr(0, start.size()), start);
    std::string const race =
              "# route derby\n";
    std::string const input =
              "62.200 press A\n"
              "62.300 release A\n"
              "65.100 press A\n"
              "65.124 release A\n"
              "65.345 press right\n"
              "65.522 press down\n";
    std::size_t const routeAt = script.find(race);
    ASSERT_NE(routeAt, std::string::npos);
    // The search starts at the route marker, so the pinned input must come after "# route derby".
    // On failure, the 1200 characters from there are shown.
    EXPECT_NE(script.find(input, routeAt), std::string::npos) << script.substr(routeAt, 1200);
}

TEST(MonkeyScriptTest, TheTestsSeedsBetweenThemTakeEveryRouteWithAndWithoutTheOptions) {
    std::set<std::string> routes;
    std::set<std::string> options;
    for (std::uint64_t seed = 1; seed <= monkey::kTestSeeds; ++seed) {
        std::string const script = monkey::MakeScript(seed, monkey::kTestFrames);
        std::istringstream lines(script);
        std::string line;
        bool cheats = false;
        bool downloads = false;
        while (std::getline(lines, line)) {
            // rfind with position 0 is a starts-with test, and substr(8) drops the eight
            // characters of "# route ".
            if (line.rfind("# route ", 0) == 0) {
                routes.insert(line.substr(8));
            } else if (line.rfind("# host options:", 0) == 0) {
                // Both flags are reset on every options line, so a seed's last such line decides
                // them. Across the seeds, the set at 130 needs each flag seen both on and off.
                cheats = line.find(" --cheats on") != std::string::npos;
                downloads = line.find(" --download pack-islands --download theme-moon") !=
                            std::string::npos;
            }
        }
        options.insert(cheats ? "cheats" : "no cheats");
        options.insert(downloads ? "downloads" : "no downloads");
    }
    std::set<std::string> expected(monkey::RouteNames().begin(), monkey::RouteNames().end());
    // "mission" is not one of RouteNames(). Seed 1, one past a multiple of kTestSeeds, plays the
    // first mission and marks it as a route.
    expected.insert("mission");
    EXPECT_EQ(routes, expected);
    EXPECT_EQ(options,
              (std::set<std::string>{"cheats", "no cheats", "downloads", "no downloads"}));
}

TEST(MonkeyScriptTest, EndsWithAQuitOnTheLastFrame) {
    // 2 is the shortest script allowed. Each length must end with the quit on frame frames - 1,
    // the last frame counting from zero.
    for (int const frames : {2, 61, 4000}) {
        std::vector<script::Step> const steps = Steps(monkey::MakeScript(7, frames));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().action, script::Action::kQuit);
        EXPECT_EQ(script::FrameOf(steps.back().timeMs), frames - 1) << frames;
    }
}

TEST(MonkeyScriptTest, AFewSeedsDoEverythingAndAlwaysAnswerHome) {
    std::set<std::string> seen;
    int homes = 0;
    int answered = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        std::vector<script::Step> const steps = Steps(monkey::MakeScript(seed, 20000));
        std::map<std::uint32_t, int> pressedAt;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            script::Step const& step = steps[i];
            switch (step.action) {
                case script::Action::kTap:
                    seen.insert("tap");
                    break;
                case script::Action::kDrag:
                    seen.insert("drag");
                    break;
                case script::Action::kKey:
                    seen.insert(step.key == script::kKeyEnter       ? "enter"
                                : step.key == script::kKeyBackspace ? "backspace"
                                : step.key == ' '                   ? "space"
                                                                    : "letter");
                    break;
                case script::Action::kPress:
                    seen.insert(std::string("press ") + script::NameOfButton(step.button));
                    pressedAt[step.button] = step.timeMs;
                    break;
                case script::Action::kRelease:
                    // A hold is three seconds or more from a button's latest press to its release.
                    // operator[] gives 0 for a button not yet pressed.
                    if (step.timeMs - pressedAt[step.button] >= 3000) {
                        seen.insert("held");
                    }
                    break;
                default:
                    break;
            }
            // A wait is a gap of three seconds or more between two steps in a row.
            if (i > 0 && step.timeMs - steps[i - 1].timeMs >= 3000) {
                seen.insert("wait");
            }
            // A burst is eleven steps, i to i + 10, within 100 ms.
            if (i + 10 < steps.size() && steps[i + 10].timeMs - step.timeMs <= 100) {
                seen.insert("burst");
            }
            if (step.action == script::Action::kPress &&
                step.button == script::ButtonOfName("Home")) {
                ++homes;
                // A or B answers No; in a game mode's pause dialogue a tap chooses Yes.
                for (std::size_t j = i + 1; j < steps.size() && steps[j].timeMs <= step.timeMs + 2000;
                     ++j) {
                    if ((steps[j].action == script::Action::kPress &&
                         (steps[j].button == script::ButtonOfName("A") ||
                          steps[j].button == script::ButtonOfName("B"))) ||
                        steps[j].action == script::Action::kTap) {
                        ++answered;
                        break;
                    }
                }
            }
        }
    }
    for (char const* const kind :
         {"tap", "drag", "letter", "space", "enter", "backspace", "press up", "press down",
          "press left", "press right", "press A", "press B", "press Hint", "press Home", "held",
          "wait", "burst"}) {
        EXPECT_EQ(seen.count(kind), 1u) << kind;
    }
    // Home is rare (a few times a minute at most) and always answered within two seconds.
    EXPECT_GT(homes, 0);
    // Integer arithmetic: 10 * 20000 = 200000 frames, / 60 = 3333 seconds, / 60 = 55 minutes, * 4
    // = 220. Home must come fewer times than four a minute.
    EXPECT_LT(homes, 10 * 20000 / 60 / 60 * 4);
    EXPECT_EQ(answered, homes);
}

}  // namespace
