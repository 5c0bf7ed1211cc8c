// The land view whole, as the world runs it: the zone with the plane, the explorer points and
// the compass rose. Real hazard hits of the plane, a coin collected by the plane, the current
// mission's hazards file, hotspot touches counted by the real badge system, and golden frames of
// the sample title's Europe.
#include "support/LandViewFixture.h"

#include "gfx/SpriteManager.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "progress/BadgeSystem.h"
#include "progress/MissionSystem.h"

#include <cstdlib>
#include <memory>

#ifndef GT_GOLDEN_DIR
#error "GT_GOLDEN_DIR names the golden pictures' directory"
#endif

namespace {

using landview::LandViewTest;
using math::Fixed;
using math::Vec2D;

class LandWorldTest : public LandViewTest {
protected:
    void TearDown() override {
        if (BadgeSystem::m_pInstance == m_pBadges.get()) {
            BadgeSystem::m_pInstance = nullptr;
        }
        LandViewTest::TearDown();
        m_pBadges.reset();
    }

    // One screen-sized tile, so that map and screen coordinates agree, with the hazards file
    // h.xml of the given body; entered in mission mode with the plane and points.
    void ScratchMission(std::string const& hazards, std::vector<int> const& values) {
        WriteHazardPictures();
        WriteTiles("Z", {{0, 0}});
        WriteTilePicture("Z", 1, 320, 240, {40, 120, 40, 255});
        WriteHazards("Z", "h.xml", hazards);
        BuildPlaneAndPoints(values);
        BuildZone("Z", 1);
        ASSERT_TRUE(Enter("h.xml"));
    }

    // The zone, the plane, the compass and the points gone again, for the next case's mission.
    void EndMission() {
        m_pPoints->ClearZoneInfo();
        m_pZone.reset();
        m_pVehicle->Shutdown();
        m_pVehicle.reset();
        m_pCompass->Shutdown();
        m_pCompass.reset();
        CompassRose::m_pInstance = nullptr;
        m_pPoints.reset();
        ExplorerPoints::m_pInstance = nullptr;
    }

    void MakeBadges() {
        m_pBadges = std::make_unique<BadgeSystem>();
        BadgeSystem::m_pInstance = m_pBadges.get();
    }

    ZoneHotspot* FindHotspot(char const* const name) const {
        for (ZoneHotspot* const hotspot : Hotspots()) {
            if (std::string(hotspot->m_pImage->GetName()) == name) {
                return hotspot;
            }
        }
        return nullptr;
    }
    // The screen point of the middle of a hotspot's icon as drawn.
    static Vec2D ScreenPoint(ZoneHotspot const& hotspot) {
        gui::View const& icon = *hotspot.m_pImage;
        math::Vec3D const middle = icon.GetScreenPos({icon.m_fWidth / 2, icon.m_fHeight / 2, 0});
        return Vec2D(middle.x, middle.y);
    }
    // Touches a hotspot's icon and lifts again; the zone's pick of that frame.
    ZoneHotspot* TouchHotspot(char const* const name) {
        ZoneHotspot const* const hotspot = FindHotspot(name);
        EXPECT_NE(hotspot, nullptr) << name;
        if (hotspot == nullptr) {
            return nullptr;
        }
        Vec2D const at = ScreenPoint(*hotspot);
        Touch(at.x.ToInt(), at.y.ToInt());
        Step();
        ZoneHotspot* const touched = m_pZone->ProcessHotspotInput();
        Lift(at.x.ToInt(), at.y.ToInt());
        Step();
        return touched;
    }

    int ActiveLostCoins() const {
        int active = 0;
        for (ExplorerPoints::LostCoin const& coin : m_pPoints->m_aLostCoins) {
            active += coin.m_bActive ? 1 : 0;
        }
        return active;
    }
    gfx::Color4 PlaneColour() const {
        return gfx::SpriteManager::m_pInstance->GetColor(
            m_pVehicle->m_pVehicleSprite->m_uiHandle);
    }
    std::string PlaneAnim() const {
        gfx::Sprite const& sprite = *m_pVehicle->m_pVehicleSprite;
        return sprite.GetAnimName(sprite.GetCurrentAnim(0), 0);
    }
    // The coin put under the plane: the mission rule's tile with the offset of the plane.
    void CoinUnderThePlane() const {
        gfx::Sprite const& plane = *m_pVehicle->m_pVehicleSprite;
        ASSERT_NE(m_pPoints->m_pCoinTile, nullptr);
        math::Vec3D const& tile = m_pPoints->m_pCoinTile->m_vPos;
        m_pPoints->m_vCoinOffset = Vec2D(plane.m_fX - tile.x, plane.m_fY - tile.y);
    }

    std::unique_ptr<BadgeSystem> m_pBadges;
};

// The plane flown into each kind of hazard: a cloud (1.5 s out of control at half speed, the
// poof), a storm cloud's body or only its flash (the black and white flash, each colour held at
// least 167 ms), a tornado (the spin and back); each knocks off its coins and takes its points.
TEST_F(LandWorldTest, HazardHitsOfEveryKind) {
    struct Case {
        char const* name;
        char const* hazard;  // the one hazard, still at its waypoint
        int lostCoins;
        int points;  // the value of the hit's type
        char const* effect;
    };
    // The plane's collision rectangle is (154, 118) to (166, 122). The storm at y 70 misses
    // it with its body (69.5 to 70.5) but its flash hangs from y 65 to 129.
    Case const kCases[] = {
        {"cloud", "<hazard type=\"cloud\"><w parent_tile=\"Z_01\" offset=\"160,120,0\"/></hazard>",
         1, -10, "MM_GEN_HAZHIT_SFX_001"},
        {"storm", "<hazard type=\"storm_cloud\"><w parent_tile=\"Z_01\" offset=\"160,120,0\"/>"
                  "</hazard>",
         3, -30, "MM_GEN_HAZHIT_SFX_002"},
        {"flash", "<hazard type=\"storm_cloud\"><w parent_tile=\"Z_01\" offset=\"160,70,0\"/>"
                  "</hazard>",
         3, -30, "MM_GEN_HAZHIT_SFX_002"},
        {"tornado", "<hazard type=\"tornado\"><w parent_tile=\"Z_01\" offset=\"160,120,0\"/>"
                    "</hazard>",
         5, -50, "MM_GEN_HAZHIT_SFX_003"},
    };
    std::vector<int> values(ExplorerPoints::kValueCount, 0);
    values[ExplorerPoints::kCloudHit] = -10;
    values[ExplorerPoints::kStormHit] = -30;
    values[ExplorerPoints::kTornadoHit] = -50;
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        m_data.m_uiNumExplorerPoints = 100;
        std::srand(5);
        ScratchMission(c.hazard, values);
        Vehicle& plane = *m_pVehicle;
        Debug();
        Step();
        std::string const debug = Debug();
        EXPECT_NE(debug.find("Vehicle-Hazard Collision\n"), std::string::npos) << debug;
        EXPECT_NE(debug.find(c.effect), std::string::npos) << debug;
        EXPECT_EQ(ActiveLostCoins(), c.lostCoins);
        EXPECT_EQ(m_pPoints->m_uiTotalPoints, static_cast<unsigned>(100 + c.points));
        EXPECT_EQ(m_data.m_uiNumExplorerPoints, m_pPoints->m_uiTotalPoints);
        EXPECT_EQ(m_pPoints->m_iPointsBoxState, ExplorerPoints::kBoxAppearing);
        EXPECT_FALSE(plane.IsPlayerInControl());

        if (std::string(c.name) == "tornado") {
            EXPECT_EQ(plane.m_eState, Vehicle::kSpinning);
            EXPECT_EQ(plane.m_eCollisionState, Vehicle::kCollisionNormal);
            int frames = 0;
            while (plane.m_eState == Vehicle::kSpinning && frames < 600) {
                Step();
                ++frames;
            }
            // An outward spiral of 3.5 / 0.02 frames, then level flight east again.
            EXPECT_NEAR(frames, 176, 2);
            EXPECT_EQ(plane.m_eState, Vehicle::kLevel);
            EXPECT_EQ(plane.m_vHeading, Vec2D(1, 0));
            EXPECT_EQ(PlaneAnim(), "Straight_01");
        } else {
            bool const cloud = std::string(c.name) == "cloud";
            EXPECT_EQ(plane.m_eCollisionState,
                      cloud ? Vehicle::kRecoverCloud : Vehicle::kRecoverStorm);
            EXPECT_EQ(!plane.m_pPoofSprite->m_bHidden, cloud) << "the poof";
            // Out of control at half speed for 1.5 s; each colour of a storm's flash is held
            // at least 167 ms (three flashes a second at most).
            int frames = 1;
            int run = 1;
            int changes = 0;
            gfx::Color4 colour = PlaneColour();
            while (!plane.IsPlayerInControl() && frames < 600) {
                EXPECT_EQ(plane.m_fHitSpeedFactor, Fixed(0.5)) << frames;
                Step();
                ++frames;
                gfx::Color4 const now = PlaneColour();
                if (now != colour && !plane.IsPlayerInControl()) {
                    if (changes > 0) {
                        EXPECT_GE(run * 1000 / 60.0, 167) << "frame " << frames;
                    }
                    ++changes;
                    run = 0;
                    colour = now;
                }
                ++run;
            }
            EXPECT_NEAR(frames * 1000 / 60.0, 1500, 2 * 1000 / 60.0);
            EXPECT_EQ(plane.m_fHitSpeedFactor, 1);
            EXPECT_EQ(changes >= 4, !cloud) << changes << " colour changes";
            EXPECT_EQ(PlaneColour(), (gfx::Color4{1, 1, 1, 1}));
        }
        EndMission();
    }
}

// A storm hit's black and white: every colour is held at least 167 ms (three flashes a second at
// most), the white from the hit on and the black the recovery's end turns white included, also
// when the plane meets the storm again the frame it is back in control or a few frames later,
// at any frame rate. A later hit's white is held 167 ms from that hit, though the white before
// it ran on from the last recovery.
TEST_F(LandWorldTest, StormHitColoursAreEachHeldAtLeast167Ms) {
    struct Case {
        int hz;
        int hits;
        int gap;  // frames from a recovery's end to the next hit
    };
    Case const kCases[] = {{60, 1, 0}, {30, 1, 0}, {60, 2, 0}, {30, 3, 0},
                           {30, 3, 4}, {25, 4, 1}, {60, 5, 7}, {50, 3, 0}};
    gfx::Color4 const white = {1, 1, 1, 1};
    for (Case const& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.hits << " hits, gap " << c.gap);
        ScratchMission("<hazard type=\"storm_cloud\"><w parent_tile=\"Z_01\" offset=\"160,120,0\"/>"
                       "</hazard>",
                       {});
        Vehicle& plane = *m_pVehicle;
        gfx::Sprite& sprite = *plane.m_pVehicleSprite;
        // Hovering: no heading moves it, so only the test takes it onto the storm and off.
        plane.m_vHeading = Vec2D(0, 0);
        Fixed const dt = Fixed::FromRaw(0x10000 / c.hz);
        double const frameMs = dt.ToFloat() * 1000;
        std::vector<double> runs;  // milliseconds each colour was shown, from the first hit
        gfx::Color4 colour = PlaneColour();
        ASSERT_EQ(colour, white);
        double run = 0;
        // Milliseconds from each hit to its first black, the white before it not counted.
        std::vector<double> toBlack;
        double sinceHit = -1;  // while that black is awaited
        auto const frame = [&] {
            Step(1, dt);
            gfx::Color4 const now = PlaneColour();
            if (now != colour) {
                runs.push_back(run);
                run = 0;
                colour = now;
                if (sinceHit >= 0) {
                    toBlack.push_back(sinceHit);
                    sinceHit = -1;
                }
            }
            run += frameMs;
            sinceHit += sinceHit >= 0 ? frameMs : 0;
        };
        for (int hit = 0; hit < c.hits; ++hit) {
            sprite.m_fX = 160;
            sinceHit = 0;
            frame();
            ASSERT_EQ(plane.m_eCollisionState, Vehicle::kRecoverStorm) << "hit " << hit;
            sprite.m_fX = 60;  // clear of the storm and its flash
            for (int frames = 0; !plane.IsPlayerInControl(); ++frames) {
                ASSERT_LT(frames, 4 * c.hz);
                frame();
            }
            for (int i = 0; i < c.gap; ++i) {
                frame();
            }
        }
        for (int i = 0; i < c.hz; ++i) {
            frame();
        }
        runs.push_back(run);
        EXPECT_EQ(colour, white) << "white after the last recovery";
        EXPECT_GE(runs.size(), 2u * c.hits) << "it does flash";
        std::string held;
        for (double const ms : runs) {
            held += std::to_string(static_cast<int>(ms)) + " ";
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_GE(runs[i], 167) << "run " << i << " of " << held;
        }
        EXPECT_EQ(toBlack.size(), static_cast<std::size_t>(c.hits));
        for (std::size_t hit = 0; hit < toBlack.size(); ++hit) {
            EXPECT_GE(toBlack[hit], 167) << "hit " << hit << " of " << held;
        }
        EndMission();
    }
}

// The coin that the plane flies through adds its value to the total (mirrored into the game
// data) and the points box shows the new total.
TEST_F(LandWorldTest, ACoinCollectedByThePlaneAddsItsValueAndShowsTheBox) {
    std::vector<int> values(ExplorerPoints::kValueCount, 0);
    values[ExplorerPoints::kCoin] = 25;
    m_data.m_uiNumExplorerPoints = 40;
    ScratchMission("", values);
    // The flying event starts the collecting.
    m_pPoints->StartZoneCollecting();
    ASSERT_NO_FATAL_FAILURE(CoinUnderThePlane());
    EXPECT_EQ(m_pPoints->m_iPointsBoxState, ExplorerPoints::kBoxHidden);
    Step();
    EXPECT_EQ(m_pPoints->m_iCoinState, ExplorerPoints::kItemCollected);
    EXPECT_EQ(m_pPoints->m_uiTotalPoints, 65u);
    EXPECT_EQ(m_data.m_uiNumExplorerPoints, 65u);
    EXPECT_EQ(m_pPoints->m_iPointsBoxState, ExplorerPoints::kBoxAppearing);
    Step(30);
    EXPECT_EQ(m_pPoints->m_iPointsBoxState, ExplorerPoints::kBoxWaiting) << "appeared";
}

// The button prompt shown over the land moves off what the child flies to, put under the land
// view's first place while everything else lies away from its places: a hotspot's icon, the coin
// and the x2 pickup, each kept clear by the part that draws it every frame.
TEST_F(LandWorldTest, ThePromptMovesOffIconsCoinsAndPickups) {
    WriteTiles("Z", {{0, 0}});
    WriteTilePicture("Z", 1, 320, 240, {40, 120, 40, 255});
    WriteHotspots("Z", "<hotspot name=\"U\" parent_tile=\"Z_01\" type=\"mission\" pos=\"0,0\"/>");
    AddIcon("mission", "Icons/m.png", "Icons/m_lit.png");
    WriteIcon("Icons/m.png", 20, {200, 40, 40, 255});
    for (char const* const picture : {"UI/dpad.oot", "UI/A.oot", "UI/A_flash.oot"}) {
        WriteTitle(picture, landview::Picture(40, 40, {40, 160, 60, 255}));
    }
    BuildPlaneAndPoints();
    BuildZone("Z", 1);
    ASSERT_TRUE(Enter());
    m_pPoints->StartZoneCollecting();
    GameData::ButtonPrompt& prompt = m_data.m_cPrompt;
    prompt.CreateImage();
    gui::Image& icon = *Hotspots().front()->m_pImage;
    icon.m_bVisible = true;
    gui::View* const tile = m_pPoints->m_pCoinTile;
    ASSERT_NE(tile, nullptr);
    m_pPoints->m_pMultiTile = tile;
    GameData::ButtonPrompt::Place const first = GameData::ButtonPrompt::kLand.m_pPlaces[0];
    GameData::ButtonPrompt::Place const second = GameData::ButtonPrompt::kLand.m_pPlaces[1];
    // The middle of the first place, and a point on the one screen-sized tile away from them all.
    Vec2D const under(first.m_iLeft + 20, first.m_iTop + 20);
    Vec2D const away(100, 220);
    struct Case {
        char const* what;
        Vec2D icon;
        Vec2D coin;
        Vec2D pickup;
    };
    for (Case const& c : {Case{"nothing", away, away, away}, Case{"the icon", under, away, away},
                          Case{"the coin", away, under, away},
                          Case{"the pickup", away, away, under}}) {
        SCOPED_TRACE(c.what);
        icon.m_vPos = math::Vec3D(c.icon.x - 10, c.icon.y - 10, 0);
        m_pPoints->m_vCoinOffset = c.coin;
        m_pPoints->m_vMultiOffset = c.pickup;
        m_pPoints->m_iCoinState = ExplorerPoints::kItemShown;
        m_pPoints->m_iMultiState = ExplorerPoints::kItemShown;
        m_pPoints->m_fCoinShowTime = 0;
        m_pPoints->m_fMultiShowTime = 0;
        prompt.Show(GameData::ButtonPrompt::kButtonA, 0, GameData::ButtonPrompt::kLand);
        Step();
        prompt.Update(kFrame);
        bool const moved = c.icon.x != away.x || c.coin.x != away.x || c.pickup.x != away.x;
        GameData::ButtonPrompt::Place const expected = moved ? second : first;
        EXPECT_EQ(prompt.m_pImage->m_vPos.x, expected.m_iLeft);
        EXPECT_EQ(prompt.m_pImage->m_vPos.y, expected.m_iTop);
        prompt.Hide();
    }
}

// In mission mode the land view reads the hazards file that the current mission names, in the
// zone's folder; without a current mission it reads none.
TEST_F(LandWorldTest, TheCurrentMissionNamesTheHazards) {
    WriteHazardPictures();
    WriteTiles("Z", {{0, 0}});
    WriteTilePicture("Z", 1, 320, 240, {40, 120, 40, 255});
    WriteHazards("Z", "weather_z.xml",
                 "<hazard type=\"tornado\"><w parent_tile=\"Z_01\" offset=\"10,10,0\"/></hazard>"
                 "<hazard type=\"cloud\"><w parent_tile=\"Z_01\" offset=\"20,10,0\"/></hazard>");
    WriteText("xml/design/mission_structure.xml",
              "<mission_group><group1>"
              "<Z_Mission_01 hazards=\"weather_z.xml\"/><Z_Mission_02/>"
              "</group1></mission_group>");
    m_pMissions = std::make_unique<MissionSystem>();
    MissionSystem::m_pInstance = m_pMissions.get();
    struct Case {
        char const* mission;  // null: none current
        int hazards;
    };
    for (Case const c : {Case{nullptr, 0}, Case{"Z_Mission_01", 2}, Case{"Z_Mission_02", 0}}) {
        SCOPED_TRACE(c.mission != nullptr ? c.mission : "none");
        if (c.mission != nullptr) {
            m_pMissions->StartMission(c.mission);
        }
        BuildZone("Z", 1);
        Debug();
        ASSERT_TRUE(Enter());
        EXPECT_EQ(m_pZone->m_lHazards.GetCount(), c.hazards);
        EXPECT_EQ(Debug().find("Info: There is no hazards xml file specified"),
                  c.hazards != 0 ? std::string::npos : 0);
        m_pZone.reset();
    }
}

// The sample title's missions name "hazards_europe.xml", read from Europe's folder: one hazard
// of each kind.
TEST_F(LandWorldTest, SampleEuropeMissionHasItsHazards) {
    ASSERT_TRUE(UseSampleLand("Europe"));
    ASSERT_NO_FATAL_FAILURE(SampleEurope(kModeMission, "EUR_Mission_01"));
    ASSERT_STREQ(m_pMissions->GetMissionHazards(), "hazards_europe.xml");
    ASSERT_EQ(m_pZone->m_lHazards.GetCount(), 3);
    EXPECT_EQ(HazardAt(0).GetType(), Hazard::kCloud);
    EXPECT_EQ(HazardAt(1).GetType(), Hazard::kStormCloud);
    EXPECT_EQ(HazardAt(2).GetType(), Hazard::kTornado);
}

// Explorer mode on the sample title: animals touched in Africa count once each toward badge
// 14, which comes with the third; a landmark in Europe and kids anywhere count for theirs.
TEST_F(LandWorldTest, TouchedHotspotsEarnTheirBadges) {
    ASSERT_TRUE(UseSampleLand("Africa"));
    m_data.m_iGameMode = kModeExplorer;
    m_data.m_bFirstTimeExplorerMode = false;
    m_data.ParseIconsFromXml();
    MakeBadges();
    ASSERT_NE(m_pBadges->GetBadgeById(14), nullptr) << "the sample's badges.xml";

    BuildZone("Africa", 16);
    ASSERT_TRUE(Enter());
    Step(150);  // faded in: a transparent icon takes no touch
    struct Touch {
        char const* name;
        unsigned animals;
        bool badge;
    };
    for (Touch const t : {Touch{"Lion", 1, false}, Touch{"Lion", 1, false},
                          Touch{"Gorilla", 2, false}, Touch{"Lion", 2, false},
                          Touch{"Hippo", 3, true}}) {
        SCOPED_TRACE(t.name);
        ZoneHotspot const* const touched = TouchHotspot(t.name);
        ASSERT_NE(touched, nullptr);
        EXPECT_STREQ(touched->m_pImage->GetName(), t.name);
        EXPECT_EQ(m_pBadges->GetCount(BadgeSystem::kAnimalsAfr), t.animals);
        EXPECT_EQ(m_pBadges->HasBeenAwarded(14), t.badge);
    }
    ASSERT_NE(TouchHotspot("Kids in Lagos"), nullptr);
    EXPECT_EQ(m_pBadges->GetCount(BadgeSystem::kKidsDiscovered), 1u);
    EXPECT_EQ(m_pBadges->GetCount(BadgeSystem::kLandmarksEur), 0u);

    m_pZone.reset();
    BuildZone("Europe", 12);
    ASSERT_TRUE(Enter());
    Step(150);
    ASSERT_NE(TouchHotspot("The Leaning Tower"), nullptr);
    EXPECT_EQ(m_pBadges->GetCount(BadgeSystem::kLandmarksEur), 1u);
    ASSERT_NE(TouchHotspot("Kids in Amsterdam"), nullptr);
    EXPECT_EQ(m_pBadges->GetCount(BadgeSystem::kKidsDiscovered), 2u);
    EXPECT_EQ(m_pBadges->GetCount(BadgeSystem::kAnimalsAfr), 3u);
}

// ---- Golden frames of the sample title's Europe ----

// Explorer mode: the tiles faded in with every explorer hotspot's icon.
TEST_F(LandWorldTest, GoldenEuropeExplorer) {
    ASSERT_TRUE(UseSampleLand("Europe"));
    std::srand(11);
    ASSERT_NO_FATAL_FAILURE(SampleEurope(kModeExplorer));
    Step(130);
    support::ExpectGolden(Draw(), GT_GOLDEN_DIR, "europe_explorer", landview::kTolerance);
}

// Mission mode: the plane at the centre and the mission's weather, drawn on a frame where the
// storm cloud's lightning shows beneath it.
TEST_F(LandWorldTest, GoldenEuropeMissionStorm) {
    ASSERT_TRUE(UseSampleLand("Europe"));
    std::srand(11);
    ASSERT_NO_FATAL_FAILURE(SampleEurope(kModeMission, "EUR_Mission_01"));
    Hazard const& storm = HazardAt(1);
    // The storm starts above the screen's top edge: the map scrolled down brings it in.
    ASSERT_EQ(m_pZone->SetInput(Vec2D(0, 60)), 0);
    Step(130);
    int frames = 0;
    while (!storm.IsFlashShown() && frames < 120) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(storm.IsFlashShown());
    ASSERT_TRUE(storm.IsOnScreen());
    support::ExpectGolden(Draw(), GT_GOLDEN_DIR, "europe_mission_storm", landview::kTolerance);
}

// The plane banking into a turn to the north-east with up held.
TEST_F(LandWorldTest, GoldenEuropePlaneBanking) {
    ASSERT_TRUE(UseSampleLand("Europe"));
    std::srand(11);
    ASSERT_NO_FATAL_FAILURE(SampleEurope(kModeMission));
    Step(130);
    Step(8, kFrame, io::kButtonUp);
    EXPECT_EQ(m_pVehicle->m_eState, Vehicle::kTurnNorthDiagonal);
    EXPECT_EQ(PlaneAnim().rfind("Bank_", 0), 0u) << PlaneAnim();
    support::ExpectGolden(Draw(), GT_GOLDEN_DIR, "europe_plane_banking", landview::kTolerance);
}

// The points box sliding in with the new total after the plane took a coin.
TEST_F(LandWorldTest, GoldenEuropePointsBoxAfterACoin) {
    ASSERT_TRUE(UseSampleLand("Europe"));
    std::srand(11);
    m_data.m_uiNumExplorerPoints = 120;
    ASSERT_NO_FATAL_FAILURE(SampleEurope(kModeMission));
    Step(130);
    m_pPoints->StartZoneCollecting();
    ASSERT_NO_FATAL_FAILURE(CoinUnderThePlane());
    Step();
    ASSERT_EQ(m_pPoints->m_iCoinState, ExplorerPoints::kItemCollected);
    EXPECT_GT(m_pPoints->m_uiTotalPoints, 120u);
    std::string const total = std::to_string(m_pPoints->m_uiTotalPoints);
    EXPECT_EQ(static_cast<gui::TextBox*>(m_pPoints->m_pPointsText)->GetText(), total);
    Step(30);
    support::ExpectGolden(Draw(), GT_GOLDEN_DIR, "europe_points_box", landview::kTolerance);
}

}  // namespace
