// The sample menu's calls: each mode button sets the game data's mode and its choices, plays the
// select sound, closes the console with the vehicle's launch and asks the front end for the mode's
// screen; the quiz button takes the first open quiz, and with
// none (or no quiz system) only says so; training moves on to the next kind on each press; the
// zone buttons choose the headquarters without leaving the menu.
#include "support/ChannelFixture.h"

#include "base/Str.h"
#include "frontend/FEConsole.h"
#include "frontend/FrontendState.h"
#include "frontend/SampleMenu.h"
#include "gui/Event.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using audiotest::ChannelTest;

class SampleMenuTest : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        m_data.m_bMusicOn = m_data.m_bVoiceOn = m_data.m_bSFXOn = true;
        m_data.SetUpSoundChannels();
        SampleMenu::s_iNextTraining = 0;
        // Group 1: the first quiz won, the second open; group 2 still locked.
        std::string const quizzes =
            "<quizzes><quiz_group>"
            "<group name=\"G1\" award=\"A1\"><quiz name=\"Flags\"/><quiz name=\"Rivers\"/>"
            "</group><group name=\"G2\" award=\"A2\"><quiz name=\"Peaks\"/></group>"
            "</quiz_group></quizzes>";
        ASSERT_TRUE(m_title.WriteTitle("xml/design/quiz_structure.xml", quizzes.data(),
                                       quizzes.size()));
        m_pQuizzes = std::make_unique<QuizSystem>();
        QuizSystem::m_pInstance = m_pQuizzes.get();
        ASSERT_NE(m_pQuizzes->GetQuiz(1, 1), nullptr);
        SetQuiz(0, 1, QuizSystem::kComplete);
        SetQuiz(1, 1, QuizSystem::kOpen);
        SetQuiz(0, 2, QuizSystem::kLocked);
        m_pMenu = std::make_unique<SampleMenu>();
        // The front end's console, without its layout: every change of it is over at once.
        FEConsole::ResetStatics();
        m_pConsole = std::make_unique<FEConsole>();
        support::ClearCaptured();
    }

    void TearDown() override {
        m_pConsole.reset();
        m_pMenu.reset();
        QuizSystem::m_pInstance = nullptr;
        m_pQuizzes.reset();
        m_data.StopAllSound();
        m_data.CleanUp();
        ChannelTest::TearDown();
    }

    void SetQuiz(int const index, int const group, QuizSystem::eQuizState const state) {
        m_pQuizzes->GetQuiz(index, group)->m_eState = state;
    }

    void Press(char const* const call) { m_pMenu->Call(call, nullptr, 0); }

    // The effect that played last, "" for none.
    std::string LastSound() const {
        return m_data.m_pCurrentSFX != nullptr && m_data.m_pCurrentSFX->GetName() != nullptr
                   ? m_data.m_pCurrentSFX->GetName()
                   : "";
    }

    GameData m_data;
    StateManager m_states;
    std::unique_ptr<QuizSystem> m_pQuizzes;
    std::unique_ptr<SampleMenu> m_pMenu;
    std::unique_ptr<FEConsole> m_pConsole;
};

// The front end starts the mode once the console is at rest and the launch is over.
TEST_F(SampleMenuTest, EachModeButtonSetsItsChoicesAndLaunchesTheVehicle) {
    struct Case {
        char const* call;
        int mode;
        FrontendScreen screen;
        int quizGroup, quizIndex, training, derby;
    };
    // -1: the field keeps the value it had.
    Case const kCases[] = {
        {"StartMission", kModeMission, kScreenStartMission, -1, -1, -1, -1},
        {"StartExplorer", kModeExplorer, kScreenStartExplorer, -1, -1, -1, -1},
        {"StartQuiz", kModeQuiz, kScreenStartQuiz, 1, 1, -1, -1},
        {"StartTraining", kModeTraining, kScreenStartTraining, -1, -1, 0, -1},
        {"StartDerby", kModeDerby, kScreenStartDerby, -1, -1, -1, 6},
        {"StartHeadquarters", kModeHeadquarters, kScreenChooseHeadquarters, -1, -1, -1, -1},
    };
    for (Case const& c : kCases) {
        StateManager states;
        FrontendState::s_eNextScreen = kScreenMainMenu;
        m_data.m_iGameMode = -1;
        m_data.m_iQuizGroup = m_data.m_iQuizIndex = m_data.m_iTrainingType = -1;
        m_data.m_iDerbyZone = -1;
        m_data.m_pCurrentSFX = nullptr;
        // Missions go straight on once the compass-rose story was seen.
        m_data.m_bHasPlayedCompassRose = true;
        Press(c.call);
        EXPECT_EQ(m_data.m_iGameMode, c.mode) << c.call;
        EXPECT_EQ(m_data.m_iQuizGroup, c.quizGroup) << c.call;
        EXPECT_EQ(m_data.m_iQuizIndex, c.quizIndex) << c.call;
        EXPECT_EQ(m_data.m_iTrainingType, c.training) << c.call;
        EXPECT_EQ(m_data.m_iDerbyZone, c.derby) << c.call;
        EXPECT_EQ(FrontendState::s_eNextScreen, c.screen) << c.call;
        EXPECT_TRUE(FEConsole::s_bShowPlane) << c.call;
        EXPECT_FALSE(FEConsole::s_bHangarAnimationComplete) << c.call;
        EXPECT_EQ(states.GetRequestedState(), kStateNone) << c.call;
        EXPECT_TRUE(m_data.IsSFXPlaying(SampleMenu::kSelectSound)) << c.call;
        m_data.StopAllSound();
    }
}

// Before the compass-rose story was seen, the mission button asks the front end for the mission
// screen, which lays the story over it; the monitor stays and nothing launches yet.
TEST_F(SampleMenuTest, TheFirstMissionGoesThroughTheFrontEndForTheCompassRoseStory) {
    FrontendState::s_eNextScreen = kScreenNone;
    m_data.m_bHasPlayedCompassRose = false;
    Press("StartMission");
    EXPECT_EQ(m_data.m_iGameMode, kModeMission);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenStartMission);
    EXPECT_FALSE(FEConsole::s_bShowPlane);
    EXPECT_FALSE(FEConsole::s_bMonitorClose);
    EXPECT_TRUE(FEConsole::s_bHangarAnimationComplete);
    EXPECT_EQ(m_states.GetRequestedState(), kStateNone);
    EXPECT_TRUE(m_data.IsSFXPlaying(SampleMenu::kSelectSound));
}

TEST_F(SampleMenuTest, TrainingPlaysTheNextKindOnEachPress) {
    std::vector<int> kinds;
    for (int press = 0; press < 6; ++press) {
        Press("StartTraining");
        kinds.push_back(m_data.m_iTrainingType);
        // The game state takes the kind and leaves -1 behind.
        m_data.m_iTrainingType = -1;
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

// The quiz is the first open one in group order, past won and locked ones.
TEST_F(SampleMenuTest, TheQuizIsTheFirstOpenOne) {
    SetQuiz(1, 1, QuizSystem::kComplete);
    SetQuiz(0, 2, QuizSystem::kOpen);
    Press("StartQuiz");
    EXPECT_EQ(m_data.m_iQuizGroup, 2);
    EXPECT_EQ(m_data.m_iQuizIndex, 0);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenStartQuiz);
}

// Without an open quiz, or without a quiz system, the press only leaves a debug line: no mode,
// no sound, no request.
TEST_F(SampleMenuTest, WithoutAnOpenQuizTheQuizButtonOnlySaysSo) {
    for (bool const system : {true, false}) {
        SetQuiz(1, 1, QuizSystem::kComplete);
        QuizSystem::m_pInstance = system ? m_pQuizzes.get() : nullptr;
        m_data.m_iGameMode = kModeExplorer;
        m_data.m_iQuizGroup = m_data.m_iQuizIndex = 7;
        m_data.m_pCurrentSFX = nullptr;
        Press("StartQuiz");
        EXPECT_NE(support::Captured().find("Main menu: no open quiz to play\n"), std::string::npos)
            << system;
        support::ClearCaptured();
        EXPECT_EQ(m_data.m_iGameMode, kModeExplorer) << system;
        EXPECT_EQ(m_data.m_iQuizGroup, 7) << system;
        EXPECT_EQ(m_data.m_iQuizIndex, 7) << system;
        EXPECT_EQ(m_states.GetRequestedState(), kStateNone) << system;
        EXPECT_EQ(m_states.GetPhase(), StateManager::kPhaseRunning) << system;
        EXPECT_EQ(LastSound(), "");
    }
}

// A zone button makes its zone the headquarters and stays on the menu.
TEST_F(SampleMenuTest, AZoneButtonChoosesTheHeadquartersAndStays) {
    char zone[] = "Asia";
    gui::Param const params[] = {{gui::Param::kString, zone, 0}, {gui::Param::kNumber, nullptr, 2}};
    m_pMenu->Call("Choose", params, 2);
    ASSERT_NE(m_data.m_szHQLocation, nullptr);
    EXPECT_STREQ(m_data.m_szHQLocation, "Asia");
    EXPECT_EQ(m_states.GetRequestedState(), kStateNone);
    m_pMenu->Call("Unknown", nullptr, 0);
    EXPECT_EQ(m_states.GetRequestedState(), kStateNone);
}

}  // namespace
