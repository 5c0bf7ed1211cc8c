// The events file: which copy is read, which activator is found, what each element builds and
// in what order, what is entered and which world messages are posted; elements lacking a text
// they need; a reset and a second layered fact screen.
#include "RecordingEvents.h"

#include "events/SupplyDeliver.h"

#include <algorithm>
#include <cstdio>

namespace events_test {
namespace {

using Strings = std::vector<std::string>;

// Wraps the activators in an events root and always adds a second top-level element after it, so
// every case's file has content past the closing events tag.
std::string File(std::string const& activators) {
    return "<?xml version=\"1.0\"?>\n<events>\n" + activators + "</events>\n<more/>\n";
}

std::string Activator(std::string const& name, std::string const& events) {
    return "<activator name=\"" + name + "\">" + events + "</activator>\n";
}

// A briefing with one line whose character and mood are fixed, so a recorded entry such as
// "briefing+first/tamrin/happy" shows the voice id, character and mood in that order.
std::string Briefing(std::string const& vo) {
    return "<event type=\"briefing\"><line vo=\"" + vo + "\" character=\"tamrin\" mood=\"happy\"/>"
           "</event>";
}

// The expected logs show how these children are read: "Dialog_03" differs only by case and is
// passed over, and the bare dialog_02 adds nothing, so only V1, two.png and V3 are recorded.
std::string const kFact =
    "<event type=\"fact\" caption=\"Cap\" image=\"pic.png\"><dialog_01 vo=\"V1\"/>"
    "<dialog_02_image image=\"two.png\"/><Dialog_03 vo=\"ignored\"/><dialog_03 vo=\"V3\"/>"
    "<dialog_02/></event>";

TEST_F(EventsTest, FindEvents) {
    // Seventy characters, longer than the 63 a minigame's id keeps, so the case expects exactly
    // the first 63.
    std::string const kLong(70, 'x');
    struct Case {
        char const* what;
        std::string title;
        char const* pack;  // the pack's file; none when null, no pack active when "off"
        char const* name;
        unsigned dialogSet;
        bool found;
        Strings log, messages;
    };
    std::string const kMessages = Activator(
        "M", "<event type=\"message\" message=\"goto_zone\" param=\"Europe\"/>" + Briefing("B") +
                 "<event type=\"message\" message=\"something_else\"/>");
    // Each case states the result of FindEvents, the recorded log in order and the world messages
    // posted; an empty log with a true result means the activator was found but built nothing.
    Case const kCases[] = {
        {"no file", "", "off", "A", 0, false, {}, {}},
        {"the first of two activators of the name", File(Activator("A", Briefing("first")) +
                                                         Activator("A", Briefing("second"))),
         "off", "A", 0, true,
         {"briefing", "briefing+first/tamrin/happy", "briefing:Enter"}, {}},
        {"names compare with case", File(Activator("A", Briefing("x"))), "off", "a", 0, false, {},
         {}},
        {"an activator without events", File(Activator("A", "")), "off", "A", 0, false, {}, {}},
        {"the pack's file replaces the title's", File(Activator("A", Briefing("title"))),
         "<events><activator name=\"A\"><event type=\"briefing\"><l vo=\"pack\"/></event>"
         "</activator></events>",
         "A", 0, true, {"briefing", "briefing+pack/-/-", "briefing:Enter"}, {}},
        {"an activator the pack lacks is not looked up in the title's file",
         File(Activator("B", Briefing("title"))), "<events/>", "B", 0, false, {}, {}},
        {"a pack without the file: the title's", File(Activator("A", Briefing("title"))), nullptr,
         "A", 0, true, {"briefing", "briefing+title/tamrin/happy", "briefing:Enter"}, {}},
        {"a fact screen with its lines and pictures", File(Activator("Eiffel", kFact)), "off",
         "Eiffel", 2, true,
         {"fact(2 Eiffel pic.png Cap)", "fact+1:V1", "fact=2:two.png", "fact+3:V3", "fact:Enter"},
         {"disable_zoom"}},
        {"messages posted as read, not counted as events", File(kMessages), "off", "M", 0, true,
         {"briefing", "briefing+B/tamrin/happy", "briefing:Enter"},
         {"goto_zone", "something_else"}},
        {"the first event is entered before the next is read",
         File(Activator("A", Briefing("one") +
                                 "<event type=\"debriefing\"><end_dialog_set02 vo=\"E2\"/><x/>"
                                 "<start_dialog vo=\"S\" character=\"oleska\" mood=\"sad\"/>"
                                 "</event>")),
         "off", "A", 0, true,
         {"briefing", "briefing+one/tamrin/happy", "briefing:Enter", "debriefing(0)",
          "debriefing+2:E2/-/-", "debriefing+0:S/oleska/sad"},
         {}},
        {"unknown types are passed over",
         File(Activator("A", "<event type=\"Briefing\"/><event type=\"other\"/>")),
         "off", "A", 0, true, {}, {}},
        {"a minigame's id is cut to 63 characters",
         File(Activator("A", "<event type=\"time_q_a\" id=\"" + kLong + "\" logid=\"7\"/>")),
         "off", "A", 0, true,
         {"minigame(time_q_a " + kLong.substr(0, 63) + " 7)", "minigame:Enter"}, {}},
        {"elements without the texts they need are skipped",
         File("<activator><event type=\"briefing\"/></activator>" +
              Activator("A",
                        "<event/><event type=\"message\"/>"
                        "<event type=\"drag_match\" logid=\"3\"/>"
                        "<event type=\"scratch_match\" id=\"sm\"/>"
                        "<event type=\"briefing\"><line/></event>"
                        "<event type=\"fact\"><dialog_01/><dialog_01_image/></event>")),
         "off", "A", 0, true,
         {"minigame(scratch_match sm 0)", "minigame:Enter", "briefing", "briefing+-/-/-",
          "fact(0 A - -)"},
         {}},
    };
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.what);
        if (!c.title.empty()) {
            WriteEvents(c.title);
        }
        // A null pack still activates a pack, one with no events file, while "off" leaves no pack
        // active at all.
        if (c.pack == nullptr || std::string(c.pack) != "off") {
            ActivatePack(c.pack);
        }
        Make();
        EXPECT_EQ(m_pManager->FindEvents(c.name, c.dialogSet), c.found);
        EXPECT_EQ(Take(), c.log);
        EXPECT_EQ(Messages(), c.messages);
        // Each case starts from nothing: the manager and log go, the pack directory string is
        // freed as an array and cleared, and both events files are removed so no case reads the
        // previous one's.
        m_pManager.reset();
        m_log.clear();
        delete[] m_data.m_szPackDir;
        m_data.m_szPackDir = nullptr;
        std::remove(m_title.Title(EventManager::kEventsFile).c_str());
        std::remove((m_title.Root() + "/pack1/" + EventManager::kPackEventsFile).c_str());
    }
}

TEST_F(EventsTest, DialogueSetsOfFactScreens) {
    WriteEvents(File(Activator("F", "<event type=\"fact\"/>")));
    Make();
    // Pairs of requested set and the set the fact is built with: 0 to 3 are kept, while 4 and 7
    // both come out as 1.
    std::pair<unsigned, unsigned> const kSets[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 1}, {7, 1}};
    for (auto const& set : kSets) {
        EXPECT_TRUE(m_pManager->FindEvents("F", set.first));
        // Only the first entry is checked, the fact's construction line, which carries the set it
        // was given.
        EXPECT_EQ(m_log.front(), "fact(" + std::to_string(set.second) + " F - -)") << set.first;
        m_log.clear();
    }
}

// Behind queued events nothing is entered and no zoom message is posted; the message parameter
// is replaced only by a message that has one.
TEST_F(EventsTest, ExpandingBehindQueuedEvents) {
    WriteEvents(File(Activator("A", Briefing("one")) +
                     Activator("F", "<event type=\"message\" message=\"goto_zone\" param=\"P1\"/>" +
                                        kFact + "<event type=\"message\" message=\"m2\"/>")));
    Make();
    // The briefing is queued and entered first, so the fact from F is expanded behind it.
    ASSERT_TRUE(m_pManager->FindEvents("A", 0));
    ASSERT_TRUE(m_pManager->FindEvents("F", 1));
    // Two events, the briefing and the fact; the two message elements are posted, not queued.
    EXPECT_EQ(m_pManager->m_lEventQueue.GetCount(), 2);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "fact:Enter"), 0);
    EXPECT_EQ(Messages(), (Strings{"goto_zone", "m2"}));
    // "m2" has no param, so the parameter set by goto_zone stays.
    EXPECT_STREQ(m_pManager->m_sMessageParam, "P1");
}

TEST_F(EventsTest, ResetReplacesTheWholeQueue) {
    WriteEvents(File(Activator("Quiz", Briefing("again"))));
    Make();
    // Entered by hand before queuing so it stands as the running front event; its Exit then
    // appears in the log while N, never entered, is only deleted.
    Event* const front = new Recorder<Event>(m_log, "F");
    front->Enter();
    m_pManager->AddEvent(front);
    m_pManager->AddEvent(new Recorder<Event>(m_log, "N"));
    m_pManager->AddLayeredEvent(new Recorder<Event>(m_log, "L"));
    // Cleared so the expected log holds only what the reset and the following Process do.
    m_log.clear();
    m_pManager->ResetCurrentEvent("Quiz");
    m_pManager->Process(0);
    // The reset is carried out inside Process: the layered event is processed once, exited and
    // deleted, then the front is exited and deleted, the rest deleted, and only then is "Quiz"
    // expanded and its briefing entered.
    EXPECT_EQ(m_log, (Strings{"L:Process", "L:Exit", "L:deleted", "F:Exit", "F:deleted",
                              "N:deleted", "briefing", "briefing+again/tamrin/happy",
                              "briefing:Enter"}));
    EXPECT_EQ(m_pManager->m_lEventQueue.GetCount(), 1);
    EXPECT_EQ(m_pManager->m_pLayeredEvent, nullptr);
    EXPECT_FALSE(m_pManager->m_bResetEvent);
    EXPECT_EQ(m_pManager->m_sResetActivator, nullptr);
}

TEST_F(EventsTest, LayeredFactScreenReplacesTheOneInstalled) {
    WriteEvents(File(Activator("F", Briefing("not layered") + kFact)));
    Make();
    // The briefing ahead of the fact is passed over: only the fact is built, with set 1.
    EXPECT_TRUE(m_pManager->FindLayeredEvent("F"));
    EXPECT_TRUE(m_pManager->FindLayeredEvent("F"));
    EXPECT_FALSE(m_pManager->FindLayeredEvent("G"));
    // The second fact is built before the installed one is exited and deleted, and is entered
    // last.
    EXPECT_EQ(m_log, (Strings{"fact(1 F pic.png Cap)", "fact+1:V1", "fact=2:two.png", "fact+3:V3",
                              "fact:Enter", "fact(1 F pic.png Cap)", "fact+1:V1",
                              "fact=2:two.png", "fact+3:V3", "fact:Exit", "fact:deleted",
                              "fact:Enter"}));
    EXPECT_EQ(Messages(), (Strings{"disable_zoom", "disable_zoom"}));
    // Layered facts never go into the queue.
    EXPECT_TRUE(m_pManager->m_lEventQueue.IsEmpty());
}

TEST_F(EventsTest, SupplyDeliverIsBuiltForItsType) {
    Make();
    // The qualified call runs EventManager's own version rather than any override in the fixture's
    // manager; the test owns the result and deletes it.
    Event* const event = m_pManager->EventManager::NewMinigame("supply_deliver", "sd_x", 7);
    SupplyDeliver const* const game = dynamic_cast<SupplyDeliver const*>(event);
    ASSERT_NE(game, nullptr);
    EXPECT_STREQ(game->m_aGameID, "sd_x");
    EXPECT_EQ(game->m_iLogID, 7);
    delete event;
    // Types are matched exactly.
    EXPECT_EQ(m_pManager->EventManager::NewMinigame("Supply_Deliver", "sd_x", 7), nullptr);
}

}  // namespace
}  // namespace events_test
