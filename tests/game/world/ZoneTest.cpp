// The zone's land view on a scratch title: tile names and long names, centring on entry, the
// scroll limits of the whole map, the mode filters of the hotspots, icon flashing, hazard
// warnings, touches counted toward the badges, treasure markers, and golden frames.
#include "support/LandViewFixture.h"

#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "progress/BadgeSystem.h"

#include <algorithm>
#include <cstdlib>

#ifndef GT_GOLDEN_DIR
#error "GT_GOLDEN_DIR names the golden pictures' directory"
#endif

namespace {

using landview::LandViewTest;
using math::Fixed;
using math::Vec2D;

class ZoneTest : public LandViewTest {
protected:
    // A map of four 320 by 240 tiles (640 by 480), listed in the order given.
    Zone& FourTiles(std::vector<std::pair<int, int>> const& corners) {
        WriteTiles("Z", corners);
        for (unsigned n = 1; n <= 4; ++n) {
            WriteTilePicture("Z", n, 320, 240, {40, 100, 40, 255});
        }
        return BuildZone("Z", 4);
    }
    // One screen-sized tile at the origin: entering moves nothing.
    Zone& OneTile(char const* const zone, std::string const& hotspots) {
        WriteTiles(zone, {{0, 0}});
        WriteTilePicture(zone, 1, 320, 240, {40, 100, 40, 255});
        WriteHotspots(zone, hotspots);
        return BuildZone(zone, 1);
    }
    std::vector<Vec2D> TilePositions() const {
        std::vector<Vec2D> positions;
        for (Wug::ListIterator it = m_pZone->m_lTiles.First(); !it.IsEnd(); ++it) {
            gui::View const* const tile = static_cast<gui::View const*>(*it);
            positions.emplace_back(tile->m_vPos.x, tile->m_vPos.y);
        }
        return positions;
    }
};

TEST_F(ZoneTest, TilesAreNamedAndReadAtAnyNameLength) {
    std::string const longName(90, 'L');
    for (std::string const& zone : {std::string("Africa"), longName}) {
        std::vector<std::pair<int, int>> corners;
        for (int n = 0; n < 10; ++n) {
            corners.emplace_back(n * 8, 0);
        }
        WriteTiles(zone, corners);
        BuildZone(zone.c_str(), 10);
        ASSERT_EQ(m_pZone->m_lTiles.GetCount(), 10) << zone.size();
        std::vector<std::string> names;
        for (Wug::ListIterator it = m_pZone->m_lTiles.First(); !it.IsEnd(); ++it) {
            names.push_back(static_cast<gui::View*>(*it)->GetName());
        }
        EXPECT_EQ(names[8], zone + "_09");
        EXPECT_EQ(names[9], zone + "_10");
        EXPECT_NE(Debug().find("Creating Land Tile: world/" + zone + "/2D/" + zone + "_10.png"),
                  std::string::npos);
        m_pZone.reset();
    }
}

TEST_F(ZoneTest, EnteringCentresTheMapAndFadesItIn) {
    Zone& zone = FourTiles({{0, 0}, {320, 0}, {0, 240}, {320, 240}});
    for (Wug::ListIterator it = zone.m_lTiles.First(); !it.IsEnd(); ++it) {
        EXPECT_FALSE(static_cast<gui::View*>(*it)->m_bVisible);
    }
    ASSERT_TRUE(Enter());
    EXPECT_TRUE(zone.IsInLand());
    EXPECT_EQ(TilePositions(),
              (std::vector<Vec2D>{{-160, -120}, {160, -120}, {-160, 120}, {160, 120}}));
    gui::View const* const first = static_cast<gui::View*>(*zone.m_lTiles.First());
    EXPECT_TRUE(first->m_bVisible);
    EXPECT_EQ(first->m_color.a, Fixed(0));
    Step(150);
    EXPECT_EQ(first->m_color.a, Fixed(1)) << "faded in after 2 s";

    Zone empty("Empty", 0, nullptr, nullptr, nullptr);
    EXPECT_FALSE(empty.EnterLand());
    EXPECT_FALSE(empty.IsInLand());
}

// The map stops where any edge of the box of all its tiles would come into view, whatever
// order the tiles file lists them in; the first edge in the order left, top, right, bottom
// decides and nothing moves.
TEST_F(ZoneTest, ScrollStopsAtTheEdgesOfTheWholeMap) {
    struct Case {
        int dx, dy, result;
    };
    Case const cases[] = {{161, 0, 1},  {0, 121, 2},    {-161, 0, 3}, {0, -121, 4},
                          {161, -121, 1}, {-161, 121, 2}, {160, 120, 0}};
    for (auto const& order :
         {std::vector<std::pair<int, int>>{{0, 0}, {320, 0}, {0, 240}, {320, 240}},
          std::vector<std::pair<int, int>>{{320, 240}, {0, 240}, {320, 0}, {0, 0}},
          std::vector<std::pair<int, int>>{{320, 0}, {0, 0}, {320, 240}, {0, 240}}}) {
        FourTiles(order);
        ASSERT_TRUE(Enter());
        for (Case const c : cases) {
            std::vector<Vec2D> const before = TilePositions();
            EXPECT_EQ(m_pZone->SetInput(Vec2D(c.dx, c.dy)), c.result)
                << c.dx << "," << c.dy << " first tile at " << order[0].first << ","
                << order[0].second;
            std::vector<Vec2D> expected = before;
            if (c.result == 0) {
                for (Vec2D& position : expected) {
                    position += Vec2D(c.dx, c.dy);
                }
                m_pZone->SetInput(Vec2D(-c.dx, -c.dy));
            }
            EXPECT_EQ(c.result == 0 ? expected : TilePositions(), c.result == 0 ? expected : before);
        }
        m_pZone.reset();
    }
}

TEST_F(ZoneTest, ScrollMovesTilesAndHazardsTogether) {
    WriteHazardPictures();
    FourTiles({{0, 0}, {320, 0}, {0, 240}, {320, 240}});
    WriteHazards("Z", "h.xml",
                 "<hazard type=\"cloud\"><w parent_tile=\"Z_04\" offset=\"10,10,0\"/></hazard>");
    ASSERT_TRUE(Enter("h.xml"));
    gfx::Sprite const& cloud = *HazardAt(0).GetSprite();
    EXPECT_EQ(Vec2D(cloud.m_fX, cloud.m_fY), Vec2D(170, 130));
    EXPECT_EQ(m_pZone->SetInput(Vec2D(-20, -30)), 0);
    EXPECT_EQ(Vec2D(cloud.m_fX, cloud.m_fY), Vec2D(150, 100));
    EXPECT_EQ(TilePositions()[3], Vec2D(140, 90));
}

// Mission mode shows its targets hidden and disabled until events reveal them; the derby only
// balloons; quiz and explorer modes everything but those; a hotspot on no tile, or without a
// name, tile or type, is left out.
TEST_F(ZoneTest, HotspotsFollowTheGameMode) {
    std::string const hotspots =
        "<hotspot name=\"m\" parent_tile=\"Z_01\" type=\"mission\" pos=\"10,10\"/>"
        "<hotspot name=\"b\" parent_tile=\"Z_01\" type=\"balloon\" pos=\"20,10\"/>"
        "<hotspot name=\"a\" parent_tile=\"Z_01\" type=\"animal\" pos=\"30,10\"/>"
        "<hotspot name=\"t\" parent_tile=\"Z_01\" type=\"treasure_hunt\" pos=\"30,10\"/>"
        "<hotspot name=\"x\" parent_tile=\"Z_02\" type=\"animal\" pos=\"30,10\"/>"
        "<hotspot parent_tile=\"Z_01\" type=\"animal\" pos=\"30,10\"/>"
        "<hotspot name=\"y\" type=\"animal\" pos=\"30,10\"/>"
        "<Hotspot name=\"z\" parent_tile=\"Z_01\" type=\"animal\" pos=\"30,10\"/>";
    struct Case {
        int mode;
        char const* kept;     // names in order
        char const* visible;  // those shown
    };
    for (Case const c : {Case{kModeMission, "mb", ""}, Case{kModeDerby, "b", ""},
                         Case{kModeExplorer, "at", "a"}, Case{kModeQuiz, "at", "at"},
                         Case{kModeTraining, "mbat", "mba"}}) {
        m_data.m_iGameMode = c.mode;
        OneTile("Z", hotspots);
        std::string kept;
        std::string visible;
        for (ZoneHotspot const* const hotspot : Hotspots()) {
            kept += hotspot->m_pImage->GetName();
            if (hotspot->m_pImage->m_bVisible) {
                visible += hotspot->m_pImage->GetName();
                EXPECT_FALSE(hotspot->m_pImage->IsDisabled());
            } else {
                EXPECT_TRUE(hotspot->m_pImage->IsDisabled());
            }
        }
        EXPECT_EQ(kept, c.kept) << "mode " << c.mode;
        EXPECT_EQ(visible, c.visible) << "mode " << c.mode;
        m_pZone.reset();
    }
}

// The icon of a game data entry, scaled 0.7 unless a balloon, centred on its position on its
// tile; mission mode's own icons; the missing icon for a type without an entry.
TEST_F(ZoneTest, HotspotIconsComeFromTheModeAndTheIconList) {
    AddIcon("animal", "Icons/Icon_Animal.png", "Icons/Icon_Animal_lit.png");
    m_data.m_iGameMode = kModeTraining;
    OneTile("Z", "<hotspot name=\"a\" parent_tile=\"Z_01\" type=\"animal\" pos=\"30,40\"/>"
                 "<hotspot name=\"b\" parent_tile=\"Z_01\" type=\"balloon\" pos=\"30,40\"/>");
    std::vector<ZoneHotspot*> const list = Hotspots();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0]->m_szIcon, "Icons/Icon_Animal.png");
    EXPECT_STREQ(list[0]->m_szLitIcon, "Icons/Icon_Animal_lit.png");
    EXPECT_EQ(list[0]->m_pImage->m_vScale, Vec2D(Zone::kIconScale, Zone::kIconScale));
    EXPECT_EQ(list[0]->m_pImage->m_pParent, static_cast<gui::View*>(*m_pZone->m_lTiles.First()));
    EXPECT_EQ(list[0]->m_pImage->m_vPos, math::Vec3D(30, 40, 0));
    EXPECT_EQ(list[0]->m_pImage->m_vPivot,
              Vec2D(list[0]->m_pImage->m_fWidth / 2, list[0]->m_pImage->m_fHeight / 2));
    EXPECT_STREQ(list[1]->m_szIcon, "Icons/Icon_Missing.png");
    EXPECT_EQ(list[1]->m_pImage->m_vScale, Vec2D(1, 1));
    m_pZone.reset();

    m_data.m_iGameMode = kModeMission;
    OneTile("Z", "<hotspot name=\"m\" parent_tile=\"Z_01\" type=\"mission\" pos=\"30,40\"/>");
    EXPECT_STREQ(Hotspots()[0]->m_szIcon, "Icons/Icon_Mission.png");
    EXPECT_STREQ(Hotspots()[0]->m_szLitIcon, "Icons/Icon_Missing.png");
}

// A flashing icon alternates in the update that finds 250 ms gathered, which adds no time of
// its own: at 60 frames a second, every 17th frame. Stopping shows the regular icon again.
TEST_F(ZoneTest, FlashingIconsAlternateEvery250Milliseconds) {
    AddIcon("animal", "Icons/Icon_Animal.png", "Icons/Icon_Animal_lit.png");
    WriteIcon("Icons/Icon_Animal.png", 16, {200, 80, 40, 255});
    WriteIcon("Icons/Icon_Animal_lit.png", 16, {255, 255, 120, 255});
    m_data.m_iGameMode = kModeExplorer;
    OneTile("Z", "<hotspot name=\"a\" parent_tile=\"Z_01\" type=\"animal\" pos=\"30,40\"/>"
                 "<hotspot name=\"k\" parent_tile=\"Z_01\" type=\"kids\" pos=\"60,40\"/>");
    ASSERT_TRUE(Enter());
    ZoneHotspot* const animal = Hotspots()[0];
    ZoneHotspot const* const kid = Hotspots()[1];
    m_pZone->FlashHotspots("animal", true);
    EXPECT_FALSE(kid->m_bFlashing);
    std::vector<int> changes;
    bool lit = animal->m_bLit;
    for (int frame = 1; frame <= 60; ++frame) {
        Step();
        if (animal->m_bLit != lit) {
            changes.push_back(frame);
            lit = animal->m_bLit;
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{17, 34, 51}));
    ASSERT_TRUE(animal->m_bLit);
    gfx::Material* const material = animal->m_pImage->m_pQuad->m_pMaterial.Get();
    gfx::Texture const* const litTexture = material->m_aTextures[0];
    m_pZone->FlashAllHotspots(false);
    EXPECT_FALSE(animal->m_bFlashing);
    EXPECT_NE(material->m_aTextures[0], litTexture) << "the regular icon again";
    gfx::Texture const* const regular = material->m_aTextures[0];
    m_pZone->FlashHotspots("animal", false);
    EXPECT_EQ(material->m_aTextures[0], regular);
}

// A storm cloud coming on screen during a flight plays its warning once per visit (the first
// ever warning of a kind clears its first-time flag instead); a second one while the first is
// tracked changes nothing; a hazard off screen is forgotten.
TEST_F(ZoneTest, HazardWarningsOncePerKindAndVisit) {
    WriteHazardPictures();
    FourTiles({{0, 0}, {320, 0}, {0, 240}, {320, 240}});
    WriteHazards("Z", "h.xml",
                 "<hazard type=\"storm_cloud\"><w parent_tile=\"Z_04\" offset=\"10,10,0\"/></hazard>"
                 "<hazard type=\"storm_cloud\"><w parent_tile=\"Z_04\" offset=\"20,10,0\"/></hazard>");
    m_data.m_bFirstTimeStorm = true;
    ASSERT_TRUE(Enter("h.xml"));
    Step();
    EXPECT_EQ(m_pZone->m_apTrackedHazards[Hazard::kStormCloud], nullptr) << "no flight yet";
    m_events.m_bGoto = true;
    Step();
    EXPECT_EQ(m_pZone->m_apTrackedHazards[Hazard::kStormCloud], &HazardAt(0));
    EXPECT_FALSE(m_data.m_bFirstTimeStorm);
    EXPECT_FALSE(m_pZone->m_abWarned[Hazard::kStormCloud]);
    EXPECT_TRUE(m_data.IsVoicePlaying()) << "the warning line";
    Step(10);
    EXPECT_EQ(m_pZone->m_apTrackedHazards[Hazard::kStormCloud], &HazardAt(0));
    EXPECT_FALSE(m_pZone->m_abWarned[Hazard::kStormCloud]);

    // Off screen and back, the line heard: the visit's warning.
    m_data.StopDialogue();
    ASSERT_EQ(m_pZone->SetInput(Vec2D(0, 120)), 0);
    Step();
    EXPECT_EQ(m_pZone->m_apTrackedHazards[Hazard::kStormCloud], nullptr);
    ASSERT_EQ(m_pZone->SetInput(Vec2D(0, -120)), 0);
    Step();
    EXPECT_TRUE(m_pZone->m_abWarned[Hazard::kStormCloud]);
    EXPECT_FALSE(m_pZone->m_abWarned[Hazard::kCloud]);

    // A new visit warns again.
    m_pZone->ShutdownLandView();
    m_pZone->LeaveLand();
    EXPECT_EQ(m_pZone->m_apTrackedHazards[Hazard::kStormCloud], nullptr);
    m_pZone->InitLandView();
    ASSERT_TRUE(Enter("h.xml"));
    EXPECT_FALSE(m_pZone->m_abWarned[Hazard::kStormCloud]);
}

// Touches cycle 1, 2, 3, 1; in explorer mode (tutorial done, or a pack active) each touch is
// reported to the badge that the zone and the hotspot's type name, the first rule winning.
TEST_F(ZoneTest, TouchedHotspotsCountTowardTheirBadges) {
    struct Installed {
        Installed() { BadgeSystem::m_pInstance = &m_badges; }
        ~Installed() { BadgeSystem::m_pInstance = nullptr; }
        BadgeSystem m_badges;
    } const badges;
    m_data.m_iGameMode = kModeExplorer;
    m_data.m_bFirstTimeExplorerMode = false;
    struct Case {
        char const* zone;
        char const* type;
        char const* badge;  // null: none
    };
    for (Case const c : {Case{"Africa", "animal", "AfricaAnimalFound"},
                         Case{"SouthAmerica", "animal", "SamAnimalFound"},
                         Case{"Antarctica", "animal", "AntAnimalFound"},
                         Case{"Australia", "animal", "AusAnimalFound"},
                         Case{"Asia", "kids", "KidFound"},
                         Case{"NorthAmerica", "country", nullptr},
                         Case{"NorthAmerica", "landmark", "NamLandmarkFound"},
                         Case{"Asia", "animal", "AsiLandmarkFound"},
                         Case{"Europe", "landmark", "EurLandmarkFound"},
                         Case{"Africa", "landmark", nullptr}}) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.type);
        OneTile(c.zone, std::string("<hotspot name=\"h\" parent_tile=\"") + c.zone +
                            "_01\" type=\"" + c.type + "\" pos=\"100,100\"/>");
        ASSERT_TRUE(Enter());
        Step(150);  // faded in: a transparent icon takes no touch
        Debug();
        std::vector<unsigned> counts;
        for (int touch = 0; touch < 4; ++touch) {
            Touch(102, 102);
            Step();
            ZoneHotspot const* const touched = m_pZone->ProcessHotspotInput();
            ASSERT_NE(touched, nullptr);
            counts.push_back(touched->m_uiTouches);
            Lift(102, 102);
            Step();
            EXPECT_EQ(m_pZone->ProcessHotspotInput(), nullptr);
        }
        EXPECT_EQ(counts, (std::vector<unsigned>{1, 2, 3, 1}));
        std::string const debug = Debug();
        EXPECT_NE(debug.find("(h) selected\nNumber of Touches = 3\n"), std::string::npos);
        if (c.badge != nullptr) {
            EXPECT_NE(debug.find(std::string("(h) counts for the badges: ") + c.badge + "\n"),
                      std::string::npos)
                << debug;
        } else {
            EXPECT_EQ(debug.find("counts for the badges"), std::string::npos) << debug;
        }
        m_pZone.reset();
    }
    // Before the explorer tutorial is done, nothing counts, unless a pack is active.
    m_data.m_bFirstTimeExplorerMode = true;
    OneTile("Africa", "<hotspot name=\"h\" parent_tile=\"Africa_01\" type=\"animal\" "
                      "pos=\"100,100\"/>");
    ASSERT_TRUE(Enter());
    Step(150);
    Touch(102, 102);
    Step();
    ASSERT_NE(m_pZone->ProcessHotspotInput(), nullptr);
    EXPECT_EQ(Debug().find("counts for the badges"), std::string::npos);
}

// Three treasure names are all drawn before any repeats; a marker goes left of a target too
// near the right edge; a file's marker is revealed on its activator's third touch.
TEST_F(ZoneTest, TreasureHuntMarkers) {
    m_data.m_iGameMode = kModeExplorer;
    AddIcon("animal", "Icons/Icon_Wide.png", "Icons/Icon_Wide.png");
    WriteIcon("Icons/Icon_Wide.png", 30, {200, 80, 40, 255});
    OneTile("Z", "<hotspot name=\"near\" parent_tile=\"Z_01\" type=\"animal\" pos=\"100,50\"/>"
                 "<hotspot name=\"edge\" parent_tile=\"Z_01\" type=\"animal\" pos=\"260,50\"/>"
                 "<treasure_hunt name=\"t1\"/><treasure_hunt name=\"t2\"/>"
                 "<treasure_hunt name=\"t3\"/>"
                 "<treasure_hunt name=\"hidden\" activator=\"near\"/>");
    ASSERT_TRUE(Enter());
    std::vector<ZoneHotspot*> const list = Hotspots();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(m_pZone->m_lTreasureNames.m_uiCount, 3u);

    std::vector<std::string> drawn;
    for (int spawn = 0; spawn < 3; ++spawn) {
        m_pZone->SpawnTreasureHunt(list[0]);
        ASSERT_NE(m_pZone->m_pSpawnedMarker, nullptr);
        drawn.push_back(m_pZone->m_pSpawnedMarker->m_pImage->GetName());
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"t1", "t2", "t3"}));
    EXPECT_EQ(m_pZone->m_lTreasureNames.m_uiCount, 3u) << "all back for the next cycle";
    EXPECT_EQ(m_pZone->m_pSpawnedMarker->m_pImage->m_vPos.x, Fixed(35)) << "right of it";

    // The edge icon is 30 wide: 260 + 35 + 30 is not below 320.
    m_pZone->SpawnTreasureHunt(list[1]);
    EXPECT_EQ(m_pZone->m_pSpawnedMarker->m_pImage->m_vPos.x, Fixed(-70));
    EXPECT_EQ(m_pZone->m_pSpawnedMarker->m_pImage->m_vScale, Vec2D(0, 0)) << "pops up from 0";

    ZoneHotspot* const marker = list[2];
    EXPECT_TRUE(marker->m_bTreasureMarker);
    EXPECT_EQ(marker->m_pImage->m_pParent, list[0]->m_pImage);
    for (unsigned touches = 1; touches <= 3; ++touches) {
        list[0]->m_uiTouches = touches;
        EXPECT_EQ(m_pZone->FindTreasureHunt(list[0]), touches == 3);
    }
    EXPECT_TRUE(marker->m_pImage->m_bVisible);
    EXPECT_FALSE(marker->m_pImage->IsDisabled());
}

// The land view of a small title: four drawn tiles, a mission icon, an animal icon and a
// flashing storm cloud over them, centred on a 320 by 240 screen.
TEST_F(ZoneTest, GoldenLandView) {
    WriteHazardPictures();
    WriteTiles("Z", {{0, 0}, {200, 0}, {0, 150}, {200, 150}});
    WriteTilePicture("Z", 1, 200, 150, {60, 140, 60, 255});
    WriteTilePicture("Z", 2, 200, 150, {70, 120, 200, 255});
    WriteTilePicture("Z", 3, 200, 150, {200, 180, 90, 255});
    WriteTilePicture("Z", 4, 200, 150, {110, 160, 70, 255});
    WriteIcon("Icons/Icon_Animal.png", 24, {220, 90, 40, 255});
    AddIcon("animal", "Icons/Icon_Animal.png", "Icons/Icon_Animal.png");
    WriteHotspots("Z", "<hotspot name=\"a\" parent_tile=\"Z_02\" type=\"animal\" pos=\"50,60\"/>"
                       "<hotspot name=\"b\" parent_tile=\"Z_03\" type=\"animal\" pos=\"120,40\"/>");
    WriteHazards("Z", "h.xml",
                 "<hazard type=\"storm_cloud\" speed=\"20\">"
                 "<w parent_tile=\"Z_01\" offset=\"150,100,0\"/>"
                 "<w parent_tile=\"Z_04\" offset=\"50,50,0\"/></hazard>");
    m_data.m_iGameMode = kModeTraining;
    std::srand(3);
    BuildZone("Z", 4);
    ASSERT_TRUE(Enter("h.xml"));
    Step(20);
    support::ExpectGolden(Draw(), GT_GOLDEN_DIR, "land_fading", landview::kTolerance);
    Step(130);
    support::ExpectGolden(Draw(), GT_GOLDEN_DIR, "land_view", landview::kTolerance);
}

}  // namespace
