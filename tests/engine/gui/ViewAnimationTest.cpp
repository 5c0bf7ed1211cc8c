// View animations from layouts: timing, play modes and repeats, chains, notices and end events,
// finish callbacks, stopping, and the start values taken from the view.
#include "GuiFixture.h"

#include "gui/Animation.h"

#include <functional>
#include <string>
#include <vector>

namespace guitest {
namespace {

using gui::View;
using math::Fixed;

// Eighths of a second add up exactly in 16.16.
constexpr Fixed kEighth = Fixed::FromRaw(0x2000);
Fixed const kPi = Fixed::FromRaw(205887);

class AnimationTest : public GuiTest {
protected:
    // What probe reads from the root after each of count frames of dt.
    static std::vector<float> Sample(View* const root, std::size_t const count, Fixed const dt,
                                     std::function<Fixed(View const&)> const& probe) {
        std::vector<float> seen;
        for (std::size_t i = 0; i < count; ++i) {
            Frame(root, dt);
            seen.push_back(probe(*root).ToFloat());
        }
        return seen;
    }
};

// A half-second fade writes its start, three steps, then its end again on the frame that
// starts the chain and reports the end; the chained rotation starts on the next frame.
TEST_F(AnimationTest, FadeReachesItsEndThenChainsAndReports) {
    View* const root = Load(
        "<view name=\"root\"><view name=\"box\" color=\"255,255,255,0\">"
        "<anim name=\"show\" type=\"fade\" start=\"0\" end=\"1\" duration=\"0.5\" chain=\"spin\" "
        "end_event=\"Shown\"/>"
        "<anim name=\"spin\" type=\"rotate\" start=\"0\" end=\"90\" duration=\"0.25\"/>"
        "<event type=\"OnCreate\" do=\"add_anim(show)\"/>"
        "<event type=\"Shown\" do=\"call Shown\"/></view></view>");
    ASSERT_NE(root, nullptr);
    View* const box = root->GetSubview("box");
    for (Fixed const alpha : {Fixed(0), Fixed(0.25), Fixed(0.5), Fixed(0.75)}) {
        Frame(root, kEighth);
        EXPECT_EQ(box->m_color.a, alpha);
        EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
    }
    Frame(root, kEighth);
    EXPECT_EQ(box->m_color.a, 1);
    EXPECT_EQ(m_controller.Take(), (std::vector<std::string>{"anim box show", "call Shown"}));
    EXPECT_EQ(box->m_vRotation.z, 0);
    Frames(root, 2, kEighth);
    EXPECT_EQ(box->m_vRotation.z, kPi / 4);
    Frames(root, 2, kEighth);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>{"anim box spin"});
    EXPECT_EQ(box->m_vRotation.z, kPi / 2);
}

// A slide from 0 to 100 over a second, stepped by quarter seconds: the frame of the notice
// and where the view ends.
TEST_F(AnimationTest, PlayModesAndRepeats) {
    struct Case {
        char const* mode;
        int repeat;
        int noticeFrame;  // 0: never within 40 frames
        Fixed endX;
    };
    Case const cases[] = {
        {"playonce", 0, 5, 100},
        {"loop", 2, 9, 100},
        {"loop", 0, 0, 0},
        // Forward, a turn, back, and the end at the start value.
        {"TOGGLE", 2, 10, 0},
        {"toggle", 0, 0, 0},
    };
    for (Case const& c : cases) {
        View* const root = Load(std::string("<view name=\"v\"><anim name=\"go\" type=\"slide\" "
                                            "start=\"0,0\" end=\"100,0\" mode=\"") +
                                c.mode + "\" repeat=\"" + std::to_string(c.repeat) +
                                "\"/><event type=\"OnCreate\" do=\"add_anim(go)\"/></view>");
        ASSERT_NE(root, nullptr);
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.repeat));
        int notice = 0;
        for (int frame = 1; frame <= 40 && notice == 0; ++frame) {
            Frame(root, 0.25);
            if (!m_controller.Take().empty()) {
                notice = frame;
                EXPECT_EQ(root->m_vPos.x, c.endX);
            }
        }
        EXPECT_EQ(notice, c.noticeFrame);
    }
}

// The frame's step uses the rate as it was before the frame multiplies it by the acceleration.
TEST_F(AnimationTest, AccelerationChangesTheRateAfterEachStep) {
    struct Case {
        char const* attributes;
        Fixed dt;
        std::vector<float> alphas;
    };
    Case const cases[] = {
        {"duration=\"1\" accel=\"2\"", kEighth, {0, 0.125, 0.375, 0.875, 1}},
        {"duration=\"0.5\" accel=\"0.5\"", 0.25, {0, 0.5, 0.75, 0.875, 0.9375}},
    };
    for (Case const& c : cases) {
        View* const root =
            Load(std::string("<view color=\"255,255,255,0\"><anim name=\"show\" "
                             "type=\"fade\" start=\"0\" end=\"1\" ") +
                 c.attributes + "/><event type=\"OnCreate\" do=\"add_anim(show)\"/></view>");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Sample(root, c.alphas.size(), c.dt, [](View const& v) { return v.m_color.a; }),
                  c.alphas)
            << c.attributes;
    }
}

// A loop that steps past its end goes on from the overshoot, not from the start again; played
// backward (a negative duration) it comes back in from 1 the same way.
TEST_F(AnimationTest, LoopsCarryTheirOvershootIntoTheNextCycle) {
    struct Case {
        char const* duration;
        std::vector<float> xs;
    };
    Case const cases[] = {
        {"1", {0, 37.5, 75, 12.5, 50, 87.5, 25}},
        {"-1", {0, 62.5, 25, 87.5, 50, 12.5, 75}},
    };
    for (Case const& c : cases) {
        View* const root =
            Load(std::string("<view><anim name=\"go\" type=\"slide\" "
                             "start=\"0,0\" end=\"100,0\" mode=\"loop\" "
                             "duration=\"") +
                 c.duration + "\"/><event type=\"OnCreate\" do=\"add_anim(go)\"/></view>");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Sample(root, c.xs.size(), 0.375, [](View const& v) { return v.m_vPos.x; }), c.xs)
            << "duration " << c.duration;
    }
}

TEST_F(AnimationTest, SlideSpeedIsPixelsPerSecond) {
    View* const root = Load(
        "<view><anim name=\"far\" type=\"slide\" start=\"0,0\" end=\"300,400\" speed=\"100\"/>"
        "<anim name=\"still\" type=\"slide\" start=\"5,5\" end=\"5,5\" speed=\"100\" "
        "duration=\"2\"/><anim name=\"fade\" type=\"fade\" speed=\"100\"/></view>");
    ASSERT_NE(root, nullptr);
    // 500 pixels at 100 per second: five seconds, as near as the library's square root (about
    // 2% long at this length) measures the way.
    EXPECT_NEAR(1 / root->FindAnim("far")->GetSpeed().ToFloat(), 5.0f, 0.15f);
    EXPECT_EQ(root->FindAnim("still")->GetSpeed(), 0.5);
    EXPECT_EQ(root->FindAnim("fade")->GetSpeed(), 1);
}

// Down to the smallest 16.16 durations, of either sign (1 / (1/65536) does not fit 16.16).
TEST_F(AnimationTest, TheShortestDurationsEndAtTheFirstStep) {
    for (char const* const duration : {"0", "0.00001", "0.00003", "-0.00002", "0.001"}) {
        View* const root = Load(std::string("<view name=\"v\"><anim name=\"blink\" type=\"fade\" "
                                            "start=\"0\" end=\"1\" duration=\"") +
                                duration +
                                "\"/><event type=\"OnCreate\" do=\"add_anim(blink)\"/>"
                                "</view>");
        ASSERT_NE(root, nullptr);
        Frames(root, 2);
        EXPECT_EQ(m_controller.Take(), std::vector<std::string>{"anim v blink"}) << duration;
    }
}

TEST_F(AnimationTest, StartingARunningAnimationLeavesItRunning) {
    View* const root = Load("<view><anim name=\"a\" type=\"delay\" duration=\"1\"/></view>");
    gui::Animation::Instance* const first = root->AddAnimation(root->FindAnim("A"));
    ASSERT_NE(first, nullptr);
    Frames(root, 2, 0.25);
    EXPECT_EQ(root->AddAnimation(root->FindAnim("a")), first);
    EXPECT_EQ(first->m_fProgress, 0.5);
    EXPECT_EQ(root->AddAnimation(root->FindAnim("unknown")), nullptr);
    EXPECT_EQ(root->m_lAnimations.GetCount(), 1);
}

// Finish callbacks run at the next Process after a natural end or a stop by name; a stop by
// name reports nothing, and stopping everything leaves callbacks registered.
TEST_F(AnimationTest, FinishCallbacksAndStopping) {
    View* const root = Load("<view name=\"screen\"/>");
    std::vector<std::string> calls;
    auto const callback = [](View* const view, void* const user) {
        static_cast<std::vector<std::string>*>(user)->push_back(view->GetName());
    };
    root->FadeOut(0.25, 1, callback, &calls);
    Frames(root, 2, 0.25);
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>{"anim screen Stock_FadeOut"});
    EXPECT_TRUE(calls.empty());
    Frame(root, 0.25);
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});
    EXPECT_EQ(root->m_color.a, 0);

    calls.clear();
    root->FadeIn(1, 1, callback, &calls);
    root->RemoveAnimation("stock_fadein");
    EXPECT_TRUE(calls.empty());
    Frame(root, 0.25);
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});
    EXPECT_EQ(root->m_lAnimations.GetCount(), 0);

    // The animation itself is gone with its instance; its callback still answers to its name.
    calls.clear();
    root->FadeIn(1, 1, callback, &calls);
    root->FadeIn(1, 1, nullptr, nullptr);
    EXPECT_EQ(root->m_lAnimations.GetCount(), 2);
    root->RemoveAllAnimations();
    Frames(root, 8, 0.25);
    EXPECT_TRUE(calls.empty());
    root->RemoveAnimation("Stock_FadeIn");
    Frame(root, 0.25);
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});
    EXPECT_EQ(m_controller.Take(), std::vector<std::string>());
    root->FadeIn(1, 1, callback, &calls);
    root->UnregisterAnimFinishedCallback(callback);
    root->RemoveAnimation("Stock_FadeIn");
    Frame(root, 0.25);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AnimationTest, EndEventsNeedAController) {
    char const* const layout =
        "<view><view name=\"v\"><anim name=\"a\" type=\"delay\" duration=\"0\" "
        "end_event=\"Hide\"/><event type=\"OnCreate\" do=\"add_anim(a)\"/>"
        "<event type=\"Hide\" do=\"set visible(false)\"/></view></view>";
    View* const quiet = Load(layout);
    quiet->m_pController = nullptr;
    Frames(quiet, 3);
    EXPECT_TRUE(quiet->GetSubview("v")->m_bVisible);
    View* const reporting = Load(layout);
    Frames(reporting, 3);
    EXPECT_FALSE(reporting->GetSubview("v")->m_bVisible);
}

// Start values taken from the view when the animation starts.
TEST_F(AnimationTest, FromCurrentAndRelative) {
    View* const root = Load(
        "<view color=\"255,255,255,128\" rotation=\"45\" pos=\"10,20\" scale=\"2\">"
        "<anim name=\"turn\" type=\"rotate\" end=\"90\" relative=\"true\" duration=\"0.25\"/>"
        "<anim name=\"blend\" type=\"color_blend\" end=\"0,0,255\" duration=\"0.25\"/>"
        "<anim name=\"move\" type=\"slide\" start=\"curr,0\" end=\"5,5\" relative=\"TRUE\" "
        "duration=\"0.25\"/>"
        "<anim name=\"grow\" type=\"scale\" end=\"1, 3\" relative=\"true\" duration=\"0.25\"/>"
        "<event type=\"OnCreate\" do=\"add_anim(turn, blend, move, grow)\"/></view>");
    ASSERT_NE(root, nullptr);
    Frames(root, 2, 0.25);
    EXPECT_NEAR(root->m_vRotation.z.Raw(), (kPi * 3 / 4).Raw(), 2);
    // A colour blend leaves the view opaque.
    EXPECT_EQ(root->m_color, (gfx::Color4{0, 0, 1, 1}));
    EXPECT_EQ(root->m_vPos, (math::Vec3D{15, 5, 0}));
    EXPECT_EQ(root->m_vScale, (math::Vec2D{3, 5}));
}

// Under a half-transparent parent, a fade from the current value starts from the view's own
// alpha, without a jump.
TEST_F(AnimationTest, FadeFromCurrentStartsAtTheViewsOwnAlpha) {
    View* const root = Load(
        "<view color=\"255,255,255,127.5\"><view name=\"child\" color=\"255,255,255,204\">"
        "<anim name=\"out\" type=\"fade\" end=\"0\" duration=\"1\"/>"
        "<event type=\"OnCreate\" do=\"add_anim(out)\"/></view></view>");
    ASSERT_NE(root, nullptr);
    Frame(root, 0);
    EXPECT_EQ(root->GetSubview("child")->m_color.a, Fixed(0.8));
}

TEST_F(AnimationTest, DamagedAnimsAreSkippedAndChainsStillPairUp) {
    View* const root = Load(
        "<view name=\"v\"><anim type=\"fade\" chain=\"b\"/><anim name=\"x\" type=\"wobble\"/>"
        "<anim name=\"a\" type=\"delay\" chain=\"b,, nowhere b\"/><anim name=\"b\" type=\"delay\"/>"
        "</view>");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(Debug().find("gui::View: an anim without a name or a known type on \"v\" is "
                           "skipped\n"),
              std::string::npos);
    EXPECT_EQ(root->GetLoadedAnimation(0), root->FindAnim("a"));
    EXPECT_EQ(root->GetLoadedAnimation(2), nullptr);
    EXPECT_EQ(root->FindAnim("a")->m_lChain.GetCount(), 2);
    EXPECT_STREQ(root->FindAnim("a")->m_sChain, "b,, nowhere b");
    EXPECT_EQ(root->FindAnim("b")->m_lChain.GetCount(), 0);
    EXPECT_FALSE(root->HaveAnim("x"));
}

// Animations chained to each other (and to themselves) are freed with their view.
TEST_F(AnimationTest, ChainsInACircleAreFreedWithTheView) {
    View* const root = Load(
        "<view><view name=\"child\"><anim name=\"a\" type=\"delay\" chain=\"b, a, up\"/>"
        "<anim name=\"b\" type=\"delay\" chain=\"a\"/></view>"
        "<anim name=\"up\" type=\"delay\"/></view>");
    ASSERT_NE(root, nullptr);
    Release(root);
    delete root;
}

}  // namespace
}  // namespace guitest
