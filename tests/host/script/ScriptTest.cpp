// Input scripts: good and bad lines, and the steps laid out on frames.
#include "script/Script.h"

#include "vask/ButtonVun.h"

#include <gtest/gtest.h>

namespace {

using script::Action;
using script::FrameEvent;
using script::Step;

// The text mixes a whole-line comment, a blank line, a trailing comment, a tab, a CRLF ending, an
// upper-case action, a lower-case button and times with zero to three decimals. Parse must still
// give one step for each of the eleven lines that carry an action, and each step keeps the number
// of the line it came from.
TEST(ScriptTest, GoodLinesGiveTheirSteps) {
    std::string const text =
        "# a whole-line comment\n"
        "\n"
        "0.50 tap 160 120\n"
        "1 press A   # a trailing comment\n"
        "1.10 release a\n"
        "\t2.00  DRAG 10 10 200 10 0.5\r\n"
        "3.00 key h\n"
        "3.00 key enter\n"
        "3.00 key backspace\n"
        "3.00 key space\n"
        "3.500 press Hint\n"
        "4.00 shot name_1-b\n"
        "4.00 quit";
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(script::Parse(text, steps, error)) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(steps.size(), 11u);

    struct Expected {
        int line;
        int timeMs;
        Action action;
    };
    Expected const expected[] = {
        {3, 500, Action::kTap},    {4, 1000, Action::kPress}, {5, 1100, Action::kRelease},
        {6, 2000, Action::kDrag},  {7, 3000, Action::kKey},   {8, 3000, Action::kKey},
        {9, 3000, Action::kKey},   {10, 3000, Action::kKey},  {11, 3500, Action::kPress},
        {12, 4000, Action::kShot}, {13, 4000, Action::kQuit},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].line, expected[i].line) << i;
        EXPECT_EQ(steps[i].timeMs, expected[i].timeMs) << i;
        EXPECT_EQ(steps[i].action, expected[i].action) << i;
    }
    EXPECT_EQ(steps[0].x0, 160);
    EXPECT_EQ(steps[0].y0, 120);
    // "A" and "a" name the same button, and a release carries the button it lets go, as the press
    // does.
    EXPECT_EQ(steps[1].button, Halvorin::Vask::kDeviceButtonA);
    EXPECT_EQ(steps[2].button, Halvorin::Vask::kDeviceButtonA);
    // The drag's last field is in seconds and is stored in milliseconds: 0.5 gives 500.
    EXPECT_EQ(
        (std::vector<int>{steps[3].x0, steps[3].y0, steps[3].x1, steps[3].y1, steps[3].durationMs}),
        (std::vector<int>{10, 10, 200, 10, 500}));
    // A single character is kept as itself ('h'), "space" becomes ' ', and enter and backspace
    // become the script's own key constants.
    EXPECT_EQ((std::vector<int>{steps[4].key, steps[5].key, steps[6].key, steps[7].key}),
              (std::vector<int>{'h', script::kKeyEnter, script::kKeyBackspace, ' '}));
    EXPECT_EQ(steps[8].button, Halvorin::Vask::kDeviceButtonHint);
    EXPECT_EQ(steps[9].name, "name_1-b");
}

TEST(ScriptTest, ABadLineIsReportedWithItsNumber) {
    struct Case {
        char const* text;
        char const* error;
    };
    Case const cases[] = {
        {"1.0 jump",
         "line 1: unknown action \"jump\" (tap, press, release, drag, key, shot, quit)"},
        {"\n\nsoon tap 1 1",
         "line 3: \"soon\" is not a time in seconds (at most 3 decimals, up to 3600)"},
        {"-1 tap 1 1", "line 1: \"-1\" is not a time in seconds (at most 3 decimals, up to 3600)"},
        {"1.2345 quit",
         "line 1: \"1.2345\" is not a time in seconds (at most 3 decimals, up to 3600)"},
        {"1. quit", "line 1: \"1.\" is not a time in seconds (at most 3 decimals, up to 3600)"},
        {"3601 quit", "line 1: \"3601\" is not a time in seconds (at most 3 decimals, up to 3600)"},
        {"99999999999999999999 quit",
         "line 1: \"99999999999999999999\" is not a time in seconds (at most 3 decimals, up to "
         "3600)"},
        {"2", "line 1: no action after the time"},
        {"2 shot a\n1 shot b", "line 2: time 1 is before the previous line's"},
        {"1 tap 160", "line 1: expected \"TIME tap X Y\""},
        {"1 tap 160 120 5", "line 1: expected \"TIME tap X Y\""},
        {"1 tap 1.5 2", "line 1: \"1.5\" is not a whole number of pixels"},
        {"1 tap 9999999 2", "line 1: \"9999999\" is not a whole number of pixels"},
        {"1 tap 320 0", "line 1: position 320,0 is off the 320x240 screen"},
        {"1 tap 0 -1", "line 1: position 0,-1 is off the 320x240 screen"},
        {"1 drag 0 0 0 240 1", "line 1: position 0,240 is off the 320x240 screen"},
        {"1 drag 0 0 10 10", "line 1: expected \"TIME drag X0 Y0 X1 Y1 SECONDS\""},
        {"1 drag 0 0 10 10 0", "line 1: drag duration \"0\" is not a time above 0 seconds"},
        {"1 drag 0 0 10 10 -1", "line 1: drag duration \"-1\" is not a time above 0 seconds"},
        {"1 tap 5 5\n1.05 tap 6 6", "line 2: touch starts before the previous touch has let go"},
        {"1 drag 0 0 9 9 1\n2 tap 6 6",
         "line 2: touch starts before the previous touch has let go"},
        {"1 press C", "line 1: unknown button \"C\" (up, down, left, right, A, B, Hint, Home)"},
        {"1 press", "line 1: expected \"TIME press BUTTON\""},
        {"1 press B\n2 press b", "line 2: B is already pressed"},
        {"1 release Home", "line 1: Home is not pressed"},
        {"1 key", "line 1: expected \"TIME key CHARACTER\""},
        {"1 key ab", "line 1: key \"ab\" is not one character, space, enter or backspace"},
        {"1 key \x80", "line 1: key \"\x80\" is not one character, space, enter or backspace"},
        {"1 shot", "line 1: expected \"TIME shot NAME\""},
        {"1 shot ../evil",
         "line 1: shot name \"../evil\" must be 1 to 64 letters, digits, '-' or '_'"},
        {"1 shot a.png", "line 1: shot name \"a.png\" must be 1 to 64 letters, digits, '-' or '_'"},
        {"1 shot x\n2 shot x", "line 2: shot name \"x\" is used twice"},
        {"1 quit now", "line 1: expected \"TIME quit\""},
    };
    // A fresh steps vector and error string for each case, so nothing from one case reaches the
    // next.
    for (Case const& c : cases) {
        std::vector<Step> steps;
        std::string error;
        EXPECT_FALSE(script::Parse(c.text, steps, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // A long name is refused, one of 64 characters taken.
    std::vector<Step> steps;
    std::string error;
    // Sixty-four characters is the longest name accepted; one more is refused.
    EXPECT_TRUE(script::Parse("1 shot " + std::string(64, 'n'), steps, error)) << error;
    EXPECT_FALSE(script::Parse("1 shot " + std::string(65, 'n'), steps, error));
}

TEST(ScriptTest, TimesFallOnTheFirstFrameNotBeforeThem) {
    struct Case {
        int ms;
        int frame;
    };
    Case const cases[] = {{0, 0},    {1, 1},     {16, 1},    {17, 2},
                          {500, 30}, {1000, 60}, {1010, 61}, {3600000, 216000}};
    for (Case const& c : cases) {
        EXPECT_EQ(script::FrameOf(c.ms), c.frame) << c.ms;
    }
}

// A worked trace: 0.5 s is frame 30 and 0.55 s is frame 33. The tap lifts six frames after it
// lands, at 36. The 0.05 s drag from 10,20 to 40,50 spans frames 60 to 63, moving 10 pixels per
// frame, and lifts on 64. The key at 1 s also falls on frame 60, after the drag's first touch
// because it comes later in the script. 1.2 s is frame 72 and 1.3 s is frame 78.
TEST(ScriptTest, StepsBecomeFrameEvents) {
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(
        script::Parse("0.5 tap 160 120\n"
                      "0.55 press A\n"
                      "1 drag 10 20 40 50 0.05\n"
                      "1 key h\n"
                      "1.2 shot done\n"
                      "1.2 release A\n"
                      "1.3 quit\n",
                      steps, error))
        << error;
    // Each event is turned into one line of text so that the whole order can be compared in a
    // single check.
    std::vector<FrameEvent> const events = script::Expand(steps);
    std::vector<std::string> described;
    for (FrameEvent const& e : events) {
        std::string line = std::to_string(e.frame) + " ";
        switch (e.kind) {
            case FrameEvent::kTouch:
                line += (e.touching ? "touch " : "up ") + std::to_string(e.x) + "," +
                        std::to_string(e.y);
                break;
            case FrameEvent::kButtonDown:
                line += std::string("down ") + script::NameOfButton(e.button);
                break;
            case FrameEvent::kButtonUp:
                line += std::string("release ") + script::NameOfButton(e.button);
                break;
            case FrameEvent::kKey:
                // Keys are printed by their code, so 'h' shows as 104.
                line += "key " + std::to_string(e.key);
                break;
            case FrameEvent::kShot:
                line += "shot " + e.name;
                break;
            case FrameEvent::kQuit:
                line += "quit";
                break;
        }
        described.push_back(line);
    }
    // The tap holds for a tenth of a second; the drag moves every frame from its start to its
    // end and lets go on the frame after; events of one frame keep the script's order.
    EXPECT_EQ(described, (std::vector<std::string>{
                             "30 touch 160,120", "33 down A", "36 up 160,120", "60 touch 10,20",
                             "60 key 104", "61 touch 20,30", "62 touch 30,40", "63 touch 40,50",
                             "64 up 40,50", "72 shot done", "72 release A", "78 quit"}));
}

// ButtonOfName and NameOfButton undo each other for all eight names, and each name gives a nonzero
// bit, since 0 means "no such button".
TEST(ScriptTest, ButtonNamesGoBothWays) {
    for (char const* name : {"up", "down", "left", "right", "A", "B", "Hint", "Home"}) {
        std::uint32_t const bit = script::ButtonOfName(name);
        EXPECT_NE(bit, 0u) << name;
        EXPECT_STREQ(script::NameOfButton(bit), name);
    }
    // The name lookup ignores case ("HOME" here, "b" in the parse test), but it needs the whole
    // name: an empty string and "Hintx" both give 0. In the other direction, a value without a
    // name comes back as "?".
    EXPECT_EQ(script::ButtonOfName("HOME"), Halvorin::Vask::kDeviceButtonHome);
    EXPECT_EQ(script::ButtonOfName(""), 0u);
    EXPECT_EQ(script::ButtonOfName("Hintx"), 0u);
    EXPECT_STREQ(script::NameOfButton(0x40), "?");
}

}  // namespace
