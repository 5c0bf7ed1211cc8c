// Hazards on a scratch zone: the waypoint loop at any speed, the file's refusals and defaults,
// the storm cloud's flash phases, the screen test and the collision rectangle.
#include "support/LandViewFixture.h"

#include "gfx/TexturedQuad.h"

#include <cmath>
#include <cstdlib>

namespace {

using landview::LandViewTest;
using math::Fixed;

class HazardTest : public LandViewTest {
protected:
    void SetUp() override {
        LandViewTest::SetUp();
        WriteHazardPictures();
        WriteTiles("Z", {{0, 0}});
        WriteTilePicture("Z", 1, 320, 240, {40, 120, 40, 255});
        std::srand(7);
    }
    Zone& Entered(std::string const& hazards) {
        WriteHazards("Z", "h.xml", hazards);
        BuildZone("Z", 1);
        EXPECT_TRUE(Enter("h.xml"));
        return *m_pZone;
    }
};

// Each waypoint is reached, in order and twice round the loop, within its leg's length over the
// speed plus one frame, and the hazard stops exactly on it: at steps below, at and above half a
// pixel, and at steps longer than a leg.
TEST_F(HazardTest, VisitsItsWaypointsInOrderAtAnySpeed) {
    for (double const speed : {12.0, 30.0, 45.0, 59.0, 200.0, 5000.0}) {
        SCOPED_TRACE(speed);
        std::string const body = "<hazard type=\"cloud\" speed=\"" + std::to_string(speed) +
                                 "\">"
                                 "<waypoint parent_tile=\"Z_01\" offset=\"50,50,0\"/>"
                                 "<waypoint parent_tile=\"Z_01\" offset=\"130.3,50,0\"/>"
                                 "<waypoint parent_tile=\"Z_01\" offset=\"130.3,111.7,0\"/>"
                                 "</hazard>";
        Entered(body);
        ASSERT_EQ(m_pZone->m_lHazards.GetCount(), 1);
        Hazard& hazard = HazardAt(0);
        double const step = (hazard.GetSpeed() * kFrame).Raw() / 65536.0;
        std::vector<unsigned> visits;
        unsigned previous = hazard.GetCurrentWaypoint();
        math::Vec3D from = hazard.GetWaypointTarget(0);
        int frames = 0;
        while (visits.size() < 7 && frames < 100000) {
            Step();
            ++frames;
            unsigned const now = hazard.GetCurrentWaypoint();
            if (now == previous) {
                continue;
            }
            math::Vec3D const reached = hazard.GetWaypointTarget(previous);
            EXPECT_EQ(hazard.GetSprite()->m_fX, reached.x);
            EXPECT_EQ(hazard.GetSprite()->m_fY, reached.y);
            double const leg = std::hypot((reached.x - from.x).ToFloat(),
                                          (reached.y - from.y).ToFloat());
            EXPECT_LE(frames, std::floor(leg / step + 1e-6) + 1) << "leg to " << previous;
            visits.push_back(previous);
            previous = now;
            from = reached;
            frames = 0;
        }
        EXPECT_EQ(visits, (std::vector<unsigned>{0, 1, 2, 0, 1, 2, 0}));
        m_pZone.reset();
    }
}

// The file's hazards: an unknown or missing type and a hazard without waypoints are left out
// with a line; a waypoint's depth 0 becomes -0.8, and one on no tile targets the screen origin.
TEST_F(HazardTest, ReadsWhatItCanDrawAndRefusesTheRest) {
    Zone& zone = Entered(
        "<hazard type=\"hail\" speed=\"10\"><w parent_tile=\"Z_01\"/></hazard>"
        "<hazard speed=\"10\"><w parent_tile=\"Z_01\"/></hazard>"
        "<hazard type=\"storm_cloud\" speed=\"10\"></hazard>"
        "<Hazard type=\"cloud\"><w parent_tile=\"Z_01\"/></Hazard>"
        "<hazard type=\"tornado\" speed=\"10\">"
        "  <waypoint parent_tile=\"Z_01\" offset=\"10,20,0\"/>"
        "  <any parent_tile=\"Z_01\" offset=\"10,20,0.5\"/>"
        "  <waypoint parent_tile=\"Z_99\" offset=\"10,20,0.5\"/>"
        "  <waypoint offset=\"10,20,0.5\"/>"
        "</hazard>");
    ASSERT_EQ(zone.m_lHazards.GetCount(), 1);
    Hazard const& tornado = HazardAt(0);
    EXPECT_EQ(tornado.GetType(), Hazard::kTornado);
    EXPECT_EQ(tornado.GetFlashQuad(), nullptr);
    ASSERT_EQ(tornado.GetWaypointCount(), 4u);
    EXPECT_EQ(tornado.GetWaypointTarget(0), math::Vec3D(10, 20, Hazard::kDefaultDepth));
    EXPECT_EQ(tornado.GetWaypointTarget(1), math::Vec3D(10, 20, Fixed(0.5)));
    EXPECT_EQ(tornado.GetWaypointTarget(2), math::Vec3D::ZERO);
    EXPECT_EQ(tornado.GetWaypointTarget(3), math::Vec3D::ZERO);
    std::string const debug = Debug();
    EXPECT_NE(debug.find("unknown type \"hail\""), std::string::npos) << debug;
    EXPECT_NE(debug.find("unknown type \"\""), std::string::npos) << debug;
    EXPECT_NE(debug.find("storm_cloud without a waypoint"), std::string::npos) << debug;

    zone.ParseHazardsFromXml("missing.xml");
    EXPECT_NE(Debug().find("Info: The specified path - world/Z/2D/missing.xml - cannot be found"),
              std::string::npos);
}

// A storm cloud's flash shows for 500 ms, hides for 1000 ms, then hides 500 to 999 ms and shows
// 250 to 499 ms: each phase lasts far longer than the 167 ms a colour must hold. A cloud has no
// flash.
TEST_F(HazardTest, StormFlashHoldsEachPhase) {
    Entered("<hazard type=\"storm_cloud\"><w parent_tile=\"Z_01\" offset=\"100,100,0\"/></hazard>"
            "<hazard type=\"cloud\"><w parent_tile=\"Z_01\" offset=\"100,100,0\"/></hazard>");
    ASSERT_EQ(m_pZone->m_lHazards.GetCount(), 2);
    Hazard const& storm = HazardAt(0);
    EXPECT_EQ(HazardAt(1).GetFlashQuad(), nullptr);
    ASSERT_NE(storm.GetFlashQuad(), nullptr);
    std::vector<std::pair<bool, double>> phases;  // shown, milliseconds
    bool shown = storm.IsFlashShown();
    double length = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Step();
        length += 1000.0 / 60;
        if (storm.IsFlashShown() != shown) {
            phases.emplace_back(shown, length);
            shown = storm.IsFlashShown();
            length = 0;
        }
    }
    ASSERT_GE(phases.size(), 10u);
    EXPECT_TRUE(phases[0].first);
    // Phases end on frames: each may run up to three frames past its interval.
    double const frames = 3 * 1000.0 / 60;
    EXPECT_NEAR(phases[0].second, 500, frames);
    EXPECT_NEAR(phases[1].second, 1000, frames);
    for (std::size_t i = 2; i < phases.size(); ++i) {
        double const low = phases[i].first ? 250 : 500;
        double const high = phases[i].first ? 499 : 999;
        EXPECT_GE(phases[i].second, low) << i;
        EXPECT_LE(phases[i].second, high + frames) << i;
    }
    // Below the cloud: left edge at the sprite's x less half its box, 5 pixels above it.
    gfx::Sprite const& sprite = *storm.GetSprite();
    EXPECT_EQ(storm.GetFlashQuad()->m_vPosition.x, sprite.m_fX - 32);
    EXPECT_EQ(storm.GetFlashQuad()->m_vPosition.y, sprite.m_fY - 5);
}

TEST_F(HazardTest, OnScreenStrictlyInsideAndCollisionRectInset) {
    Entered("<hazard type=\"cloud\"><w parent_tile=\"Z_01\" offset=\"100,100,0\"/></hazard>");
    Hazard& cloud = HazardAt(0);
    struct Case {
        int x, y;
        bool on;
    };
    for (Case const c : {Case{1, 1, true}, Case{319, 239, true}, Case{0, 100, false},
                         Case{320, 100, false}, Case{100, 0, false}, Case{100, 240, false}}) {
        cloud.GetSprite()->m_fX = c.x;
        cloud.GetSprite()->m_fY = c.y;
        EXPECT_EQ(cloud.IsOnScreen(), c.on) << c.x << "," << c.y;
    }
    cloud.GetSprite()->m_fX = 100;
    cloud.GetSprite()->m_fY = 100;
    cloud.GetSprite()->UpdatePos();
    Box const box = cloud.GetSprite()->GetBox();
    Box const rect = cloud.GetCollisionRect();
    EXPECT_EQ(rect.left - box.left, Fixed(19.5));
    EXPECT_EQ(box.bottom - rect.bottom, Fixed(19.5));
}

}  // namespace
