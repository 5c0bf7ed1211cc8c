// Touches and buttons on the globe and the land view: picking through the camera's ray (taps at
// the screen projection of small balls), the drag's turn and tilt with the spin it leaves, and
// what a release does per game mode, heard as the sounds asked for and seen in the fake event
// manager's calls.
#include "support/BareWorldFixture.h"

#include "audio/SoundManager.h"
#include "gfx/State.h"
#include "gui/Image.h"
#include "math/Trig.h"
#include "progress/MissionSystem.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Scene3D.h"
#include "support/GlobeScreen.h"
#include "vask/AudioHost.h"
#include "world/World.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using bareworld::BareWorldTest;
using bareworld::kFrameSeconds;
using landview::LandViewTest;
using math::Fixed;
using math::Vec2D;
using math::Vec3D;

// Every object placed by Place gets this radius, so a tap picks it when the camera's ray passes
// within 0.25 of its centre.
constexpr Fixed kBallRadius = Fixed(0.25f);

// Two open missions in the first group, one locked in the second.
constexpr char kMissionDesign[] =
    "<notes/><mission_group><group1><G1M1><setup_dialog vo=\"VO_G1M1\"/></G1M1><G1M2/></group1>"
    "<group2><G2M1/></group2></mission_group><balloon_missions/>";

// Each helper runs the real World input functions against fake touches, buttons and audio. State
// set on m_data, m_events or m_pWorld in one case of a table loop carries into the next case
// unless the loop resets it.
class WorldInputTest : public BareWorldTest {
protected:
    // The world is deleted first, while the mission system still exists. The MissionSystem
    // singleton is cleared only if it still points at this test's instance, and that happens
    // before reset so the static pointer never outlives the object.
    void TearDown() override {
        DeleteWorld();
        if (MissionSystem::m_pInstance == m_pMissions.get()) {
            MissionSystem::m_pInstance = nullptr;
        }
        m_pMissions.reset();
        BareWorldTest::TearDown();
    }

    // ---- The globe's objects: balls of radius 0.25 at a position on the unturned globe ----
    static scene::Actor* Place(scene::Actor* const actor, Vec3D const& pos) {
        // Place returns the same actor so that AddTitle and AddHotspot can place what the base
        // fixture made in one expression. Positions are on the unturned globe, and the world's
        // rotation is applied when picking.
        actor->SetPos(pos);
        actor->m_fRadius = kBallRadius;
        return actor;
    }
    // The base fixture creates and registers the title, and this overload only gives its actor a
    // position and the ball radius.
    GlobeTitle& AddTitle(char const* const name, Vec3D const& pos) {
        GlobeTitle& title = BareWorldTest::AddTitle(name);
        Place(title.m_pActor, pos);
        return title;
    }
    // Hotspots default to the "Europe" zone and always get the plain and lit mission icons,
    // whatever their type string says.
    GlobeHotspot& AddHotspot(char const* const name, char const* const type, Vec3D const& pos,
                             char const* const zone = "Europe") {
        GlobeHotspot& hotspot = BareWorldTest::AddHotspot(name, type, zone);
        Place(hotspot.m_pActor, pos);
        hotspot.SetIcon("Icon_Mission", "Icon_Mission_Lit");
        return hotspot;
    }
    // The design text is written before the MissionSystem is constructed, and the new system is
    // installed as the singleton that TearDown clears again.
    void UseMissions() {
        WriteText("xml/design/mission_structure.xml", kMissionDesign);
        m_pMissions = std::make_unique<MissionSystem>();
        MissionSystem::m_pInstance = m_pMissions.get();
    }

    // GlobeScreenPoint is given the whole world, so the screen point reflects the current yaw,
    // pitch and camera.
    Vec2D ScreenOf(Vec3D const& p) const { return support::GlobeScreenPoint(*m_pWorld, p); }

    // ---- Frames ----
    // One globe frame: the voice clock, the touch queue drained, the globe's input with the
    // buttons pressed since the last frame.
    void GlobeFrame(unsigned const pressed = 0) {
        // Tick comes first so that a touch queued by Press or Lift has reached the touch manager
        // before the globe reads it. The pressed-button mask is set only around ProcessGlobeInput
        // and cleared afterwards, so a button counts for exactly one frame.
        Tick();
        io::Input::s_uiQueryPressed = pressed;
        m_pWorld->ProcessGlobeInput(Fixed(kFrameSeconds));
        io::Input::s_uiQueryPressed = 0;
    }
    // One land frame: the zone's update (its views take the touch), then the land's input.
    void LandFrame(unsigned const pressed = 0) {
        // The same order as GlobeFrame, with the zone updated between the tick and the land input.
        // The button mask is again cleared after the call.
        Tick();
        m_pZone->Update(Fixed(kFrameSeconds));
        io::Input::s_uiQueryPressed = pressed;
        m_pWorld->ProcessLandInput(Fixed(kFrameSeconds));
        io::Input::s_uiQueryPressed = 0;
    }
    void Tick() {
        // The host audio clock is advanced by one frame in whole microseconds, then the sound
        // manager and the touch manager run with the same frame time. Voices therefore end after a
        // fixed number of Tick calls.
        Halvorin::Vask::HostAdvanceAudioClock(static_cast<std::uint64_t>(kFrameSeconds * 1e6));
        audio::SoundManager::Update(Fixed(kFrameSeconds));
        io::TouchManager::m_pInstance->Update(Fixed(kFrameSeconds));
    }
    // The position is truncated to whole pixels for the touch. m_vLast keeps the unrounded point
    // so that Lift and later relative moves start from where the finger is.
    void Press(Vec2D const& at) {
        Touch(at.x.ToInt(), at.y.ToInt());
        m_vLast = at;
    }
    // The release is sent at the last pressed point, so a drag ends where it was last moved to.
    void Lift() { LandViewTest::Lift(m_vLast.x.ToInt(), m_vLast.y.ToInt()); }
    // A tap on the globe: the touch's frame and the release's.
    void TapGlobe(Vec2D const& at) {
        // Two frames are needed because the press and the release are each seen by the globe only
        // in the frame after they are queued.
        Press(at);
        GlobeFrame();
        Lift();
        GlobeFrame();
    }
    void TapPoint(Vec3D const& p) { TapGlobe(ScreenOf(p)); }
    // The frames to let every line end.
    void Silence() {
        // Only the audio and touch clocks advance here, not the world's input. The limit of 600
        // ticks keeps a voice that never ends from hanging the test.
        for (int i = 0; i < 600 && m_data.IsVoicePlaying(); ++i) {
            Tick();
        }
    }

    // Sounds returns what support::SoundsAsked finds in the debug text returned by Debug(). A bare
    // Debug() call elsewhere drops that text, so the next Sounds() sees only what came after it.
    static std::string Sounds() { return support::SoundsAsked(Debug()); }
    // Null gives an empty name, which is what the tests expect when nothing is pressed.
    static std::string NameOf(scene::Actor const* const actor) {
        return actor != nullptr ? actor->GetName() : "";
    }
    // A pressed hotspot is reported in preference to a pressed title. Neither being set gives "",
    // the expected value whenever a release leaves nothing pressed.
    std::string Pressed() const {
        World const& world = *m_pWorld;
        if (world.m_pPressedGlobeHotspot != nullptr) {
            return NameOf(world.m_pPressedGlobeHotspot->m_pActor);
        }
        return world.m_pPressedTitle != nullptr ? NameOf(world.m_pPressedTitle->m_pActor) : "";
    }

    // The fixture owns the mission system that UseMissions installs. The static m_pInstance only
    // borrows it.
    std::unique_ptr<MissionSystem> m_pMissions;
    // The unrounded position of the last press, used by Lift and by tests that move relative to
    // the finger.
    Vec2D m_vLast;
};

// ---- Picking ----

TEST_F(WorldInputTest, ATapPressesTheNearestObjectWithinReachAlongTheRay) {
    // Each case lists the objects to add, the globe point to tap, the name expected to be pressed
    // and the x scale the pressed actor should then have.
    struct Case {
        char const* m_sName;
        int m_iMode;
        // Objects: hotspots then titles; a name starting with 'T' is a title.
        std::vector<std::pair<char const*, Vec3D>> m_aObjects;
        Vec3D m_vTap;
        char const* m_sPressed;
        Fixed m_fScale;
    };
    // front is the point (0,0,1) facing the unturned camera. off lies up and to the right, where
    // only its own ball is under the tap.
    Vec3D const front(0, 0, 1);
    Vec3D const off(Fixed(2.5f), Fixed(1.5f), Fixed(1));
    // In "the nearer title" case the camera sits at (0,0,10) at zero pitch, so the title at z=2 is
    // 8 away and the hotspot at z=1 is 9 away. The title wins even though hotspots are tested
    // first. The hq rows show that an "hq" hotspot is pickable in quiz mode but not in explorer
    // mode. A scale of 1 stands for "left unscaled" in rows where nothing is pressed.
    Case const cases[] = {
        {"an off-centre hotspot", kModeQuiz, {{"Spot", off}, {"Other", front}}, off, "Spot",
         World::kPressedHotspotScale},
        {"a title", kModeQuiz, {{"TAsia", off}}, off, "TAsia", World::kPressedTitleScale},
        {"nothing under the tap", kModeQuiz, {{"Spot", off}}, front, "", 1},
        {"the nearer title over a hotspot tested first", kModeQuiz,
         {{"Spot", front}, {"TNear", Vec3D(0, 0, 2)}}, front, "TNear", World::kPressedTitleScale},
        {"a title behind the centre is out of reach", kModeQuiz,
         {{"TBehind", Vec3D(0, 0, Fixed(-0.2f))}}, Vec3D(0, 0, Fixed(-0.2f)), "", 1},
        {"headquarters: the equator", kModeHeadquarters, {{"TEquator", front}}, front, "", 1},
        {"headquarters: a continent", kModeHeadquarters, {{"TEurope", front}}, front, "TEurope",
         World::kPressedTitleScale},
        {"an hq marker outside quiz mode", kModeExplorer, {{"hq", front}}, front, "", 1},
        {"an hq marker in quiz mode", kModeQuiz, {{"hq", front}}, front, "hq",
         World::kPressedHotspotScale},
    };
    // Each case adds its own objects, presses once and checks the pressed state before the
    // release, because a release in quiz mode may clear it.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        m_data.m_iGameMode = c.m_iMode;
        std::vector<scene::Actor*> actors;
        for (auto const& object : c.m_aObjects) {
            char const* const name = object.first;
            // A leading 'T' makes a title, and the 'T' is dropped from the registered name.
            // Hotspots use their name as their type as well.
            actors.push_back(name[0] == 'T' ? AddTitle(name + 1, object.second).m_pActor
                                            : AddHotspot(name, name, object.second).m_pActor);
        }
        Press(ScreenOf(c.m_vTap));
        GlobeFrame();
        std::string const pressed = Pressed();
        // The expected name has its 'T' stripped the same way, so "TAsia" is checked as "Asia".
        EXPECT_EQ(pressed, c.m_sPressed[0] == 'T' ? c.m_sPressed + 1 : c.m_sPressed);
        for (scene::Actor const* const actor : actors) {
            // Only the actor whose name matches the pressed one has its scale checked. Pressing
            // grows a hotspot to kPressedHotspotScale and a title to kPressedTitleScale.
            if (NameOf(actor) == pressed) {
                EXPECT_EQ(actor->m_vScale.x, c.m_fScale);
            }
        }
        // Cleanup between cases: the release and the two OnUp calls undo any pressed scaling, the
        // lists are emptied, and the actors are hidden. Picking skips hidden actors, as a later
        // test shows, so they cannot be hit by the next case's ray.
        Lift();
        GlobeFrame();
        m_pWorld->GlobeHotspotOnUp();
        m_pWorld->GlobeTitleOnUp();
        m_pWorld->m_lTitles.Clear();
        m_pWorld->m_lGlobeHotspots.Clear();
        for (scene::Actor* const actor : actors) {
            actor->m_bVisible = false;
        }
    }
}

// Reach ends at distance 10 from the ray's origin: an object exactly there is out of reach, one
// a hair nearer is picked.
TEST_F(WorldInputTest, AnObjectExactlyTenAwayIsOutOfReach) {
    // A first tap at the screen centre is used only to learn where the ray starts, so the title
    // can be placed exactly 10 along -z from it.
    m_data.m_iGameMode = kModeQuiz;
    Vec2D const centre(160, 120);
    TapGlobe(centre);
    Vec3D const origin = m_pWorld->m_vRayOrigin;
    GlobeTitle& title = AddTitle("Far", Vec3D(origin.x, origin.y, origin.z - 10));
    struct Case {
        int m_iNearer;  // 16.16 steps toward the camera from distance 10
        char const* m_sPressed;
    };
    // A nearer step of 0 puts the title at distance exactly 10, and nothing is picked. A step of 1
    // raw unit, which is 1/65536, brings it just inside reach, and "Far" is picked. The boundary
    // is therefore exclusive.
    for (Case const c : {Case{0, ""}, Case{1, "Far"}}) {
        SCOPED_TRACE(c.m_iNearer);
        Place(title.m_pActor, Vec3D(origin.x, origin.y, origin.z - 10 + Fixed::FromRaw(c.m_iNearer)));
        Press(centre);
        GlobeFrame();
        // The ray origin must match the first tap's, or the distance of 10 would no longer hold
        // exactly.
        ASSERT_EQ(m_pWorld->m_vRayOrigin, origin);
        EXPECT_EQ(Pressed(), c.m_sPressed);
        Lift();
        GlobeFrame();
    }
}

TEST_F(WorldInputTest, PickingSeesTheTurnedGlobeAndSkipsHiddenObjects) {
    m_data.m_iGameMode = kModeQuiz;
    Vec3D const side(Fixed(1.5f), 0, Fixed(1));
    GlobeHotspot& spot = AddHotspot("Spot", "country", side);
    // The hotspot is placed on the unturned globe and the globe is then turned 30 degrees.
    // ScreenOf is taken after the turn, so the tap lands where the turned ball now appears.
    m_pWorld->TurnGlobe(30);
    Press(ScreenOf(side));
    GlobeFrame();
    EXPECT_EQ(Pressed(), "Spot") << "the tap at the turned position";
    Lift();
    GlobeFrame();
    // A quiz-mode release with no treasure hunt running leaves no hotspot pressed.
    EXPECT_EQ(Pressed(), "") << "released in quiz mode without a hunt";

    // With its actor hidden, the same tap finds nothing.
    spot.m_pActor->m_bVisible = false;
    Press(ScreenOf(side));
    GlobeFrame();
    EXPECT_EQ(Pressed(), "");
}

// ---- Drag, spin and tilt ----

TEST_F(WorldInputTest, AHorizontalDragTurnsTheGlobeAndLeavesASpinThatDecays) {
    m_data.m_iGameMode = kModeMission;
    // The first press records the touch-down point. Moving to 110 is a move of exactly 10 pixels,
    // which neither starts a drag nor turns the globe.
    Press(Vec2D(100, 100));
    GlobeFrame();
    Press(Vec2D(110, 100));
    GlobeFrame();
    EXPECT_FALSE(m_pWorld->m_bDragging) << "a move of exactly 10 is not a drag";
    EXPECT_EQ(m_pWorld->m_fYaw, 0);

    // At 11 pixels the drag starts. The yaw becomes 11 × 0.5 = 5.5 degrees, and the spin left is
    // half of that step, 2.75.
    Press(Vec2D(111, 100));
    GlobeFrame();
    EXPECT_TRUE(m_pWorld->m_bDragging);
    EXPECT_EQ(m_pWorld->m_fYaw, Fixed(5.5f));
    EXPECT_EQ(m_pWorld->m_fSpin, Fixed(2.75f));
    // The globe's rotation is built from the yaw in degrees converted to radians about the y axis.
    EXPECT_EQ(m_pWorld->m_mGlobeRotation,
              math::Matrix4::RotateYMatrix(Fixed(5.5f) / 180 * math::kPi));

    struct Step {
        Fixed m_fYaw;
        Fixed m_fSpin;
    };
    // After the release each frame adds a quarter of the spin to the yaw and then takes 1 off the
    // spin. First frame: 2.75 / 4 = 0.6875 is added and the spin becomes 1.75. Second frame:
    // 0.4375 is added and the spin falls to 0.75, which is inside (-1, 1), so it becomes 0. The
    // third frame changes nothing.
    Step const released[] = {
        {Fixed(5.5f) + Fixed(0.6875f), Fixed(1.75f)},
        {Fixed(5.5f) + Fixed(0.6875f) + Fixed(0.4375f), 0},
        {Fixed(5.5f) + Fixed(0.6875f) + Fixed(0.4375f), 0},
    };
    Lift();
    for (Step const& step : released) {
        GlobeFrame();
        EXPECT_EQ(m_pWorld->m_fYaw, step.m_fYaw);
        EXPECT_EQ(m_pWorld->m_fSpin, step.m_fSpin);
    }
    EXPECT_FALSE(m_pWorld->m_bDragging);
    // The release clears the dragging flag and resets the touch-down point to the zero vector.
    EXPECT_EQ(m_pWorld->m_vTouchDown, Vec2D());
}

// The spin left by a drag loses 1.0 a frame and stops once it lies strictly between -1.0 and
// 1.0: a spin of exactly 1.0 still turns the globe one more frame.
TEST_F(WorldInputTest, ASpinOfExactlyOneStillTurnsOnce) {
    struct Case {
        Fixed m_fSpin;
        std::vector<Fixed> m_aYaw;  // after each frame without a finger
    };
    // For a spin of 2: the yaw gains 0.5, then 0.25 while the spin goes 2, 1, 0, so it ends at
    // 0.75. A spin of 1.5 turns once by 0.375, and the remaining 0.5 is dropped. A spin of 1 turns
    // once by 0.25. Negative spins mirror positive ones.
    Case const cases[] = {
        {2, {Fixed(0.5f), Fixed(0.75f), Fixed(0.75f)}},
        {-2, {Fixed(-0.5f), Fixed(-0.75f), Fixed(-0.75f)}},
        {Fixed(1.5f), {Fixed(0.375f), Fixed(0.375f)}},
        {1, {Fixed(0.25f), Fixed(0.25f)}},
    };
    m_data.m_iGameMode = kModeMission;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_fSpin.ToFloat());
        // Setting the yaw and spin directly stands in for the drag that would leave them. No
        // finger is down, so only the decay runs.
        m_pWorld->m_fYaw = 0;
        m_pWorld->m_fSpin = c.m_fSpin;
        for (Fixed const yaw : c.m_aYaw) {
            GlobeFrame();
            EXPECT_EQ(m_pWorld->m_fYaw, yaw);
        }
        EXPECT_EQ(m_pWorld->m_fSpin, 0);
    }
}

TEST_F(WorldInputTest, ADiagonalDragTurnsNothingAndKeepsTheSpin) {
    m_data.m_iGameMode = kModeMission;
    Press(Vec2D(100, 100));
    GlobeFrame();
    // The move from 100 to 111 is a plain horizontal drag, giving yaw 5.5 and spin 2.75.
    Press(Vec2D(111, 100));
    GlobeFrame();
    // The step from (111,100) to (122,111) moves 11 on both axes. Neither yaw nor pitch changes,
    // and the spin from the last step stays at 2.75.
    Press(Vec2D(122, 111));
    GlobeFrame();
    EXPECT_EQ(m_pWorld->m_fYaw, Fixed(5.5f));
    EXPECT_EQ(m_pWorld->m_fPitch, 0);
    EXPECT_EQ(m_pWorld->m_fSpin, Fixed(2.75f));
    // The step from (122,111) to (122,130) has dy 19 and dx 0. The pitch becomes 19 × 0.5 = 9.5
    // and the spin is cleared.
    Press(Vec2D(122, 130));
    GlobeFrame();
    EXPECT_EQ(m_pWorld->m_fPitch, Fixed(9.5f)) << "each step is measured from the last";
    EXPECT_EQ(m_pWorld->m_fSpin, 0) << "a step without dx stops the spin";
}

TEST_F(WorldInputTest, AVerticalDragTiltsTheCameraWithinSeventyFiveDegrees) {
    struct Case {
        Fixed m_fStart;
        int m_iDy;
        Fixed m_fPitch;
    };
    // Starting at 69.5, a step of 11 pixels adds 5.5 and lands exactly on 75, which is allowed.
    // Starting at 70 the same step would give 75.5, so the step is refused and the pitch stays at
    // 70; it is not clamped to 75. The negative rows mirror this.
    Case const cases[] = {
        {Fixed(69.5f), 11, 75},
        {70, 11, 70},
        {Fixed(-69.5f), -11, -75},
        {-70, -11, -70},
    };
    m_data.m_iGameMode = kModeMission;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_fStart.ToFloat());
        m_pWorld->SetPitch(c.m_fStart);
        Press(Vec2D(100, 100));
        GlobeFrame();
        Press(Vec2D(100, 100 + c.m_iDy));
        GlobeFrame();
        EXPECT_EQ(m_pWorld->m_fPitch, c.m_fPitch);
        // At every accepted pitch the camera sits 10 from the centre, at (0, 10 sin p, 10 cos p).
        Fixed const angle = c.m_fPitch / 180 * math::kPi;
        EXPECT_EQ(m_pWorld->m_pCamera->GetPos(), Vec3D(0, 10 * math::Sin(angle),
                                                       10 * math::Cos(angle)));
        Lift();
        GlobeFrame();
    }
}

TEST_F(WorldInputTest, AWholeTurnResetsTheYawAndTheRotation) {
    m_data.m_iGameMode = kModeTraining;
    // Turning by 359 and then by 1 reaches 360. The yaw wraps to exactly 0 and the rotation
    // becomes exactly the identity, rather than a 2π turn that might carry rounding error.
    m_pWorld->TurnGlobe(359);
    GlobeFrame();
    EXPECT_EQ(m_pWorld->m_fYaw, 359);
    m_pWorld->TurnGlobe(1);
    GlobeFrame();
    EXPECT_EQ(m_pWorld->m_fYaw, 0);
    EXPECT_EQ(m_pWorld->m_mGlobeRotation, math::Matrix4::IDENTITY);
}

// ---- Release per mode ----

TEST_F(WorldInputTest, ReleasingAnOpenMissionChoosesItAndALockedOneOnlySpeaks) {
    m_data.m_iGameMode = kModeMission;
    UseMissions();
    // In the mission design, G1M1 is in the open first group and G2M1 in the locked second group.
    // Both hotspots name their zone "europe" in lower case, while the zone is "Europe".
    Zone& europe = AddZone("Europe", 2);
    Vec3D const open(0, 0, 1);
    Vec3D const locked(Fixed(2.5f), 0, 1);
    AddHotspot("G1M1", "mission", open, "europe");
    AddHotspot("G2M1", "mission", locked, "europe");

    // With the first-time mission globe flag set, a locked tap adds the tutorial line
    // TT_GEN_MMODE_GLOBE_007 after the icon sound and the locked line.
    m_data.m_bFirstTimeMissionGlobeView = true;
    TapPoint(locked);
    EXPECT_EQ(Pressed(), "");
    EXPECT_EQ(Sounds(), "MM_GEN_MMICON_SFX_001;MM_GEN_MISSN_LOCKED_001;TT_GEN_MMODE_GLOBE_007;");
    EXPECT_TRUE(m_events.m_aQueued.empty());
    // The locked tap's lines are played out before the next tap, so its sounds are not mixed into
    // the open tap's.
    Silence();

    TapPoint(open);
    EXPECT_EQ(Pressed(), "G1M1") << "a chosen mission stays pressed";
    EXPECT_EQ(m_pWorld->m_pCurrentZone, &europe) << "its zone, found ignoring case";
    // Choosing the open mission queues its event once, lowers the music and plays the setup_dialog
    // voice given in the design text.
    EXPECT_EQ(m_events.m_aQueued, std::vector<std::string>{"G1M1"});
    EXPECT_TRUE(m_pWorld->m_bMusicLowered);
    EXPECT_NE(Sounds().find("VO_G1M1;"), std::string::npos) << "the mission's set-up line";
    // A further frame with the zone still current does not queue the mission a second time.
    GlobeFrame();
    EXPECT_EQ(m_events.m_aQueued.size(), 1u) << "chosen once while its zone is current";
}

TEST_F(WorldInputTest, ExplorerHotspotsCountTheirTouchesAndStartTheirEvents) {
    m_data.m_iGameMode = kModeExplorer;
    Vec3D const p(0, 0, 1);
    GlobeHotspot& spot = AddHotspot("France", "country", p);
    // Each tap on the same country raises its touch count, 1, 2, 3, and the fourth tap starts
    // again at 1. Every tap starts an event named with that count, and no hotspot stays pressed.
    for (unsigned const expected : {1u, 2u, 3u, 1u}) {
        TapPoint(p);
        EXPECT_EQ(spot.m_uiTouchCount, expected);
        EXPECT_EQ(Pressed(), "");
    }
    EXPECT_EQ(m_events.m_aFound,
              (std::vector<std::string>{"France/1", "France/2", "France/3", "France/1"}));
    EXPECT_NE(Sounds().find("EM_GEN_CYICON_SFX_001;"), std::string::npos);

    // In the first-time explorer tutorial, a release at step 3 moves the tutorial on to step 4.
    m_data.m_bFirstTimeExplorerMode = true;
    m_pWorld->m_iExplorerTutorialStep = 3;
    TapPoint(p);
    EXPECT_EQ(m_pWorld->m_iExplorerTutorialStep, 4);
}

TEST_F(WorldInputTest, ATreasureHuntIsAnsweredWithTheReleasedHotspotOrTitle) {
    struct Case {
        int m_iMode;
        bool m_bTitle;
    };
    // Titles and hotspots, in both quiz and explorer mode, answer a running hunt with the released
    // object's name.
    Case const cases[] = {
        {kModeQuiz, false}, {kModeQuiz, true}, {kModeExplorer, false}, {kModeExplorer, true}};
    m_events.m_bTreasureHunt = true;
    Vec3D const spot(0, 0, 1);
    Vec3D const title(Fixed(2.5f), 0, 1);
    AddHotspot("Paris", "culture", spot);
    AddTitle("Asia", title);
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_iMode) + (c.m_bTitle ? " title" : " hotspot"));
        m_data.m_iGameMode = c.m_iMode;
        m_events.m_aSelected.clear();
        TapPoint(c.m_bTitle ? title : spot);
        EXPECT_EQ(m_events.m_aSelected,
                  std::vector<std::string>{c.m_bTitle ? "Asia" : "Paris"});
        EXPECT_EQ(Pressed(), "");
    }
    // During a hunt no explorer hotspot event is started, even in explorer mode.
    EXPECT_TRUE(m_events.m_aFound.empty()) << "no events start during a hunt";

    // Once the hunt is off, a quiz-mode release leaves the title pressed, unlike the hunt cases
    // above.
    m_events.m_bTreasureHunt = false;
    m_data.m_iGameMode = kModeQuiz;
    TapPoint(title);
    EXPECT_EQ(Pressed(), "Asia") << "without a hunt a quiz title stays pressed";
}

TEST_F(WorldInputTest, AnExplorerTitleSpeaksOncePerPressAndPulses) {
    m_data.m_iGameMode = kModeExplorer;
    Vec3D const p(0, 0, 1);
    GlobeTitle& asia = AddTitle("Asia", p);
    // The title gets an intro line and two first voices, and its zone is given tiles so that the
    // zoom button can be offered.
    asia.m_szIntroVoice = str::dup("VO_ASIA_INTRO");
    asia.m_lFirstVoices.Add(str::dup("VO_ASIA_1"));
    asia.m_lFirstVoices.Add(str::dup("VO_ASIA_2"));
    AddZone("Asia", 3);
    TapPoint(p);
    EXPECT_EQ(Pressed(), "Asia");
    EXPECT_EQ(Sounds(), "GG_GEN_CONT_SFX_001;VO_ASIA_INTRO;VO_ASIA_1;VO_ASIA_2;")
        << "the zoom offered for a zone with tiles, then the lines";
    EXPECT_TRUE(m_pWorld->m_pHud->GetSubview("ZoomButton")->m_bVisible);
    Fixed const first = asia.m_pActor->m_vScale.x;
    // One more frame grows the pressed title by kPulseStep and plays no lines again.
    GlobeFrame();
    EXPECT_EQ(asia.m_pActor->m_vScale.x, first + World::kPulseStep);
    EXPECT_EQ(Sounds(), "") << "the lines play once per press";
    // Frames run while the pulse is in phase 1, up to 40 of them. The pulse must reach phase 2
    // with the scale at least kPressedTitleScale.
    for (int i = 0; i < 40 && m_pWorld->m_iTitlePulse == 1; ++i) {
        GlobeFrame();
    }
    EXPECT_EQ(m_pWorld->m_iTitlePulse, 2);
    EXPECT_GE(asia.m_pActor->m_vScale.x, World::kPressedTitleScale);

    // After the lines end, a second press repeats the sound effect and the first voices but not
    // the intro.
    Silence();
    TapPoint(p);
    EXPECT_EQ(Sounds(), "GG_GEN_CONT_SFX_001;VO_ASIA_1;VO_ASIA_2;")
        << "the intro only once per title";
}

TEST_F(WorldInputTest, ReleasingATitleChoosesTheHeadquartersUnlessAVoicePlays) {
    m_data.m_iGameMode = kModeHeadquarters;
    Vec3D const p(0, 0, 1);
    AddTitle("Europe", p);
    // A headquarters line is playing while the title is tapped, so the release stores no location.
    m_data.PlayDialogueByID("FE_GEN_CHANGE_HQ_036", false);
    TapPoint(p);
    EXPECT_EQ(m_data.m_szHQLocation, nullptr);
    EXPECT_EQ(Pressed(), "");
    Silence();
    // Debug drops the sounds heard so far, so the later search sees only the second tap's lines.
    Debug();
    TapPoint(p);
    // The second tap stores the title's name as the headquarters location and leaves nothing
    // pressed. FE_GEN_CHANGE_HQ_039 and 040 follow because no location was stored before.
    ASSERT_NE(m_data.m_szHQLocation, nullptr);
    EXPECT_STREQ(m_data.m_szHQLocation, "Europe");
    EXPECT_EQ(Pressed(), "");
    EXPECT_NE(Sounds().find("FE_GEN_CHANGE_HQ_039;FE_GEN_CHANGE_HQ_040;"), std::string::npos)
        << "the first choice's closing lines";
}

// ---- Buttons on the globe ----

TEST_F(WorldInputTest, HintAsksTheCompassOrTheGuidePerMode) {
    BuildPlaneAndPoints();
    UseMissions();
    struct Case {
        char const* m_sName;
        int m_iMode;
        unsigned m_uiWrongAnswers;
        bool m_bCalled;
        bool m_bQueueVoice;
        char const* m_sSounds;
    };
    // Mission mode calls the compass without a voice. Quiz mode with one wrong answer calls it
    // with its voice, but after two wrong answers it is not called. Explorer mode plays the hint
    // effect and one of two guide lines. An empty expected string checks no sounds at all.
    Case const cases[] = {
        {"mission: the nearest open mission", kModeMission, 0, true, false,
         "PESK_HintButtonSfx_6;"},
        {"quiz: the hunt's target", kModeQuiz, 1, true, true, ""},
        {"quiz: after two wrong answers", kModeQuiz, 2, false, false, ""},
        {"explorer: the guide", kModeExplorer, 0, false, false,
         "PESK_HintButtonSfx_6;EM_GEN_EMODEG_INTRO_003|EM_GEN_EMODEG_INTRO_004;"},
    };
    // The mission hotspot is registered with the mission system as a Europe mission, and is also
    // the target of the one hunt, which allows one hint.
    Vec3D const p(Fixed(2.5f), 0, 1);
    GlobeHotspot& mission = AddHotspot("G1M1", "mission", p);
    m_pMissions->AddMissionActor(mission.m_pActor, "Europe");
    m_events.m_bTreasureHunt = true;
    m_events.m_sHuntTarget = "G1M1";
    m_events.m_iHuntHints = 1;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_sName);
        m_data.m_iGameMode = c.m_iMode;
        m_events.m_uiHuntWrongAnswers = c.m_uiWrongAnswers;
        // The compass is hidden before each case, and its state is recorded so that any change of
        // state counts as a call.
        m_pCompass->Hide(false);
        int const hidden = m_pCompass->m_iState;
        m_pCompass->m_bQueueVoice = false;
        int const presses = m_pWorld->m_iHintPresses;
        Debug();
        GlobeFrame(io::kButtonHint);
        // Every press of the hint button is counted, whether or not the compass is called.
        EXPECT_EQ(m_pWorld->m_iHintPresses, presses + 1);
        // Called: out of hidden, pointing with its direction's voice.
        EXPECT_EQ(m_pCompass->m_iState != hidden, c.m_bCalled);
        EXPECT_EQ(m_pCompass->m_bQueueVoice, c.m_bQueueVoice);
        std::string const sounds = Sounds();
        std::string const expected = c.m_sSounds;
        // Without a '|' the expected sounds need only be a prefix of what was heard. With one, the
        // whole string must be one of the two orders of the random guide line.
        std::size_t const bar = expected.find('|');
        if (bar == std::string::npos) {
            EXPECT_EQ(sounds.substr(0, expected.size()), expected);
        } else {
            EXPECT_TRUE(sounds == "PESK_HintButtonSfx_6;EM_GEN_EMODEG_INTRO_003;" ||
                        sounds == "PESK_HintButtonSfx_6;EM_GEN_EMODEG_INTRO_004;")
                << sounds;
        }
    }
    // The mission actors are unregistered before TearDown destroys the mission system.
    m_pMissions->RemoveMissionActors();
}

TEST_F(WorldInputTest, TheDpadOnTheGlobeGetsTheWrongControlLineWhenNoVoicePlays) {
    m_data.m_iGameMode = kModeQuiz;
    // A direction button resets the inactivity time to zero and says one of two wrong-control
    // lines.
    m_pWorld->m_fInactivityTime = 5;
    GlobeFrame(io::kButtonLeft);
    EXPECT_EQ(m_pWorld->m_fInactivityTime, 0);
    std::string const first = Sounds();
    EXPECT_TRUE(first == "GG_GEN_WRONG_CONTRL_001;" || first == "GG_GEN_WRONG_CONTRL_002;")
        << first;
    // Only one frame of audio time has passed, so the first line is still playing and the second
    // press stays silent.
    GlobeFrame(io::kButtonDown);
    EXPECT_EQ(Sounds(), "") << "a voice is still playing";
}

// ---- The land view ----

class WorldLandInputTest : public WorldInputTest {
protected:
    // The fixture builds one 320 × 240 tile of Europe with two culture icons at (100,100) and
    // (200,100) and a treasure hunt named Crown. It then enters the land, fades it in, and makes
    // Europe the current zone with the globe view off.
    void SetUp() override {
        WorldInputTest::SetUp();
        m_data.m_iGameMode = kModeExplorer;
        WriteTiles("Europe", {{0, 0}});
        WriteTilePicture("Europe", 1, 320, 240, {40, 120, 40, 255});
        WriteIcon("Icons/spot.png", 32, {200, 60, 60, 255});
        WriteIcon("Icons/spot_lit.png", 32, {250, 200, 60, 255});
        AddIcon("culture", "Icons/spot.png", "Icons/spot_lit.png");
        WriteHotspots("Europe",
                      "<hotspot name=\"Louvre\" parent_tile=\"Europe_01\" type=\"culture\" "
                      "pos=\"100,100\"/>\n"
                      "<hotspot name=\"Eiffel\" parent_tile=\"Europe_01\" type=\"culture\" "
                      "pos=\"200,100\"/>\n"
                      "<treasure_hunt name=\"Crown\"/>\n");
        Zone& zone = BuildZone("Europe", 1);
        ASSERT_TRUE(Enter());
        Step(150);  // faded in: a transparent icon takes no touch
        m_pWorld->m_pCurrentZone = &zone;
        m_pWorld->m_bGlobeView = false;
        // This drops the set-up output, so each test's Sounds() and checks start empty.
        Debug();
    }
    void TearDown() override {
        // The current zone is cleared before the base TearDown, so the world holds no zone pointer
        // when it is deleted.
        m_pWorld->m_pCurrentZone = nullptr;
        WorldInputTest::TearDown();
    }
    ZoneHotspot* Hotspot(char const* const name) const {
        // The hotspots are searched by their image's name, and nullptr is returned when none
        // matches.
        for (ZoneHotspot* const hotspot : Hotspots()) {
            if (str::equals(hotspot->m_pImage->GetName(), name, true)) {
                return hotspot;
            }
        }
        return nullptr;
    }
    // The icon's centre on the screen.
    static Vec2D IconCentre(ZoneHotspot const* const hotspot) {
        gui::View const& icon = *hotspot->m_pImage;
        // The icon's local centre, half its width and height, is mapped to the screen, so the tap
        // lands inside the icon wherever the land is scrolled.
        Vec3D const middle = icon.GetScreenPos({icon.m_fWidth / 2, icon.m_fHeight / 2, 0});
        return Vec2D(middle.x, middle.y);
    }
    void TapIcon(ZoneHotspot const* const hotspot) {
        // The zone's views take the touch during the land frame, before ProcessLandInput runs.
        Press(IconCentre(hotspot));
        LandFrame();
        Lift();
        LandFrame();
    }
};

TEST_F(WorldLandInputTest, TheThresholdsPressSpawnsATreasureHuntOnTheNextFrame) {
    // With a threshold of 2, the first tap only counts. It starts the Louvre's first event and the
    // icon returns to its resting scale.
    m_pWorld->m_uiTreasureHuntThreshold = 2;
    ZoneHotspot* const louvre = Hotspot("Louvre");
    ASSERT_NE(louvre, nullptr);
    TapIcon(louvre);
    EXPECT_EQ(m_pWorld->m_pPendingTreasureHunt, nullptr);
    EXPECT_EQ(m_pWorld->m_uiLandHotspotPresses, 1u);
    EXPECT_EQ(m_events.m_aFound, std::vector<std::string>{"Louvre/1"});
    EXPECT_EQ(louvre->m_pImage->m_vScale.x, Zone::kIconScale);
    // The second tap reaches the threshold. It marks the Louvre as the pending hunt, resets the
    // count to 0 and draws a new threshold from 2 to 5. No marker exists yet.
    TapIcon(louvre);
    EXPECT_EQ(m_pWorld->m_pPendingTreasureHunt, louvre);
    EXPECT_EQ(m_pWorld->m_uiLandHotspotPresses, 0u);
    EXPECT_GE(m_pWorld->m_uiTreasureHuntThreshold, 2u);
    EXPECT_LE(m_pWorld->m_uiTreasureHuntThreshold, 5u);
    EXPECT_EQ(m_pZone->m_pSpawnedMarker, nullptr);
    // The next land frame spawns the marker as a child of the Louvre's icon and clears the pending
    // hunt.
    LandFrame();
    ASSERT_NE(m_pZone->m_pSpawnedMarker, nullptr);
    EXPECT_EQ(m_pZone->m_pSpawnedMarker->m_pImage->m_pParent, louvre->m_pImage);
    EXPECT_EQ(m_pWorld->m_pPendingTreasureHunt, nullptr);
}

TEST_F(WorldLandInputTest, ALandHuntIsAnsweredWithTheIconsNameInQuizAndExplorerModes) {
    m_events.m_bTreasureHunt = true;
    for (int const mode : {kModeQuiz, kModeExplorer}) {
        SCOPED_TRACE(mode);
        m_data.m_iGameMode = mode;
        m_events.m_aSelected.clear();
        // The press count is set to 1 before each tap. It ends at 0 and no events are started,
        // because during a hunt the tap answers it instead.
        m_pWorld->m_uiLandHotspotPresses = 1;
        TapIcon(Hotspot("Eiffel"));
        EXPECT_EQ(m_events.m_aSelected, std::vector<std::string>{"Eiffel"});
        // An answered tap leaves no land hotspot pressed and the icon back at kIconScale.
        EXPECT_EQ(m_pWorld->m_pPressedLandHotspot, nullptr);
        EXPECT_EQ(Hotspot("Eiffel")->m_pImage->m_vScale.x, Zone::kIconScale);
    }
    EXPECT_EQ(m_pWorld->m_uiLandHotspotPresses, 0u);
    EXPECT_TRUE(m_events.m_aFound.empty());
}

TEST_F(WorldLandInputTest, ADragPastTheThresholdLetsGoOfThePressedIcon) {
    m_data.m_iGameMode = kModeQuiz;
    ZoneHotspot* const louvre = Hotspot("Louvre");
    // In quiz mode a pressed icon is held at scale 1, instead of its resting kIconScale.
    Press(IconCentre(louvre));
    LandFrame();
    EXPECT_EQ(m_pWorld->m_pPressedLandHotspot, louvre);
    EXPECT_EQ(louvre->m_pImage->m_vScale.x, 1);
    // Moving the finger 12 pixels from the press lets go of the icon and restores its scale. The
    // release that follows selects nothing.
    Press(Vec2D(m_vLast.x - 12, m_vLast.y));
    LandFrame();
    EXPECT_EQ(m_pWorld->m_pPressedLandHotspot, nullptr);
    EXPECT_EQ(louvre->m_pImage->m_vScale.x, Zone::kIconScale);
    Lift();
    LandFrame();
    EXPECT_TRUE(m_events.m_aSelected.empty());
}

}  // namespace
