// Whole screens of the sample title, driven as a child would: the layouts from data.arc, fixed
// frames of 1/60 s, taps, a finger sliding off a button and back, a drag and a scroll, and the
// exact log of what the views reported to the screen's controller.
#include "GuiFixture.h"

#include "HostSettings.h"
#include "startup/Engine.h"
#include "support/SampleTitle.h"

#include <string>
#include <vector>

namespace guitest {
namespace {

using gui::View;
using Log = std::vector<std::string>;

// A step of Play with the finger lifted.
constexpr int kLift = -1000;

class ScreenTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(support::UseSampleTitle());
    }
    void TearDown() override {
        delete m_pScreen;
        GuiTest::TearDown();
        startup::StopFiles();
        HostResetSettings();
    }

    View* Screen(char const* const path) {
        View* const screen = View::LoadFromXml(path);
        if (screen != nullptr) {
            screen->m_pController = &m_controller;
            m_pScreen = screen;
        }
        return screen;
    }

    // Frames with the finger where the steps say (none: lifted), each step one frame; the
    // log of those frames, each line after the number of the frame it came in (from 1).
    Log Play(std::vector<std::pair<int, int>> const& steps) {
        Log log;
        int frame = 0;
        for (auto const& step : steps) {
            if (step.first == kLift) {
                Lift();
            } else {
                Touch(step.first, step.second);
            }
            Frame(m_pScreen);
            Note(log, ++frame);
        }
        return log;
    }
    // Frames without touch.
    Log Wait(int const frames) {
        Log log;
        for (int frame = 1; frame <= frames; ++frame) {
            Frame(m_pScreen);
            Note(log, frame);
        }
        return log;
    }

    View* m_pScreen = nullptr;

private:
    void Note(Log& log, int const frame) {
        for (std::string const& line : m_controller.Take()) {
            log.push_back(std::to_string(frame) + " " + line);
        }
    }
};

// The intro plays by itself: the panel rises (0.6 s), settles (a toggle there and back) and
// then has its buttons fade in, which then breathe on without end.
TEST_F(ScreenTest, MenuIntro) {
    ASSERT_NE(Screen("xml/game/menu.xml"), nullptr);
    EXPECT_EQ(Wait(120), (Log{"38 anim panel rise", "53 anim panel settle", "53 call PanelReady",
                              "78 anim buttons show"}));
    View const* const panel = m_pScreen->GetSubview("panel");
    EXPECT_EQ(panel->m_vPos, (math::Vec3D{6, 8, 0}));
    EXPECT_EQ(m_pScreen->GetSubview("buttons")->m_color.a, 1);
    EXPECT_EQ(m_pScreen->GetSubview("hint")->m_lAnimations.GetCount(), 1);
}

// The explorer points' box as the points start it: "appear" slides the panel down into the
// corner, chains into "wait" and then "disappear", each end reported by name, and the panel is
// off screen again; the score's text and the multiplier badge are there to be set and shown.
TEST_F(ScreenTest, PointsBoxAppearsWaitsAndGoes) {
    ASSERT_NE(Screen("xml/game/points_box.xml"), nullptr);
    View* const box = m_pScreen->GetSubview("PointsBox");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(m_pScreen->GetSubview("NumPoints"), nullptr);
    EXPECT_STREQ(m_pScreen->GetSubview("NumPoints")->GetTypeName(), "textbox");
    ASSERT_NE(m_pScreen->GetSubview("Multi"), nullptr);
    ASSERT_NE(box->FindAnim("appear"), nullptr);
    box->AddAnimation(box->FindAnim("appear"));
    EXPECT_EQ(Wait(30), (Log{"26 anim PointsBox appear"}));
    EXPECT_EQ(box->m_vPos, (math::Vec3D{220, 4, 0}));
    EXPECT_EQ(Wait(200), (Log{"118 anim PointsBox wait", "144 anim PointsBox disappear"}));
    EXPECT_EQ(box->m_vPos, (math::Vec3D{220, -40, 0}));
}

// A tap on a button: every view under the finger goes down and up, children before parents;
// the button's handlers press it in, let it out and call the controller.
TEST_F(ScreenTest, MenuTap) {
    ASSERT_NE(Screen("xml/game/menu.xml"), nullptr);
    Wait(120);
    EXPECT_EQ(Play({{58, 208}, {58, 208}, {kLift, 0}}),
              (Log{"1 down europe_word",    "1 first europe_word",
                   "1 down europe",         "1 first europe",
                   "1 down buttons",        "1 first buttons",
                   "1 down panel",          "1 first panel",
                   "1 down menu",           "1 first menu",
                   "3 up europe_word",      "3 touched europe_word",
                   "3 up europe",           "3 call Choose Europe 1",
                   "3 touched europe",      "3 up buttons",
                   "3 touched buttons",     "3 up panel",
                   "3 touched panel",       "3 up menu",
                   "3 touched menu"}));
    EXPECT_EQ(Wait(10), (Log{"4 anim europe press", "6 anim europe release"}));
}

// The finger slides off the hint badge onto the panel's title, and back on: the badge is left
// and entered again; the panel lies under both, so the finger's move drags it (along y only) and
// the title lets go; only the lift on the badge calls Hint.
TEST_F(ScreenTest, MenuSlideOffAndBackOn) {
    ASSERT_NE(Screen("xml/game/menu.xml"), nullptr);
    Wait(120);
    EXPECT_EQ(
        Play({{296, 24}, {250, 24}, {250, 24}, {296, 24}, {kLift, 0}}),
        (Log{"1 down sky",      "1 first sky",     "1 down title",    "1 first title",
             "1 down panel",    "1 first panel",   "1 down hint",     "1 first hint",
             "1 down menu",     "1 first menu",    "2 down caption",  "2 enter caption",
             "2 leave hint",    "3 leave caption", "3 leave title",   "4 down hint",
             "4 enter hint",    "5 up sky",        "5 touched sky",   "5 up panel",
             "5 touched panel", "5 up hint",       "5 call Hint",     "5 touched hint",
             "5 up menu",       "5 touched menu"}));
}

// More than 10 pixels over the panel drags it at half the finger's speed; the views inside it
// let go of the finger, and the panel springs home after the lift.
TEST_F(ScreenTest, MenuDragSpringsBack) {
    ASSERT_NE(Screen("xml/game/menu.xml"), nullptr);
    Wait(120);
    View const* const panel = m_pScreen->GetSubview("panel");
    EXPECT_EQ(Play({{160, 30}, {160, 36}, {160, 45}, {160, 60}, {160, 70}}),
              (Log{"1 down sky", "1 first sky", "1 down caption", "1 first caption",
                   "1 down title", "1 first title", "1 down panel", "1 first panel", "1 down menu",
                   "1 first menu", "2 leave caption", "3 down buttons", "3 enter buttons",
                   "3 leave title", "4 leave buttons"}));
    EXPECT_TRUE(panel->m_bDragging);
    EXPECT_EQ(panel->m_vPos, (math::Vec3D{6, 20.5, 0}));
    EXPECT_EQ(Play({{kLift, 0}}), (Log{"1 up sky", "1 touched sky", "1 up panel", "1 touched panel",
                                       "1 up menu", "1 touched menu"}));
    EXPECT_EQ(Wait(40), Log());
    EXPECT_EQ(panel->m_vPos, (math::Vec3D{6, 8, 0}));
    EXPECT_FALSE(panel->m_bDragging || panel->m_bSpringing);
}

// Inside its range the list scrolls with the finger and coasts on. The items are hit before
// the list moves in the same frame, so the finger passes from one item to the next, and the
// lift picks the item under it.
TEST_F(ScreenTest, ListScrollsAndCoasts) {
    ASSERT_NE(Screen("xml/game/list.xml"), nullptr);
    View const* const list = m_pScreen->GetSubview("list");
    EXPECT_EQ(
        Play({{160, 80}, {160, 70}, {160, 50}, {160, 30}, {kLift, 0}}),
        (Log{"1 down window",     "1 first window",      "1 down place1",    "1 first place1",
             "1 down list",       "1 first list",        "1 down places",    "1 first places",
             "3 leave place1",    "3 down place0",       "3 enter place0",   "4 down cover_top",
             "4 enter cover_top", "5 up window",         "5 touched window", "5 up place0",
             "5 call Pick 0",     "5 touched place0",    "5 up list",        "5 touched list",
             "5 up cover_top",    "5 touched cover_top", "5 up places",      "5 touched places"}));
    EXPECT_FALSE(list->m_bDragging);
    EXPECT_EQ(Wait(20), Log());
    EXPECT_NEAR(list->m_fScrollOffset.ToFloat(), -50 - 20 * 4.78f, 0.1f);
    EXPECT_EQ(list->m_fScrollVelocity, 0);
    EXPECT_EQ(list->m_vPos.y, 30);
}

// Pulled down past its top the list is dragged instead (its items let go), and springs back.
TEST_F(ScreenTest, ListPulledPastItsTopSpringsBack) {
    ASSERT_NE(Screen("xml/game/list.xml"), nullptr);
    View const* const list = m_pScreen->GetSubview("list");
    EXPECT_EQ(Play({{160, 100}, {160, 115}, {160, 130}, {160, 140}}),
              (Log{"1 down window", "1 first window", "1 down place1", "1 first place1",
                   "1 down list", "1 first list", "1 down places", "1 first places",
                   "2 down place2", "2 enter place2", "2 leave place1", "3 leave place2"}));
    EXPECT_EQ(list->m_vPos.y, 42.5);
    EXPECT_EQ(list->m_fScrollOffset, 0);
    EXPECT_EQ(Play({{kLift, 0}}), (Log{"1 up window", "1 touched window", "1 up list",
                                       "1 touched list", "1 up places", "1 touched places"}));
    EXPECT_EQ(Wait(40), Log());
    EXPECT_EQ(list->m_vPos.y, 30);
}

}  // namespace
}  // namespace guitest
