// The world controller: readiness, the switches between the globe and the land view with their
// loading pictures, the world messages, the zoom button and its flashing.
#include "support/WorldFixture.h"

#include "base/Str.h"
#include "gfx/3D/ModelManager.h"
#include "shell/StateManager.h"

namespace worldtest {
namespace {

using Names = std::vector<std::string>;

// Into the zone's land view as a zoom press would take it.
void EnterLand(WorldTest& test, World& world, char const* const zone) {
    world.SetCurrentZone(zone);
    world.GotoLand();
    world.AnimFinished(world.m_pLoadingScreen, "Stock_FadeIn");
    (void)test;
}

TEST_F(WorldTest, ReadyOnlyOnceTheFadeAndTheLoadingScreenAreDone) {
    World& world = BuildWorld(kModeExplorer);
    FadeScreen::m_pInstance->SetFadeIn(false, 1);
    StepWorld();
    EXPECT_FALSE(world.m_bReady);
    for (int i = 0; i < 70; ++i) {
        FadeScreen::m_pInstance->Update(kFrame);
    }
    StepWorld();
    EXPECT_TRUE(world.m_bReady);
    // The zoom press clears it; the loading screen of the switch holds input back with the fade
    // long done, both ways.
    world.SetCurrentZone("Europe");
    for (char const* const way : {"to the land", "to the globe"}) {
        SCOPED_TRACE(way);
        world.Call("ZoomPressed", nullptr, 0);
        ASSERT_TRUE(world.m_pLoadingScreen->m_bVisible);
        StepWorld();
        EXPECT_FALSE(world.m_bReady);
        FinishSwitch();
        StepWorld();
        EXPECT_TRUE(world.m_bReady);
    }
    ASSERT_TRUE(world.m_bGlobeView);
    // A zoom press with the hud disabled clears ready and goes nowhere.
    world.SetCurrentZone("Europe");
    world.m_pHud->Disable();
    world.Call("ZoomPressed", nullptr, 0);
    EXPECT_FALSE(world.m_bReady);
    EXPECT_FALSE(world.m_pLoadingScreen->m_bVisible);
    EXPECT_EQ(world.m_uiLandVisits, 1u);
}

// A zone without tiles (a derby drawn in a zone the title has no land view for) leaves the globe
// as it is, with a debug line naming the zone.
TEST_F(WorldTest, AZoneWithoutALandViewKeepsTheGlobeAndSaysSo) {
    World& world = BuildWorld(kModeDerby);
    world.SetCurrentZone("France");
    support::ClearCaptured();
    world.GotoLand();
    EXPECT_EQ(world.m_uiLandVisits, 0u);
    EXPECT_FALSE(world.m_pLoadingScreen->m_bVisible);
    EXPECT_NE(support::Captured().find("World: France has no land view; the globe stays"),
              std::string::npos);
}

TEST_F(WorldTest, MissionModeOpensTheLandViewAndComesBack) {
    BuildWorldServices(true);
    World& world = BuildWorld(kModeMission);
    world.SetCurrentZone("Europe");
    EXPECT_TRUE(world.Call("ZoomPressed", nullptr, 0));
    EXPECT_TRUE(world.m_pLoadingScreen->m_bVisible);
    EXPECT_EQ(PictureOf(LoadingPicture()), "world/Europe/2D/loading.oot");
    EXPECT_EQ(world.m_uiLandVisits, 1u);
    EXPECT_TRUE(world.m_bGlobeView);

    FinishSwitch();
    Zone* const zone = world.m_pCurrentZone;
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(world.m_bGlobeView);
    EXPECT_FALSE(world.m_pLoadingScreen->m_bVisible);
    EXPECT_TRUE(zone->IsInLand());
    EXPECT_TRUE(GlobeHotspots().empty());
    EXPECT_EQ(m_events.m_plLandHotspots, &zone->m_lHotspots);
    EXPECT_EQ(m_events.m_plLandTiles, &zone->m_lTiles);
    EXPECT_EQ(m_events.m_pVehicle, world.m_pVehicle);
    ASSERT_NE(world.m_pVehicle, nullptr);
    EXPECT_EQ(m_events.m_iPlayQueuedCount, 1);
    StepWorld(3);

    // A treasure hunt about to spawn on a land hotspot must not outlive the land view.
    ZoneHotspot spot{};
    world.m_pPendingTreasureHunt = &spot;
    world.m_pPressedLandHotspot = &spot;
    world.Call("ZoomPressed", nullptr, 0);
    EXPECT_EQ(PictureOf(LoadingPicture()), "world/2d/loading.oot");
    FinishSwitch();
    EXPECT_TRUE(world.m_bGlobeView);
    EXPECT_EQ(world.m_pCurrentZone, nullptr);
    EXPECT_EQ(world.m_pPendingTreasureHunt, nullptr);
    EXPECT_EQ(world.m_pPressedLandHotspot, nullptr);
    EXPECT_FALSE(zone->IsInLand());
    EXPECT_EQ(GlobeHotspotNames(), (Names{"EUR_Mission_01", "EUR_HQ"}));
    EXPECT_EQ(Titles().size(), 3u);
    StepWorld(3);
}

// Every return to the globe builds its titles and hotspots afresh: the ones of the visit before
// leave the scene with their models, so neither the scene nor the models grow trip by trip.
TEST_F(WorldTest, RoundTripsToTheLandLeaveTheSceneAndTheModelsAsTheyWere) {
    BuildWorldServices(true);
    World& world = BuildWorld(kModeMission, true);
    StepWorld();
    int const actors = world.m_pScene->m_lActors.GetCount();
    int const models = gfx::ModelManager::m_pInstance->GetEntryCount();
    ASSERT_EQ(actors, static_cast<int>(5 + GlobeHotspots().size() + Titles().size()));
    for (int trip = 1; trip <= 5; ++trip) {
        SCOPED_TRACE(trip);
        EnterLand(*this, world, "Europe");
        StepWorld();
        world.GotoGlobe();
        FinishSwitch();
        StepWorld();
        ASSERT_TRUE(world.m_bGlobeView);
        EXPECT_EQ(world.m_pScene->m_lActors.GetCount(), actors);
        EXPECT_EQ(gfx::ModelManager::m_pInstance->GetEntryCount(), models);
    }
}

// The balloon derby starts in the land view: when its activator is found, a new tally (the event
// total counts from now, the first coin and multiplier are announced again; the derby tutorial's
// own lines keep their flags); when it is not, the mission is kept and nothing is reset.
TEST_F(WorldTest, TheDerbysStartIsANewTally) {
    for (bool const found : {true, false}) {
        SCOPED_TRACE(found ? "found" : "not found");
        m_events.m_bFindResult = found;
        World& world = BuildWorld(kModeDerby);
        ExplorerPoints& points = *m_pPoints;
        points.m_uiTotalPoints = 70;
        points.m_uiEventBaseline = 10;
        points.m_bCoinHintSpoken = true;
        points.m_bMultiHintSpoken = true;
        points.m_bDerbyCoinHintSpoken = true;
        points.m_bDerbyMultiHintSpoken = true;
        m_events.m_aFound.clear();
        world.SetCurrentZone("Europe");
        world.GotoLand();
        world.SetDerbyMission("Derby_Europe");
        FinishSwitch();
        EXPECT_EQ(m_events.m_aFound, (Names{"Derby_Europe/0"}));
        EXPECT_EQ(world.m_szDerbyMission == nullptr, found);
        EXPECT_EQ(points.m_uiEventBaseline, found ? 70u : 10u);
        EXPECT_EQ(points.m_bCoinHintSpoken, !found);
        EXPECT_EQ(points.m_bMultiHintSpoken, !found);
        EXPECT_TRUE(points.m_bDerbyCoinHintSpoken);
        EXPECT_TRUE(points.m_bDerbyMultiHintSpoken);
        DeleteWorld();
    }
}

TEST_F(WorldTest, LoadingPictureOfTheZone) {
    struct Case {
        char const* what;
        char const* zone;
        bool usOrCanada;
        bool pack;
        bool packPicture;
        std::string picture;
    };
    std::string const pack = m_title.Root() + "/pack";
    Case const cases[] = {
        {"UK Australia", "Australia", false, false, false, "world/Australia/2D/loading_uk.oot"},
        {"UK Australia with a pack", "Australia", false, true, true,
         "world/Australia/2D/loading_uk.oot"},
        {"US Australia", "Australia", true, false, false, "world/Australia/2D/loading.oot"},
        {"UK Europe", "Europe", false, false, false, "world/Europe/2D/loading.oot"},
        {"pack without the picture", "Europe", true, true, false, "world/Europe/2D/loading.oot"},
        {"pack with the picture", "Europe", true, true, true,
         pack + "/world/Europe/2D/loading.oot"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        m_data.m_bLocaleUSorCA = c.usOrCanada;
        std::remove((pack + "/world/" + c.zone + "/2D/loading.png").c_str());
        if (c.packPicture) {
            ASSERT_TRUE(support::WriteFile(pack + "/world/" + c.zone + "/2D/loading.png",
                                           Picture(8, 8, {1, 2, 3, 255})));
        }
        // The zones come from the title's file whatever the pack holds.
        m_data.m_szPackDir = nullptr;
        World& world = BuildWorld(kModeExplorer);
        m_data.m_szPackDir = c.pack ? str::dup(pack.c_str()) : nullptr;
        world.SetCurrentZone(c.zone);
        world.GotoLand();
        EXPECT_EQ(PictureOf(LoadingPicture()), c.picture);
        DeleteWorld();
        delete[] m_data.m_szPackDir;
        m_data.m_szPackDir = nullptr;
    }
}

TEST_F(WorldTest, WorldMessagesHandledAreRemovedOthersKept) {
    World& world = BuildWorld(kModeExplorer);
    world.ShowZoomButton(true);
    Post("msg_goto_globeview");  // globe view: ignored
    Post("quiz_started");
    Post("disable_zoom");
    Post("goto_zone");  // no parameter: ignored
    Post("enable_zoom");  // globe view without a current zone: ignored
    StepWorld();
    EXPECT_EQ(Messages(), Names{"quiz_started"});
    EXPECT_FALSE(ZoomButton()->m_bVisible);
    EXPECT_TRUE(world.m_bGlobeView);
    EXPECT_FALSE(world.m_pLoadingScreen->m_bVisible);
    EXPECT_NE(Debug().find("goto_zone names no zone"), std::string::npos);

    // Messages are handled even while the world may not update.
    m_events.m_bCanWorldUpdate = false;
    m_events.m_sMessageParam = str::dup("Australia");
    Post("goto_zone");
    StepWorld();
    EXPECT_EQ(Messages(), Names{"quiz_started"});
    ASSERT_NE(world.m_pCurrentZone, nullptr);
    EXPECT_STREQ(world.m_pCurrentZone->GetName(), "Australia");
    EXPECT_TRUE(world.m_pLoadingScreen->m_bVisible);
    m_events.m_bCanWorldUpdate = true;

    FinishSwitch();
    Post("goto_zone");  // land view: ignored
    Post("enable_zoom");
    StepWorld();
    EXPECT_EQ(Messages(), Names{"quiz_started"});
    EXPECT_STREQ(world.m_pCurrentZone->GetName(), "Australia");
    EXPECT_TRUE(ZoomButton()->m_bVisible);
    EXPECT_FALSE(ZoomButton()->m_bDisabled);
}

TEST_F(WorldTest, FifthReturnToTheGlobeRebuildsTheGameState) {
    StateManager states;
    World& world = BuildWorld(kModeExplorer);
    EnterLand(*this, world, "Europe");
    world.m_uiLandVisits = World::kMaxLandVisits;
    Post("msg_goto_globeview");
    StepWorld();
    EXPECT_TRUE(world.m_pLoadingScreen->m_bVisible);
    EXPECT_EQ(PictureOf(LoadingPicture()), "world/2d/loading.oot");
    EXPECT_NE(states.GetRequestedState(), kStateGame);
    FinishSwitch();

    EnterLand(*this, world, "Europe");
    ASSERT_EQ(world.m_uiLandVisits, World::kMaxLandVisits + 1);
    Post("msg_goto_globeview");
    StepWorld();
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(world.m_pLoadingScreen->m_bVisible);
    EXPECT_EQ(states.GetPhase(), StateManager::kPhaseRequested);
    EXPECT_EQ(states.GetRequestedState(), kStateGame);
}

TEST_F(WorldTest, ZoomIconPicturesAlternate) {
    World& world = BuildWorld(kModeExplorer);
    struct Case {
        char const* shown;
        std::string next;
    };
    Case const cases[] = {
        {"Icons/Icon_Zoom_In.png", "Icons/Icon_Zoom_In_lit.oot"},
        {"Icons/Icon_Zoom_In_lit.png", "Icons/Icon_Zoom_In.oot"},
        {"Icons/Icon_Zoom_Out.png", "Icons/Icon_Zoom_Out_lit.oot"},
        {"Icons/Icon_Zoom_Out_lit.png", "Icons/Icon_Zoom_Out.oot"},
        {"Sprites/stylus.png", "Sprites/stylus.oot"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.shown);
        World::ChangePicture(ZoomButton(), c.shown, false);
        world.m_fZoomBlinkTime = World::kFlashInterval;
        world.FlashZoomIcon(0);
        EXPECT_EQ(PictureOf(ZoomButton()), c.next);
        EXPECT_EQ(world.m_fZoomBlinkTime, math::Fixed());
    }
}

TEST_F(WorldTest, TimedZoomFlashBlinksEvery250MsAndEndsZoomedOut) {
    World& world = BuildWorld(kModeExplorer);
    math::Fixed const dt = math::Fixed::FromRaw(0x10000 / 50);  // 20 ms
    world.SetZoomIconFlash(3);
    std::vector<int> changes;
    std::string shown = PictureOf(ZoomButton());
    ASSERT_EQ(shown, "Icons/Icon_Zoom_In.oot");
    for (int frame = 1; frame <= 170; ++frame) {
        StepWorld(1, dt);
        std::string const now = PictureOf(ZoomButton());
        if (now != shown) {
            changes.push_back(frame);
            shown = now;
        }
    }
    EXPECT_EQ(shown, "Icons/Icon_Zoom_Out.oot");
    EXPECT_EQ(world.m_fZoomFlashDuration, math::Fixed());
    // 13 frames of 20 ms reach 250 ms; the 14th swaps: a picture every 280 ms, the last change
    // the switch to the zoom-out picture after 3 s.
    ASSERT_GE(changes.size(), 3u);
    for (std::size_t i = 1; i + 1 < changes.size(); ++i) {
        EXPECT_EQ(changes[i] - changes[i - 1], 14) << i;
    }
    EXPECT_EQ(changes.size(), 11u);
}

}  // namespace
}  // namespace worldtest
