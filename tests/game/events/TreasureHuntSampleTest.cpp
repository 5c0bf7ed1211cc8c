// The treasure hunts of the sample title, built by the event manager from the sample events
// file: every target names a place that the hunt's world has (Europe's land hotspots in explorer
// mode, the quiz globe's hotspots and zone titles in quiz mode), a single-answer hunt has the
// fact screen of its answer, and the timed hunt on Europe's land view looks like
// golden/treasure_hunt.png.
#include "StatsFixture.h"

#include "core/TextTable.h"
#include "events/EventManager.h"
#include "events/TreasureHunt.h"
#include "io/IO_File.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <set>
#include <string>
#include <vector>

namespace statstest {
namespace {

// The treasures Europe's hotspots file names for the markers that explorer mode places; each
// is the activator of a hunt.
char const* const kEuropeTreasures[] = {"Golden Crown", "Viking Coin", "Silver Key"};
constexpr char kGlobeQuiz[] = "Globe Symbols";

class TreasureHuntSampleTest : public StatsTest {
protected:
    void TearDown() override {
        m_pManager.reset();
        StatsTest::TearDown();
    }

    // Europe's land view of the sample title in the mode, entered, its icons faded in.
    void SampleEurope(int const mode) {
        m_data.m_iGameMode = mode;
        m_data.m_bFirstTimeExplorerMode = false;
        m_data.m_bFirstTimeQuizMode = false;
        m_data.ParseIconsFromXml();
        BuildPlaneAndPoints();
        BuildZone("Europe", 12);
        ASSERT_TRUE(Enter());
        Step(130);
        m_pManager = std::make_unique<EventManager>();
        m_pManager->m_plLandHotspots = &m_pZone->m_lHotspots;
        m_pManager->m_plLandTiles = &m_pZone->m_lTiles;
    }

    // The activator's hunt, expanded and entered as the world starts it; null when the front
    // event is none or no hunt.
    TreasureHunt* StartHunt(char const* const activator) {
        if (!m_pManager->FindEvents(activator, 1) || m_pManager->m_lEventQueue.IsEmpty()) {
            return nullptr;
        }
        Event* const front = static_cast<Event*>(*m_pManager->m_lEventQueue.First());
        return front->GetKind() == TreasureHunt::kKind ? static_cast<TreasureHunt*>(front)
                                                       : nullptr;
    }

    static std::vector<TreasureHunt::tTarget const*> Targets(TreasureHunt const& hunt) {
        std::vector<TreasureHunt::tTarget const*> targets;
        for (Wug::ListIterator it = hunt.m_lTargets.First(); !it.IsEnd(); ++it) {
            targets.push_back(static_cast<TreasureHunt::tTarget const*>(*it));
        }
        return targets;
    }

    // One frame of the game state: the world's land view, then the events.
    void GameFrame() {
        Halvorin::Vask::HostAdvanceAudioClock(1000000 / 60);
        audio::SoundManager::Update(kFrame);
        Step();
        m_pManager->Process(kFrame);
    }

    // The land view with the events over it, in the game state's order.
    capture::Image DrawGame() const {
        return support::DrawFrame([this] {
            m_pZone->Render();
            m_pPoints->Render();
            m_pZone->RenderHazards();
            m_pManager->Render();
            m_pPoints->RenderPointsBox();
            m_pCompass->Render();
        });
    }

    std::unique_ptr<EventManager> m_pManager;
};

// Each explorer hunt asks for places that are on Europe's land in explorer mode, by name or by
// type, and a hunt with a single place to find has that place's fact screen to show.
TEST_F(TreasureHuntSampleTest, EuropesTreasuresHuntForItsPlaces) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    ASSERT_NO_FATAL_FAILURE(SampleEurope(kModeExplorer));
    std::set<std::string> names;
    std::set<std::string> types;
    for (ZoneHotspot const* const hotspot : Hotspots()) {
        if (hotspot->m_pImage->m_bVisible) {
            names.insert(hotspot->m_pImage->GetName());
            types.insert(hotspot->m_szType);
        }
    }
    for (char const* const treasure : kEuropeTreasures) {
        SCOPED_TRACE(treasure);
        TreasureHunt* const hunt = StartHunt(treasure);
        ASSERT_NE(hunt, nullptr);
        std::vector<TreasureHunt::tTarget const*> const targets = Targets(*hunt);
        ASSERT_FALSE(targets.empty());
        for (TreasureHunt::tTarget const* const target : targets) {
            EXPECT_EQ((target->m_bIsType ? types : names).count(target->m_sName), 1u)
                << target->m_sName;
            EXPECT_NE(target->m_sDialog, nullptr) << target->m_sName;
        }
        // A single place asked by name has the fact of that place to show once it is found.
        if (hunt->m_bSingleTarget && !targets.front()->m_bIsType) {
            EXPECT_TRUE(m_pManager->FindLayeredEvent(targets.front()->m_sName));
            EXPECT_TRUE(m_pManager->IsCurrentFact());
        }
        m_pManager = std::make_unique<EventManager>();
        m_pManager->m_plLandHotspots = &m_pZone->m_lHotspots;
    }
}

// The globe's quiz asks for globe hotspots and zone titles of the quiz globe, each by its name.
TEST_F(TreasureHuntSampleTest, TheGlobeQuizAsksForPlacesOfTheQuizGlobe) {
    BuildQuiz(0);
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    m_data.m_iGameMode = kModeQuiz;
    m_data.m_bFirstTimeQuizMode = false;
    std::set<std::string> places;
    {
        io::File* const file =
            io::File::Open("xml/design/globe_zones_quizmode.xml", io::File::kReadBinary, false);
        ASSERT_NE(file, nullptr);
        xml::Document const document(file, "globe zones");
        std::vector<xml::Element const*> open = {document.m_pRoot->m_pChild};
        while (!open.empty()) {
            xml::Element const* const element = open.back();
            open.pop_back();
            for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
                 child = element->IterateChildren(child)) {
                if (str::cmp(child->m_pName, "zone") == 0 ||
                    str::cmp(child->m_pName, "hotspot") == 0) {
                    places.insert(child->GetAttribute("name"));
                }
                open.push_back(child);
            }
        }
    }
    m_pManager = std::make_unique<EventManager>();
    TreasureHunt* const hunt = StartHunt(kGlobeQuiz);
    ASSERT_NE(hunt, nullptr);
    EXPECT_EQ(hunt->m_eType, TreasureHunt::TH_FIND_ALL);
    EXPECT_EQ(hunt->m_iQuestions, 3);
    for (TreasureHunt::tTarget const* const target : Targets(*hunt)) {
        EXPECT_FALSE(target->m_bIsType) << target->m_sName;
        EXPECT_EQ(places.count(target->m_sName), 1u) << target->m_sName;
        EXPECT_NE(target->m_sDialog, nullptr) << target->m_sName;
    }
}

// The coin's timed hunt for Europe's children ten seconds in, one child found and a hint asked:
// the timer bar across the top with a third of its fill gone, the radar and the count of one
// found at the bottom left, the compass rose pointing from the centre to the nearest child.
TEST_F(TreasureHuntSampleTest, TheTimedHuntOnEuropesLand) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    ASSERT_NO_FATAL_FAILURE(SampleEurope(kModeExplorer));
    TreasureHunt* const hunt = StartHunt("Viking Coin");
    ASSERT_NE(hunt, nullptr);
    for (int i = 0; i < 60 * 30 && !hunt->m_bTimerRunning; ++i) {
        GameFrame();
    }
    ASSERT_TRUE(hunt->m_bTimerRunning);
    ASSERT_NE(hunt->m_pTimerFluid, nullptr);
    m_pManager->SelectedHotspot("Kids in Amsterdam");
    EXPECT_EQ(hunt->m_iFound, 1);
    for (int i = 0; i < 60 * 10; ++i) {
        GameFrame();
    }
    ASSERT_EQ(hunt->m_iState, TreasureHunt::kStateSearch);
    hunt->Hint();
    for (int i = 0; i < 30; ++i) {
        GameFrame();
    }
    support::ExpectGolden(DrawGame(), GT_GOLDEN_DIR, "treasure_hunt", landview::kTolerance);
}

}  // namespace
}  // namespace statstest
