// The pause dialogue over the game: the question stands once the monitor's slide has ended
// (wherever it rests), input while it slides is ignored, No resumes every paused sound, Yes
// leaves for the main menu with all sound stopped, or in explorer mode puts the wrap-up in place of
// the event queue; the d-pad's moves and their sounds, touches on the answers and on the items;
// and the sample title's dialogue at rest (golden/pause_question.png).
#include "GameStateFixture.h"

#include "core/TextTable.h"
#include "events/QuizOutro.h"
#include "gui/Event.h"

namespace gamestatetest {
namespace {

// A quick dialogue: the monitor rests at y 8 after three frames and leaves in three.
constexpr char kLayout[] = R"xml(<view name="pause" size="full">
  <view name="Monitor" x="32" y="-240" size="256,216" bg_color="90,170,230">
    <anim name="startup" type="slide" start="32,-240" end="32,8" duration="0.05"/>
    <anim name="disappear" type="slide" start="32,8" end="32,-240" duration="0.05"/>
    <view name="Yes" x="24" y="86" size="96,48">
      <view name="BG" size="96,48"/><view name="Normal" size="96,48"/>
      <view name="Select" size="96,48" visible="false"/>
    </view>
    <view name="No" x="136" y="86" size="96,48">
      <view name="BG" size="96,48"/><view name="Normal" size="96,48"/>
      <view name="Select" size="96,48" visible="false"/>
    </view>
    <view name="SelectedItem" x="22" y="0" size="212,4"/>
    <view name="Items" size="256,216">
      <view name="YesMarker" x="64" y="148" size="16,10" tag="0"/>
      <view name="NoMarker" x="176" y="140" size="16,10" tag="1"/>
    </view>
  </view>
</view>
)xml";

class PauseTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        WriteText(PauseState::kLayout, kLayout);
    }

    // Home's request: the dialogue built over the game and initialised.
    PauseState& Open() {
        m_states.RequestNewLayeredState(kStatePause, nullptr, nullptr);
        PauseState* const pause = dynamic_cast<PauseState*>(m_states.GetLayeredState());
        EXPECT_NE(pause, nullptr);
        return *pause;
    }
    // One frame of the dialogue with the buttons newly pressed; then the state machine's next
    // update, which removes the dialogue once it asked to end. False once it is gone.
    bool Step(unsigned const pressed = 0) {
        Tick();
        PauseState* const pause = static_cast<PauseState*>(m_states.GetLayeredState());
        if (pause == nullptr) {
            return false;
        }
        io::Input::s_uiQueryPressed = pressed;
        pause->Update(kFrame);
        io::Input::s_uiQueryPressed = 0;
        m_states.Update(Fixed());
        return m_states.GetLayeredState() != nullptr;
    }
    // Frames until the question stands; false when it does not within a second.
    bool UntilQuestion(PauseState& pause) {
        for (int i = 0; i < 60 && pause.GetMenuState() != PauseState::kConfirm; ++i) {
            Step();
        }
        return pause.GetMenuState() == PauseState::kConfirm;
    }
    // Frames until the dialogue is gone; false when it stays a second.
    bool UntilClosed() {
        for (int i = 0; i < 60; ++i) {
            if (!Step()) {
                return true;
            }
        }
        return false;
    }
    gui::View* Find(PauseState const& pause, char const* const name) const {
        return pause.GetConfirmView()->GetSubview(name);
    }
    bool FaceShown(PauseState const& pause, char const* const answer, char const* const face) {
        return Find(pause, answer)->GetSubview(face)->m_bVisible;
    }
    static bool Call(PauseState& pause, char const* const name, gui::Param const* const param,
                     int const count) {
        return pause.Call(name, param, count);
    }
};

TEST_F(PauseTest, TheQuestionStandsWhenTheMonitorHasSlidIn) {
    PauseState& pause = Open();
    EXPECT_EQ(pause.GetMenuState(), PauseState::kStartup);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"FE_GEN_FEND_SFX_008"});
    // Ignored while it slides: A, B, the d-pad and touches.
    for (unsigned const button : {io::kButtonA, io::kButtonB, io::kButtonLeft}) {
        Step(button);
    }
    Call(pause, "YesPressed", nullptr, 0);
    EXPECT_TRUE(pause.IsNoSelected());
    EXPECT_FALSE(pause.IsConfirmed());
    ASSERT_TRUE(UntilQuestion(pause));
    EXPECT_EQ(Find(pause, "Monitor")->m_vPos.y, Fixed(8)) << "rests where its slide ends";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"FE_GEN_IM_EXIT_001"});
    // No selected: its glow, item 1 red, the line at the item's height plus 2.
    EXPECT_TRUE(FaceShown(pause, "No", "BG"));
    EXPECT_FALSE(FaceShown(pause, "Yes", "BG"));
    EXPECT_EQ(pause.GetSelectedItem(), 1u);
    EXPECT_EQ(Find(pause, "NoMarker")->m_color.g, Fixed::FromRaw(0x3333));
    EXPECT_EQ(Find(pause, "YesMarker")->m_color.g, Fixed(1));
    EXPECT_EQ(Find(pause, "SelectedItem")->m_vPos.y, Fixed(142));
}

// Home, then A at once: No was selected, so the dialogue closes and every paused sound goes on.
TEST_F(PauseTest, NoResumesEverySound) {
    m_data.PlayDialogueByID("GG_GEN_NIS_WRAPUP_001", false);
    m_data.PlayBGMByID("GG_GEN_NIS_SFX_002", true);
    PauseState& pause = Open();
    EXPECT_TRUE(Paused(m_data.m_cVoice));
    EXPECT_TRUE(Paused(m_data.m_cMusic));
    ASSERT_TRUE(UntilQuestion(pause));
    Sounds();
    Step(io::kButtonA);
    EXPECT_EQ(pause.GetMenuState(), PauseState::kClosing);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"PESK_MenuSelectSfx_6", "FE_GEN_FEND_SFX_008"}));
    // A second A while it slides away asks nothing more.
    Step(io::kButtonA);
    EXPECT_TRUE(Sounds().empty());
    ASSERT_TRUE(UntilClosed());
    EXPECT_FALSE(Paused(m_data.m_cVoice));
    EXPECT_FALSE(Paused(m_data.m_cMusic));
    EXPECT_EQ(m_states.GetRequestedState(), kStateNone);
}

TEST_F(PauseTest, YesLeavesForTheMainMenuWithAllSoundStopped) {
    m_data.m_iGameMode = kModeMission;
    m_data.m_iBalloonsPopped = 4;
    m_data.PlayBGMByID("GG_GEN_NIS_SFX_002", true);
    PauseState& pause = Open();
    ASSERT_TRUE(UntilQuestion(pause));
    Sounds();
    Step(io::kButtonLeft);
    EXPECT_TRUE(pause.IsYesSelected());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"PESK_FieldHighlight_6", "FE_GEN_GLOBAL_YES_001"}));
    Step(io::kButtonA);
    EXPECT_TRUE(pause.IsConfirmed());
    ASSERT_TRUE(UntilClosed());
    EXPECT_EQ(m_states.GetRequestedState(), kStateFrontend);
    EXPECT_EQ(m_data.m_iBalloonsPopped, 0);
    EXPECT_FALSE(m_data.m_cMusic.IsPlaying());
    EXPECT_FALSE(m_data.IsVoicePlaying());
}

TEST_F(PauseTest, YesInExplorerModePutsTheWrapUpInPlaceOfTheQueue) {
    m_data.m_iGameMode = kModeExplorer;
    m_data.m_iBalloonsPopped = 4;
    BuildWorld();
    // Points to show, so that the wrap-up stays.
    EarnPoints(3);
    TestEventManager& events = InstallEvents();
    events.AddEvent(new events_test::Recorder<Event>(events.m_log, "flight"));
    PauseState& pause = Open();
    ASSERT_TRUE(UntilQuestion(pause));
    Call(pause, "YesPressed", nullptr, 0);
    Call(pause, "YesReleased", nullptr, 0);
    Call(pause, "YesPressed", nullptr, 0);
    EXPECT_TRUE(pause.IsConfirmed());
    ASSERT_TRUE(UntilClosed());
    EXPECT_EQ(events.m_log, events_test::Log{"flight:deleted"});
    ASSERT_EQ(events.m_lEventQueue.GetCount(), 1);
    Event* const outro = static_cast<Event*>(*events.m_lEventQueue.First());
    EXPECT_NE(dynamic_cast<QuizOutro*>(outro), nullptr);
    EXPECT_TRUE(outro->m_bActive);
    EXPECT_EQ(m_states.GetRequestedState(), kStateNone);
    EXPECT_EQ(m_data.m_iBalloonsPopped, 0);
    events.RemoveAllEvents();
}

// The d-pad only moves to the other answer; a move to where the selection is plays nothing.
TEST_F(PauseTest, TheDpadMovesBetweenTheAnswers) {
    struct Case {
        std::vector<unsigned> presses;
        bool yes;
        std::vector<std::string> sounds;
    };
    Case const kCases[] = {
        {{io::kButtonRight}, false, {}},
        {{io::kButtonLeft, io::kButtonLeft}, true, {"PESK_FieldHighlight_6", "FE_GEN_GLOBAL_YES_001"}},
        {{io::kButtonLeft, io::kButtonRight},
         false,
         {"PESK_FieldHighlight_6", "FE_GEN_GLOBAL_YES_001", "PESK_FieldHighlight_6",
          "FE_GEN_GLOBAL_NO_001"}},
    };
    for (Case const& c : kCases) {
        PauseState& pause = Open();
        ASSERT_TRUE(UntilQuestion(pause));
        Sounds();
        for (unsigned const press : c.presses) {
            Step(press);
        }
        EXPECT_EQ(pause.IsYesSelected(), c.yes);
        EXPECT_EQ(pause.IsNoSelected(), !c.yes);
        EXPECT_EQ(Sounds(), c.sounds);
        // The new answer shows pressed for a moment, then at rest.
        char const* const selected = c.yes ? "Yes" : "No";
        for (int i = 0; i < 10; ++i) {
            Step();
        }
        EXPECT_TRUE(FaceShown(pause, selected, "Normal"));
        EXPECT_FALSE(FaceShown(pause, selected, "Select"));
        EXPECT_TRUE(FaceShown(pause, selected, "BG"));
        m_states.RequestNewLayeredState(kStateNone, nullptr, nullptr);
    }
}

// A touched item is selected, a second touch on it chooses the answer; an index that names no
// item, or a call without a number, is ignored.
TEST_F(PauseTest, ItemDownSelectsTheItemsThereAre) {
    PauseState& pause = Open();
    ASSERT_TRUE(UntilQuestion(pause));
    Sounds();
    gui::Param const kIgnored[] = {
        {gui::Param::kNumber, nullptr, Fixed(2)},
        {gui::Param::kNumber, nullptr, Fixed(-1)},
        {gui::Param::kNumber, nullptr, Fixed(70000)},
        {gui::Param::kNone, nullptr, Fixed(0)},
    };
    for (gui::Param const& param : kIgnored) {
        Call(pause, "ItemDown", &param, 1);
    }
    Call(pause, "ItemDown", nullptr, 0);
    EXPECT_EQ(pause.GetSelectedItem(), 1u);
    EXPECT_EQ(pause.GetMenuState(), PauseState::kConfirm);
    EXPECT_TRUE(Sounds().empty());
    gui::Param const first = {gui::Param::kNumber, nullptr, Fixed(0.5f)};
    Call(pause, "ItemDown", &first, 1);
    EXPECT_EQ(pause.GetSelectedItem(), 0u);
    EXPECT_EQ(Find(pause, "YesMarker")->m_color.g, Fixed::FromRaw(0x3333));
    EXPECT_EQ(Find(pause, "NoMarker")->m_color.g, Fixed(1));
    EXPECT_EQ(Find(pause, "SelectedItem")->m_vPos.y, Fixed(150));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"PESK_FieldHighlight_6"});
    // The second touch chooses the selected answer, which is still No.
    Call(pause, "ItemDown", &first, 1);
    EXPECT_EQ(pause.GetMenuState(), PauseState::kClosing);
    EXPECT_FALSE(pause.IsConfirmed());
}

TEST_F(PauseTest, TheSampleDialogueAtRest) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    PauseState& pause = Open();
    ASSERT_TRUE(UntilQuestion(pause));
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    capture::Image const frame =
        support::DrawFrame([&pause] { pause.Render(); }, 0.3f, 0.55f, 0.35f);
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "pause_question", landview::kTolerance);
}

}  // namespace
}  // namespace gamestatetest
