// The hangar console on a small layout whose animations take three frames: the start-up chain
// that ends in s_bReady (with the B button when forced), the pause, the buttons' own animations,
// the static noise's pictures, the monitor hidden for the story's hand-back, a launch from closing
// the console to s_bHangarAnimationComplete (and its skip), the shake's legs, the hover's phase
// across a full turn, the menus' rows, and layouts missing views or animations, which still come
// to rest.
#include "support/ChannelFixture.h"
#include "support/DebugCaptureGuard.h"

#include "frontend/FEConsole.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "math/Trig.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using audiotest::ChannelTest;

constexpr char kLayout[] = "xml/game/menu_console.xml";

// Every animation three frames long; startup chains into appear, as the console needs.
constexpr char kConsoleLayout[] = R"xml(<view name="console" size="full">
  <view name="HangarBG" size="full"><event type="OnTouch" do="call ConsoleClicked"/></view>
  <view name="LeftDoor" x="80" y="40" size="80,100">
    <anim name="disappear" type="slide" end="0,40" duration="0.05"/>
  </view>
  <view name="RightDoor" x="160" y="40" size="80,100">
    <anim name="disappear" type="slide" end="240,40" duration="0.05"/>
  </view>
  <view name="Lights" visible="false">
    <view name="L0" tag="0"/><view name="L1" tag="1"/><view name="L2" tag="2"/>
  </view>
  <view name="Shadow" visible="false"/>
  <view name="Vehicle" x="100" y="120" size="100,80" visible="false"/>
  <view name="Monitor" x="10" y="240" size="300,190">
    <anim name="startup" type="delay" duration="0.05" chain="appear"/>
    <anim name="appear" type="slide" start="10,240" end="10,4" duration="0.05"/>
    <anim name="disappear" type="slide" end="10,240" duration="0.05"/>
    <view name="MonitorStatic" visible="false">
      <view name="S0" tag="0"/><view name="S1" tag="1"/><view name="S2" tag="2"/>
      <view name="S3" tag="3"/><view name="S4" tag="4"/>
    </view>
  </view>
  <view name="Console" y="240" size="320,42">
    <anim name="appear" type="slide" start="0,240" end="0,198" duration="0.05"/>
    <anim name="disappear" type="slide" end="0,240" duration="0.05"/>
    <anim name="pause" type="delay" duration="0.05"/>
    <view name="Console_A" x="236" size="76,34">
      <anim name="appear" type="delay" duration="0.05"/>
      <anim name="disappear" type="delay" duration="0.05"/>
      <view name="ANormal"/><view name="ASelected"/>
    </view>
    <view name="Console_B" size="76,34">
      <anim name="appear" type="delay" duration="0.05"/>
      <anim name="disappear" type="delay" duration="0.05"/>
      <view name="BNormal"/><view name="BSelected"/>
    </view>
  </view>
  <view name="Loading"/>
</view>
)xml";

class FEConsoleTest : public ChannelTest {
protected:
    void SetUp() override {
        // The view types' registry, and what the layout reader keeps from its first read,
        // outlive the test's heap.
        grelm::StartService(grelm::kViewTypes);
        {
            std::string const warm = "<view name=\"warm\"><view name=\"up\"/></view>";
            ASSERT_TRUE(m_title.WriteTitle("xml/warm.xml", warm.data(), warm.size()));
            delete gui::View::LoadFromXml("xml/warm.xml");
        }
        ChannelTest::SetUp();
        m_data.m_bSFXOn = true;
        m_data.SetUpSoundChannels();
        io::Input::s_uiQueryPressed = 0;
        FEConsole::ResetStatics();
    }

    void TearDown() override {
        m_pConsole.reset();
        io::Input::s_uiQueryPressed = 0;
        m_data.StopAllSound();
        m_data.CleanUp();
        ChannelTest::TearDown();
        grelm::StopService(grelm::kViewTypes);
    }

    void Build(std::string const& layout = kConsoleLayout) {
        if (!layout.empty()) {
            ASSERT_TRUE(m_title.WriteTitle(kLayout, layout.data(), layout.size()));
        }
        m_pConsole = std::make_unique<FEConsole>();
    }

    // Frames of 1/60 s until the flag holds (or the limit); the frames it took, -1 at the limit.
    int FramesUntil(bool const& flag, int const limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            if (flag) {
                return frame;
            }
            m_pConsole->Update(math::Fixed(1) / 60);
        }
        return flag ? limit : -1;
    }

    static gui::View* Find(char const* const name) {
        return FEConsole::s_pRoot->GetSubview(name);
    }

    support::DebugCaptureGuard const m_quiet;
    GameData m_data;
    std::unique_ptr<FEConsole> m_pConsole;
};

// After ResetStatics the console is not ready; the layout's startup -> appear brings the monitor
// up, then the panel, then the A button (and B when forced): only the button's end is rest.
TEST_F(FEConsoleTest, TheStartUpChainEndsInReadyWithTheButtons) {
    for (bool const forceBack : {false, true}) {
        FEConsole::ResetStatics();
        EXPECT_FALSE(FEConsole::s_bReady);
        EXPECT_TRUE(FEConsole::s_bHangarAnimationComplete);
        FEConsole::s_bForceBack = forceBack;
        Build();
        int const frames = FramesUntil(FEConsole::s_bReady);
        // Four animations of three frames, each starting the next at its end.
        EXPECT_GE(frames, 12) << forceBack;
        EXPECT_LT(frames, 20) << forceBack;
        EXPECT_FALSE(FEConsole::s_bMonitorDown);
        EXPECT_TRUE(Find("Console_A")->m_bVisible);
        EXPECT_FALSE(Find("Console_A")->IsDisabled());
        EXPECT_EQ(Find("Console_B")->m_bVisible, forceBack);
        EXPECT_EQ(FEConsole::s_bShowBack, forceBack);
        EXPECT_FALSE(FEConsole::s_bForceBack);
        m_pConsole.reset();
    }
}

TEST_F(FEConsoleTest, APauseIsAWhileOfNotReady) {
    Build();
    ASSERT_GE(FramesUntil(FEConsole::s_bReady), 0);
    FEConsole::ShowStatic(true);
    FEConsole::PauseConsole();
    EXPECT_FALSE(FEConsole::s_bReady);
    int const frames = FramesUntil(FEConsole::s_bReady);
    EXPECT_GE(frames, 3);
    EXPECT_LT(frames, 6);
    // The panel and the monitor stay.
    EXPECT_FALSE(FEConsole::s_bMonitorDown);
    EXPECT_TRUE(Find("Console_A")->m_bVisible);
}

// A button is brought up or down by its own animation, which takes the console from rest until
// it ends. The B button already where it is asked to be starts nothing; the A button always
// starts its animation again.
TEST_F(FEConsoleTest, OnlyAButtonThatMovesTakesTheConsoleFromRest) {
    FEConsole::s_bForceBack = true;
    Build();
    ASSERT_GE(FramesUntil(FEConsole::s_bReady), 0);
    ASSERT_TRUE(FEConsole::s_bShowBack);
    struct Case {
        char const* what;
        void (*call)(bool);
        bool show;
        bool moves;
    };
    Case const kCases[] = {
        {"B up again", FEConsole::BackButton, true, false},
        {"A up again", FEConsole::ActivateButton, true, true},
        {"B down", FEConsole::BackButton, false, true},
        {"B down again", FEConsole::BackButton, false, false},
        {"B up", FEConsole::BackButton, true, true},
    };
    for (Case const& c : kCases) {
        c.call(c.show);
        EXPECT_EQ(FEConsole::s_bReady, !c.moves) << c.what;
        int const frames = FramesUntil(FEConsole::s_bReady);
        if (c.moves) {
            EXPECT_GE(frames, 3) << c.what;
        } else {
            EXPECT_EQ(frames, 0) << c.what;
        }
        EXPECT_EQ(Find("Console_B")->m_bVisible, FEConsole::s_bShowBack) << c.what;
        EXPECT_TRUE(Find("Console_A")->m_bVisible) << c.what;
    }
}

// While the static runs, exactly one of its five pictures shows; the next one comes once a tenth
// of a second has passed, and after the fifth the first comes again.
TEST_F(FEConsoleTest, TheStaticNoiseCyclesThroughItsFivePictures) {
    Build();
    ASSERT_GE(FramesUntil(FEConsole::s_bReady), 0);
    FEConsole::ShowStatic(true);
    gui::View const* const noise = Find("MonitorStatic");
    EXPECT_TRUE(noise->m_bVisible);
    std::vector<int> pictures;
    std::vector<int> changedAt;
    for (int frame = 0; frame < 75; ++frame) {
        m_pConsole->Update(math::Fixed(1) / 60);
        int shown = -1;
        int count = 0;
        for (int tag = 0; tag < 5; ++tag) {
            if (noise->GetSubviewWithTag(tag)->m_bVisible) {
                shown = tag;
                ++count;
            }
        }
        ASSERT_EQ(count, 1) << "frame " << frame;
        if (pictures.empty() || pictures.back() != shown) {
            pictures.push_back(shown);
            changedAt.push_back(frame);
        }
    }
    EXPECT_EQ(pictures, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0}));
    // The timer has to pass 0.1 s: six frames of 1/60 s, or seven as the sixtieths round.
    for (std::size_t i = 1; i < changedAt.size(); ++i) {
        EXPECT_GE(changedAt[i] - changedAt[i - 1], 6) << i;
        EXPECT_LE(changedAt[i] - changedAt[i - 1], 7) << i;
    }
}

// Each leg of the shake moves the vehicle a share of the way to its goal (frame time times 50)
// and never beyond it: a long frame that would overshoot stops it at the goal, which ends the leg.
// A short frame leaves it on the way.
TEST_F(FEConsoleTest, EachShakeLegStopsAtItsGoal) {
    Build();
    gui::View* const vehicle = Find("Vehicle");
    math::Vec3D const rest = FEConsole::s_vVehicleCenterPos;
    math::Vec3D const left = rest + math::Vec3D(-1, 3, 0);
    math::Vec3D const right = rest + math::Vec3D(1, 3, 0);
    struct Case {
        int state;
        math::Vec3D from;
        math::Vec3D goal;
        int nextState;  // once the goal is reached; the vehicle no longer moves on
    };
    Case const kCases[] = {
        {FEConsole::kVehicleOutLeft, rest, left, FEConsole::kVehicleBackFromLeft},
        {FEConsole::kVehicleBackFromLeft, left, rest, FEConsole::kVehicleAtRest},
        {FEConsole::kVehicleOutRight, rest, right, FEConsole::kVehicleBackFromRight},
        {FEConsole::kVehicleBackFromRight, right, rest, FEConsole::kVehicleAtRest},
    };
    for (Case const& c : kCases) {
        for (bool const longFrame : {false, true}) {
            FEConsole::s_bShowPlane = true;
            FEConsole::s_bVehicleMoving = false;
            FEConsole::s_eVehicleState = c.state;
            FEConsole::s_vTargetShakePos = c.goal;
            vehicle->m_vPos = c.from;
            // A twenty-fifth of a second takes the vehicle almost twice the way.
            FEConsole::UpdateVehicleShake(math::Fixed(1) / (longFrame ? 25 : 60));
            std::string const where =
                "state " + std::to_string(c.state) + (longFrame ? ", long frame" : ", short frame");
            if (longFrame) {
                EXPECT_EQ(vehicle->m_vPos.x, c.goal.x) << where;
                EXPECT_EQ(FEConsole::s_eVehicleState, c.nextState) << where;
            } else {
                math::Fixed const low = c.from.x < c.goal.x ? c.from.x : c.goal.x;
                math::Fixed const high = c.from.x < c.goal.x ? c.goal.x : c.from.x;
                EXPECT_GT(vehicle->m_vPos.x, low) << where;
                EXPECT_LT(vehicle->m_vPos.x, high) << where;
                EXPECT_EQ(FEConsole::s_eVehicleState, c.state) << where;
            }
        }
    }
}

// The story's hand-back: the monitor goes down with the panel hidden at once, the doors open
// for the vehicle, and the console is ready again; the launch then runs its four seconds.
TEST_F(FEConsoleTest, TheHandBackHidesTheMonitorAndLaunches) {
    Build();
    ASSERT_GE(FramesUntil(FEConsole::s_bReady), 0);
    // The launch's target is the rest position moved by two draws of the generator: a pixel at
    // most to the side and three down.
    std::srand(7);
    int const dx = std::rand() % 2;
    int const dy = std::rand() % 4;
    int const next = std::rand();
    std::srand(7);
    FEConsole::HideMonitor();
    FEConsole::ShowPlane(true);
    EXPECT_EQ(FEConsole::s_vTargetShakePos.x, FEConsole::s_vVehicleCenterPos.x + dx);
    EXPECT_EQ(FEConsole::s_vTargetShakePos.y, FEConsole::s_vVehicleCenterPos.y + dy);
    EXPECT_EQ(std::rand(), next);
    EXPECT_FALSE(FEConsole::s_bReady);
    EXPECT_FALSE(Find("Console")->m_bVisible);
    EXPECT_FALSE(FEConsole::s_bHangarAnimationComplete);
    int const ready = FramesUntil(FEConsole::s_bReady);
    EXPECT_GE(ready, 6);
    EXPECT_LT(ready, 10);
    EXPECT_TRUE(FEConsole::s_bMonitorDown);
    EXPECT_TRUE(FEConsole::s_bHangarAnimationRunning);
    EXPECT_STREQ(FEConsole::s_strVehicleStartSFX, FEConsole::kBiplaneStartSound);
    int const launch = FramesUntil(FEConsole::s_bHangarAnimationComplete);
    EXPECT_GE(launch, 4 * 60 - 10);
    EXPECT_LE(launch, 4 * 60 + 1);
    // The biplane's three propeller frames, the last one kept.
    EXPECT_EQ(FEConsole::s_uiPropMaxFrames, 3);
    EXPECT_EQ(FEConsole::s_uiPropAnimationFrame, 2);
}

// A game mode's start: the console closes (A button, panel, monitor, doors) and is ready; the
// launch is complete four seconds after the monitor went down, or on the frame after A.
TEST_F(FEConsoleTest, ALaunchCompletesAfterFourSecondsOrOnTheFrameAfterA) {
    for (bool const skip : {false, true}) {
        FEConsole::ResetStatics();
        Build();
        ASSERT_GE(FramesUntil(FEConsole::s_bReady), 0);
        FEConsole::ShowConsole(false, false);
        FEConsole::ShowStatic(true);
        FEConsole::ShowPlane(true);
        int const ready = FramesUntil(FEConsole::s_bReady);
        EXPECT_GE(ready, 12) << skip;
        EXPECT_LT(ready, 22) << skip;
        EXPECT_FALSE(Find("Console_A")->m_bVisible);
        EXPECT_TRUE(FEConsole::s_bHangarAnimationRunning);
        EXPECT_FALSE(FEConsole::s_bHangarAnimationComplete);
        if (skip) {
            io::Input::s_uiQueryPressed = io::kButtonA;
            m_pConsole->Update(math::Fixed(1) / 60);
            io::Input::s_uiQueryPressed = 0;
            EXPECT_FALSE(FEConsole::s_bHangarAnimationComplete);
            m_pConsole->Update(math::Fixed(1) / 60);
            EXPECT_TRUE(FEConsole::s_bHangarAnimationComplete);
        } else {
            int const launch = FramesUntil(FEConsole::s_bHangarAnimationComplete);
            EXPECT_GE(launch, 4 * 60 - 10);
            EXPECT_LE(launch, 4 * 60 + 1);
        }
        EXPECT_FALSE(FEConsole::s_bHangarAnimationRunning);
        m_pConsole.reset();
    }
}

// Past a full turn the phase loses 2 pi, so the vehicle's height runs on without a jump.
TEST_F(FEConsoleTest, TheHoverRunsSmoothlyAcrossAFullTurn) {
    Build();
    gui::View* const vehicle = Find("Vehicle");
    FEConsole::s_bShowPlane = true;
    FEConsole::s_eMotionType = FEConsole::kMotionHover;
    FEConsole::s_eVehicleState = FEConsole::kVehicleHovering;
    math::Fixed const dt = math::Fixed(1) / 60;
    // Each frame moves the phase 8/60 radian: the height at most 5 times that.
    double const largestStep = 5.0 * 8 / 60 + 0.05;
    FEConsole::s_fPhase = math::kPi * 2 - math::Fixed(1) / 4;
    FEConsole::UpdateVehicleHover(dt);
    double last = vehicle->m_vPos.y.ToFloat();
    bool wrapped = false;
    for (int frame = 0; frame < 120; ++frame) {
        math::Fixed const before = FEConsole::s_fPhase;
        FEConsole::UpdateVehicleHover(dt);
        wrapped = wrapped || FEConsole::s_fPhase < before;
        double const y = vehicle->m_vPos.y.ToFloat();
        EXPECT_LE(std::fabs(y - last), largestStep) << frame;
        EXPECT_GE(FEConsole::s_fPhase, 0) << frame;
        EXPECT_LT(FEConsole::s_fPhase, math::kPi * 2 + math::Fixed(1) / 100) << frame;
        last = y;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(FEConsoleTest, InitMenuSpreadsTheRowsDownTheMonitor) {
    struct Case {
        unsigned char count;
        std::vector<int> ys;
    };
    Case const kCases[] = {
        {1, {190}},
        {3, {40, 105, 170}},
        {4, {40, 83, 126, 169}},
    };
    for (Case const& c : kCases) {
        std::string layout = "<view name=\"menu\"><view name=\"items\">";
        for (unsigned row = 0; row < c.count; ++row) {
            layout += "<view name=\"row" + std::to_string(row) + "\" tag=\"" +
                      std::to_string(row) + "\" color=\"0,0,0\"/>";
        }
        layout += "</view></view>";
        ASSERT_TRUE(m_title.WriteTitle("xml/game/rows.xml", layout.data(), layout.size()));
        std::unique_ptr<gui::View> const menu(gui::View::LoadFromXml("xml/game/rows.xml"));
        ASSERT_NE(menu, nullptr);
        FEConsole::InitMenu(menu.get(), c.count, true);
        for (unsigned row = 0; row < c.count; ++row) {
            gui::View const* const view = menu->GetSubview(("row" + std::to_string(row)).c_str());
            EXPECT_EQ(view->m_vPos.y.ToInt(), c.ys[row]) << int(c.count) << " rows, row " << row;
            EXPECT_EQ(view->m_color.r, 1);
        }
    }
}

// A layout without what a step needs still comes to rest: the missing animation is reported and
// counts as over at once.
TEST_F(FEConsoleTest, MissingViewsAndAnimationsStillComeToRest) {
    // The layout without the first element starting with text from the marker on, or without
    // everything from the marker to the end marker.
    auto const without = [](char const* const marker, std::string const& text,
                            char const* const endMarker = nullptr) {
        std::string layout = kConsoleLayout;
        std::string::size_type const from = layout.find(marker);
        std::string::size_type const at = endMarker == nullptr ? layout.find(text, from) : from;
        std::string::size_type const size =
            endMarker == nullptr ? layout.find("/>", at) + 2 - at : layout.find(endMarker, from) - from;
        return layout.erase(at, size);
    };
    struct Case {
        char const* what;
        std::string layout;
    };
    Case const kCases[] = {
        {"no layout", ""},
        {"no monitor startup", without("\"Monitor\"", "<anim name=\"startup\"")},
        {"no monitor disappear", without("\"Monitor\"", "<anim name=\"disappear\"")},
        {"no right door", without("<view name=\"RightDoor\"", "", "<view name=\"Lights\"")},
        {"no console", without("<view name=\"Console\"", "", "<view name=\"Loading\"")},
    };
    for (Case const& c : kCases) {
        FEConsole::ResetStatics();
        std::remove(m_title.Title(kLayout).c_str());
        support::ClearCaptured();
        Build(c.layout);
        EXPECT_GE(FramesUntil(FEConsole::s_bReady), 0) << c.what;
        FEConsole::ShowConsole(false, false);
        FEConsole::ShowPlane(true);
        EXPECT_GE(FramesUntil(FEConsole::s_bReady), 0) << c.what << ", closing";
        EXPECT_GE(FramesUntil(FEConsole::s_bHangarAnimationComplete), 0) << c.what << ", launch";
        FEConsole::HideMonitor();
        EXPECT_GE(FramesUntil(FEConsole::s_bReady), 0) << c.what << ", hand-back";
        EXPECT_NE(support::Captured().find("counts as over"), std::string::npos) << c.what;
        m_pConsole.reset();
    }
}

}  // namespace
