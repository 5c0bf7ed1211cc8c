// The front-end state on the sample title: what it builds and in which order, the music, and its
// screen table: a first screen that forces the console's B button, menus brought up only once
// the console is at rest, game modes waiting for the hangar's launch (the headquarters choice
// excepted), the first mission laying the compass-rose story over the hangar, the quit question
// told where to return, leaving the program once the console has closed, and requests it does not
// act on.
#include "../events/StoryScreenFixture.h"

#include "AppManagerHost.h"
#include "frontend/FEConsole.h"
#include "frontend/FEController.h"
#include "frontend/FEManager.h"
#include "frontend/FEQuitMenu.h"
#include "frontend/FEScreen.h"
#include "frontend/FrontendState.h"
#include "gui/View.h"
#include "shell/GameParts.h"
#include "shell/StateManager.h"
#include "core/LinkedList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using story_test::kFrame;

// Records the layered states the front end asks for, and builds none.
struct LayerRecord : GameParts {
    BaseState* BuildState(EGameState const state, void* const first, void*) override {
        m_eState = state;
        m_pFirst = first;
        return nullptr;
    }
    EGameState m_eState = kStateNone;
    void* m_pFirst = nullptr;
};

class FrontendStateTest : public story_test::StoryScreenTest {
protected:
    void SetUp() override {
        StoryScreenTest::SetUp();
        GameParts::s_pInstance = &m_parts;
        m_data.m_bHasSeenMainMenu = true;
        m_data.m_iNumButtonFE = m_data.m_iNumClickFE = 3;
        m_data.m_bHasPlayedCompassRose = true;
    }
    void TearDown() override {
        m_pFront.reset();
        m_pStates.reset();
        GameParts::s_pInstance = nullptr;
        StoryScreenTest::TearDown();
    }

    void Start(FrontendScreen const first) {
        m_pStates = std::make_unique<StateManager>();
        m_pFront = std::make_unique<FrontendState>(
            reinterpret_cast<void*>(static_cast<std::intptr_t>(first)), nullptr);
    }
    // One frame as the state manager runs it: the state's switch, then the menus.
    void Frame() {
        m_pFront->Update(kFrame);
        fe::Manager::Update(kFrame);
    }
    // Frames until the console is at rest; how many it took.
    int FramesToRest() {
        int frames = 0;
        while (!FEConsole::s_bReady && frames < 600) {
            Frame();
            ++frames;
        }
        return frames;
    }
    static bool Shown(fe::Controller* const controller) {
        FEScreen const* const menu = static_cast<FEScreen*>(controller);
        return menu->m_bEnabled && menu->m_pView != nullptr && menu->m_pView->m_bVisible;
    }

    LayerRecord m_parts;
    std::unique_ptr<StateManager> m_pStates;
    std::unique_ptr<FrontendState> m_pFront;
};

// Ten menus and the console, all of priority 0: the list runs from the console, built last, back
// to the main menu, so the console is drawn behind every menu. Only the console is enabled.
TEST_F(FrontendStateTest, ItBuildsTheTenMenusAndTheConsoleDrawnBehindThem) {
    Start(kScreenMainMenu);
    std::vector<std::string> names;
    Wug::LinkedList const* const list = fe::Manager::m_pControllers;
    ASSERT_NE(list, nullptr);
    for (Wug::ListIterator it = list->First(); !it.IsEnd(); ++it) {
        names.push_back(static_cast<fe::Controller const*>(*it)->m_szName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"console", "credits", "quitmenu", "quizmenu",
                                                "expansions", "options", "journal", "badges",
                                                "micromods", "gamemenu", "mainmenu"}));
    for (fe::Controller* const menu :
         {m_pFront->m_pMainMenu, m_pFront->m_pGameMenu, m_pFront->m_pMicromodsMenu,
          m_pFront->m_pBadgesMenu, m_pFront->m_pJournalMenu, m_pFront->m_pOptionsMenu,
          m_pFront->m_pExpansionsMenu, m_pFront->m_pQuizMenu, m_pFront->m_pCreditsMenu,
          m_pFront->m_pQuitMenu}) {
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->m_bEnabled) << menu->m_szName;
    }
    ASSERT_NE(m_pFront->m_pConsole, nullptr);
    EXPECT_TRUE(m_pFront->m_pConsole->m_bEnabled);
    EXPECT_EQ(FrontendState::s_eCurScreen, kScreenNone);
    EXPECT_EQ(FrontendState::s_eNextScreen, kScreenMainMenu);
    std::string const log = support::Captured();
    EXPECT_LT(log.find("Creating Main Menu"), log.find("Creating Console Menu"));
    EXPECT_NE(log.find("Done Creating Menus"), std::string::npos);

    support::ClearCaptured();
    m_pFront->Spawn();
    EXPECT_TRUE(m_data.m_cMusic.IsPlaying());
    m_pFront->Exit();
    EXPECT_FALSE(m_data.m_cMusic.IsPlaying());
}

// The first screen comes up once the console is at rest, not before; coming back to the quiz
// menu, the game menu or the expansions, the console brings up its B button with its A.
TEST_F(FrontendStateTest, TheFirstScreenWaitsForTheConsoleAndSomeForceItsBackButton) {
    struct Case {
        FrontendScreen m_eFirst;
        bool m_bForceBack;
    };
    for (Case const c : {Case{kScreenMainMenu, false}, Case{kScreenGameMenu, true},
                         Case{kScreenQuizMenu, true}, Case{kScreenExpansions, true}}) {
        Start(c.m_eFirst);
        EXPECT_EQ(FEConsole::s_bForceBack, c.m_bForceBack) << c.m_eFirst;
        Frame();
        EXPECT_EQ(FrontendState::s_eCurScreen, kScreenNone) << c.m_eFirst;
        EXPECT_GT(FramesToRest(), 10) << c.m_eFirst;
        Frame();
        EXPECT_EQ(FrontendState::s_eCurScreen, c.m_eFirst) << c.m_eFirst;
        EXPECT_EQ(FEConsole::s_bShowBack, c.m_bForceBack) << c.m_eFirst;
        fe::Controller* const menu = c.m_eFirst == kScreenMainMenu   ? m_pFront->m_pMainMenu
                                     : c.m_eFirst == kScreenGameMenu ? m_pFront->m_pGameMenu
                                     : c.m_eFirst == kScreenQuizMenu ? m_pFront->m_pQuizMenu
                                                                     : m_pFront->m_pExpansionsMenu;
        EXPECT_TRUE(Shown(menu)) << c.m_eFirst;
        m_pFront.reset();
        m_pStates.reset();
    }
}

// Explorer mode waits for the hangar's launch; the headquarters choice only for the console.
// A request for the screen already shown, or for a screen the front end does not build, is
// never acted on.
TEST_F(FrontendStateTest, ModesWaitForTheLaunchButTheHeadquartersChoiceDoesNot) {
    Start(kScreenMainMenu);
    FramesToRest();
    Frame();
    ASSERT_EQ(FrontendState::s_eCurScreen, kScreenMainMenu);

    FrontendState::s_eNextScreen = kScreenMainMenu;
    Frame();
    EXPECT_EQ(m_pStates->GetRequestedState(), kStateNone);
    for (FrontendScreen const pending : {static_cast<FrontendScreen>(8), kScreenNone,
                                         static_cast<FrontendScreen>(13),
                                         static_cast<FrontendScreen>(23)}) {
        FrontendState::s_eNextScreen = pending;
        Frame();
        EXPECT_EQ(FrontendState::s_eCurScreen, kScreenMainMenu) << pending;
        EXPECT_EQ(FrontendState::s_eNextScreen, pending) << pending;
    }

    FEConsole::s_bHangarAnimationComplete = false;
    FrontendState::s_eNextScreen = kScreenStartExplorer;
    Frame();
    EXPECT_EQ(m_pStates->GetRequestedState(), kStateNone);
    EXPECT_EQ(FrontendState::s_eCurScreen, kScreenMainMenu);
    FrontendState::s_eNextScreen = kScreenChooseHeadquarters;
    Frame();
    EXPECT_EQ(m_pStates->GetRequestedState(), kStateGame);
    EXPECT_EQ(m_data.m_iGameMode, kModeHeadquarters);
    EXPECT_EQ(FrontendState::s_eCurScreen, kScreenChooseHeadquarters);

    FEConsole::s_bHangarAnimationComplete = true;
    FrontendState::s_eNextScreen = kScreenStartDerby;
    Frame();
    EXPECT_EQ(m_data.m_iGameMode, kModeDerby);
    EXPECT_EQ(FrontendState::s_eCurScreen, kScreenStartDerby);
}

// Before the compass-rose story was seen, mission mode hides the console and lays the story over
// the front end, which stays the current state; once seen, the game state is asked for.
TEST_F(FrontendStateTest, TheFirstMissionLaysTheCompassRoseStoryOverTheHangar) {
    for (bool const seen : {false, true}) {
        m_data.m_bHasPlayedCompassRose = seen;
        m_parts = LayerRecord();
        Start(kScreenMainMenu);
        FramesToRest();
        Frame();
        FrontendState::s_eNextScreen = kScreenStartMission;
        Frame();
        EXPECT_EQ(m_data.m_iGameMode, kModeMission) << seen;
        EXPECT_EQ(FrontendState::s_eCurScreen, kScreenStartMission) << seen;
        EXPECT_EQ(m_parts.m_eState, seen ? kStateNone : kStateNisDialog) << seen;
        EXPECT_EQ(m_parts.m_pFirst, seen ? nullptr : reinterpret_cast<void*>(1)) << seen;
        EXPECT_EQ(FEConsole::s_pRoot->m_bVisible, seen) << seen;
        EXPECT_EQ(m_pStates->GetRequestedState(), seen ? kStateGame : kStateNone) << seen;
        m_pFront.reset();
        m_pStates.reset();
    }
}

// Home on the credits asks the quit question, which is told to return to the credits.
TEST_F(FrontendStateTest, TheQuitQuestionReturnsToTheScreenItWasAskedOn) {
    Start(kScreenCredits);
    FramesToRest();
    Frame();
    ASSERT_EQ(FrontendState::s_eCurScreen, kScreenCredits);
    FrontendState::s_eNextScreen = kScreenQuit;
    FramesToRest();
    Frame();
    ASSERT_EQ(FrontendState::s_eCurScreen, kScreenQuit);
    EXPECT_EQ(static_cast<FEQuitMenu*>(m_pFront->m_pQuitMenu)->m_iReturnScreen, kScreenCredits);
}

// Yes in the quit question closes the console and asks to leave; the program is left only once
// the console has come to rest, and only once.
TEST_F(FrontendStateTest, LeavingTheProgramWaitsForTheConsoleToClose) {
    HostResetAppManager();
    Start(kScreenMainMenu);
    FramesToRest();
    Frame();
    FrontendState::s_eNextScreen = kScreenQuit;
    FramesToRest();
    Frame();
    ASSERT_EQ(FrontendState::s_eCurScreen, kScreenQuit);
    static_cast<FEQuitMenu*>(m_pFront->m_pQuitMenu)->Quit();
    ASSERT_EQ(FrontendState::s_eNextScreen, kScreenLeave);
    ASSERT_FALSE(FEConsole::s_bReady);
    EXPECT_GT(FramesToRest(), 1);
    EXPECT_FALSE(HostHasAppPopped());
    EXPECT_EQ(FrontendState::s_eCurScreen, kScreenQuit);
    Frame();
    EXPECT_TRUE(HostHasAppPopped());
    EXPECT_EQ(FrontendState::s_eCurScreen, kScreenLeave);
    HostResetAppManager();
}

}  // namespace
