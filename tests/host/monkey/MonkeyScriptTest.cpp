// The random scripts: the same for a seed everywhere, and over a few seeds everything a child
// can do, with Home mostly answered No.
#include "MonkeyScript.h"

#include "script/Script.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<script::Step> Steps(std::string const& text) {
    std::vector<script::Step> steps;
    std::string error;
    EXPECT_TRUE(script::Parse(text, steps, error)) << error;
    return steps;
}

TEST(MonkeyScriptTest, ASeedGivesTheSameScriptOnEveryMachine) {
    std::string const script = monkey::MakeScript(1, 600);
    EXPECT_EQ(script, monkey::MakeScript(1, 600));
    EXPECT_NE(script, monkey::MakeScript(2, 600));
    // Pinned: a seed named in a report must replay the same run anywhere.
    std::string const start =
              "# monkey seed 1, 600 frames\n"
              "0.000 press left\n"
              "0.039 release left\n"
              "0.345 tap 40 213\n"
              "1.102 tap 72 14\n"
              "1.174 press A\n";
    EXPECT_EQ(script.substr(0, start.size()), start);
}

TEST(MonkeyScriptTest, EndsWithAQuitOnTheLastFrame) {
    for (int const frames : {2, 61, 4000}) {
        std::vector<script::Step> const steps = Steps(monkey::MakeScript(7, frames));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().action, script::Action::kQuit);
        EXPECT_EQ(script::FrameOf(steps.back().timeMs), frames - 1) << frames;
    }
}

TEST(MonkeyScriptTest, AFewSeedsDoEverythingAndMostlyStayInTheTitle) {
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
                    if (step.timeMs - pressedAt[step.button] >= 3000) {
                        seen.insert("held");
                    }
                    break;
                default:
                    break;
            }
            if (i > 0 && step.timeMs - steps[i - 1].timeMs >= 3000) {
                seen.insert("wait");
            }
            if (i + 10 < steps.size() && steps[i + 10].timeMs - step.timeMs <= 100) {
                seen.insert("burst");
            }
            if (step.action == script::Action::kPress &&
                step.button == script::ButtonOfName("Home")) {
                ++homes;
                for (std::size_t j = i + 1; j < steps.size() && steps[j].timeMs <= step.timeMs + 2000;
                     ++j) {
                    if (steps[j].action == script::Action::kPress &&
                        steps[j].button == script::ButtonOfName("A")) {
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
    // Home is rare (a few times a minute at most) and mostly followed by A, which answers the
    // quit question No.
    EXPECT_GT(homes, 0);
    EXPECT_LT(homes, 10 * 20000 / 60 / 60 * 4);
    EXPECT_GE(answered * 10, homes * 8) << answered << " of " << homes;
}

}  // namespace
