// The game state per game mode: the game-start records, the quiz's search or the way back to the
// menu, the globe hotspots a quiz shows, the first-time quiz rule, the training game built from
// its kind's table, the derby's regions; Home's press edge opening the pause dialogue; what the
// state's end closes; and the points tally that the end of play leaves behind.
#include "GameStateFixture.h"

#include "PodWriter.h"

#include "events/GameState.h"
#include "progress/GlobeHotspot.h"
#include "progress/QuizSystem.h"
#include "scene/3D/Entity.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace gamestatetest {
namespace {

class GameStateModeTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        grelm::StartService(grelm::kModelManager);
        support::Bytes bytes;
        std::string error;
        ASSERT_TRUE(
            pod::Write(pod::SingleMesh(pod::Plane(1, 1), "plane", "plain", ""), bytes, error))
            << error;
        WriteTitle("plane.pod", bytes);
        WriteText("plane.xml", "<model model=\"plane.pod\"/>");
    }

    // One group of quizzes named as given (the first open), or no quiz file at all.
    void BuildQuizzes(std::vector<std::string> const& names) {
        std::remove(m_title.Title("xml/design/quiz_structure.xml").c_str());
        if (!names.empty()) {
            std::string text = "<quizzes><quiz_group><group name=\"G\" award=\"A\">";
            for (std::string const& name : names) {
                text += "<quiz name=\"" + name + "\"/>";
            }
            WriteText("xml/design/quiz_structure.xml", text + "</group></quiz_group></quizzes>");
        }
        m_pQuizzes = std::make_unique<QuizSystem>();
        QuizSystem::m_pInstance = m_pQuizzes.get();
    }
};

TEST_F(GameStateModeTest, EachModeLogsItsGameStart) {
    struct Case {
        int mode;
        std::vector<std::string> starts;
    };
    Case const kCases[] = {
        {kModeMission, {"MMM"}}, {kModeExplorer, {"EXM"}}, {kModeTraining, {"TRM"}},
        {kModeDerby, {"TRM"}},   {kModeHeadquarters, {}},  {kModeQuiz, {}},
    };
    BuildQuizzes({"Capitals"});
    for (Case const& c : kCases) {
        std::remove(m_title.Profile("learninglog.jsonl").c_str());
        m_data.m_iGameMode = c.mode;
        m_data.m_iTrainingType = 0;
        m_data.m_iDerbyZone = 3;
        m_data.m_iQuizGroup = 1;
        m_data.m_iQuizIndex = 0;
        m_data.m_bFirstTimeQuizMode = false;
        InstallEvents();
        GameState state;
        state.Init();
        EXPECT_EQ(GameStarts(), c.starts) << c.mode;
        state.Exit();
    }
}

// The quiz of the chosen group and index is searched in the events file, unless the quiz tutorial
// comes first; a quiz that cannot be played sends the child back to the menu.
TEST_F(GameStateModeTest, QuizSearchesItsActivatorOrReturnsToTheMenu) {
    struct Case {
        char const* what;
        std::vector<std::string> quizzes;
        int index;
        bool pack;
        bool firstTime;
        bool found;
        std::vector<std::string> searched;
        bool backToMenu;
        bool hotspotsShown;
    };
    Case const kCases[] = {
        {"Globe Symbols waits for the tutorial", {"Globe Symbols"}, 0, false, true, true, {},
         false, true},
        {"with a pack the tutorial rule does not hold", {"Globe Symbols"}, 0, true, true, true,
         {"Globe Symbols/0"}, false, true},
        {"a name differing in case is another quiz", {"globe symbols"}, 0, false, false, true,
         {"globe symbols/0"}, false, false},
        {"a quiz without its activator", {"Capitals"}, 0, false, false, false, {"Capitals/0"},
         true, false},
        {"an index past the group's end", {"Capitals"}, 1, false, false, true, {}, true, true},
        {"no quiz file", {}, 0, false, false, true, {}, true, true},
    };
    for (Case const& c : kCases) {
        BuildQuizzes(c.quizzes);
        m_data.m_iGameMode = kModeQuiz;
        m_data.m_iQuizGroup = 1;
        m_data.m_iQuizIndex = c.index;
        m_data.m_iPackMdlActive = c.pack ? 1 : -1;
        m_data.m_bFirstTimeQuizMode = c.firstTime;
        m_states.RequestNewState(kStateNone, nullptr, nullptr);
        TestEventManager& events = InstallEvents();
        events.m_bFound = c.found;
        support::ClearCaptured();
        GameState state;
        state.Init();
        EXPECT_EQ(events.m_aFound, c.searched) << c.what;
        EXPECT_EQ(m_states.GetRequestedState() == kStateFrontend, c.backToMenu) << c.what;
        EXPECT_EQ(DebugSaid("Cant Find Event for quiz - returning to menu\n"), c.backToMenu)
            << c.what;
        // The quiz-mode zones file's hotspots (the headquarters marker, hidden without a stored
        // headquarters until a quiz shows every hotspot, apart).
        Wug::LinkedList const& hotspots = state.GetWorld().m_lGlobeHotspots;
        EXPECT_FALSE(hotspots.IsEmpty()) << c.what;
        for (Wug::ListIterator it = hotspots.First(); !it.IsEnd(); ++it) {
            GlobeHotspot const* const hotspot = static_cast<GlobeHotspot*>(*it);
            if (std::string(hotspot->m_szType) != "hq") {
                EXPECT_EQ(hotspot->m_pActor->m_bVisible, c.hotspotsShown)
                    << c.what << ": " << hotspot->m_pActor->GetName();
            }
        }
        state.Exit();
        m_pQuizzes.reset();
        QuizSystem::m_pInstance = nullptr;
    }
    m_data.m_iPackMdlActive = -1;
}

TEST_F(GameStateModeTest, TrainingBuildsOneGameOfItsKindAndEntersItBeforeQueuing) {
    struct Case {
        int kind;
        char const* type;
        char const* prefix;
        // The log ids a content of the kind may carry.
        int lowestLogId;
        int highestLogId;
    };
    Case const kCases[] = {
        {0, "drag_match", "dm_", -1, -1},
        {1, "scratch_match", "sm_", 103, 111},
        {2, "time_q_a", "tqa_", -1, -1},
        {3, "supply_deliver", "sd_", 112, 123},
    };
    m_data.m_iGameMode = kModeTraining;
    for (Case const& c : kCases) {
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
            m_data.m_iTrainingType = c.kind;
            TestEventManager& events = InstallEvents();
            std::srand(seed);
            GameState state;
            state.Init();
            ASSERT_EQ(events.m_aBuilt.size(), 1u) << c.kind;
            std::string const built = events.m_aBuilt[0];
            std::string const head = std::string(c.type) + " " + c.prefix;
            EXPECT_EQ(built.compare(0, head.size(), head), 0) << built;
            int const logId = std::atoi(built.substr(built.rfind(' ') + 1).c_str());
            EXPECT_GE(logId, c.lowestLogId) << built;
            EXPECT_LE(logId, c.highestLogId) << built;
            // Entered, then queued as the front event.
            EXPECT_EQ(events.m_log, events_test::Log{"minigame:Enter"});
            EXPECT_EQ(events.m_lEventQueue.GetCount(), 1);
            EXPECT_EQ(m_data.m_iTrainingType, -1);
            EXPECT_EQ(m_states.GetRequestedState(), kStateNone);
            state.Exit();
        }
    }
}

TEST_F(GameStateModeTest, TrainingWithoutAGameStartsNothingOrReturnsToTheMenu) {
    m_data.m_iGameMode = kModeTraining;
    for (int const kind : {-1, 4, 7}) {
        m_data.m_iTrainingType = kind;
        TestEventManager& events = InstallEvents();
        GameState state;
        state.Init();
        EXPECT_TRUE(events.m_aBuilt.empty()) << kind;
        EXPECT_EQ(m_data.m_iTrainingType, -1);
        EXPECT_EQ(m_states.GetRequestedState(), kStateNone) << kind;
        state.Exit();
    }
    // A kind whose minigame cannot be built yet.
    m_data.m_iTrainingType = 2;
    InstallEvents().m_bBuild = false;
    support::ClearCaptured();
    GameState state;
    state.Init();
    EXPECT_EQ(EventManager::m_pInstance->m_lEventQueue.GetCount(), 0);
    EXPECT_EQ(m_states.GetRequestedState(), kStateFrontend);
    EXPECT_TRUE(DebugSaid("TrainingMode: TQA - tqa_"));
    state.Exit();
}

TEST(GameStateDerbyTest, EachRegionFliesInItsZone) {
    struct Case {
        int region;
        char const* zone;
        char const* mission;
    };
    Case const kCases[] = {
        {0, "Africa", "afr_balloon"}, {3, "Antarctica", "ant_balloon"},
        {6, "Europe", "eur_balloon"}, {-1, nullptr, nullptr},
        {7, nullptr, nullptr},
    };
    for (Case const& c : kCases) {
        GameState::DerbyRegion const* const derby = GameState::FindDerbyRegion(c.region);
        if (c.zone == nullptr) {
            EXPECT_EQ(derby, nullptr) << c.region;
            continue;
        }
        ASSERT_NE(derby, nullptr) << c.region;
        EXPECT_STREQ(derby->m_szZone, c.zone);
        EXPECT_STREQ(derby->m_szMission, c.mission);
    }
}

// Home pauses the effects and the voice, plays its click and lays the dialogue over the game at
// once; held down it does not open it again.
TEST_F(GameStateTest, HomeOpensThePauseDialogueOnItsPressOnly) {
    m_data.m_iGameMode = kModeExplorer;
    InstallEvents();
    GameState state;
    state.Init();
    m_data.PlayDialogueByID("GG_GEN_NIS_WRAPUP_001", false);
    m_data.PlaySFXByID("GG_GEN_NIS_SFX_001", false, true, 1);
    Sounds();
    io::Input::s_uiQuery = io::kButtonHome;
    io::Input::s_uiQueryPressed = io::kButtonHome;
    state.Update(kFrame);
    EXPECT_TRUE(Paused(m_data.m_cVoice));
    EXPECT_TRUE(Paused(m_data.m_acSFX[0]));
    EXPECT_TRUE(Has(Sounds(), GameState::kHomeSound));
    PauseState* const pause = dynamic_cast<PauseState*>(m_states.GetLayeredState());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(m_parts.m_iBuilt, 1);
    // Held: the state manager would no longer update the game, but neither does the held button
    // reach it as a press.
    io::Input::s_uiQueryPressed = 0;
    state.Update(kFrame);
    EXPECT_EQ(m_parts.m_iBuilt, 1);
    EXPECT_EQ(m_states.GetLayeredState(), pause);
    io::Input::s_uiQuery = 0;
    state.Exit();
}

TEST_F(GameStateTest, ExitClearsThePointsZoneDeletesTheManagerAndClosesTheScopes) {
    struct Case {
        int mode;
        std::vector<std::string> gameExits;
    };
    // Quiz mode opened no game scope: an area or game opened by its events closes, but it does
    // not close the game a mission's left open.
    BuildPlaneAndPoints();
    // The world makes its own compass rose and deletes it at its end.
    m_pCompass->Shutdown();
    m_pCompass.reset();
    CompassRose::m_pInstance = nullptr;
    Wug::LinkedList const tiles(nullptr);
    for (Case const& c : {Case{kModeMission, {""}}, Case{kModeQuiz, {}}}) {
        std::remove(m_title.Profile("learninglog.jsonl").c_str());
        m_data.m_iGameMode = c.mode;
        m_pLogger->m_bGameOpen = false;
        if (c.mode == kModeQuiz) {
            m_pLogger->LogGameStart("QZM");
        }
        m_pLogger->LogGameAreaStart("FF");
        GameState state;
        state.Init();
        ASSERT_NE(EventManager::m_pInstance, nullptr);
        m_pPoints->SetZoneInfo(&tiles, nullptr);
        state.Exit();
        EXPECT_EQ(EventManager::m_pInstance, nullptr);
        EXPECT_EQ(EventManagerBase::s_pInstance, nullptr);
        EXPECT_EQ(m_pPoints->m_plTiles, nullptr);
        EXPECT_EQ(Records("GameAreaExit").size(), 1u) << c.mode;
        EXPECT_EQ(Records("GameExit"), c.gameExits) << c.mode;
        m_pLogger->LogGameStop();
    }
}

// When the last event of play finishes, the next event's points count from zero; explorer mode
// flies on and keeps its tally.
TEST_F(GameStateTest, TheEndOfPlayZeroesTheEventBaseline) {
    struct Case {
        int mode;
        unsigned baseline;
    };
    BuildWorld();
    Case const kCases[] = {{kModeMission, 0}, {kModeQuiz, 0},     {kModeTraining, 0},
                           {kModeDerby, 0},   {kModeExplorer, 7}, {kModeHeadquarters, 7}};
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.mode);
        m_data.m_iGameMode = c.mode;
        m_pPoints->m_uiTotalPoints = 9;
        m_pPoints->m_uiEventBaseline = 7;
        TestEventManager& events = InstallEvents();
        Event* const last = new events_test::Recorder<Event>(events.m_log, "last");
        last->Enter();
        events.AddEvent(last);
        events.m_bEventDone = true;
        events.Process(kFrame);
        EXPECT_EQ(events.m_log, (events_test::Log{"last:Enter", "last:Process", "last:Exit",
                                                  "last:deleted"}));
        EXPECT_EQ(m_pPoints->m_uiEventBaseline, c.baseline);
    }
}

TEST_F(GameStateTest, InitReusesAnExistingEventManager) {
    TestEventManager& events = InstallEvents();
    GameState state;
    state.Init();
    EXPECT_EQ(EventManager::m_pInstance, &events);
    state.Exit();
}

}  // namespace
}  // namespace gamestatetest
