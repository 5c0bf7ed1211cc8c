// The game state: the world and the event queue, started for the chosen game mode.
#include "events/GameState.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/LinkedList.h"
#include "events/Event.h"
#include "events/EventManager.h"
#include "gfx/FadeScreen.h"
#include "gui/Image.h"
#include "io/IO_Input.h"
#include "learning/Logger.h"
#include "progress/GlobeHotspot.h"
#include "progress/QuizSystem.h"
#include "scene/3D/Entity.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"

#include <cstdlib>

namespace {

// One pickable training game: the content id handed to NewMinigame and the id the event logs
// under. A -1 means the kind logs nothing of its own, as in every drag and match row.
struct TrainingGame {
    char const* m_szGameId;
    int m_iLogId;
};

// The contents a training game of each kind is picked from; drag and match and beat the clock
// log nothing of their own (-1).
constexpr TrainingGame kDragMatch[] = {
    {"dm_nam_mission_1_02", -1}, {"dm_nam_mission_2_05", -1}, {"dm_sam_mission_3_04", -1},
    {"dm_ant_mission_2_03", -1}, {"dm_eur_mission_1_02", -1}, {"dm_asi_mission_3_04", -1},
    {"dm_aus_mission_2_05", -1}, {"dm_aus_mission_3_05", -1},
};
constexpr TrainingGame kScratchMatch[] = {
    {"sm_nam_mission_3_04", 105}, {"sm_sam_mission_2_03", 106}, {"sm_sam_mission_3_07", 107},
    {"sm_afr_mission_2_01", 103}, {"sm_afr_mission_3_02", 104}, {"sm_ant_mission_2_06", 109},
    {"sm_eur_mission_2_03", 110}, {"sm_eur_mission_3_05", 111}, {"sm_asi_mission_3_02", 108},
};
constexpr TrainingGame kTimeQandA[] = {
    {"tqa_nam_mission_1_04", -1}, {"tqa_nam_mission_3_01", -1}, {"tqa_nam_mission_3_07", -1},
    {"tqa_sam_mission_1_02", -1}, {"tqa_sam_mission_2_05", -1}, {"tqa_sam_mission_3_01", -1},
    {"tqa_afr_mission_2_04", -1}, {"tqa_afr_mission_3_03", -1}, {"tqa_ant_mission_1_03", -1},
};
constexpr TrainingGame kSupplyDeliver[] = {
    {"sd_nam_mission_2_02", 114}, {"sd_sam_mission_1_04", 115}, {"sd_sam_mission_2_01", 116},
    {"sd_sam_mission_3_03", 117}, {"sd_afr_mission_1_03", 112}, {"sd_afr_mission_3_05", 113},
    {"sd_ant_mission_3_02", 122}, {"sd_eur_mission_1_03", 123}, {"sd_asi_mission_1_01", 118},
    {"sd_asi_mission_3_01", 119}, {"sd_aus_mission_2_03", 120}, {"sd_aus_mission_3_01", 121},
};

// Ties a training kind's minigame element and debug name to its table of games. m_uiCount always
// matches that table's length, because Kind below takes it from the array's type.
struct TrainingKind {
    // The events file's element name of the minigame, and the debug line's short name.
    char const* m_szType;
    char const* m_szShort;
    TrainingGame const* m_pGames;
    unsigned m_uiCount;
};

// N is deduced from the array passed in, so a row added to a table raises the count with no other
// edit. For example, kSupplyDeliver's twelve rows give N = 12 and kDragMatch's rows give 8.
template <unsigned N>
constexpr TrainingKind Kind(char const* type, char const* shortName,
                            TrainingGame const (&games)[N]) {
    return {type, shortName, games, N};
}

// By the game data's training kind.
constexpr TrainingKind kTrainingKinds[] = {
    Kind("drag_match", "DM", kDragMatch),
    Kind("scratch_match", "SM", kScratchMatch),
    Kind("time_q_a", "TQA", kTimeQandA),
    Kind("supply_deliver", "SD", kSupplyDeliver),
};

// By the game data's balloon-derby region.
constexpr GameState::DerbyRegion kDerbyRegions[] = {
    {"Africa", "afr_balloon"},     {"NorthAmerica", "nam_balloon"},
    {"SouthAmerica", "sam_balloon"}, {"Antarctica", "ant_balloon"},
    {"Asia", "asi_balloon"},       {"Australia", "aus_balloon"},
    {"Europe", "eur_balloon"},
};

// The one quiz name that shows the globe hotspots and turns the view to Africa; any other quiz
// hides them.
constexpr char kGlobeSymbolsQuiz[] = "Globe Symbols";

// Nothing is logged when no logger exists, so play still starts with learning logging absent.
void LogGameStart(char const* const name) {
    if (CLogger::m_pInstance != nullptr) {
        CLogger::m_pInstance->LogGameStart(name);
    }
}

// Play cannot start: back to the front end's main menu; this state ends on the next update.
void ReturnToMenu() {
    // Without a state manager no menu is requested, and this state keeps running.
    if (StateManager::s_pInstance != nullptr) {
        StateManager::s_pInstance->RequestNewState(kStateFrontend, nullptr, nullptr);
    }
}

// Every globe hotspot's actor is processed and drawn, or neither.
void EnableGlobeHotspots(World& world, bool const enable) {
    for (Wug::ListIterator i = world.m_lGlobeHotspots.First(); !i.IsEnd(); ++i) {
        GlobeHotspot* const hotspot = static_cast<GlobeHotspot*>(*i);
        // Hotspots without an actor are skipped, since there is nothing to show or hide.
        if (hotspot->m_pActor != nullptr) {
            hotspot->m_pActor->m_bVisible = enable;
        }
    }
}

// Starts quiz mode. It looks up the event name for the game data's quiz index and group, starts
// that quiz, and sets the globe hotspots for it. It then searches the event queue for that name
// unless the tutorial has to run first. A missing name or a failed search sends the child back to
// the menu.
void StartQuiz(World& world, GameData const& data, EventManager& events) {
    QuizSystem* const quizzes = QuizSystem::m_pInstance;
    char const* const name =
        quizzes != nullptr ? quizzes->GetQuizEventName(data.m_iQuizIndex, data.m_iQuizGroup)
                           : nullptr;
    // A missing quiz system also lands here, because name stays null.
    if (name == nullptr) {
        DebugPrintf("Cant Find Event for quiz - returning to menu\n");
        ReturnToMenu();
        return;
    }
    quizzes->StartQuiz(name);
    // Read after StartQuiz, so it names the quiz just started; if it is null, no quiz counts as
    // Globe Symbols.
    QuizSystem::Quiz const* const current = quizzes->m_pCurrentQuiz;
    bool const symbols = current != nullptr && str::cmp(current->m_szName, kGlobeSymbolsQuiz) == 0;
    EnableGlobeHotspots(world, symbols);
    // Without a pack the quiz tutorial comes first; the world searches the event after it.
    bool const waitForTutorial = data.m_iPackMdlActive < 0 && data.m_bFirstTimeQuizMode;
    // The turn to Africa happens only when the event search happens now; after the tutorial it is
    // left to whatever runs the search then.
    if (symbols && !waitForTutorial) {
        world.LookAtZone("Africa");
    }
    if (waitForTutorial) {
        return;
    }
    DebugPrintf("Searching for quiz event: %s\n", name);
    if (!events.FindEvents(name, 0)) {
        DebugPrintf("Cant Find Event for quiz - returning to menu\n");
        ReturnToMenu();
    }
}

// Starts training mode. It consumes the chosen kind, picks one of that kind's games at random,
// builds that game's minigame event and queues it.
void StartTraining(GameData& data, EventManager& events) {
    LogGameStart("TRM");
    int const kind = data.m_iTrainingType;
    // Cleared before the pick, so a later start reads -1, which PickTrainingGame rejects. Then no
    // event is queued and the state stays up with an empty queue.
    data.m_iTrainingType = -1;
    char const* gameID = nullptr;
    int logID = -1;
    if (!GameState::PickTrainingGame(kind, static_cast<unsigned>(std::rand()), gameID, logID)) {
        DebugPrintf("\n TrainingMode: no training kind %d\n", kind);
        return;
    }
    // Safe to index: PickTrainingGame returned true only for kinds 0 to 3.
    TrainingKind const& training = kTrainingKinds[kind];
    DebugPrintf("\n TrainingMode: %s - %s\n", training.m_szShort, gameID);
    Event* const event = events.NewMinigame(training.m_szType, gameID, logID);
    if (event == nullptr) {
        DebugPrintf("\nCant Build Event for training - returning to menu\n");
        ReturnToMenu();
        return;
    }
    // The event is entered before it is queued, so it is already set up when the manager first
    // processes it.
    event->Enter();
    events.AddEvent(event);
}

}  // namespace

// A region indexes kDerbyRegions directly. For example, region 4 gives zone "Asia" and mission
// "asi_balloon", while 7 or -1 give null.
GameState::DerbyRegion const* GameState::FindDerbyRegion(int const region) {
    if (region < 0 || region >= static_cast<int>(sizeof(kDerbyRegions) / sizeof(kDerbyRegions[0]))) {
        return nullptr;
    }
    return &kDerbyRegions[region];
}

char const* GameState::TrainingGameID(int const kind, unsigned const index) {
    // The bounds come from the table itself, so the valid kinds are exactly the four rows of
    // kTrainingKinds.
    if (kind < 0 || kind >= static_cast<int>(sizeof(kTrainingKinds) / sizeof(kTrainingKinds[0]))) {
        return nullptr;
    }
    TrainingKind const& training = kTrainingKinds[kind];
    // For example, kind 0 with index 8 is one past kDragMatch's last row and gives null.
    return index < training.m_uiCount ? training.m_pGames[index].m_szGameId : nullptr;
}

// The game is chosen by the remainder of random divided by the kind's count of games, and every
// table is non-empty. For example, kind 1 with random 20 gives 20 % 9 = 2, which is
// "sm_sam_mission_3_07" with log id 107.
bool GameState::PickTrainingGame(int const kind, unsigned const random, char const*& gameID,
                                 int& logID) {
    if (kind < 0 || kind >= static_cast<int>(sizeof(kTrainingKinds) / sizeof(kTrainingKinds[0]))) {
        return false;
    }
    TrainingKind const& training = kTrainingKinds[kind];
    TrainingGame const& game = training.m_pGames[random % training.m_uiCount];
    gameID = game.m_szGameId;
    logID = game.m_iLogId;
    return true;
}

GameState::~GameState() {}

// The event manager is made only when none exists, and the next line needs its constructor to be
// what m_pInstance names. The world is initialised before any mode starts, because quiz start
// shows hotspots and turns the view on it.
void GameState::Init() {
    if (EventManager::m_pInstance == nullptr) {
        new EventManager;
    }
    EventManager& events = *EventManager::m_pInstance;
    m_cWorld.Init();
    GameData& data = *GameData::s_pData;
    // Mission and explorer modes only log their start; their play comes from the world and the
    // events it finds.
    switch (data.m_iGameMode) {
        case kModeMission:
            LogGameStart("MMM");
            break;
        case kModeQuiz:
            StartQuiz(m_cWorld, data, events);
            break;
        case kModeExplorer:
            LogGameStart("EXM");
            break;
        case kModeTraining:
            StartTraining(data, events);
            break;
        case kModeDerby: {
            LogGameStart("TRM");
            // An out-of-range zone leaves the world's own zone and mission untouched. Derby play
            // logs under the same name as training.
            DerbyRegion const* const derby = FindDerbyRegion(data.m_iDerbyZone);
            if (derby != nullptr) {
                m_cWorld.SetCurrentZone(derby->m_szZone);
                m_cWorld.GotoLand();
                m_cWorld.SetDerbyMission(derby->m_szMission);
            }
            break;
        }
        default:
            // The headquarters choice is the world's own.
            break;
    }
}

void GameState::Spawn() {
    if (FadeScreen::m_pInstance != nullptr) {
        // The screen fades in as the world is entered.
        FadeScreen::m_pInstance->SetFadeIn(false, 1);
    }
    m_cWorld.Enter();
}

void GameState::Update(math::Fixed const dt) {
    // Base update first, then world, events, points and prompt, so events see this frame's world.
    BaseState::Update(dt);
    m_cWorld.Update(dt);
    if (EventManager::m_pInstance != nullptr) {
        EventManager::m_pInstance->Process(dt);
    }
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->Update(dt);
    }
    GameData* const data = GameData::s_pData;
    data->m_cPrompt.Update(dt);
    // Home pauses effects and dialogue and plays the home sound before pushing the pause state.
    // The pause is layered, so this state is kept beneath it.
    if ((io::Input::s_uiQueryPressed & io::kButtonHome) != 0) {
        data->PauseSFX();
        data->PauseDialogue();
        data->PlaySFXByID(kHomeSound, false, false, 1);
        if (StateManager::s_pInstance != nullptr) {
            StateManager::s_pInstance->RequestNewLayeredState(kStatePause, nullptr, nullptr);
        }
    }
}

// The world is drawn first, then the event, points, compass and prompt layers, then the loading
// screen, and the base state last.
void GameState::Render() {
    m_cWorld.Render();
    if (EventManager::m_pInstance != nullptr) {
        EventManager::m_pInstance->Render();
    }
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->RenderPointsBox();
    }
    if (CompassRose::m_pInstance != nullptr) {
        CompassRose::m_pInstance->Render();
    }
    gui::Image* const prompt = GameData::s_pData->m_cPrompt.m_pImage;
    if (prompt != nullptr) {
        prompt->Render(true);
    }
    m_cWorld.RenderLoadingScreen();
    BaseState::Render();
}

void GameState::Render3D() {
    m_cWorld.Render3D();
}

// The event manager is deleted and its pointer cleared, so the next Init makes a fresh one. Zone
// info is cleared before the world exits and shuts down.
void GameState::Exit() {
    BaseState::Exit();
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->ClearZoneInfo();
    }
    delete EventManager::m_pInstance;
    EventManager::m_pInstance = nullptr;
    m_cWorld.Exit();
    m_cWorld.Shutdown();
    if (CLogger::m_pInstance != nullptr) {
        CLogger::m_pInstance->LogGameAreaStop();
        // Quiz mode closes the game area but skips LogGameStop.
        if (GameData::s_pData->m_iGameMode != kModeQuiz) {
            CLogger::m_pInstance->LogGameStop();
        }
    }
}

// Readiness is the world's own flag; this state adds no condition of its own.
bool GameState::IsReady() {
    return m_cWorld.m_bReady;
}
