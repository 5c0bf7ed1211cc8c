// The missions: the design file, the unlock rules of groups and balloon missions, completion,
// the globe's icons and nearest mission, the save written in its order and read back by name
// (damaged saves and saves of another design), the set-up lines, and the steps skipped when a
// system they need is missing.
#include "ProgressFixture.h"
#include "PodWriter.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/MissionSystem.h"
#include "scene/3D/Entity.h"
#include "services/EngineServices.h"
#include "shell/SaveFile.h"
#include "support/SaveText.h"
#include "support/BarePlatform.h"
#include "support/ChannelFixture.h"
#include "support/FakeEventManager.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using progress_test::ProgressTest;
using support::Captured;
using support::ClearCaptured;

// Missions are named "G<group>M<mission>" in the first set, "S<set>G<group>M<mission>" in later
// sets, balloon missions "B<n>"; each has a card, a hazards file and two set-up lines.
std::string Design(std::vector<std::vector<int>> const& sets, int const balloons) {
    // Every design starts with an XML declaration and a top-level `<notes/>` element that is
    // neither a group list nor the balloon list, so each design the tests write carries an element
    // that the mission reader has to pass over.
    std::string text = "<?xml version=\"1.0\"?>\n<notes/>\n";
    for (std::size_t s = 0; s < sets.size(); ++s) {
        // The set index s counts from 0, so the first set gets no prefix and the second gets "S2".
        // For example, sets {{2, 0, 1}, {1}} name G1M1, G1M2, G3M1 and S2G1M1.
        std::string const prefix = s == 0 ? "" : "S" + std::to_string(s + 1);
        text += "<mission_group>\n";
        for (std::size_t g = 0; g < sets[s].size(); ++g) {
            // Group tags are numbered from 1, and a group with zero missions is still written as
            // an empty `<groupN>`. That keeps the group numbers of later groups in place, and it
            // is why States shows such a group as an empty slot, as in "11||0".
            text += " <group" + std::to_string(g + 1) + ">\n";
            for (int m = 1; m <= sets[s][g]; ++m) {
                std::string const name =
                    prefix + "G" + std::to_string(g + 1) + "M" + std::to_string(m);
                // For G1M2 this writes `<G1M2 adventure_card="card_G1M2" hazards="h_G1M2.xml">`
                // with two setup_dialog children around a `<note vo="x"/>`. The tests expect
                // exactly two set-up lines, so the note child is not counted as one.
                text += "  <" + name + " adventure_card=\"card_" + name + "\" hazards=\"h_" + name +
                        ".xml\"><setup_dialog vo=\"VO_" + name + "_1\"/><note vo=\"x\"/>" +
                        "<setup_dialog vo=\"VO_" + name + "_2\"/></" + name + ">\n";
            }
            text += " </group" + std::to_string(g + 1) + ">\n";
        }
        text += "</mission_group>\n";
    }
    // The balloon list is always written, even when balloons is 0, so a design without balloon
    // missions still has an empty `<balloon_missions>` element.
    text += "<balloon_missions>\n";
    for (int b = 1; b <= balloons; ++b) {
        // Balloon entries carry only a hazards attribute and no card, which is why the first test
        // expects a null adventure card for B2.
        text += "  <B" + std::to_string(b) + " hazards=\"h_B" + std::to_string(b) + ".xml\"/>\n";
    }
    return text + "</balloon_missions>\n";
}

// "11|00/0": each group's states (sets split by ';'), then the balloon missions' after '/'.
std::string States(MissionSystem const& missions) {
    // Each mission's m_eState is written as its integer value, and the tests read 0 as locked, 1
    // as open and 2 as complete. Groups are walked by index and sets in list order, so the string
    // follows design order.
    std::string text;
    for (Wug::ListIterator it = missions.m_lMissionSets.First(); !it.IsEnd(); ++it) {
        auto const* const set = static_cast<MissionSystem::MissionSet const*>(*it);
        // The ';' goes before every set except the first one that wrote text, giving "11||0;1" for
        // two sets.
        if (!text.empty()) {
            text += ";";
        }
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            // The '|' separates groups. An empty group adds only its separator, so {2, 0, 1} gives
            // "11||0" and not a stray digit.
            text += g == 0 ? "" : "|";
            for (unsigned m = 0; m < set->m_lGroups[g]->m_lMissions.m_uiCount; ++m) {
                text += std::to_string(set->m_lGroups[g]->m_lMissions[m]->m_eState);
            }
        }
    }
    // The '/' is appended even when there are no sets, so an empty design gives "/". The balloon
    // states follow it in list order.
    text += "/";
    for (Wug::ListIterator it = missions.m_lBalloonMissions.First(); !it.IsEnd(); ++it) {
        text += std::to_string(static_cast<MissionSystem::Mission const*>(*it)->m_eState);
    }
    return text;
}

// Each group's unlock flag, "1|0" with sets split by ';'.
std::string Unlocks(MissionSystem const& missions) {
    // Uses the same separators as States but with one digit per group, its m_bUnlocked flag, so
    // {2, 0, 1} with only the first group open reads "1|0|0".
    std::string text;
    for (Wug::ListIterator it = missions.m_lMissionSets.First(); !it.IsEnd(); ++it) {
        auto const* const set = static_cast<MissionSystem::MissionSet const*>(*it);
        text += text.empty() ? "" : ";";
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            text += std::string(g == 0 ? "" : "|") + (set->m_lGroups[g]->m_bUnlocked ? "1" : "0");
        }
    }
    return text;
}

// StartMission leaves the current mission unchanged for an unknown name (see the second test). So
// Complete with a name that is not in the design completes whatever mission was current before.
void Complete(MissionSystem& missions, std::string const& name) {
    missions.StartMission(name.c_str());
    missions.MissionComplete();
}

// Writes one character per entry of m_abMissionNotice, in array order. The cases below use four
// entries: indexes 0 and 1 are set as later groups open, and indexes 2 and 3 are set as balloon
// missions B1 and B2 open.
std::string Notices(GameData const& data) {
    std::string text;
    for (bool const notice : data.m_abMissionNotice) {
        text += notice ? '1' : '0';
    }
    return text;
}

class MissionTest : public ProgressTest {
protected:
    // Starts the model manager and writes a one-plane mesh as "plane.pod" plus a model file that
    // points to it, so Bind can build real actors from "plane.xml". Pinning SaveWriter::s_pRandom
    // to 4242 makes the save's seal values fixed, which lets the save test compare against
    // Save(..., 4242, 4242).
    void SetUp() override {
        grelm::StartService(grelm::kModelManager);
        support::Bytes bytes;
        std::string error;
        ASSERT_TRUE(
            pod::Write(pod::SingleMesh(pod::Plane(1, 1), "plane", "plain", ""), bytes, error))
            << error;
        ASSERT_TRUE(m_title.WriteTitle("plane.pod", bytes));
        WriteTitle("plane.xml", "<model model=\"plane.pod\"/>");
        SaveWriter::s_pRandom = [] { return 4242; };
    }
    // Destroys the actors before stopping the model manager they were loaded through, then puts
    // std::rand back as the save writer's random source so later tests get normal seals.
    void TearDown() override {
        m_aActors.clear();
        grelm::StopService(grelm::kModelManager);
        grelm::StopService(grelm::kMaterialLists);
        SaveWriter::s_pRandom = std::rand;
    }

    // MissionSystem reads this file when it is built, so each test writes its design before
    // constructing a system.
    void WriteDesign(std::vector<std::vector<int>> const& sets, int const balloons) {
        WriteTitle("xml/design/mission_structure.xml", Design(sets, balloons));
    }

    // A hotspot plane named as the mission, at pos, bound to it in zone "Europe".
    scene::Actor* Bind(MissionSystem& missions, char const* const name,
                       math::Vec3D const& pos = {}) {
        // The fixture owns each actor, and the mission system gets only the raw pointer. Each
        // actor therefore lives until TearDown clears m_aActors, which outlasts every
        // MissionSystem made in a test.
        m_aActors.push_back(std::make_unique<scene::Actor>("plane.xml", true));
        scene::Actor* const actor = m_aActors.back().get();
        actor->SetName(name);
        actor->SetPos(pos);
        // Binding in zone "Europe" is what gives a mission its m_szZone. A mission never bound
        // keeps a null zone, as the badge test checks.
        missions.AddMissionActor(actor, "Europe");
        return actor;
    }

    std::string SaveText() const { return ReadProfile("missionsave.save"); }

    support::BarePlatform m_platform;
    std::vector<std::unique_ptr<scene::Actor>> m_aActors;
};

// Design {{2, 0, 1}, {1}} with 2 balloons: the first group of each set starts open, later groups
// and all balloon missions start locked, and the empty middle group shows as "||".
TEST_F(MissionTest, TheDesignFileGivesSetsGroupsMissionsAndBalloons) {
    WriteDesign({{2, 0, 1}, {1}}, 2);
    MissionSystem const missions;
    EXPECT_EQ(States(missions), "11||0;1/00");
    EXPECT_EQ(Unlocks(missions), "1|0|0;1");
    MissionSystem::Mission const* const g1m2 = missions.FindMission("G1M2");
    ASSERT_NE(g1m2, nullptr);
    EXPECT_STREQ(g1m2->m_szAdventureCard, "card_G1M2");
    EXPECT_STREQ(g1m2->m_szHazards, "h_G1M2.xml");
    EXPECT_EQ(g1m2->m_szZone, nullptr);
    EXPECT_EQ(g1m2->m_lSetupDialog.GetCount(), 2);
    EXPECT_STREQ(static_cast<char const*>(*g1m2->m_lSetupDialog.First()), "VO_G1M2_1");
    MissionSystem::Mission const* const b2 = missions.FindMission("B2");
    ASSERT_NE(b2, nullptr);
    EXPECT_TRUE(b2->m_bBalloon);
    EXPECT_EQ(b2->m_szAdventureCard, nullptr);
    EXPECT_EQ(missions.FindMission("g1m2"), nullptr) << "names compare exactly";
    EXPECT_EQ(missions.GetMissionState("nowhere"), kMissionLocked);
    EXPECT_EQ(missions.GetMissionState("G1M1"), kMissionOpen);
    EXPECT_EQ(missions.GetMissionHazards(), nullptr);
    EXPECT_FALSE(missions.CompletedAllMissions());

    // An empty design file yields no sets and no balloons. CompletedAllMissions is then true,
    // because no mission is left incomplete.
    WriteTitle("xml/design/mission_structure.xml", "");
    MissionSystem const none;
    EXPECT_EQ(States(none), "/");
    EXPECT_TRUE(none.CompletedAllMissions());
}

TEST_F(MissionTest, StartingAMissionMakesItCurrentUnlessTheNameIsUnknown) {
    WriteDesign({{1, 1}}, 1);
    MissionSystem missions;
    // Starting the unknown "nowhere" after G2M1 leaves G2M1 current, which the next two checks
    // confirm.
    missions.StartMission("G2M1");
    missions.StartMission("nowhere");
    ASSERT_NE(missions.m_pCurrentMission, nullptr);
    EXPECT_STREQ(missions.m_pCurrentMission->m_szName, "G2M1");
    EXPECT_STREQ(missions.GetMissionHazards(), "h_G2M1.xml");
    // A locked mission is not completed; the current one is cleared all the same.
    missions.MissionComplete();
    EXPECT_EQ(missions.m_pCurrentMission, nullptr);
    // G2M1 stays locked, and no save file appears, so a completion that changes nothing writes
    // nothing.
    EXPECT_EQ(States(missions), "1|0/0");
    EXPECT_FALSE(InProfile("missionsave.save"));
}

// The group unlock rule: how many of group k's missions must be complete for group k+1.
TEST_F(MissionTest, GroupsOpenByTheirPredecessorsCompletions) {
    // Each case gives the group sizes of a single set, the missions to complete in order, the
    // expected States string without balloons, and the expected notice flags.
    struct Case {
        std::vector<int> m_aSizes;
        std::vector<std::string> m_aCompleted;
        char const* m_sStates;
        char const* m_sNotices;
    };
    // In these cases, group k+1 opens once at most one of group k's missions is left incomplete
    // and at least one is complete. So 1 of 1, 1 of 2, 2 of 3 and 4 of 5 open the next group,
    // while 1 of 3 and 3 of 5 do not.
    std::vector<Case> const cases = {
        {{1, 1}, {}, "1|0/", "0000"},
        {{1, 1}, {"G1M1"}, "2|1/", "1000"},
        {{2, 1}, {"G1M2"}, "12|1/", "1000"},
        {{3, 1}, {"G1M1"}, "211|0/", "0000"},
        {{3, 1}, {"G1M1", "G1M3"}, "212|1/", "1000"},
        {{5, 2}, {"G1M1", "G1M2", "G1M3"}, "22211|00/", "0000"},
        {{5, 2}, {"G1M1", "G1M2", "G1M3", "G1M5"}, "22212|11/", "1000"},
        // An empty group never opens the next; the one after the second is a later group.
        {{1, 0, 1}, {"G1M1"}, "2||0/", "1000"},
        {{1, 1, 1}, {"G1M1", "G2M1"}, "2|2|1/", "1100"},
        // Completing the last mission of the last group opens nothing.
        {{1}, {"G1M1"}, "2/", "0000"},
    };
    for (Case const& c : cases) {
        WriteDesign({c.m_aSizes}, 0);
        // Each case must start from no save and no notices. Otherwise the previous case's save
        // would be read back by name and its notice flags would carry over.
        MissionSystem::ClearSaveData();
        std::fill(std::begin(m_data.m_abMissionNotice), std::end(m_data.m_abMissionNotice), false);
        MissionSystem missions;
        for (std::string const& name : c.m_aCompleted) {
            Complete(missions, name);
        }
        EXPECT_EQ(States(missions), c.m_sStates) << ::testing::PrintToString(c.m_aSizes);
        EXPECT_EQ(Notices(m_data), c.m_sNotices) << ::testing::PrintToString(c.m_aSizes);
    }
}

// A group whose predecessor already qualifies (here from a save of an earlier design that had
// no second group) opens with the next completion, in every set, in one call.
TEST_F(MissionTest, OneCompletionOpensEveryQualifyingGroup) {
    // The save marks S2G1M1 complete and stores no entries for the first set's second group, which
    // is what a save of a design without that group would hold. With {{1, 1}, {1, 1}}, S2's first
    // group already qualifies, so completing G1M1 opens G2 and S2G2 together, while the notice
    // flags show only "1000".
    WriteProfile(
        "missionsave.save",
        Save("savegame", Line("bGroupState", "1") + Line("strMissionName", "S2G1M1") +
                             Line("uiMissionState", "2") + Line("m_uiBalloonMissionCounter", "0")));
    WriteDesign({{1, 1}, {1, 1}}, 0);
    MissionSystem missions;
    EXPECT_EQ(States(missions), "1|0;2|0/");
    Complete(missions, "G1M1");
    EXPECT_EQ(States(missions), "2|1;2|1/");
    EXPECT_EQ(Notices(m_data), "1000");
}

// Nine missions in one group and two balloons. The counter steps 1, 2, 0, and each wrap to 0 opens
// the next locked balloon mission. Completing B1 itself leaves the counter where it is.
TEST_F(MissionTest, EveryThirdNonBalloonCompletionOpensTheNextBalloonMission) {
    WriteDesign({{9}}, 2);
    MissionSystem missions;
    struct Step {
        char const* m_sComplete;
        char const* m_sStates;
        unsigned m_uiCounter;
        char const* m_sNotices;
    };
    // Tracing it: G1M3 is the third completion, so B1 opens and notice 2 is set. G1M6 is the
    // sixth, so B2 opens and notice 3 is set. G1M9 wraps the counter to 0 again but finds no
    // locked balloon left.
    std::vector<Step> const steps = {
        {"G1M1", "211111111/00", 1, "0000"},
        {"G1M2", "221111111/00", 2, "0000"},
        {"G1M3", "222111111/10", 0, "0010"},
        {"B1", "222111111/20", 0, "0010"},
        {"G1M4", "222211111/20", 1, "0010"},
        {"G1M5", "222221111/20", 2, "0010"},
        {"G1M6", "222222111/21", 0, "0011"},
        {"G1M7", "222222211/21", 1, "0011"},
        {"G1M8", "222222221/21", 2, "0011"},
        // Every balloon mission is open: a third completion opens nothing.
        {"G1M9", "222222222/21", 0, "0011"},
    };
    for (Step const& step : steps) {
        Complete(missions, step.m_sComplete);
        EXPECT_EQ(States(missions), step.m_sStates) << step.m_sComplete;
        EXPECT_EQ(missions.m_uiBalloonMissionCounter, step.m_uiCounter) << step.m_sComplete;
        EXPECT_EQ(Notices(m_data), step.m_sNotices) << step.m_sComplete;
    }
    EXPECT_FALSE(missions.CompletedAllMissions());
    // B2 was opened by G1M6, so completing it finishes every mission and CompletedAllMissions
    // turns true.
    Complete(missions, "B2");
    EXPECT_TRUE(missions.CompletedAllMissions());
    // The stub badge system never awards, so the finale's flag stays clear.
    EXPECT_FALSE(missions.m_bAllMissionsDone);
}

// Completing a mission again changes nothing, saves nothing and only clears the current one.
TEST_F(MissionTest, CompletingACompleteMissionOnlyClearsTheCurrentMission) {
    WriteDesign({{1, 1}}, 1);
    MissionSystem missions;
    Complete(missions, "G1M1");
    // The first completion writes the save. ClearSaveData then removes it, so the later check can
    // tell whether the second completion wrote anything.
    std::string const saved = SaveText();
    MissionSystem::ClearSaveData();
    Complete(missions, "G1M1");
    EXPECT_EQ(missions.m_pCurrentMission, nullptr);
    EXPECT_EQ(States(missions), "2|1/0");
    // The counter stays at 1 from the first completion, because completing a complete mission does
    // not count again.
    EXPECT_EQ(missions.m_uiBalloonMissionCounter, 1u);
    EXPECT_FALSE(InProfile("missionsave.save"));
    EXPECT_NE(saved.find("uiMissionState value=\"2\""), std::string::npos);
}

TEST_F(MissionTest, TheAllOpenCheatOpensEveryMissionAndNeitherSavesNorNotifies) {
    // With the cheat set, the saved state 0 for G1M1 and B1 still reads as open, and every group
    // reads as unlocked.
    m_data.m_bAllMissionsOpen = true;
    WriteProfile(
        "missionsave.save",
        Save("savegame", Line("bGroupState", "1") + Line("strMissionName", "G1M1") +
                             Line("uiMissionState", "0") + Line("strMissionName", "B1") +
                             Line("uiMissionState", "0") + Line("m_uiBalloonMissionCounter", "0")));
    WriteDesign({{1, 2}}, 1);
    MissionSystem missions;
    EXPECT_EQ(States(missions), "1|11/1") << "a saved 0 reads as open";
    EXPECT_EQ(Unlocks(missions), "1|1");
    // Clearing the save first means the later check proves that completions under the cheat write
    // no file. The "0000" notices show they raise no flags either.
    MissionSystem::ClearSaveData();
    for (char const* const name : {"G1M1", "G2M1", "G2M2"}) {
        Complete(missions, name);
    }
    EXPECT_EQ(States(missions), "2|22/1");
    EXPECT_EQ(Notices(m_data), "0000");
    EXPECT_FALSE(InProfile("missionsave.save"));
    // Unlocking the second group (index 1) of the first set again leaves its already complete
    // missions complete.
    missions.UnlockMissionGroup(
        static_cast<MissionSystem::MissionSet*>(*missions.m_lMissionSets.First()), 1);
    EXPECT_EQ(States(missions), "2|22/1");
}

// The icons of the event manager's globe hotspot records: the record whose actor is the
// mission's; a mission without a hotspot gets the error line when its group opens.
TEST_F(MissionTest, OpeningAndCompletingChangeTheHotspotIcons) {
    WriteDesign({{1, 2}}, 1);
    MissionSystem missions;
    support::FakeEventManager events;
    // This record has no actor and stands for a hotspot that is not a mission. Its icon must stay
    // untouched.
    GlobeHotspot& other = events.AddGlobeHotspot(nullptr, "country");
    GlobeHotspot& g1m1 = events.AddGlobeHotspot(Bind(missions, "G1M1"));
    GlobeHotspot& g2m1 = events.AddGlobeHotspot(Bind(missions, "G2M1"));
    Bind(missions, "G1M1");  // bound again: the later actor is the mission's
    // This record is bound to the actor the mission holds after the second Bind, so only it should
    // receive the completion icon.
    GlobeHotspot& g1m1Again = events.AddGlobeHotspot(missions.FindMission("G1M1")->m_pActor);
    ClearCaptured();
    Complete(missions, "G1M1");
    EXPECT_STREQ(g1m1Again.m_szMaterial, "Icon_Mission_Complete");
    EXPECT_STREQ(g1m1Again.m_szHighlightMaterial, "Icon_Mission_Complete_Lit");
    // The record of G1M1's first actor keeps an empty material, because only the mission's current
    // actor is matched.
    EXPECT_STREQ(g1m1.m_szMaterial, "");
    // Completing G1M1 opens the second group, so G2M1's record switches to the open-mission icon.
    // G2M2 was never bound, so it produces the error line checked below.
    EXPECT_STREQ(g2m1.m_szMaterial, "Icon_Mission");
    EXPECT_STREQ(g2m1.m_szHighlightMaterial, "Icon_Mission_Lit");
    EXPECT_STREQ(other.m_szMaterial, "");
    EXPECT_NE(Captured().find("Error: UnlockMissionGroup() - The Mission Group holds mission(s) "
                              "that dont belong to hotspot(s)\n"),
              std::string::npos)
        << "G2M2 has no hotspot";
    EXPECT_STREQ(missions.FindMission("G1M1")->m_szZone, "Europe");

    // Without the globe's list, or without a manager, the icon is not changed.
    events.m_plGlobeHotspots = nullptr;
    ClearCaptured();
    Complete(missions, "G2M1");
    EXPECT_STREQ(g2m1.m_szMaterial, "Icon_Mission");
    EXPECT_NE(Captured().find("no event manager, icon of G2M1 not changed"), std::string::npos);
    // RemoveMissionActors drops every mission's actor pointer; the actors themselves stay owned by
    // the fixture.
    missions.RemoveMissionActors();
    EXPECT_EQ(missions.FindMission("G1M1")->m_pActor, nullptr);
}

TEST_F(MissionTest, TheSaveHoldsEveryStateInDesignOrderAndReadsBack) {
    WriteDesign({{1, 2}, {1}}, 2);
    {
        MissionSystem missions;
        Complete(missions, "G1M1");
        Complete(missions, "G2M2");
    }
    // The save lists, per group in design order, a bGroupState line followed by the name and state
    // pair of each mission. The balloon pairs come next, and the balloon counter is last. Its
    // value of 2 comes from two non-balloon completions.
    EXPECT_EQ(support::Unsealed(SaveText()),
              Save("savegame",
                   Line("bGroupState", "1") + Line("strMissionName", "G1M1") +
                       Line("uiMissionState", "2") + Line("bGroupState", "1") +
                       Line("strMissionName", "G2M1") + Line("uiMissionState", "1") +
                       Line("strMissionName", "G2M2") + Line("uiMissionState", "2") +
                       Line("bGroupState", "1") + Line("strMissionName", "S2G1M1") +
                       Line("uiMissionState", "1") + Line("strMissionName", "B1") +
                       Line("uiMissionState", "0") + Line("strMissionName", "B2") +
                       Line("uiMissionState", "0") + Line("m_uiBalloonMissionCounter", "2"),
                   4242, 4242));
    MissionSystem missions;
    EXPECT_EQ(States(missions), "2|12;1/00");
    EXPECT_EQ(missions.m_uiBalloonMissionCounter, 2u);
    // This is the third non-balloon completion, so the counter wraps and B1 opens, which the
    // temporary system then reads back as "2|22;1/10".
    Complete(missions, "G2M1");
    EXPECT_EQ(States(MissionSystem()), "2|22;1/10");
}

TEST_F(MissionTest, AnActivePackHasASaveOfItsOwn) {
    WriteDesign({{1, 1}}, 0);
    // The temporary system is destroyed at the end of the statement, after completing G1M1 into
    // the base save.
    Complete(*std::make_unique<MissionSystem>(), "G1M1");
    std::string const base = SaveText();
    std::string const pack = ActivatePack();
    // The pack has neither a save nor a design yet, so the title's design loads fresh and the base
    // save is not read.
    EXPECT_EQ(States(MissionSystem()), "1|0/") << "no pack save yet; no pack design: the title's";
    // The pack's design lives directly under the pack's "xml/" folder, not under "xml/design/".
    ASSERT_TRUE(support::WriteFile(pack + "/xml/mission_structure.xml", Design({{2}}, 0)));
    {
        MissionSystem missions;
        EXPECT_EQ(States(missions), "11/");
        Complete(missions, "G1M2");
    }
    EXPECT_EQ(States(MissionSystem()), "12/");
    EXPECT_TRUE(InProfile("missionsave.save_expan_1"));
    // Progress made with the pack goes to missionsave.save_expan_1, and the base save keeps its
    // earlier text byte for byte.
    EXPECT_EQ(SaveText(), base);
    // Clearing the pack folder with delete[] brings the base design and the base save back,
    // showing G1M1 still complete.
    delete[] m_data.m_szPackDir;
    m_data.m_szPackDir = nullptr;
    EXPECT_EQ(States(MissionSystem()), "2|1/");
}

// Saves are matched to the design by mission name: reordered entries, missions added to or
// removed from the design, and missing entries keep every state the file holds. (Each save ends
// with the balloon counter, as the writer writes it, where the case does not place it.)
TEST_F(MissionTest, SavedStatesAreFoundByNameWhateverTheDesignOrder) {
    // Builds the name and state pair that the save writer puts out for one mission.
    auto const pair = [](std::string const& name, char const* state) {
        return Line("strMissionName", name) + Line("uiMissionState", state);
    };
    struct Case {
        char const* m_sWhat;
        std::vector<int> m_aSizes;
        std::string m_sLines;
        char const* m_sStates;
        char const* m_sUnlocks;
    };
    std::vector<Case> const cases = {
        {"reordered entries",
         {2, 1},
         Line("bGroupState", "1") + pair("G2M1", "1") + pair("G1M2", "2") + pair("G1M1", "1") +
             pair("B1", "1") + Line("m_uiBalloonMissionCounter", "1"),
         "12|1/1",
         "1|1"},
        {"reordered groups",
         {1, 1, 1},
         Line("bGroupState", "1") + pair("G1M1", "2") + Line("bGroupState", "0") +
             pair("G3M1", "0") + Line("bGroupState", "1") + pair("G2M1", "1"),
         "2|1|0/0",
         "1|1|0"},
        {"a mission added to an open group",
         {1, 2},
         Line("bGroupState", "1") + pair("G1M1", "2") + Line("bGroupState", "1") +
             pair("G2M1", "2"),
         "2|21/0",
         "1|1"},
        {"a mission added to a locked group",
         {1, 2},
         Line("bGroupState", "1") + pair("G1M1", "1") + Line("bGroupState", "0") +
             pair("G2M1", "0"),
         "1|00/0",
         "1|0"},
        {"a mission removed from the design",
         {1, 1},
         Line("bGroupState", "1") + pair("G1M1", "2") + pair("G1M0", "2") +
             Line("bGroupState", "1") + pair("G2M1", "2"),
         "2|2/0",
         "1|1"},
        {"a group removed from the design",
         {1, 1},
         Line("bGroupState", "1") + pair("G1M1", "2") + Line("bGroupState", "1") +
             pair("G0M1", "2") + Line("bGroupState", "1") + pair("G2M1", "1"),
         "2|1/0",
         "1|1"},
        // A saved open mission moved into a group the file saved as locked.
        {"an open mission in a group saved locked",
         {1, 2},
         Line("bGroupState", "1") + pair("G1M1", "1") + Line("bGroupState", "0") +
             pair("G2M2", "1"),
         "1|11/0",
         "1|1"},
        {"missing entries", {2, 1}, Line("bGroupState", "1") + pair("G1M2", "2"), "12|0/0", "1|0"},
        // A name saved twice: its first entry counts.
        {"a name saved twice", {1}, pair("G1M1", "2") + pair("G1M1", "1"), "2/0", "1"},
    };
    // A save without the counter line counts as damaged in the next test, so each case gets a
    // counter of 0 unless its lines already hold one.
    std::string const counter = "m_uiBalloonMissionCounter";
    for (Case const& c : cases) {
        WriteDesign({c.m_aSizes}, 1);
        bool const counted = c.m_sLines.find(counter) != std::string::npos;
        WriteProfile("missionsave.save",
                     Save("savegame", c.m_sLines + (counted ? "" : Line(counter, "0"))));
        MissionSystem const missions;
        EXPECT_EQ(States(missions), c.m_sStates) << c.m_sWhat;
        EXPECT_EQ(Unlocks(missions), c.m_sUnlocks) << c.m_sWhat;
        // A save that only differs from the design is kept, not deleted, unlike the damaged files
        // of the next test.
        EXPECT_TRUE(InProfile("missionsave.save")) << c.m_sWhat;
    }
    // The counter line may come before the pairs and is still read.
    WriteProfile("missionsave.save",
                 Save("savegame", Line("m_uiBalloonMissionCounter", "2") + pair("G1M1", "1")));
    EXPECT_EQ(MissionSystem().m_uiBalloonMissionCounter, 2u);
}

// A damaged file changes nothing and costs only itself: the other packs' files stay.
TEST_F(MissionTest, ADamagedSaveChangesNothingAndDeletesOnlyItself) {
    WriteDesign({{1, 1}}, 1);
    // With the pack active, the save in play is missionsave.save_expan_1, while _expan_2 and the
    // base save belong to other profiles of the same name.
    ActivatePack();
    std::string const lines = Line("bGroupState", "1") + Line("strMissionName", "G1M1") +
                              Line("uiMissionState", "2") + Line("bGroupState", "1") +
                              Line("strMissionName", "G2M1") + Line("uiMissionState", "1") +
                              Line("m_uiBalloonMissionCounter", "2");
    std::string const pair = Line("bGroupState", "1") + Line("strMissionName", "G1M1") +
                             Line("uiMissionState", "2") + Line("bGroupState", "1");
    std::string const counter = Line("m_uiBalloonMissionCounter", "2");
    // The damaged texts include a wrong seal, a wrong root name, a zero seal, a file cut to 150
    // characters, broken pairs, a missing or doubled counter, and keys in the wrong case.
    for (std::string const& text :
         {Save("savegame", lines, 3, 4), Save("savecards", lines), Save("savegame", lines, 0, 0),
          Save("savegame", lines).substr(0, 150),
          // A name without its state, a state without its value, a state without its name.
          Save("savegame", pair + Line("strMissionName", "G2M1") + counter),
          Save("savegame",
               pair + Line("strMissionName", "G2M1") + "\t\t<uiMissionState/>\n" + counter),
          Save("savegame", pair + Line("uiMissionState", "1") + counter),
          // No balloon counter, or two.
          Save("savegame", pair), Save("savegame", lines + counter),
          // Keys not as the writer writes them.
          Save("savegame",
               Line("STRMISSIONNAME", "G1M1") + Line("uimissionstate", "2") + counter)}) {
        // All three files are rewritten on each pass so that the deletion of _expan_1 can be
        // checked every time while the other two survive.
        WriteProfile("missionsave.save_expan_1", text);
        WriteProfile("missionsave.save_expan_2", Save("savegame", lines));
        WriteProfile("missionsave.save", Save("savegame", lines));
        ClearCaptured();
        MissionSystem const missions;
        EXPECT_EQ(States(missions), "1|0/0") << text;
        EXPECT_EQ(missions.m_uiBalloonMissionCounter, 0u);
        EXPECT_FALSE(InProfile("missionsave.save_expan_1")) << text;
        EXPECT_TRUE(InProfile("missionsave.save_expan_2"));
        EXPECT_TRUE(InProfile("missionsave.save"));
        EXPECT_NE(Captured().find("missionsave.save_expan_1 is deleted"), std::string::npos)
            << Captured();
    }
    // An empty file is reported as CORRUPT and also leaves the fresh states.
    WriteProfile("missionsave.save_expan_1", "");
    ClearCaptured();
    EXPECT_EQ(States(MissionSystem()), "1|0/0");
    EXPECT_NE(Captured().find("MissionSystem::Load() missionsave CORRUPT"), std::string::npos);
    // ClearSaveData removes the base save and both pack saves.
    MissionSystem::ClearSaveData();
    for (char const* const name :
         {"missionsave.save", "missionsave.save_expan_1", "missionsave.save_expan_2"}) {
        EXPECT_FALSE(InProfile(name)) << name;
    }
}

TEST_F(MissionTest, TheNearestMissionIsTheClosestShownOpenGroupMissionElseBalloon) {
    WriteDesign({{3, 1}}, 2);
    MissionSystem missions;
    // The globe is shifted by (10, 0, 0). The found position is the bound actor's position plus
    // this shift, so G1M2 at (0, 0, 2) comes back as (10, 0, 2).
    math::Matrix4 globe;
    globe.SetTranslation({10, 0, 0});
    ClearCaptured();
    // With no mission bound, the zero vector is returned and no "Nearest Mission" line is logged.
    EXPECT_EQ(missions.FindNearestMission({1, 1, 1}, globe), math::Vec3D())
        << "no mission is bound";
    EXPECT_EQ(Captured().find("Nearest Mission"), std::string::npos);

    Bind(missions, "G1M1", {0, 0, 5});
    Bind(missions, "G1M2", {0, 0, 2});
    // G1M3 is hidden, G2M1's group is locked and both balloon missions are locked. That leaves
    // only G1M1 at distance 5 and G1M2 at distance 2 from (10, 0, 0), so G1M2 wins.
    Bind(missions, "G1M3", {0, 0, 1})->m_bVisible = false;
    Bind(missions, "G2M1", {0, 0, 0});  // locked
    Bind(missions, "B1", {0, 0, 0});
    Bind(missions, "B2", {0, 0, 3});
    ClearCaptured();
    EXPECT_EQ(missions.FindNearestMission({10, 0, 0}, globe), math::Vec3D(10, 0, 2));
    EXPECT_EQ(Captured(), "Nearest Mission: G1M2\n");
    // Of equal distances the first stays.
    EXPECT_EQ(missions.FindNearestMission({10, 0, 3.5}, globe), math::Vec3D(10, 0, 5));

    // With no group mission open and shown, the open balloon missions count.
    missions.FindMission("G1M1")->m_eState = kMissionComplete;
    missions.FindMission("G1M2")->m_pActor->m_bVisible = false;
    missions.FindMission("B2")->m_eState = kMissionOpen;
    ClearCaptured();
    EXPECT_EQ(missions.FindNearestMission({10, 0, 0}, globe), math::Vec3D(10, 0, 3));
    EXPECT_EQ(Captured(), "Nearest Mission: B2\n");
}

// A mission no hotspot carries has no zone: its completion reports none to the badges.
TEST_F(MissionTest, AMissionWithoutZoneCompletesWithNoZone) {
    WriteDesign({{1, 1}}, 0);
    BadgeSystem badges;
    // The stack BadgeSystem stands in as the instance so the completion reaches it. The instance
    // is cleared before the scope ends, so nothing later reaches the destroyed object.
    BadgeSystem::m_pInstance = &badges;
    MissionSystem missions;
    EXPECT_EQ(missions.FindMission("G1M1")->m_szZone, nullptr);
    Complete(missions, "G1M1");
    BadgeSystem::m_pInstance = nullptr;
    EXPECT_EQ(States(missions), "2|1/");
}

// Without the badge system, the logger or the game data the steps that need them are skipped.
TEST_F(MissionTest, MissingSystemsSkipTheirSteps) {
    WriteDesign({{1, 1}}, 0);
    {
        MissionSystem missions;
        ClearCaptured();
        // Without a badge system the completion still changes state and writes the save; only the
        // badge count is skipped and logged.
        Complete(missions, "G1M1");
        EXPECT_NE(Captured().find("no badge system, completion of G1M1 not counted"),
                  std::string::npos);
        EXPECT_TRUE(InProfile("missionsave.save"));
    }
    MissionSystem::ClearSaveData();
    std::fill(std::begin(m_data.m_abMissionNotice), std::end(m_data.m_abMissionNotice), false);
    // With the game data gone, completing a mission raises no notice flags and the set-up lines
    // are not played. The save is still written, as the last check shows.
    GameData::s_pData = nullptr;
    {
        MissionSystem missions;
        Complete(missions, "G1M1");
        ClearCaptured();
        missions.PlayMissionDialog("G1M1");
        EXPECT_NE(Captured().find("no game data, lines of G1M1 not played"), std::string::npos);
        EXPECT_EQ(States(missions), "2|1/");
    }
    // The data pointer is restored before the notice check and before the fixture's teardown uses
    // it.
    GameData::s_pData = &m_data;
    EXPECT_EQ(Notices(m_data), "0000");
    EXPECT_EQ(States(MissionSystem()), "2|1/") << "saved without the game data too";
}

// Every mission of the sample title deals a card the sample's catalogue has.
TEST_F(MissionTest, TheSampleMissionsNameCardsOfTheSample) {
    // Copies the sample design and card catalogue from the source tree into the scratch title, so
    // both are read from the title as the game would read them.
    for (char const* const file : {"mission_structure.xml", "adventurecards.xml"}) {
        WriteTitle(std::string("xml/design/") + file,
                   support::ReadText(std::string(GT_DATA_SOURCE_DIR "xml/design/") + file));
    }
    AdventureCards const cards;
    MissionSystem const missions;
    EXPECT_EQ(States(missions), "11|000|0/00");
    int checked = 0;
    for (Wug::ListIterator it = missions.m_lMissionSets.First(); !it.IsEnd(); ++it) {
        auto const* const set = static_cast<MissionSystem::MissionSet const*>(*it);
        for (unsigned g = 0; g < set->m_lGroups.m_uiCount; ++g) {
            for (unsigned m = 0; m < set->m_lGroups[g]->m_lMissions.m_uiCount; ++m) {
                MissionSystem::Mission const* const mission = set->m_lGroups[g]->m_lMissions[m];
                // Every mission's card has to resolve in the sample catalogue, and every mission
                // has to have at least one set-up line.
                EXPECT_NE(cards.GetCard(mission->m_szAdventureCard), nullptr) << mission->m_szName;
                EXPECT_FALSE(mission->m_lSetupDialog.IsEmpty()) << mission->m_szName;
                ++checked;
            }
        }
    }
    // Six missions in all: the sample's group sizes 2, 3 and 1 from the States string above.
    EXPECT_EQ(checked, 6);
}

// ---- The set-up lines, heard through the sound channels ----

class MissionDialogTest : public audiotest::ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        // All three sound switches are turned on before the channels are set up, so effects and
        // voice lines actually play.
        m_data.m_bMusicOn = m_data.m_bVoiceOn = m_data.m_bSFXOn = true;
        m_data.SetUpSoundChannels();
        std::string const design = Design({{1, 1}}, 0);
        ASSERT_TRUE(
            m_title.WriteTitle("xml/design/mission_structure.xml", design.data(), design.size()));
        // Without a sound-id table every id plays as the file of its own name.
        for (char const* const id :
             {"MM_GEN_MMICON_SFX_002", "MM_GEN_MMICON_SFX_003", "MM_GEN_MISSN_DONE_001",
              "MM_GEN_MISSN_DONE_002", "VO_G1M1_1", "VO_G1M1_2", "EARLIER"}) {
            // Each id is written as a short tone of 0.05 seconds under its own name, so the
            // channel checks can name what played.
            Tone(id, 0.05);
        }
    }
    void TearDown() override {
        m_data.StopAllSound();
        m_data.CleanUp();
        ChannelTest::TearDown();
    }

    std::string EffectPlaying() const {
        // Returns the file of the first effect channel that is playing, or an empty string when
        // none is.
        for (audio::Sound const& channel : m_data.m_acSFX) {
            std::string const file = Playing(channel.GetChannel());
            if (!file.empty()) {
                return file;
            }
        }
        return "";
    }

    GameData m_data;
};

TEST_F(MissionDialogTest, AnOpenMissionPlaysTheIconEffectAndItsLinesInOrder) {
    auto missions = std::make_unique<MissionSystem>();
    // A voice line already playing must be stopped by the mission dialog, so the voice channel
    // then plays only the two set-up lines.
    m_data.PlayDialogueByID("EARLIER", false);
    missions->PlayMissionDialog("G1M1");
    EXPECT_EQ(EffectPlaying(), "MM_GEN_MMICON_SFX_002");
    // Over 60 frames the voice channel plays both set-up lines in design order, after the
    // open-mission icon effect.
    EXPECT_EQ(PlaysOn(m_data.m_cVoice.GetChannel(), 60),
              (std::vector<std::string>{"VO_G1M1_1", "VO_G1M1_2"}))
        << "the earlier line is stopped";
    m_data.StopAllSound();
    Frames(2);
    // A locked mission and an unknown name play neither an effect nor a line.
    missions->PlayMissionDialog("G2M1");
    missions->PlayMissionDialog("nowhere");
    Frames(2);
    EXPECT_EQ(EffectPlaying(), "") << "locked or unknown: nothing";
    EXPECT_EQ(Playing(m_data.m_cVoice.GetChannel()), "");
    // The system is released before TearDown stops the sound and cleans up the game data.
    missions.reset();
}

TEST_F(MissionDialogTest, ACompleteMissionPlaysADoneLineByChance) {
    MissionSystem missions;
    missions.StartMission("G1M1");
    missions.MissionComplete();
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        // Seeding twice with the same value makes the first rand() call predict the done line, on
        // the premise that choosing the line is the dialog's first rand() call: odd gives
        // DONE_001, even gives DONE_002.
        std::srand(seed);
        char const* const expected =
            std::rand() % 2 != 0 ? "MM_GEN_MISSN_DONE_001" : "MM_GEN_MISSN_DONE_002";
        std::srand(seed);
        missions.PlayMissionDialog("G1M1");
        // A complete mission plays the completion icon effect SFX_003 instead of the open icon,
        // and one done line instead of its set-up lines.
        EXPECT_EQ(EffectPlaying(), "MM_GEN_MMICON_SFX_003");
        EXPECT_EQ(PlaysOn(m_data.m_cVoice.GetChannel(), 60), std::vector<std::string>{expected});
        m_data.StopAllSound();
        Frames(2);
    }
}

}  // namespace
