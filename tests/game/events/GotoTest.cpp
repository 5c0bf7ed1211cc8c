// The flight to a target, read from the events file and run by the event manager over a land
// view of one screen-sized tile: the plane placed by hand, frames stepped on the virtual audio
// clock. The lines, the range, the nearby line, the three endings and the world's update flag
// whichever way the event ends.
#include "audio/SoundManager.h"
#include "events/EventManager.h"
#include "events/Goto.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "support/LandViewFixture.h"
#include "vask/AudioHost.h"

#include <memory>
#include <string>

namespace {

using math::Fixed;
using math::Vec2D;

// The picture screen: its card and shadow with quick idle and disappear animations.
constexpr char kPictureLayout[] = R"xml(<view name="fact" size="full">
  <image name="Shadow" image="stock/shadow.png" x="60" y="40"/>
  <image name="Background" image="stock/shadow.png" x="60" y="40">
    <anim name="idle" type="fade" start="1" end="1" duration="1"/>
    <anim name="idle3" type="fade" start="1" end="1" duration="1"/>
    <anim name="disappear" type="fade" start="1" end="0" duration="0.05"/>
    <anim name="disappear2" type="fade" start="1" end="0" duration="0.05"/>
    <anim name="disappear3" type="fade" start="1" end="0" duration="0.05"/>
  </image>
  <view name="Caption" size="10,10"/>
  <view name="CaptionBackground" size="10,10"/>
</view>
)xml";

class GotoTest : public landview::LandViewTest {
protected:
    void SetUp() override {
        Halvorin::Vask::HostSetAudioClock(Halvorin::Vask::kAudioClockVirtual);
        Halvorin::Vask::HostResetAudio();
        LandViewTest::SetUp();
        WriteTiles("Z", {{0, 0}});
        WriteTilePicture("Z", 1, 320, 240, {40, 120, 40, 255});
        WriteHotspots("Z",
                      "<hotspot name=\"U\" parent_tile=\"Z_01\" type=\"mission\" pos=\"20,20\"/>"
                      "<hotspot name=\"T\" parent_tile=\"Z_01\" type=\"mission\" "
                      "pos=\"200,100\"/>");
        AddIcon("mission", "Icons/m.png", "Icons/m_lit.png");
        WriteIcon("Icons/m.png", 20, {200, 40, 40, 255});
        WriteText(Goto::kLayout, kPictureLayout);
        WriteTitle("stock/shadow.oot", landview::Picture(8, 8, {0, 0, 0, 255}));
        WriteTitle("stock/pic.oot", landview::Picture(8, 8, {0, 0, 200, 255}));
        BuildPlaneAndPoints();
        // The crate's anims beside the coins'.
        landview::WriteSpritePack(
            m_title, Goto::kCratePack,
            landview::AnimsText({"none", "coin", "balloon", "multiplier", "shine", "crate_loop"},
                                true) +
                landview::AnimsText({"crate_out"}, false),
            16, 16, landview::Picture(16, 16, {120, 80, 20, 255}));
        BuildZone("Z", 1);
        m_data.m_cPrompt.CreateImage();
        m_data.m_bFirstTimeGoto = false;
        m_pManager = std::make_unique<EventManager>();
    }

    void TearDown() override {
        // The events go before the land view they point into.
        m_pManager.reset();
        LandViewTest::TearDown();
        Halvorin::Vask::HostResetAudio();
    }

    // Lends the land view to the manager and reads one activator holding the goto element.
    void Start(std::string const& attributes, bool enterLand = true) {
        WriteText(EventManager::kEventsFile, "<events><activator name=\"A\"><event type=\"goto\" " +
                                                 attributes + "/></activator></events>");
        if (enterLand) {
            ASSERT_TRUE(Enter());
            m_pManager->m_plLandHotspots = &m_pZone->m_lHotspots;
            m_pManager->m_plLandTiles = &m_pZone->m_lTiles;
            m_pManager->m_pVehicle = m_pVehicle.get();
        }
        ASSERT_TRUE(m_pManager->FindEvents("A", 0));
        ASSERT_NE(Flight(), nullptr);
    }
    void StartTo(char const* const objective, std::string const& more = "") {
        Start(std::string("target=\"T\" objective=\"") + objective +
              "\" objective_dialog=\"VO_OBJ\" nearby_dialog=\"VO_NEAR\" "
              "within_range_dialog=\"VO_RANGE\" complete_dialog=\"VO_DONE\" " +
              more);
    }

    // The front event when it is a flight.
    Goto* Flight() const {
        return m_pManager->IsCurrentGoto() ? static_cast<Goto*>(*m_pManager->m_lEventQueue.First())
                                           : nullptr;
    }

    // One frame of the game state over the events: the sound clock, the buttons, the manager.
    void Frame(unsigned const pressed = 0, unsigned const held = 0) {
        Halvorin::Vask::HostAdvanceAudioClock(1000000 / 60);
        audio::SoundManager::Update(kFrame);
        if (m_pCompass != nullptr) {
            m_pCompass->Update(kFrame);
        }
        io::Input::s_uiQuery = held;
        io::Input::s_uiQueryPressed = pressed;
        // The plane's input hands A to the manager before the events run.
        if ((pressed & io::kButtonA) != 0) {
            m_pManager->ActionButtonPressed();
        }
        m_pManager->Process(kFrame);
        io::Input::s_uiQuery = 0;
        io::Input::s_uiQueryPressed = 0;
    }
    // Frames until the condition holds (checked before each); whether it held.
    template <typename Condition>
    bool RunUntil(Condition const& condition, int const limit = 600) {
        for (int i = 0; i < limit && !condition(); ++i) {
            Frame();
        }
        return condition();
    }
    // Through the start delay and the lines to the flight, the target shown.
    void FlyIn() {
        ASSERT_TRUE(RunUntil([this] { return Flight()->m_iState == Goto::kStateFlight; }));
        ASSERT_TRUE(Flight()->IsTargetVisible());
    }
    // The prompt's and the radar ring's pictures at the sample title's sizes, the prompt made
    // with them, and a drop flown in to where the target shows.
    void FlyInWithThePrompt() {
        for (char const* const picture : {"UI/dpad.oot", "UI/A.oot", "UI/A_flash.oot"}) {
            WriteTitle(picture, landview::Picture(40, 40, {40, 160, 60, 255}));
        }
        WriteTitle("world/2D/Radar.oot", landview::Picture(64, 64, {220, 90, 40, 255}));
        m_data.m_cPrompt.CreateImage();
        StartTo("drop");
        FlyIn();
    }
    // The plane's sprite at that distance east of the target's centre.
    void PlaneEastOfTarget(Fixed const distance) const {
        Vec2D const centre = Flight()->TargetCentre();
        m_pVehicle->m_pVehicleSprite->m_fX = centre.x + distance;
        m_pVehicle->m_pVehicleSprite->m_fY = centre.y;
    }
    bool Ended() const { return Flight() == nullptr; }

    std::unique_ptr<EventManager> m_pManager;
};

// A dialog attribute that is missing means no line, as "none" does; the others are kept.
TEST_F(GotoTest, MissingDialogIsNoLine) {
    Start("target=\"T\" objective=\"drop\" objective_dialog=\"none\" nearby_dialog=\"VO_NEAR\"");
    Goto const& flight = *Flight();
    EXPECT_EQ(flight.m_sObjectiveDialog, nullptr);
    EXPECT_STREQ(flight.m_sNearbyDialog, "VO_NEAR");
    EXPECT_EQ(flight.m_sWithinRangeDialog, nullptr);
    EXPECT_EQ(flight.m_sCompleteDialog, nullptr);
    EXPECT_EQ(flight.m_sImageVo, nullptr);
    EXPECT_EQ(flight.m_pFactScreen, nullptr);
    // The flight goes on without its missing lines.
    FlyIn();
    PlaneEastOfTarget(0);
    Frame(io::kButtonA);
    EXPECT_TRUE(Flight()->m_bCrateDropping);
}

// Without its hotspot (none of the name, or no land view lent yet) the flight has no target: a
// debug line, and it ends at its first frame.
TEST_F(GotoTest, NoTargetEndsAtOnce) {
    struct Case {
        char const* what;
        char const* target;
        bool enterLand;
    };
    for (Case const c : {Case{"no hotspot of the name", "target=\"X\"", true},
                         Case{"no target attribute", "", true},
                         Case{"no hotspot list yet", "target=\"T\"", false}}) {
        SCOPED_TRACE(c.what);
        m_pManager = std::make_unique<EventManager>();
        Debug();
        Start(std::string(c.target) + " objective=\"picture\"", c.enterLand);
        EXPECT_EQ(Flight()->m_pTarget, nullptr);
        EXPECT_NE(Debug().find("no land hotspot"), std::string::npos);
        Frame();
        EXPECT_TRUE(Ended());
        EXPECT_TRUE(m_pManager->CanWorldUpdate());
    }
}

// The target shows only once the start delay and the objective line are over; then the
// direction line, then the flight.
TEST_F(GotoTest, TargetShownAfterTheObjectiveLine) {
    StartTo("drop");
    Goto& flight = *Flight();
    EXPECT_FALSE(flight.IsTargetVisible());
    // The action button does nothing while the target is hidden.
    PlaneEastOfTarget(0);
    m_pManager->ActionButtonPressed();
    EXPECT_FALSE(flight.m_bCrateDropping);
    ASSERT_TRUE(RunUntil([&] { return flight.m_iState == Goto::kStateObjectiveLine; }));
    EXPECT_GE(flight.m_fStartDelay, Goto::kStartDelay);
    EXPECT_NE(Debug().find("VO_OBJ"), std::string::npos);
    ASSERT_TRUE(RunUntil([&] { return flight.m_iState == Goto::kStateDirectionLine; }));
    EXPECT_TRUE(flight.IsTargetVisible());
    EXPECT_NE(Debug().find("Show Direction Called"), std::string::npos);
    FlyIn();
}

// A within 75 pixels of the target's centre (as the engine's vector length measures them)
// reaches it; farther a missed line plays and the target stays. The A prompt follows the same
// boundary.
TEST_F(GotoTest, ActionRange) {
    struct Case {
        Fixed offset;  // the plane east of the centre
        Fixed length;  // what the engine's length makes of it
        bool reached;
    };
    // The length works in sixteenths of a pixel with a square root of its own: 70 pixels
    // measure exactly 75.0, and the next sixteenth but one 75.25.
    for (Case const c : {Case{0, 0, true}, Case{70, 75, true},
                         Case{Fixed(70) + Fixed::FromRaw(0x2000), Fixed(75) + Fixed(1) / 4, false},
                         Case{120, 0, false}}) {
        SCOPED_TRACE(c.offset.ToFloat());
        m_pManager = std::make_unique<EventManager>();
        StartTo("drop");
        FlyIn();
        PlaneEastOfTarget(c.offset);
        if (c.length != 0) {
            Vec2D const plane(m_pVehicle->m_pVehicleSprite->m_fX,
                              m_pVehicle->m_pVehicleSprite->m_fY);
            ASSERT_EQ((Flight()->TargetCentre() - plane).Length(), c.length);
        }
        Frame();
        EXPECT_EQ(Flight()->m_bActionPrompt, c.reached);
        EXPECT_EQ(m_data.m_cPrompt.IsVisible(), c.reached);
        Debug();
        Frame(io::kButtonA);
        std::string const lines = Debug();
        EXPECT_EQ(Flight()->m_bCrateDropping, c.reached);
        EXPECT_EQ(Flight()->IsTargetVisible(), !c.reached);
        EXPECT_EQ(lines.find("MM_GEN_OBJ_MISS_00") != std::string::npos, !c.reached);
    }
}

// The button prompt never lies over the target or its radar ring in a frame it shows while the
// target is in reach: the target put all over the screen (the tile moved under it), the plane on
// it and at the edge of reach in eight directions, every frame of a whole pulse of the ring
// measured as the ring is drawn. Each place is reached from out of reach, so that the prompt is
// shown anew there as well as moved while it shows.
TEST_F(GotoTest, PromptClearOfTheTargetAndItsRing) {
    ASSERT_NO_FATAL_FAILURE(FlyInWithThePrompt());
    Goto const& flight = *Flight();
    gui::View* const tile = flight.m_pTarget->m_pImage->m_pParent;
    gui::Image const& ring = *flight.m_pRadar;
    gui::Image const& target = *flight.m_pTarget->m_pImage;
    gui::Image const& prompt = *m_data.m_cPrompt.m_pImage;
    Vec2D const onTile = flight.TargetCentre() - Vec2D(tile->m_vPos.x, tile->m_vPos.y);
    // As drawn: the corners of the picture through its transformation.
    auto const drawn = [](gui::View const& view) {
        math::Vec3D const a = view.GetScreenPos();
        math::Vec3D const b = view.GetScreenPos(math::Vec3D(view.m_fWidth, view.m_fHeight, 0));
        return Box{a.x, a.y, b.x, b.y};
    };
    auto const overlap = [](Box const& a, Box const& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // Within 75 pixels as the engine's length measures them.
    Vec2D const reach[] = {{0, 0},   {70, 0},   {-70, 0},  {0, 70},   {0, -70},
                           {49, 49}, {49, -49}, {-49, 49}, {-49, -49}};
    int const pulseFrames = 30;
    for (int x = 0; x <= 320; x += 40) {
        for (int y = 0; y <= 240; y += 30) {
            for (Vec2D const& offset : reach) {
                PlaneEastOfTarget(300);
                Frame();
                ASSERT_FALSE(flight.m_bActionPrompt);
                tile->m_vPos.x = Fixed(x) - onTile.x;
                tile->m_vPos.y = Fixed(y) - onTile.y;
                m_pVehicle->m_pVehicleSprite->m_fX = Fixed(x) + offset.x;
                m_pVehicle->m_pVehicleSprite->m_fY = Fixed(y) + offset.y;
                for (int i = 0; i < pulseFrames; ++i) {
                    Frame();
                    m_data.m_cPrompt.Update(kFrame);
                    ASSERT_TRUE(m_data.m_cPrompt.IsVisible());
                    Box const shown = drawn(prompt);
                    ASSERT_FALSE(overlap(shown, drawn(ring)) || overlap(shown, drawn(target)))
                        << "target at (" << x << ", " << y << "), plane off it by ("
                        << offset.x.ToInt() << ", " << offset.y.ToInt() << "), frame " << i
                        << ": prompt at (" << shown.left.ToInt() << ", " << shown.top.ToInt()
                        << ")";
                }
            }
        }
    }
}

// The area kept clear is the target's icon with its ring at the top of its pulse, whatever the
// ring's scale in the frame: a target whose ring (32 pixels across, the icon's 20 at its top left
// corner) reaches one pixel into a corner of the land view's first place moves the prompt shown
// on reaching it to the second place, though only at the bottom right corner does its icon reach
// in; a ring whose corner only meets the place's leaves it there.
TEST_F(GotoTest, PromptClearOfTheTargetAreasCorners) {
    ASSERT_NO_FATAL_FAILURE(FlyInWithThePrompt());
    Goto const& flight = *Flight();
    gui::View* const tile = flight.m_pTarget->m_pImage->m_pParent;
    gui::Image const& prompt = *m_data.m_cPrompt.m_pImage;
    using Place = ButtonPrompt::Place;
    Place const first = ButtonPrompt::kLand.m_pPlaces[0];
    Place const second = ButtonPrompt::kLand.m_pPlaces[1];
    int const left = first.m_iLeft;
    int const top = first.m_iTop;
    struct Case {
        char const* what;
        // The target icon's top left corner on the screen.
        int x;
        int y;
        Place expected;
    };
    Case const cases[] = {
        {"into the top left corner", left - 31, top - 31, second},
        {"into the top right corner", left + 39, top - 31, second},
        {"into the bottom left corner", left - 31, top + 39, second},
        {"into the bottom right corner", left + 39, top + 39, second},
        {"meeting the top left corner", left - 32, top - 32, first},
        {"meeting the bottom right corner", left + 40, top + 40, first},
    };
    // A frame of the events, then of the prompt, which forgets the frame's areas.
    auto const frame = [this] {
        Frame();
        m_data.m_cPrompt.Update(kFrame);
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        PlaneEastOfTarget(300);
        frame();
        ASSERT_FALSE(flight.m_bActionPrompt);
        Vec2D const corner = flight.TargetCorner();
        tile->m_vPos.x += Fixed(c.x) - corner.x;
        tile->m_vPos.y += Fixed(c.y) - corner.y;
        PlaneEastOfTarget(0);
        frame();
        ASSERT_TRUE(m_data.m_cPrompt.IsVisible());
        EXPECT_EQ(prompt.m_vPos.x, c.expected.m_iLeft);
        EXPECT_EQ(prompt.m_vPos.y, c.expected.m_iTop);
    }
}

// The plane out of control (landing, spinning, recovering) cannot reach the target.
TEST_F(GotoTest, ActionIgnoredOutOfControl) {
    StartTo("drop");
    FlyIn();
    PlaneEastOfTarget(0);
    m_pVehicle->m_eState = Vehicle::kSpinning;
    Frame(io::kButtonA);
    EXPECT_FALSE(Flight()->m_bCrateDropping);
    EXPECT_TRUE(Flight()->IsTargetVisible());
}

// The nearby line plays each time the target comes on screen while the child steers, not once.
TEST_F(GotoTest, NearbyLineRearmsOffScreen) {
    StartTo("drop");
    FlyIn();
    PlaneEastOfTarget(200);
    gui::View* const tile = Flight()->m_pTarget->m_pImage->m_pParent;
    auto const plays = [this] {
        Debug();
        Frame();
        return Debug().find("VO_NEAR") != std::string::npos;
    };
    EXPECT_TRUE(plays());
    EXPECT_FALSE(plays());
    tile->m_vPos.x = -400;
    EXPECT_FALSE(plays());
    EXPECT_FALSE(Flight()->m_bNearbyPlayed);
    tile->m_vPos.x = 0;
    EXPECT_TRUE(plays());
    // Not while the plane is out of the child's control; once back in control it plays.
    tile->m_vPos.x = -400;
    Frame();
    tile->m_vPos.x = 0;
    m_pVehicle->m_eState = Vehicle::kSpinning;
    EXPECT_FALSE(plays());
    m_pVehicle->m_eState = Vehicle::kLevel;
    EXPECT_TRUE(plays());
}

// The compass rose points to the target every 14 seconds of flight.
TEST_F(GotoTest, CompassEveryFourteenSeconds) {
    StartTo("drop");
    FlyIn();
    PlaneEastOfTarget(200);
    m_pCompass->Hide(false);
    Flight()->m_fCompassTime = 0;
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            ++frames;
            return m_pCompass->m_iState != CompassRose::kHidden;
        },
        60 * 15));
    EXPECT_NEAR(frames / 60.0, 14.0, 0.1);
    EXPECT_EQ(m_pCompass->m_iDirection, CompassRose::kWest);
}

// The picture without an image: a flash in and out, then the end; points for the picture.
TEST_F(GotoTest, PictureWithoutImageEndsAfterTheFlash) {
    StartTo("picture");
    FlyIn();
    PlaneEastOfTarget(10);
    unsigned const points = m_pPoints->GetTotalPoints();
    Frame(io::kButtonA);
    EXPECT_TRUE(Flight()->m_pFlash->m_bVisible);
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] {
        ++frames;
        return Ended();
    }));
    // 0.2 s in and 0.8 s out.
    EXPECT_NEAR(frames / 60.0, 1.0, 0.1);
    EXPECT_GE(m_pPoints->GetTotalPoints(), points);
    EXPECT_TRUE(m_pManager->CanWorldUpdate());
}

// With an image the picture screen stops the world while it shows; A (once no line plays) or
// the layout's leave call dismisses it, and its closing ends the flight with the world running.
TEST_F(GotoTest, PictureScreenStopsTheWorldUntilDismissed) {
    for (bool const byCall : {false, true}) {
        SCOPED_TRACE(byCall ? "LeaveFactScreen" : "A");
        m_pManager = std::make_unique<EventManager>();
        StartTo("picture", "image=\"pic.png\"");
        FlyIn();
        PlaneEastOfTarget(10);
        Frame(io::kButtonA);
        gui::View* const screen = Flight()->m_pFactScreen;
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(RunUntil([&] { return screen->m_bVisible; }));
        EXPECT_FALSE(m_pManager->CanWorldUpdate());
        EXPECT_FALSE(screen->GetSubview("Caption")->m_bVisible);
        ASSERT_TRUE(RunUntil([&] { return !m_data.IsVoicePlaying(); }));
        if (byCall) {
            Flight()->Call("LeaveFactScreen", nullptr, 0);
        } else {
            Frame(io::kButtonA);
        }
        EXPECT_TRUE(screen->IsDisabled());
        ASSERT_TRUE(RunUntil([this] { return Ended(); }));
        EXPECT_TRUE(m_pManager->CanWorldUpdate());
    }
}

// However the flight ends while its picture shows, the world runs again: the event cheat, the
// mission cheat (every event removed) or the queue emptied by the game.
TEST_F(GotoTest, WorldRunsAgainWhenThePictureIsCutShort) {
    m_data.m_bCheatsEnabled = true;
    struct Case {
        char const* what;
        unsigned held;
        bool removeAll;
    };
    for (Case const c :
         {Case{"event cheat", EventManager::kCheatButton | EventManager::kCheatEventButton, false},
          Case{"mission cheat", EventManager::kCheatButton | io::kButtonB, false},
          Case{"all events removed", 0, true}}) {
        SCOPED_TRACE(c.what);
        m_pManager = std::make_unique<EventManager>();
        StartTo("picture", "image=\"pic.png\"");
        FlyIn();
        PlaneEastOfTarget(10);
        Frame(io::kButtonA);
        ASSERT_TRUE(RunUntil([this] { return Flight()->m_pFactScreen->m_bVisible; }));
        ASSERT_FALSE(m_pManager->CanWorldUpdate());
        if (c.removeAll) {
            m_pManager->RemoveAllEvents();
        } else {
            Frame(0, c.held);
            Frame();
        }
        EXPECT_TRUE(Ended());
        EXPECT_TRUE(m_pManager->CanWorldUpdate());
    }
}

// The crate falls 30 pixels behind the plane, scrolls with the land, shrinks by a fixed step a
// frame and ends in a puff.
TEST_F(GotoTest, DropEndsWithThePuff) {
    StartTo("drop");
    FlyIn();
    PlaneEastOfTarget(40);
    m_pVehicle->m_vHeading = Vec2D(1, 0);
    Frame(io::kButtonA);
    Goto& flight = *Flight();
    ASSERT_TRUE(flight.m_bCrateDropping);
    Vec2D const plane(m_pVehicle->m_pVehicleSprite->m_fX, m_pVehicle->m_pVehicleSprite->m_fY);
    EXPECT_EQ(flight.m_vCrateOffset, plane - Vec2D(30, 0));
    // The land scrolls: the crate goes with it.
    flight.m_pTarget->m_pImage->m_pParent->m_vPos.x = -5;
    Frame();
    EXPECT_EQ(flight.m_pCrate->m_fX, plane.x - 35);
    // In front of the 2D pass's far plane (1.0), where nothing is drawn.
    EXPECT_LT(flight.m_pCrate->m_fZ, Fixed(1));
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] {
        ++frames;
        if (Ended()) {
            return true;
        }
        if (flight.m_bPoofing) {
            EXPECT_LT(flight.m_pPoof->m_fZ, Fixed(1));
        }
        return false;
    }));
    // About a hundred frames of shrinking, then the half-second puff.
    EXPECT_GT(frames, 95);
    EXPECT_LT(frames, 150);
}

// The landing: the plane is asked to land and the flight ends once it has.
TEST_F(GotoTest, LandEndsWhenThePlaneHasLanded) {
    StartTo("land");
    FlyIn();
    PlaneEastOfTarget(10);
    Frame(io::kButtonA);
    EXPECT_TRUE(m_pVehicle->m_bLandRequested);
    Frame();
    EXPECT_FALSE(Ended());
    m_pVehicle->m_bLanded = true;
    Frame();
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(m_pVehicle->m_bLanded);
}

// A first flight's landing completes the tutorial; with an expansion pack active the flight is
// no first flight, and the flag stays.
TEST_F(GotoTest, FirstLandingCompletesTheTutorial) {
    for (bool const pack : {false, true}) {
        SCOPED_TRACE(pack ? "pack active" : "no pack");
        m_pManager = std::make_unique<EventManager>();
        m_data.m_bFirstTimeGoto = true;
        char packDir[] = "pack";
        m_data.m_szPackDir = pack ? packDir : nullptr;
        StartTo("land");
        FlyIn();
        PlaneEastOfTarget(10);
        Frame(io::kButtonA);
        m_pVehicle->m_bLanded = true;
        Frame();
        m_data.m_szPackDir = nullptr;
        ASSERT_TRUE(Ended());
        EXPECT_EQ(m_data.m_bFirstTimeGoto, pack);
    }
}

// Ten seconds without steering: the d-pad prompt and a wrong-control line; on a first flight
// the Hint prompt at 10 s and the Home prompt at 20 s with their tutorial lines, which an
// active pack silences. Steering starts the time again.
TEST_F(GotoTest, InactivityPrompts) {
    struct Case {
        char const* what;
        bool first;
        bool pack;
        ButtonPrompt::TYPE at10;
        char const* line10;
    };
    char packDir[] = "pack";
    for (Case const c :
         {Case{"later flight", false, false, ButtonPrompt::kButtonDpad, "MM_GEN_WRONG_CONTRL_00"},
          Case{"first flight", true, false, ButtonPrompt::kButtonHint, "TT_GEN_MMODE_CONT_006"},
          Case{"first flight, pack active", true, true, ButtonPrompt::kButtonDpad,
               "MM_GEN_WRONG_CONTRL_00"}}) {
        SCOPED_TRACE(c.what);
        m_pManager = std::make_unique<EventManager>();
        m_data.m_bFirstTimeGoto = c.first;
        m_data.m_szPackDir = c.pack ? packDir : nullptr;
        Debug();
        StartTo("drop");
        FlyIn();
        PlaneEastOfTarget(120);
        m_pVehicle->m_bIdle = false;
        Frame();
        m_pVehicle->m_bIdle = true;
        // Every line heard since the start.
        std::string heard;
        int frames = 0;
        auto const heardAfter = [&](char const* const line) {
            return RunUntil([&] {
                ++frames;
                heard += Debug();
                return heard.find(line) != std::string::npos;
            });
        };
        ASSERT_TRUE(heardAfter(c.line10));
        EXPECT_NEAR(frames / 60.0, 10.0, 0.1);
        EXPECT_TRUE(m_data.m_cPrompt.IsVisible());
        EXPECT_EQ(m_data.m_cPrompt.m_eType, c.at10);
        if (c.first && !c.pack) {
            ASSERT_TRUE(heardAfter("TT_GEN_MMODE_CONT_007"));
            EXPECT_NEAR(frames / 60.0, 20.0, 0.1);
            EXPECT_EQ(m_data.m_cPrompt.m_eType, ButtonPrompt::kButtonHome);
        } else {
            EXPECT_EQ(heard.find("TT_GEN_"), std::string::npos);
        }
        m_data.m_szPackDir = nullptr;
    }
}

// The Hint button repeats the objective line and points the compass at the target.
TEST_F(GotoTest, HintRepeatsTheObjective) {
    StartTo("drop");
    FlyIn();
    PlaneEastOfTarget(120);
    m_pCompass->Hide(false);
    Flight()->m_fCompassTime = 10;
    Debug();
    Frame(io::kButtonHint);
    EXPECT_NE(Debug().find("VO_OBJ"), std::string::npos);
    EXPECT_LT(Flight()->m_fCompassTime, 1);
    EXPECT_NE(m_pCompass->m_iState, CompassRose::kHidden);
}

}  // namespace
