// The balloon derby on the sample title: the derby mode's race of each region with balloons
// (Europe's from the main menu, and Asia's), built over its zone's land view as the world lends
// it, hangs as many balloons as it asks for; and the Europe race a few seconds in, with balloons
// on the map, the count and the timer bar, looks like golden/derby.png.
#include "StatsFixture.h"

#include "events/Derby.h"
#include "gfx/Sprite.h"
#include "io/IO_File.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <set>
#include <string>

namespace statstest {
namespace {

class DerbySampleTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        m_data.m_iGameMode = kModeDerby;
        m_data.m_bFirstTimeDerby = false;
    }
    void TearDown() override {
        m_pDerby.reset();
        grelm::TextTable::Unload();
        StatsTest::TearDown();
    }

    // The race's derby element of the sample events file: its balloon count and duration.
    static bool ReadRace(char const* const race, unsigned& count, Fixed& duration) {
        xml::Document const document("xml/design/events.xml", false);
        xml::Element const* const events =
            document.m_pRoot != nullptr ? document.m_pRoot->m_pChild : nullptr;
        if (events == nullptr) {
            return false;
        }
        for (xml::Element const* activator = events->IterateChildren(nullptr, "activator");
             activator != nullptr; activator = events->IterateChildren(activator, "activator")) {
            char const* const name = activator->GetAttribute("name");
            if (name == nullptr || str::cmp(name, race) != 0) {
                continue;
            }
            for (xml::Element const* event = activator->IterateChildren(nullptr, "event");
                 event != nullptr; event = activator->IterateChildren(event, "event")) {
                char const* const type = event->GetAttribute("type");
                if (type != nullptr && str::cmp(type, "derby") == 0) {
                    count = static_cast<unsigned>(event->GetAttributeInt("balloon_count"));
                    duration = event->GetAttributeFlt("duration");
                    return true;
                }
            }
        }
        return false;
    }

    // The race over its zone's land view, entered.
    Derby& StartRace(char const* const zone, unsigned const tiles, char const* const race) {
        unsigned count = 0;
        Fixed duration;
        EXPECT_TRUE(ReadRace(race, count, duration)) << race;
        BuildPlaneAndPoints();
        BuildZone(zone, tiles);
        EXPECT_TRUE(Enter());
        m_pDerby =
            std::make_unique<Derby>(count, duration, &m_pZone->m_lHotspots, m_pVehicle.get());
        m_pDerby->Enter();
        m_uiCount = count;
        return *m_pDerby;
    }

    // A frame of the world under the derby, then the derby's.
    bool Play(Derby& derby, unsigned const held = 0) {
        Step(1, kFrame, held);
        return Frame(derby);
    }

    // The land view in the world's order with the derby drawn over the plane, then the points
    // box and the compass.
    capture::Image DrawRace(Derby& derby) const {
        return support::DrawFrame([&] {
            m_pZone->Render();
            m_pPoints->Render();
            m_pVehicle->Render();
            m_pZone->RenderHazards();
            derby.Render();
            m_pPoints->RenderPointsBox();
            m_pCompass->Render();
        });
    }

    std::unique_ptr<Derby> m_pDerby;
    unsigned m_uiCount = 0;
};

// Each race hangs the balloons it asks for, each on its own hotspot, with the count panel's
// numbers and a timer bar whose pictures are in the archive.
TEST_F(DerbySampleTest, EachRaceHangsItsBalloonsOverItsZone) {
    struct Race {
        char const* zone;
        unsigned tiles;
        char const* race;
    };
    for (Race const& race : {Race{"Europe", 12, "eur_balloon"}, Race{"Asia", 15, "asi_balloon"}}) {
        SCOPED_TRACE(race.race);
        ASSERT_TRUE(UseSampleLand(race.zone)) << GT_SAMPLE_DATA_DIR "data.arc";
        Derby& derby = StartRace(race.zone, race.tiles, race.race);
        EXPECT_GT(m_uiCount, 0u);
        EXPECT_EQ(static_cast<unsigned>(derby.m_lBalloons.GetCount()), m_uiCount);
        std::set<std::pair<gui::View*, std::pair<int, int>>> places;
        for (Wug::ListIterator it = derby.m_lBalloons.First(); !it.IsEnd(); ++it) {
            Derby::tBalloon const* const balloon = static_cast<Derby::tBalloon*>(*it);
            places.insert(
                {balloon->m_pParent, {balloon->m_vOffset.x.ToInt(), balloon->m_vOffset.y.ToInt()}});
        }
        EXPECT_EQ(places.size(), m_uiCount);
        ASSERT_NE(derby.m_pHud, nullptr);
        EXPECT_EQ(Text(derby.m_pHud->GetSubview("BalloonTotal")), std::to_string(m_uiCount));
        EXPECT_EQ(Text(derby.m_pCurrentCount), "0");
        ASSERT_NE(derby.m_pTimerFluid, nullptr);
        for (char const* const file : {"UI/Common/timer_frame_big.oot",
                                       "UI/Common/timer_fluid_big.oot", Derby::kBalloonPack}) {
            EXPECT_TRUE(io::File::Exists(file, false)) << file;
        }
        derby.Exit();
        m_pDerby.reset();
        m_pZone.reset();
    }
}

// The Europe race two seconds in, the plane flown north-east from the centre through two
// balloons: the other balloons in their colours over the map, the count panel with "2/10" at the
// top beside the points box, the timer bar a little down along the bottom.
TEST_F(DerbySampleTest, TheEuropeRaceOnTheSampleScreen) {
    ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
    Derby& derby = StartRace("Europe", 12, "eur_balloon");
    for (int i = 0; i < 120; ++i) {
        ASSERT_FALSE(Play(derby, io::kButtonUp | io::kButtonRight));
    }
    EXPECT_GT(derby.m_uiPopped, 0u);
    EXPECT_EQ(Text(derby.m_pCurrentCount), std::to_string(derby.m_uiPopped));
    EXPECT_LT(derby.m_pTimerFluid->m_vScale.x, Fixed(1));
    int shown = 0;
    for (Wug::ListIterator it = derby.m_lBalloons.First(); !it.IsEnd(); ++it) {
        shown += static_cast<Derby::tBalloon*>(*it)->m_pSprite->m_bHidden ? 0 : 1;
    }
    EXPECT_GE(shown, 2);
    support::ExpectGolden(DrawRace(derby), GT_GOLDEN_DIR, "derby", landview::kTolerance);
    derby.Exit();
}

}  // namespace
}  // namespace statstest
