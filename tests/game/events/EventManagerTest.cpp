// The event manager's frame: what Process does with the queue, the layered event, the cheats
// and Hint, the end of play in each game mode, the world messages in the order a frame posts
// them, the debriefing's land tiles, the world's update and draw questions, and the mission
// cheat awarding its points once.
#include "RecordingEvents.h"
#include "core/LinkedList.h"
#include "events/TreasureHunt.h"
#include "gui/View.h"
#include "progress/MissionSystem.h"
#include "shell/StateManager.h"
#include "support/FakeExplorerPoints.h"

namespace events_test {
namespace {

using Strings = std::vector<std::string>;

// Selects the event MakeEvent builds. kNone builds nothing.
enum class Kind { kNone, kPlain, kFact, kQuizOutro, kBriefing, kDebriefing, kMinigame, kHunt };

// The four minigames are final; the manager knows them by their kind.
class AnyMinigame : public Event {
public:
    eKind GetKind() const override { return kMinigame; }
};

// Each event is wrapped in a Recorder that writes "<label>:<call>" entries to the log.
Event* MakeEvent(Log& log, Kind const kind, std::string const& label) {
    switch (kind) {
    case Kind::kPlain:
        return new Recorder<Event>(log, label);
    case Kind::kFact:
        return new Recorder<Fact>(log, label, 1u, "fact", nullptr, nullptr);
    case Kind::kQuizOutro:
        return new Recorder<QuizOutro>(log, label, false, false);
    case Kind::kBriefing:
        return new Recorder<Briefing>(log, label);
    case Kind::kDebriefing:
        return new Recorder<Debriefing>(log, label, false);
    case Kind::kMinigame:
        return new Recorder<AnyMinigame>(log, label);
    case Kind::kHunt:
        return new Recorder<TreasureHunt>(log, label, TreasureHunt::TH_FIND_ALL, math::Fixed(0), 1,
                                          3);
    case Kind::kNone:
        break;
    }
    // nullptr for kNone. Queue passes it straight to AddEvent and AddLayeredEvent, and the cases
    // expect the manager to hold nothing for it.
    return nullptr;
}

class ProcessTest : public EventsTest {
protected:
    // The front event "F" entered, "N" queued behind it, "L" layered, each when its kind is
    // given; the log then starts empty.
    void Queue(Kind const front, Kind const next = Kind::kNone, Kind const layered = Kind::kNone) {
        // Make gives each call a fresh manager, so no queue carries over between cases.
        EventManager& manager = Make();
        if (front != Kind::kNone) {
            Event* const event = MakeEvent(m_log, front, "F");
            // Only the front event is entered here, as a running one would be. "N" stays unentered
            // until the front one finishes, which the log then shows as "N:Enter".
            event->Enter();
            manager.AddEvent(event);
        }
        manager.AddEvent(MakeEvent(m_log, next, "N"));
        manager.AddLayeredEvent(MakeEvent(m_log, layered, "L"));
        // Messages and log entries made while building are dropped, so each case sees only what
        // Process does.
        ClearMessages();
        m_log.clear();
    }
    // The messages are char arrays held in the list. Each one is freed with delete[] before the
    // list is emptied.
    void ClearMessages() {
        for (Wug::ListIterator it = m_pManager->m_lMessages.First(); !it.IsEnd(); ++it) {
            delete[] static_cast<char*>(*it);
        }
        m_pManager->m_lMessages.Clear();
    }

    // The state manager whose requested state the cases read after a frame.
    StateManager m_states;
};

TEST_F(ProcessTest, OneFrame) {
    // The event cheat is the cheat button plus the event button. The mission cheat is the cheat
    // button plus B.
    ButtonMask const kCheatEvent = EventManager::kCheatButton | EventManager::kCheatEventButton;
    ButtonMask const kCheatMission = EventManager::kCheatButton | io::kButtonB;
    struct Case {
        char const* what;
        int mode;
        Kind front, next, layered;
        ButtonMask held, pressed;
        bool done;
        Strings log, messages;
        EGameState request;
    };
    Case const kCases[] = {
        {"an empty queue ignores the layered event, the cheats, Hint and the done flag",
         kModeMission, Kind::kNone, Kind::kNone, Kind::kPlain, kCheatEvent, io::kButtonHint, true,
         {}, {}, kStateNone},
        {"the layered event runs instead of the front one", kModeMission, Kind::kPlain,
         Kind::kNone, Kind::kPlain, 0, 0, false, {"L:Process"}, {}, kStateNone},
        {"a finished layered fact screen goes; the front stays, not entered again", kModeMission,
         Kind::kPlain, Kind::kNone, Kind::kFact, 0, 0, true,
         {"L:Process", "L:Exit", "L:deleted"}, {"enable_zoom"}, kStateNone},
        {"the cheat and Hint reach the front event under a layered one", kModeQuiz, Kind::kPlain,
         Kind::kNone, Kind::kPlain, kCheatEvent, io::kButtonHint, false,
         {"F:CheatWin", "F:Hint", "L:Process"}, {}, kStateNone},
        {"outside mission mode the mission cheat does nothing, nor the event cheat with it",
         kModeExplorer, Kind::kPlain, Kind::kNone, Kind::kNone, kCheatMission | kCheatEvent, 0,
         false, {"F:Process"}, {}, kStateNone},
        {"the next event is entered when the front one finishes", kModeQuiz, Kind::kPlain,
         Kind::kPlain, Kind::kNone, 0, 0, true, {"F:Process", "F:Exit", "F:deleted", "N:Enter"},
         {}, kStateNone},
        {"the last event of a mission: back to the globe", kModeMission, Kind::kPlain, Kind::kNone,
         Kind::kNone, 0, 0, true, {"F:Process", "F:Exit", "F:deleted"}, {"msg_goto_globeview"},
         kStateNone},
        {"the last event of a quiz: the front end", kModeQuiz, Kind::kPlain, Kind::kNone,
         Kind::kNone, 0, 0, true, {"F:Process", "F:Exit", "F:deleted"}, {}, kStateFrontend},
        {"the last event of a training game: the front end", kModeTraining, Kind::kPlain,
         Kind::kNone, Kind::kNone, 0, 0, true, {"F:Process", "F:Exit", "F:deleted"}, {},
         kStateFrontend},
        {"the last event of a balloon derby: the front end", kModeDerby, Kind::kPlain,
         Kind::kNone, Kind::kNone, 0, 0, true, {"F:Process", "F:Exit", "F:deleted"}, {},
         kStateFrontend},
        {"the last event in explorer mode: play goes on", kModeExplorer, Kind::kPlain, Kind::kNone,
         Kind::kNone, 0, 0, true, {"F:Process", "F:Exit", "F:deleted"}, {}, kStateNone},
        {"a minigame of a mission ends: the zone's music, then the next event", kModeMission,
         Kind::kMinigame, Kind::kPlain, Kind::kNone, 0, 0, true,
         {"F:Process", "F:Exit", "F:deleted", "N:Enter"}, {"play_zone_music"}, kStateNone},
        {"a minigame of a quiz ends: the quiz's music plays on", kModeQuiz, Kind::kMinigame,
         Kind::kPlain, Kind::kNone, 0, 0, true, {"F:Process", "F:Exit", "F:deleted", "N:Enter"},
         {}, kStateNone},
        {"a treasure hunt in explorer mode ends: the zone's music", kModeExplorer, Kind::kHunt,
         Kind::kNone, Kind::kNone, 0, 0, true, {"F:Process", "F:Exit", "F:deleted"},
         {"play_zone_music"}, kStateNone},
        {"a treasure hunt of a mission ends: no zone music", kModeMission, Kind::kHunt,
         Kind::kNone, Kind::kNone, 0, 0, true, {"F:Process", "F:Exit", "F:deleted"},
         {"msg_goto_globeview"}, kStateNone},
    };
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.what);
        m_data.m_iGameMode = c.mode;
        m_data.m_bCheatsEnabled = true;
        // Each case starts with no state requested, so a request left by an earlier case cannot
        // pass.
        m_states.RequestNewState(kStateNone, nullptr, nullptr);
        Queue(c.front, c.next, c.layered);
        // The held mask and the pressed mask are set for the one frame.
        io::Input::s_uiQuery = c.held;
        io::Input::s_uiQueryPressed = c.pressed;
        m_pManager->m_bEventDone = c.done;
        // One frame of 1/30 s.
        m_pManager->Process(math::Fixed(1) / 30);
        EXPECT_EQ(m_log, c.log);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(m_states.GetRequestedState(), c.request);
        // The done flag is cleared only when a front event was there to finish. With an empty
        // queue it stays as set.
        EXPECT_EQ(m_pManager->m_bEventDone, c.done && c.front == Kind::kNone);
    }
}

// An event with nothing to show ends in its own Enter; the manager finishes it in the next frame
// instead of leaving it on the screen.
TEST_F(ProcessTest, AnEventThatEndsInItsEnterFinishesInTheNextFrame) {
    class EndsAtOnce final : public Event {
    public:
        explicit EndsAtOnce(EventManager& manager) : m_manager(manager) {}
        void Enter() override {
            Event::Enter();
            // Raises the manager's done flag from inside its own Enter.
            m_manager.m_bEventDone = true;
        }

    private:
        EventManager& m_manager;
    };
    m_data.m_iGameMode = kModeQuiz;
    Queue(Kind::kPlain);
    m_pManager->AddEvent(new EndsAtOnce(*m_pManager));
    // In the first frame, F finishes and EndsAtOnce is entered, which raises the flag again.
    m_pManager->m_bEventDone = true;
    m_pManager->Process(math::Fixed(1) / 30);
    EXPECT_TRUE(m_pManager->m_bEventDone);
    // The second frame finishes EndsAtOnce. The queue is then empty, and in quiz mode that
    // requests the front end.
    m_pManager->Process(math::Fixed(1) / 30);
    EXPECT_TRUE(m_pManager->m_lEventQueue.IsEmpty());
    EXPECT_EQ(m_states.GetRequestedState(), kStateFrontend);
}

TEST_F(ProcessTest, ZoomMessagesInTheFramesOrder) {
    struct Case {
        bool firstTimeExplorer;
        bool pack;
        Strings messages;
    };
    // A fact screen, a plain event and another fact screen finishing in turn in a mission.
    Case const kCases[] = {
        {false, false, {"enable_zoom", "disable_zoom", "enable_zoom", "msg_goto_globeview"}},
        // The explorer-mode tutorial still to come keeps the zoom off after a fact screen,
        // unless a pack is active.
        {true, false, {"disable_zoom", "msg_goto_globeview"}},
        {true, true, {"enable_zoom", "disable_zoom", "enable_zoom", "msg_goto_globeview"}},
    };
    for (Case const& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.firstTimeExplorer << c.pack);
        m_data.m_bFirstTimeExplorerMode = c.firstTimeExplorer;
        // The pack is activated only when no pack dir is set yet.
        if (c.pack && m_data.m_szPackDir == nullptr) {
            ActivatePack(nullptr);
        }
        // A fact screen F, a plain event N, then a fact screen C.
        Queue(Kind::kFact, Kind::kPlain);
        m_pManager->AddEvent(MakeEvent(m_log, Kind::kFact, "C"));
        // Each of the three frames marks the current event done, so one event finishes per frame.
        for (int frame = 0; frame < 3; ++frame) {
            m_pManager->m_bEventDone = true;
            m_pManager->Process(0);
        }
        EXPECT_EQ(Messages(), c.messages);
        // The log is the same in all three cases. Only the zoom messages differ.
        EXPECT_EQ(m_log, (Strings{"F:Process", "F:Exit", "F:deleted", "N:Enter", "N:Process",
                                  "N:Exit", "N:deleted", "C:Enter", "C:Process", "C:Exit",
                                  "C:deleted"}));
        m_log.clear();
    }
}

// The land tiles stay the world's: its hotspot images are placed from them and it frees them
// when the land view shuts down.
TEST_F(ProcessTest, DebriefingLeavesTheLandTilesToTheWorld) {
    for (int const mode : {kModeMission, kModeExplorer}) {
        SCOPED_TRACE(mode);
        m_data.m_iGameMode = mode;
        // The tile and its list live on the stack for one loop pass.
        gui::View tile("tile", nullptr);
        Wug::LinkedList tiles(nullptr);
        tiles.PushBack(&tile);
        Queue(Kind::kPlain, Kind::kDebriefing);
        // The manager is handed the world's tile list before the debriefing is entered.
        m_pManager->m_plLandTiles = &tiles;
        m_pManager->m_bEventDone = true;
        m_pManager->Process(0);
        EXPECT_EQ(m_log.back(), "N:Enter");
        // Entering the debriefing in a mission clears the manager's pointer, while explorer mode
        // keeps it. In both cases the list still holds the tile.
        EXPECT_EQ(m_pManager->m_plLandTiles, mode == kModeMission ? nullptr : &tiles);
        ASSERT_EQ(tiles.GetCount(), 1);
        EXPECT_EQ(*tiles.First(), &tile);
        // The manager is destroyed before the stack tile and list go out of scope.
        m_pManager.reset();
    }
}

TEST_F(ProcessTest, WorldUpdateAndDrawByTheCurrentEvents) {
    struct Case {
        char const* what;
        Kind front, layered;
        bool updateFlag, renderFlag;
        bool update, render;
    };
    // Traced from the table: the world updates only with no event or a treasure hunt. It draws
    // with no event, a fact screen, a quiz outro or a hunt. Each flag can still hold its answer
    // back.
    Case const kCases[] = {
        {"none", Kind::kNone, Kind::kNone, true, true, true, true},
        {"a fact screen", Kind::kFact, Kind::kNone, true, true, false, true},
        {"a layered fact screen", Kind::kPlain, Kind::kFact, true, true, false, true},
        {"a quiz outro over a minigame", Kind::kMinigame, Kind::kQuizOutro, true, true, false,
         true},
        {"a treasure hunt", Kind::kHunt, Kind::kNone, true, true, true, true},
        {"a fact screen over a treasure hunt", Kind::kHunt, Kind::kFact, true, true, false, true},
        {"a quiz outro over a treasure hunt", Kind::kHunt, Kind::kQuizOutro, true, true, false,
         true},
        {"a briefing", Kind::kBriefing, Kind::kNone, true, true, false, false},
        {"a debriefing", Kind::kDebriefing, Kind::kNone, true, true, false, false},
        {"a minigame", Kind::kMinigame, Kind::kNone, true, true, false, false},
        {"a layered event alone", Kind::kNone, Kind::kBriefing, true, true, false, false},
        {"none, updates held back", Kind::kNone, Kind::kNone, false, true, false, true},
        {"none, drawing held back", Kind::kNone, Kind::kNone, true, false, true, false},
    };
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.what);
        Queue(c.front, Kind::kNone, c.layered);
        m_pManager->m_bCanWorldUpdate = c.updateFlag;
        m_pManager->m_bCanWorldRender = c.renderFlag;
        EXPECT_EQ(m_pManager->CanWorldUpdate(), c.update);
        EXPECT_EQ(m_pManager->CanWorldRender(), c.render);
        EXPECT_EQ(m_pManager->HasEventOveride(), c.front != Kind::kNone || c.layered != Kind::kNone);
        EXPECT_EQ(m_pManager->IsCurrentFact(), c.front == Kind::kFact || c.layered == Kind::kFact);
        // A quiz outro counts as the wrap-up only when it is layered.
        EXPECT_EQ(m_pManager->IsCurrentWrapup(), c.layered == Kind::kQuizOutro);
        EXPECT_EQ(m_pManager->IsCurrentDebriefing(), c.front == Kind::kDebriefing);
        EXPECT_EQ(m_pManager->IsCurrentMinigame(), c.front == Kind::kMinigame);
        EXPECT_EQ(m_pManager->IsCurrentTreasureHunt(), c.front == Kind::kHunt);
        // No hunt here has a target, so the target is null even with a hunt running.
        EXPECT_EQ(m_pManager->GetTreasureHuntTarget(), nullptr);
    }
}

// The world's prompts read the running hunt: a layered one before the front one.
TEST_F(ProcessTest, TheHuntsCountsAreTheRunningHunts) {
    struct Case {
        char const* what;
        Kind front, layered;
        char const* target;
        unsigned wrong;
        int hints;
    };
    Case const kCases[] = {
        {"a hunt layered over a plain event", Kind::kPlain, Kind::kHunt, "Rome", 2, 3},
        {"a hunt layered over a hunt", Kind::kHunt, Kind::kHunt, "Rome", 2, 3},
        {"a hunt at the front under a fact screen", Kind::kHunt, Kind::kFact, "Paris", 1, 2},
        {"a hunt at the front alone", Kind::kHunt, Kind::kNone, "Paris", 1, 2},
        {"no hunt", Kind::kPlain, Kind::kFact, nullptr, 0, 0},
    };
    // Gives a hunt a current target with wrong answers and hints of its own.
    auto const arm = [](Event* const event, char const* const target, int const wrong,
                        int const hints) {
        // Only a treasure hunt is armed. Any other event, or none, is left as it is.
        if (event == nullptr || event->GetKind() != TreasureHunt::kKind) {
            return;
        }
        auto* const hunt = static_cast<TreasureHunt*>(event);
        hunt->AddTargetToList(target, false, nullptr, nullptr, nullptr, nullptr);
        // The first target added becomes the current one.
        hunt->m_pTarget = static_cast<TreasureHunt::tTarget*>(*hunt->m_lTargets.First());
        hunt->m_iWrong = wrong;
        hunt->m_iHints = hints;
    };
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.what);
        Queue(c.front, Kind::kNone, c.layered);
        // The front event is armed as Paris (1 wrong, 2 hints) and the layered one as Rome (2, 3).
        // Which set comes back shows which hunt is read.
        arm(static_cast<Event*>(*m_pManager->m_lEventQueue.First()), "Paris", 1, 2);
        arm(m_pManager->m_pLayeredEvent, "Rome", 2, 3);
        EXPECT_STREQ(m_pManager->GetTreasureHuntTarget(), c.target);
        EXPECT_EQ(m_pManager->GetTreasureHuntWACount(), c.wrong);
        EXPECT_EQ(m_pManager->GetTreasureHuntHintCount(), c.hints);
    }
}

// The mission cheat ends the mission as its debriefing would, once: the frame ends there and the
// emptied queue adds nothing in the frames after.
TEST_F(ProcessTest, MissionCheatAwardsOnce) {
    // A minimal mission structure with one group of two missions, G1M1 and G1M2.
    std::string const design =
        "<notes/>\n<mission_group><group1><G1M1/><G1M2/></group1></mission_group>\n"
        "<balloon_missions/>\n";
    ASSERT_TRUE(m_title.WriteTitle("xml/design/mission_structure.xml", design.data(),
                                   design.size()));
    // The mission system singleton points at this local instance and is reset at the end of the
    // test.
    MissionSystem missions;
    MissionSystem::m_pInstance = &missions;
    // The fake records each points award in m_aAdded.
    support::FakeExplorerPoints points;
    m_data.m_bCheatsEnabled = true;
    Queue(Kind::kPlain, Kind::kPlain, Kind::kFact);
    // Makes G1M1 the current mission.
    m_pManager->QueueActivator("G1M1");
    ASSERT_NE(missions.m_pCurrentMission, nullptr);
    MissionSystem::Mission const* const mission = missions.m_pCurrentMission;

    // The mission cheat is held through all three frames.
    io::Input::s_uiQuery = EventManager::kCheatButton | io::kButtonB;
    for (int frame = 0; frame < 3; ++frame) {
        m_pManager->Process(0);
    }
    // F exits and is deleted, N is deleted without ever being entered, and no Process runs.
    EXPECT_EQ(m_log, (Strings{"F:Exit", "F:deleted", "N:deleted"}));
    // A single award across the three frames, although the cheat stays held.
    EXPECT_EQ(points.m_aAdded, (std::vector<std::pair<int, unsigned>>{{3, 1}}));
    EXPECT_EQ(mission->m_eState, kMissionComplete);
    EXPECT_EQ(missions.m_pCurrentMission, nullptr);
    EXPECT_EQ(Messages(), Strings{"msg_goto_globeview"});
    EXPECT_TRUE(m_pManager->IsCurrentFact());  // the layered event stays
    // The manager is destroyed while the local mission system still exists. Only then is the
    // singleton cleared.
    m_pManager.reset();
    MissionSystem::m_pInstance = nullptr;
}

}  // namespace
}  // namespace events_test
