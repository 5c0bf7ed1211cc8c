// The state machine with recording test states: a request's phases (the old state ended and its
// belongings released, the engine rebuilt with the master heap back where it was, the loading
// picture drawn once, the new state built), the splash and slideshow exceptions, requests made
// during a build, the layered pause state, the button latch, and what each pass draws. Linked
// with the heap-backed allocation operators on the engine's 7 MiB master heap, GL off; the
// test's own checks run off the heap.
#include "HostSettings.h"
#include "core/TextTable.h"
#include "gui/View.h"
#include "io/IO_Archiver.h"
#include "io/IO_Input.h"
#include "memory/MEM_Heap.h"
#include "platform/Platform.h"
#include "shell/GameData.h"
#include "gfx/TexturedQuad.h"
#include "shell/GameParts.h"
#include "shell/LoadingScreen.h"
#include "shell/StateManager.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMasterHeapSize = 7 * 1024 * 1024;
constexpr math::Fixed kFrame = math::Fixed::FromRaw(0x444);

// The test's own blocks (its strings, GoogleTest's messages) come from the C library: a null
// heap sits on the heap stack over the master heap while the test runs, and each call into the
// game takes it off for its length.
class OnTheHeap {
public:
    OnTheHeap() { mem::PopHeap(); }
    ~OnTheHeap() { mem::PushHeap(nullptr); }
    OnTheHeap(OnTheHeap const&) = delete;
    OnTheHeap& operator=(OnTheHeap const&) = delete;
};

// What the states and the parts did, in order, kept without allocating: "splash init".
char l_aLog[128][40];
int l_iLogCount = 0;

void Log(char const* what, char const* detail = "") {
    if (l_iLogCount < 128) {
        std::snprintf(l_aLog[l_iLogCount++], sizeof(l_aLog[0]), "%s%s%s", what,
                      detail[0] != '\0' ? " " : "", detail);
    }
}

// The log since the last call, emptied.
std::vector<std::string> TakeLog() {
    std::vector<std::string> log(l_aLog, l_aLog + l_iLogCount);
    l_iLogCount = 0;
    return log;
}

char const* Name(EGameState const state) {
    static char const* const kNames[] = {"none",   "game", "frontend", "pause",
                                         "splash", "nis",  "dialog"};
    return kNames[state];
}

// Logs every call; optionally asks for another state from Init, Spawn or Update, is not ready,
// or notes the buttons it saw and the master heap's free bytes when spawned.
class RecordingState : public BaseState {
public:
    explicit RecordingState(EGameState const state) : m_sName(Name(state)) {}
    ~RecordingState() override { Log(m_sName, "deleted"); }
    void Init() override { Step("init", s_eRequestInInit); }
    void Spawn() override {
        s_uiSpawnFree = mem::g_pMasterHeap != nullptr ? mem::g_pMasterHeap->GetBytesAvailable() : 0;
        Step("spawn", s_eRequestInSpawn);
    }
    void Update(math::Fixed) override {
        s_uiButtons = io::Input::s_uiQueryPressed;
        Step("update", s_eRequestInUpdate);
    }
    void Render() override { Log(m_sName, "render"); }
    void Render3D() override { Log(m_sName, "render3D"); }
    void Exit() override { Log(m_sName, "exit"); }
    bool IsReady() override { return s_bReady; }

    static EGameState s_eRequestInInit;
    static EGameState s_eRequestInSpawn;
    static EGameState s_eRequestInUpdate;
    static bool s_bReady;
    static unsigned s_uiButtons;
    static unsigned s_uiSpawnFree;

private:
    void Step(char const* what, EGameState& request) {
        Log(m_sName, what);
        if (request != kStateNone) {
            StateManager::s_pInstance->RequestNewState(request, nullptr, nullptr);
            request = kStateNone;
        }
    }

    char const* const m_sName;
};

EGameState RecordingState::s_eRequestInInit = kStateNone;
EGameState RecordingState::s_eRequestInSpawn = kStateNone;
EGameState RecordingState::s_eRequestInUpdate = kStateNone;
bool RecordingState::s_bReady = true;
unsigned RecordingState::s_uiButtons = 0;
unsigned RecordingState::s_uiSpawnFree = 0;

// Builds recording states and logs the progress singletons' life and the menus' passes.
class RecordingParts final : public GameParts {
public:
    BaseState* BuildState(EGameState const state, void*, void*) override {
        Log(Name(state), "built");
        return new RecordingState(state);
    }
    void CreateProgress() override { Log("create progress"); }
    void DeleteProgress() override { Log("delete progress"); }
    void RenderMenus2D() override { Log("menus 2D"); }
    void RenderMenus3D() override { Log("menus 3D"); }
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Halvorin::Vask::HostSetGLEnabled(false);
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
        grelm::Platform::Init(kMasterHeapSize, 60, true, true);
        ASSERT_TRUE(io::Archiver::LoadArc("data.arc"));
        GameParts::s_pInstance = &m_parts;
        m_pStates = new StateManager;
        m_pData = new GameData;
        l_iLogCount = 0;
        RecordingState::s_bReady = true;
        mem::PushHeap(nullptr);
    }

    void TearDown() override {
        mem::PopHeap();
        m_pStates->EndCurrentState(false);
        delete m_pData;
        delete m_pStates;
        GameParts::s_pInstance = nullptr;
        io::Archiver::DestroyArchive();
        grelm::Platform::Cleanup();
        startup::StopEngine();
        Halvorin::Vask::HostSetGLEnabled(true);
        EXPECT_EQ(mem::g_pMasterHeap, nullptr);
    }

    // The state machine's calls, each on the master heap.
    void Update() {
        OnTheHeap const on;
        m_pStates->Update(kFrame);
    }
    void Render3D() {
        OnTheHeap const on;
        m_pStates->Render3D();
    }
    void Render() {
        OnTheHeap const on;
        m_pStates->Render();
    }
    void Request(EGameState const state) {
        OnTheHeap const on;
        m_pStates->RequestNewState(state, nullptr, nullptr);
    }
    void Layer(EGameState const state) {
        OnTheHeap const on;
        m_pStates->RequestNewLayeredState(state, nullptr, nullptr);
    }
    void End(bool const save) {
        OnTheHeap const on;
        m_pStates->EndCurrentState(save);
    }
    // A screen of the engine's views, processed and left for the teardown.
    static bool UseTheViews() {
        OnTheHeap const on;
        gui::View* const screen = gui::View::LoadFromXml("xml/game/menu.xml");
        if (screen == nullptr) {
            return false;
        }
        screen->Process(kFrame);
        delete screen;
        return true;
    }

    // One frame as the game object runs it: the update, then the 3D and the 2D pass.
    void Frame() {
        Update();
        Render3D();
        Render();
    }

    // Requests the state and runs frames until it runs; false when it never does.
    bool ChangeTo(EGameState const state) {
        Request(state);
        for (int frame = 0; frame < 5; ++frame) {
            Frame();
            if (m_pStates->GetCurrentStateType() == state &&
                m_pStates->GetPhase() == StateManager::kPhaseRunning) {
                return true;
            }
        }
        return false;
    }

    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"states"};
    RecordingParts m_parts;
    StateManager* m_pStates = nullptr;
    GameData* m_pData = nullptr;
};

using Log_ = std::vector<std::string>;

TEST_F(StateMachineTest, TheSplashIsBuiltOnTheSecondUpdateWithoutTheSavesOrAPicture) {
    Request(kStateSplash);
    Frame();
    EXPECT_EQ(TakeLog(), Log_{"menus 2D"});
    EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseBuild);
    EXPECT_EQ(m_pStates->GetLoadingPicture(), nullptr);
    EXPECT_GT(grelm::TextTable::s_uiIds, 0u);
    Frame();
    EXPECT_EQ(TakeLog(), (Log_{"splash built", "splash init", "splash spawn", "splash update",
                               "splash render3D", "menus 3D", "menus 2D", "splash render"}));
    EXPECT_EQ(support::Captured().find("GAME SAVE DATA"), std::string::npos);
    EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseRunning);
}

TEST_F(StateMachineTest, AChangeEndsTheStateDrawsThePictureOnceThenBuilds) {
    ASSERT_TRUE(ChangeTo(kStateSplash));
    TakeLog();
    Request(kStateFrontend);
    Update();
    EXPECT_EQ(TakeLog(), (Log_{"splash exit", "splash deleted", "delete progress"}));
    EXPECT_EQ(m_pStates->GetCurrentState(), nullptr);
    EXPECT_FALSE(m_pStates->IsPassingInput());
    ASSERT_NE(m_pStates->GetLoadingPicture(), nullptr);
    EXPECT_TRUE(m_pStates->GetLoadingPicture()->m_bVisible);
    EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseWaitForPicture);
    // With no state, the 3D pass draws nothing, not even the menus; the 2D pass draws the menus
    // and the picture.
    Render3D();
    Render();
    EXPECT_EQ(TakeLog(), Log_{"menus 2D"});
    Update();
    EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseBuild);
    EXPECT_EQ(TakeLog(), Log_{});
    Update();
    EXPECT_EQ(TakeLog(), (Log_{"create progress", "frontend built", "frontend init",
                               "frontend spawn", "frontend update"}));
    EXPECT_NE(support::Captured().find("GAME SAVE DATA NOT FOUND"), std::string::npos);
    EXPECT_FALSE(m_pStates->GetLoadingPicture()->m_bVisible);
    EXPECT_TRUE(m_pStates->IsPassingInput());
}

// However many updates pass, the new state waits for the loading picture to be drawn, on every
// change.
TEST_F(StateMachineTest, ANewStateIsBuiltOnlyOnceTheLoadingPictureWasDrawn) {
    ASSERT_TRUE(ChangeTo(kStateSplash));
    for (EGameState const next : {kStateFrontend, kStateGame, kStateFrontend}) {
        Request(next);
        for (int update = 0; update < 3; ++update) {
            Update();
            Render3D();
        }
        EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseWaitForPicture) << Name(next);
        EXPECT_EQ(m_pStates->GetCurrentState(), nullptr) << Name(next);
        Render();
        Update();
        Update();
        EXPECT_EQ(m_pStates->GetCurrentStateType(), next);
    }
}

// Every change tears the engine down and builds it again: a state finds the master heap as the
// same state found it a change before.
TEST_F(StateMachineTest, EachChangeRebuildsTheEngineWithTheHeapBackToItsBaseline) {
    ASSERT_TRUE(ChangeTo(kStateSplash));
    std::vector<unsigned> frontEnd;
    std::vector<unsigned> game;
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(ChangeTo(kStateFrontend));
        unsigned const atFrontEnd = RecordingState::s_uiSpawnFree;
        // What a state leaves behind goes with the teardown.
        ASSERT_TRUE(UseTheViews());
        ASSERT_TRUE(ChangeTo(kStateGame));
        frontEnd.push_back(atFrontEnd);
        game.push_back(RecordingState::s_uiSpawnFree);
    }
    EXPECT_EQ(frontEnd[1], frontEnd[0]);
    EXPECT_EQ(frontEnd[2], frontEnd[0]);
    EXPECT_EQ(game[1], game[0]);
    EXPECT_EQ(game[2], game[0]);
    // Leaving the game state through a request saved the game data.
    EXPECT_TRUE(m_pData->SaveExists());
}

TEST_F(StateMachineTest, RequestsTakeEffectAtTheNextUpdateAndSurviveABuild) {
    ASSERT_TRUE(ChangeTo(kStateSplash));
    // Made during an update: the state runs out that update.
    RecordingState::s_eRequestInUpdate = kStateFrontend;
    Update();
    EXPECT_EQ(m_pStates->GetCurrentStateType(), kStateSplash);
    EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseRequested);
    ASSERT_TRUE(ChangeTo(kStateFrontend));
    // Made during the new state's Init or Spawn: kept for the update after the build.
    for (EGameState* const when :
         {&RecordingState::s_eRequestInInit, &RecordingState::s_eRequestInSpawn}) {
        *when = kStateGame;
        Request(kStateSplash);
        Update();
        Update();
        EXPECT_EQ(m_pStates->GetCurrentStateType(), kStateSplash);
        EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseRequested);
        EXPECT_EQ(m_pStates->GetRequestedState(), kStateGame);
        for (int frame = 0; frame < 4; ++frame) {
            Frame();
        }
        EXPECT_EQ(m_pStates->GetCurrentStateType(), kStateGame);
        EXPECT_EQ(m_pStates->GetPhase(), StateManager::kPhaseRunning);
    }
}

TEST_F(StateMachineTest, ThePauseStateLiesOverTheGameAtOnce) {
    ASSERT_TRUE(ChangeTo(kStateGame));
    TakeLog();
    Layer(kStatePause);
    EXPECT_EQ(TakeLog(), (Log_{"pause built", "pause init"}));
    Frame();
    EXPECT_EQ(TakeLog(), (Log_{"pause update", "game render3D", "pause render3D", "menus 3D",
                               "menus 2D", "game render", "pause render"}));
    m_pStates->RequestLayeredStateEnd();
    Update();
    EXPECT_EQ(TakeLog(), (Log_{"pause exit", "pause deleted", "game update"}));
    EXPECT_EQ(m_pStates->GetLayeredState(), nullptr);
    // That end is used up, here and at the game's end: the next layered state stays.
    for (bool const atTheEnd : {false, true}) {
        Layer(kStatePause);
        if (atTheEnd) {
            m_pStates->RequestLayeredStateEnd();
            End(false);
            ASSERT_TRUE(ChangeTo(kStateGame));
            Layer(kStatePause);
        }
        TakeLog();
        Update();
        EXPECT_EQ(TakeLog(), Log_{"pause update"}) << atTheEnd;
        m_pStates->RequestLayeredStateEnd();
        Update();
        TakeLog();
    }
    // An end asked for with no layered state waits for the next one.
    m_pStates->RequestLayeredStateEnd();
    Update();
    Layer(kStatePause);
    Update();
    EXPECT_EQ(TakeLog(), (Log_{"game update", "pause built", "pause init", "pause exit",
                               "pause deleted", "game update"}));
    // Splash and slideshow are never layered.
    Layer(kStateSplash);
    EXPECT_EQ(m_pStates->GetLayeredState(), nullptr);
}

TEST_F(StateMachineTest, OnlyAReadyStateSeesTheButtons) {
    ASSERT_TRUE(ChangeTo(kStateGame));
    io::Input::s_uiUpdatePressed = io::kButtonA;
    Update();
    EXPECT_EQ(RecordingState::s_uiButtons, io::kButtonA);
    Update();
    EXPECT_EQ(RecordingState::s_uiButtons, 0u);
    RecordingState::s_bReady = false;
    io::Input::s_uiUpdatePressed = io::kButtonB;
    Update();
    EXPECT_EQ(RecordingState::s_uiButtons, 0u);
    // The press made while the state was not ready is gone.
    RecordingState::s_bReady = true;
    Update();
    EXPECT_EQ(RecordingState::s_uiButtons, 0u);
}

// Into the opening slideshow the splash's sounds and belongings live on; it is the slideshow's
// build that first reads the saves.
TEST_F(StateMachineTest, TheSlideshowKeepsWhatTheSplashStarted) {
    ASSERT_TRUE(ChangeTo(kStateSplash));
    TakeLog();
    ASSERT_TRUE(ChangeTo(kStateNis));
    Log_ const log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "delete progress"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "create progress"), 1);
    EXPECT_NE(m_pStates->GetLoadingPicture(), nullptr);
}

// The game object's end: leaving the game state saves unless told not to (the guest's exit).
TEST_F(StateMachineTest, EndingTheGameStateSavesOnlyWhenAsked) {
    ASSERT_TRUE(ChangeTo(kStateGame));
    End(false);
    EXPECT_FALSE(m_pData->SaveExists());
    ASSERT_TRUE(ChangeTo(kStateGame));
    End(true);
    EXPECT_TRUE(m_pData->SaveExists());
    // Ending again ends no state; the release runs all the same and finds nothing.
    TakeLog();
    End(true);
    EXPECT_EQ(TakeLog(), Log_{"delete progress"});
}

// The animated loading screen's gears: where they sit on a 320x240 view, how far they turn, and
// their wrap at a full turn however large the step.
TEST_F(StateMachineTest, TheLoadingScreensGearsTurnAndWrap) {
    OnTheHeap const on;
    LoadingScreen screen;
    gfx::TexturedQuad const& first = *screen.GetQuad(LoadingScreen::kFirstGear);
    gfx::TexturedQuad const& second = *screen.GetQuad(LoadingScreen::kSecondGear);
    gfx::TexturedQuad const& third = *screen.GetQuad(LoadingScreen::kThirdGear);
    // A 64 by 64 gear: the corner of the first sits at (160 - 32 + 34, 120 - 32 - 50).
    EXPECT_EQ(first.m_fWidth, 64);
    EXPECT_EQ(first.m_vPosition.x, 162);
    EXPECT_EQ(first.m_vPosition.y, 38);
    for (int frame = 0; frame < 10; ++frame) {
        screen.Update(0.1);
    }
    EXPECT_NEAR(first.m_fTilt.ToFloat(), 2.0, 0.001);
    EXPECT_EQ(third.m_fTilt, first.m_fTilt);
    EXPECT_NEAR(second.m_fTilt.ToFloat(), 6.283172 - 1.0, 0.001);
    int const before = first.m_fTilt.Raw();
    screen.Update(100);
    EXPECT_GE(first.m_fTilt, 0);
    EXPECT_LE(first.m_fTilt.Raw(), LoadingScreen::kTurn);
    EXPECT_GE(second.m_fTilt, 0);
    EXPECT_LE(second.m_fTilt.Raw(), LoadingScreen::kTurn);
    EXPECT_EQ((before + math::Fixed(200).Raw() - first.m_fTilt.Raw()) % LoadingScreen::kTurn, 0);
}

}  // namespace
