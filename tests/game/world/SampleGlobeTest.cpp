// The sample title's globe as the world builds and draws it in mission mode: golden frames of the
// globe with its zone titles and mission icons (open, locked, one complete), at rest after Init
// and aimed at Europe; every zone the aiming table knows brings its own title nearest the
// screen's centre; a tap on a mission icon's place on the screen presses that icon, and in every
// aim a tap on any icon or title picks it where it is drawn.
#include "support/WorldFixture.h"

#include "capture/Image.h"
#include "gfx/3D/Model.h"
#include "gfx/State.h"
#include "gui/View.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"
#include "progress/GlobeHotspot.h"
#include "progress/MissionSystem.h"
#include "scene/3D/Entity.h"
#include "support/GlContext.h"
#include "support/GlobeScreen.h"
#include "world/ExplorerPoints.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using math::Fixed;
using math::Vec2D;
using math::Vec3D;

class SampleGlobeTest : public worldtest::WorldTest {
protected:
    // The sample title in place of the scratch one, a returning player (no tutorial) whose
    // headquarters are in Europe, and the services the game state makes before the world: the
    // explorer points and the mission system over the sample's missions, of which
    // EUR_Mission_01 is played to its end (one of the first group's two opens the second, Africa's
    // first and Asia's; the third stays locked).
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WorldTest::SetUp());
        ASSERT_TRUE(UseSampleLand("Europe")) << GT_SAMPLE_DATA_DIR "data.arc";
        m_data.m_bFirstTimeMissionGlobeView = false;
        m_data.m_szHQLocation = str::dup("Europe");
        m_pPoints = std::make_unique<ExplorerPoints>();
        ExplorerPoints::m_pInstance = m_pPoints.get();
        m_pMissions = std::make_unique<MissionSystem>();
        MissionSystem::m_pInstance = m_pMissions.get();
        m_pMissions->StartMission("EUR_Mission_01");
        m_pMissions->MissionComplete();
        ASSERT_EQ(m_pMissions->GetMissionState("EUR_Mission_01"), kMissionComplete);
        BuildWorld(kModeMission);
        StepWorld();
    }

    // A frame as the game draws it: the world's 3D pass (the stars, the globe) on a cleared
    // screen, then its 2D pass.
    capture::Image DrawGlobe() const {
        gfx::State::SetClearColor(0, 0, 0, 1);
        gfx::State::Enable(gfx::State::kDepthWrite);
        gfx::State::ClearFramebuffer(true);
        gfx::State::SetViewport(0, 0, 320, 240);
        gfx::State::Push();
        gfx::State::PushMdlView();
        gfx::State::PushProjection();
        m_pWorld->Render3D();
        gfx::State::PopMdlView(true);
        gfx::State::PopProjection();
        gfx::State::Pop();
        gfx::State::Push();
        gfx::State::Begin2D(Vec2D::ZERO, math::Matrix4::IDENTITY, true);
        m_pWorld->Render();
        gfx::State::End2D(true);
        gfx::State::Pop();
        return support::ReadDisplayedFrame();
    }

    GlobeHotspot* Hotspot(std::string const& name) const {
        for (GlobeHotspot* const hotspot : GlobeHotspots()) {
            if (name == hotspot->m_pActor->GetName()) {
                return hotspot;
            }
        }
        return nullptr;
    }
    Vec2D ScreenOf(scene::Actor const& actor) const {
        return support::GlobeScreenPoint(*m_pWorld, actor.GetPos());
    }
    // The material an actor's model draws with now.
    static std::string LookOf(scene::Actor const& actor) {
        return actor.GetModel()->GetMaterial()->m_sName;
    }
};

// What the world made of the sample's zones file in mission mode: each mission's icon in its
// state, the headquarters' marker shown only in Europe. Aimed at Africa, the frame shows every
// state (Europe's complete and open missions and the marker at the top, Africa's open one in
// Egypt and its locked one in the south) with the titles of Africa and the Equator.
TEST_F(SampleGlobeTest, GoldenGlobeWithTitlesAndMissions) {
    struct Icon {
        char const* m_sName;
        char const* m_sLook;
        bool m_bShown;
    };
    Icon const icons[] = {
        {"EUR_Mission_01", "Icon_Mission_Complete", true},
        {"EUR_Mission_02", "Icon_Mission", true},
        {"AFR_Mission_01", "Icon_Mission", true},
        {"AFR_Mission_02", "Icon_Mission_Locked", true},
        {"ASI_Mission_01", "Icon_Mission", true},
        {"ASI_Mission_02", "Icon_Mission", true},
        {"HQ_Europe", "Icon_HQ", true},
        {"HQ_Africa", "Icon_HQ", false},
    };
    for (Icon const& icon : icons) {
        SCOPED_TRACE(icon.m_sName);
        GlobeHotspot const* const hotspot = Hotspot(icon.m_sName);
        ASSERT_NE(hotspot, nullptr);
        EXPECT_EQ(LookOf(*hotspot->m_pActor), icon.m_sLook);
        EXPECT_EQ(hotspot->m_pActor->m_bVisible, icon.m_bShown);
    }
    EXPECT_EQ(Hotspot("Eiffel_Tower"), nullptr) << "explorer places stay off the mission globe";
    m_pWorld->LookAtZone("Africa");
    support::ExpectGolden(DrawGlobe(), GT_GOLDEN_DIR, "globe_missions", landview::kTolerance);
}

// As the game enters the globe of a player whose headquarters are in Europe: the camera tilted
// over Europe, its title above its icons, Africa's below them on the Equator's band.
TEST_F(SampleGlobeTest, GoldenGlobeTurnedToEurope) {
    m_pWorld->LookAtZone("Europe");
    support::ExpectGolden(DrawGlobe(), GT_GOLDEN_DIR, "globe_europe", landview::kTolerance);
}

// Each aim of the table leaves its zone's title the one nearest the screen's centre among the
// titles the camera sees: shown, and on the globe's side that faces the camera (its position
// seen from the camera lies ahead of the tangent plane through it).
TEST_F(SampleGlobeTest, LookAtZoneCentresThatZonesTitle) {
    char const* const zones[] = {"Africa",       "Europe",       "Asia",
                                 "Australia",    "NorthAmerica", "SouthAmerica",
                                 "Antarctica",   "PacificOcean", "AtlanticOcean",
                                 "ArcticOcean"};
    for (char const* const zone : zones) {
        SCOPED_TRACE(zone);
        m_pWorld->LookAtZone(zone);
        Vec3D const camera = m_pWorld->m_pCamera->GetPos();
        std::string nearest;
        double best = 1e9;
        bool seen = false;
        for (GlobeTitle const* const title : Titles()) {
            scene::Actor const& actor = *title->m_pActor;
            Vec3D const q = m_pWorld->m_mGlobeRotation.TransformPoint(actor.GetPos());
            if (!actor.m_bVisible || q.DotProduct(camera - q) <= 0) {
                continue;
            }
            Vec2D const screen = ScreenOf(actor);
            double const dx = screen.x.ToFloat() - 160;
            double const dy = screen.y.ToFloat() - 120;
            double const distance = dx * dx + dy * dy;
            seen = seen || std::string(actor.GetName()) == zone;
            if (distance < best) {
                best = distance;
                nearest = actor.GetName();
            }
        }
        EXPECT_TRUE(seen) << "the zone's own title faces the camera";
        EXPECT_EQ(nearest, zone);
    }
}

// The world's own picking through the real data: a touch where the camera shows EUR_Mission_02
// presses that icon (lit and grown), and the release chooses it, offering the zoom to Europe.
TEST_F(SampleGlobeTest, ATapOnAMissionIconPressesIt) {
    m_pWorld->LookAtZone("Europe");
    GlobeHotspot const* const mission = Hotspot("EUR_Mission_02");
    ASSERT_NE(mission, nullptr);
    Vec2D const at = ScreenOf(*mission->m_pActor);
    Touch(at.x.ToInt(), at.y.ToInt());
    StepWorld();
    ASSERT_EQ(m_pWorld->m_pPressedGlobeHotspot, mission);
    EXPECT_EQ(LookOf(*mission->m_pActor), "Icon_Mission_Lit");
    EXPECT_EQ(mission->m_pActor->m_vScale.x, World::kPressedHotspotScale);
    Lift(at.x.ToInt(), at.y.ToInt());
    StepWorld();
    ASSERT_NE(m_pWorld->m_pCurrentZone, nullptr);
    EXPECT_STREQ(m_pWorld->m_pCurrentZone->GetName(), "Europe");
    EXPECT_TRUE(ZoomButton()->m_bVisible);
}

// Every aim of the table, in mission and in explorer mode: a tap where the camera shows an icon or
// a title (shown, on the globe's side facing the camera, on the screen) picks that very object,
// though titles and icons nearer the camera may overlap it. The taps follow each other as a
// child's would: what the last one pressed stays pressed (grown) or pulsing.
TEST_F(SampleGlobeTest, EveryIconAndTitleIsPickedWhereItIsDrawn) {
    char const* const zones[] = {"Africa",       "Europe",       "Asia",
                                 "Australia",    "NorthAmerica", "SouthAmerica",
                                 "Antarctica",   "PacificOcean", "AtlanticOcean",
                                 "ArcticOcean"};
    std::string const mark = "Object has been selected: ";
    for (int const mode : {kModeMission, kModeExplorer}) {
        SCOPED_TRACE(mode == kModeMission ? "mission mode" : "explorer mode");
        if (mode != kModeMission) {
            DeleteWorld();
            m_data.m_bFirstTimeExplorerMode = false;
            BuildWorld(mode);
            StepWorld();
        }
        int tapped = 0;
        for (char const* const zone : zones) {
            SCOPED_TRACE(zone);
            m_pWorld->LookAtZone(zone);
            std::vector<scene::Actor const*> shown;
            for (GlobeHotspot const* const hotspot : GlobeHotspots()) {
                shown.push_back(hotspot->m_pActor);
            }
            for (GlobeTitle const* const title : Titles()) {
                shown.push_back(title->m_pActor);
            }
            Vec3D const camera = m_pWorld->m_pCamera->GetPos();
            for (scene::Actor const* const actor : shown) {
                Vec3D const q = m_pWorld->m_mGlobeRotation.TransformPoint(actor->GetPos());
                Vec2D const at = ScreenOf(*actor);
                if (!actor->m_bVisible || q.DotProduct(camera - q) <= 0 || at.x < 0 ||
                    at.x >= 320 || at.y < 0 || at.y >= 240) {
                    continue;
                }
                Debug();
                Touch(at.x.ToInt(), at.y.ToInt());
                StepWorld();
                Lift(at.x.ToInt(), at.y.ToInt());
                StepWorld();
                std::string const lines = Debug();
                std::size_t const start = lines.find(mark);
                std::string const picked =
                    start == std::string::npos
                        ? "nothing"
                        : lines.substr(start + mark.size(),
                                       lines.find('\n', start) - start - mark.size());
                EXPECT_EQ(picked, actor->GetName())
                    << "tapped at (" << at.x.ToInt() << ", " << at.y.ToInt() << ")";
                ++tapped;
            }
        }
        EXPECT_GT(tapped, 20);
    }
}

}  // namespace
