// The balloon derby over a one-tile zone of a scratch title: five balloon hotspots in a row and one
// of another type, the plane at the screen centre, the explorer points with the three balloon
// values told apart (1, 10, 100), a quick HUD layout, and voice lines that each hold the voice
// channel for three frames on the virtual audio clock. A balloon is flown through by moving the
// tile until it sits under the plane.
#include "events/Derby.h"

#include "events/EventManager.h"
#include "events/StatsScreen.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gui/Image.h"
#include "StatsFixture.h"

#include <set>

namespace {

using math::Fixed;
using math::Vec3D;
using statstest::StatsTest;

constexpr char kHud[] = R"xml(<view name="hud" size="full">
  <textbox name="BalloonTotal" x="10" y="10" size="40,20" font="Font/Sans" text="" text_size="16"/>
  <textbox name="CurrentCount" x="60" y="10" size="40,20" font="Font/Sans" text="0" text_size="16">
    <anim name="flash" type="fade" start="0" end="1" duration="0.05"/>
  </textbox>
</view>
)xml";

// Balloon hotspots at x 20, 80, ..., 260 on the tile, 60 pixels apart, so that only one at a time
// can meet the plane; and an animal hotspot that never carries a balloon.
constexpr char kHotspots[] =
    "<hotspot name=\"b1\" parent_tile=\"Z_01\" type=\"balloon\" pos=\"20,20\"/>"
    "<hotspot name=\"a\" parent_tile=\"Z_01\" type=\"animal\" pos=\"50,200\"/>"
    "<hotspot name=\"b2\" parent_tile=\"Z_01\" type=\"balloon\" pos=\"80,20\"/>"
    "<hotspot name=\"b3\" parent_tile=\"Z_01\" type=\"balloon\" pos=\"140,20\"/>"
    "<hotspot name=\"b4\" parent_tile=\"Z_01\" type=\"balloon\" pos=\"200,20\"/>"
    "<hotspot name=\"b5\" parent_tile=\"Z_01\" type=\"balloon\" pos=\"260,20\"/>";

using Balloon = Derby::tBalloon;

class DerbyTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        m_data.m_iGameMode = kModeDerby;
        m_data.m_bFirstTimeDerby = false;
        WriteText(Derby::kHudLayout, kHud);
        for (char const* const picture :
             {"UI/Common/timer_frame_big", "UI/Common/timer_fluid_big"}) {
            WriteTitle(std::string(picture) + ".oot", landview::Picture(8, 8, {200, 40, 40, 255}));
        }
        std::vector<int> values(ExplorerPoints::kValueCount, 0);
        values[ExplorerPoints::kBalloon] = 1;
        values[ExplorerPoints::kBalloonStreakFirst] = 10;
        values[ExplorerPoints::kBalloonStreakNext] = 100;
        BuildPlaneAndPoints(values);
        m_data.m_cPrompt.CreateImage();
    }

    void TearDown() override {
        m_pDerby.reset();
        m_data.m_cPrompt.DeleteImage();
        StatsTest::TearDown();
    }

    Zone& BuildLand(std::string const& hotspots = kHotspots) {
        WriteTiles("Z", {{0, 0}});
        WriteTilePicture("Z", 1, 320, 240, {40, 100, 40, 255});
        WriteHotspots("Z", hotspots);
        Zone& zone = BuildZone("Z", 1);
        EXPECT_TRUE(Enter());
        // The plane's parts at its reset place, the screen centre, as its first update puts them.
        m_pVehicle->m_pVehicleSprite->UpdatePos();
        return zone;
    }

    Derby& Make(unsigned const count, Fixed const duration,
                Wug::LinkedList const* const hotspots) {
        m_pDerby = std::make_unique<Derby>(count, duration, hotspots, m_pVehicle.get());
        return *m_pDerby;
    }
    // The derby over the whole zone, entered.
    Derby& Start(unsigned const count = 0, Fixed const duration = 0) {
        BuildLand();
        Make(count, duration, &m_pZone->m_lHotspots);
        m_pDerby->Enter();
        return *m_pDerby;
    }

    std::vector<Balloon*> Balloons() const {
        std::vector<Balloon*> list;
        for (Wug::ListIterator it = m_pDerby->m_lBalloons.First(); !it.IsEnd(); ++it) {
            list.push_back(static_cast<Balloon*>(*it));
        }
        return list;
    }
    gui::View* Tile() const { return static_cast<gui::View*>(*m_pZone->m_lTiles.First()); }
    // The tile moved so that the balloon's centre is under the plane's (the screen centre).
    void UnderPlane(Balloon const& balloon) const {
        Tile()->m_vPos = Vec3D(160 - balloon.m_vOffset.x, 120 - balloon.m_vOffset.y, 0);
    }
    // The tile back at the origin: every balloon hangs in the top strip, away from the plane.
    void Park() const { Tile()->m_vPos = Vec3D(0, 0, 0); }

    // Flies through the balloon and on until it has left the list (or the derby ended); the
    // points it gave.
    unsigned PopBalloon(Balloon* const balloon) {
        unsigned const before = m_pPoints->m_uiTotalPoints;
        UnderPlane(*balloon);
        EXPECT_TRUE(RunUntil(*m_pDerby, [&] { return balloon->m_iState != Derby::kWaiting; }, 5));
        Park();
        std::vector<Balloon*> const list = Balloons();
        EXPECT_TRUE(RunUntil(*m_pDerby, [&] {
            return Balloons().size() < list.size();
        }, 60));
        return m_pPoints->m_uiTotalPoints - before;
    }
    Balloon* Lead() const {
        for (Balloon* const balloon : Balloons()) {
            if (balloon->m_bLead) {
                return balloon;
            }
        }
        return nullptr;
    }
    Balloon* NotLead() const {
        for (Balloon* const balloon : Balloons()) {
            if (!balloon->m_bLead) {
                return balloon;
            }
        }
        return nullptr;
    }

    std::unique_ptr<Derby> m_pDerby;
};

// The balloons hang over distinct balloon hotspots only, as many as asked; 0 or more than the
// zone has gives every one. Each hangs at its hotspot's centre on the hotspot's tile in a colour
// of the table; the first is the lead balloon.
TEST_F(DerbyTest, BalloonsArePickedFromTheBalloonHotspots) {
    struct Case {
        unsigned count;
        std::size_t balloons;
    };
    for (Case const c : {Case{0, 5}, Case{3, 3}, Case{1, 1}, Case{9, 5}}) {
        BuildLand();
        Make(c.count, 0, &m_pZone->m_lHotspots);
        std::vector<Balloon*> const list = Balloons();
        ASSERT_EQ(list.size(), c.balloons) << c.count;
        std::set<std::pair<int, int>> places;
        for (Balloon const* const balloon : list) {
            EXPECT_EQ(balloon->m_pParent, Tile());
            EXPECT_EQ(balloon->m_iState, Derby::kWaiting);
            EXPECT_EQ(balloon->m_bLead, balloon == list.front());
            places.emplace(balloon->m_vOffset.x.Raw(), balloon->m_vOffset.y.Raw());
            EXPECT_NE(std::find(std::begin(Derby::s_aBalloonColors),
                                std::end(Derby::s_aBalloonColors), balloon->m_cColor),
                      std::end(Derby::s_aBalloonColors));
        }
        EXPECT_EQ(places.size(), c.balloons) << "a hotspot carries two balloons";
        for (ZoneHotspot const* const hotspot : Hotspots()) {
            gui::Image const* const image = hotspot->m_pImage;
            std::pair<int, int> const centre{
                (image->m_vPos.x + image->GetScreenWidth() / 2).Raw(),
                (image->m_vPos.y + image->GetScreenHeight() / 2).Raw()};
            if (str::cmp(hotspot->m_szType, "balloon") != 0) {
                EXPECT_EQ(places.count(centre), 0u) << "a balloon over a " << hotspot->m_szType;
            } else if (c.balloons == 5) {
                EXPECT_EQ(places.count(centre), 1u) << hotspot->m_pImage->GetName();
            }
        }
        m_pDerby.reset();
        m_pZone.reset();
    }
}

// A derby built before the land view lends its hotspots, or over a zone without balloon
// hotspots, has no balloon: a debug line says so, nothing ends while the events are read (the
// done flag would end whatever event is current then), and its first frame ends it without a
// word or a picture.
TEST_F(DerbyTest, ADerbyWithoutBalloonsEndsInItsFirstFrame) {
    BuildLand("<hotspot name=\"a\" parent_tile=\"Z_01\" type=\"animal\" pos=\"50,50\"/>");
    struct Case {
        char const* name;
        Wug::LinkedList const* hotspots;
        char const* line;
    };
    for (Case const c : {Case{"no list", nullptr, "leaving balloon derby event"},
                         Case{"no balloon hotspot", &m_pZone->m_lHotspots,
                              "There are no balloons found for this zone"}}) {
        Debug();
        Make(0, 10, c.hotspots);
        EXPECT_NE(Debug().find(c.line), std::string::npos) << c.name;
        EXPECT_FALSE(m_fake.m_bEventDone) << c.name;
        m_pDerby->Enter();
        EXPECT_EQ(m_pDerby->m_pHud, nullptr) << c.name;
        EXPECT_EQ(m_pDerby->m_pTimerFrame, nullptr) << c.name;
        EXPECT_TRUE(Frame(*m_pDerby)) << c.name;
        m_pDerby->Hint();
        m_pDerby->Exit();
        EXPECT_TRUE(Sounds().empty()) << c.name;
        m_pDerby.reset();
    }
}

// Lead balloons popped in a row give the streak's first and next values; any other balloon gives
// the plain value and breaks the streak, so the next lead balloon starts a new one. The first
// lead pop says its line, the second lead pop (streak broken or not) its variant, once per derby.
// Each pop counts on the HUD and in the game data; the lead passes to the new first balloon.
TEST_F(DerbyTest, PopsScoreStreaksOfLeadBalloons) {
    Derby& derby = Start();
    EXPECT_EQ(Text(derby.m_pHud->GetSubview("BalloonTotal")), "5");
    Sounds();
    EXPECT_EQ(PopBalloon(Lead()), 10u);
    EXPECT_TRUE(Has(Sounds(), "MM_GEN_BDERBY_OBJ_002"));
    EXPECT_EQ(Lead(), Balloons().front());
    EXPECT_EQ(PopBalloon(NotLead()), 1u);
    EXPECT_EQ(PopBalloon(Lead()), 10u);
    std::vector<std::string> sounds = Sounds();
    EXPECT_TRUE(Has(sounds, "MM_GEN_BDERBY_OBJ_003") || Has(sounds, "MM_GEN_BDERBY_OBJ_004"));
    EXPECT_EQ(PopBalloon(Lead()), 100u);
    sounds = Sounds();
    EXPECT_FALSE(Has(sounds, "MM_GEN_BDERBY_OBJ_002") || Has(sounds, "MM_GEN_BDERBY_OBJ_003") ||
                 Has(sounds, "MM_GEN_BDERBY_OBJ_004"));
    EXPECT_EQ(derby.m_uiPopped, 4u);
    EXPECT_EQ(m_data.m_iBalloonsPopped, 4);
    EXPECT_EQ(Text(derby.m_pCurrentCount), "4");
    EXPECT_EQ(derby.m_iLeadPops, 3);
    EXPECT_EQ(derby.m_iStreak, 2);
}

// A pop stretches the balloon to 1.5 across, then shrinks it away a step a frame; the last one
// gone ends the derby at once, however much time is left.
TEST_F(DerbyTest, TheLastBalloonEndsTheDerbyWhenItHasShrunk) {
    Derby& derby = Start(1, 100);
    Balloon* const balloon = Balloons().front();
    UnderPlane(*balloon);
    ASSERT_TRUE(RunUntil(derby, [&] { return balloon->m_iState == Derby::kStretching; }, 5));
    Park();
    Fixed widest = 0;
    int frames = 0;
    while (!Frame(derby)) {
        ASSERT_LT(++frames, 60);
        ASSERT_FALSE(Balloons().empty());
        widest = std::max(widest, balloon->m_pSprite->GetScale().x);
    }
    EXPECT_GE(widest, Fixed(1.5));
    EXPECT_TRUE(Balloons().empty());
    EXPECT_LT(derby.m_fElapsed, Fixed(2));
}

// A balloon beyond the screen's edge is hidden and never hit, even with the plane over its place,
// and a lead balloon there keeps its flash timer still.
TEST_F(DerbyTest, ABalloonOffTheScreenIsNeverHit) {
    Derby& derby = Start(1);
    Balloon* const balloon = Balloons().front();
    ASSERT_TRUE(balloon->m_bLead);
    // Its centre 10 pixels right of the screen, the plane's centre on it.
    Tile()->m_vPos = Vec3D(330 - balloon->m_vOffset.x, 120 - balloon->m_vOffset.y, 0);
    m_pVehicle->m_pVehicleSprite->m_fX = 330;
    m_pVehicle->m_pVehicleSprite->m_fY = 120;
    m_pVehicle->m_pVehicleSprite->UpdatePos();
    Fixed const flash = balloon->m_fFlashTime;
    for (int i = 0; i < 20; ++i) {
        ASSERT_FALSE(Frame(derby));
    }
    EXPECT_EQ(balloon->m_iState, Derby::kWaiting);
    EXPECT_TRUE(balloon->m_pSprite->m_bHidden);
    EXPECT_EQ(balloon->m_fFlashTime, flash);
    EXPECT_EQ(derby.m_uiPopped, 0u);
    // Back on screen, the plane away from it, it flashes between white and its colour.
    m_pVehicle->m_pVehicleSprite->m_fX = 160;
    m_pVehicle->m_pVehicleSprite->UpdatePos();
    Park();
    std::set<bool> tints;
    for (int i = 0; i < 30; ++i) {
        Frame(derby);
        gfx::Color4 const tint =
            gfx::SpriteManager::m_pInstance->GetColor(balloon->m_pSprite->m_uiHandle);
        tints.insert(tint == gfx::Color4{1, 1, 1, 1});
    }
    EXPECT_EQ(tints.size(), 2u);
    EXPECT_FALSE(balloon->m_pSprite->m_bHidden);
}

// A balloon waiting to be flown through is kept clear of the button prompt: shown over the land
// with the balloon under its first place, the prompt moves to the next; with the balloon away
// from its places it stays at the first.
TEST_F(DerbyTest, ABalloonUnderThePromptMovesIt) {
    // The prompt's pictures at the sample title's size.
    for (char const* const picture : {"UI/dpad.oot", "UI/A.oot"}) {
        WriteTitle(picture, landview::Picture(40, 40, {40, 160, 60, 255}));
    }
    GameData::ButtonPrompt& prompt = m_data.m_cPrompt;
    prompt.CreateImage();
    Derby& derby = Start(1);
    Balloon const& balloon = *Balloons().front();
    using Place = GameData::ButtonPrompt::Place;
    Place const first = GameData::ButtonPrompt::kLand.m_pPlaces[0];
    Place const second = GameData::ButtonPrompt::kLand.m_pPlaces[1];
    struct Case {
        char const* what;
        // The balloon's centre on the screen, clear of the plane's at the centre.
        math::Vec2D centre;
        Place expected;
    };
    for (Case const& c :
         {Case{"away, below the middle", {160, 210}, first},
          Case{"under the first place", {first.m_iLeft + 20, first.m_iTop + 20}, second}}) {
        SCOPED_TRACE(c.what);
        Tile()->m_vPos =
            Vec3D(c.centre.x - balloon.m_vOffset.x, c.centre.y - balloon.m_vOffset.y, 0);
        prompt.Show(GameData::ButtonPrompt::kButtonA, 0, GameData::ButtonPrompt::kLand);
        ASSERT_FALSE(Frame(derby));
        prompt.Update(kFrame);
        EXPECT_EQ(balloon.m_iState, Derby::kWaiting);
        EXPECT_EQ(prompt.m_pImage->m_vPos.x, c.expected.m_iLeft);
        EXPECT_EQ(prompt.m_pImage->m_vPos.y, c.expected.m_iTop);
        prompt.Hide();
    }
}

// The timer bar empties with the time; at a quarter left the warning sounds once; once the time
// is over the derby ends with the time-out line, and that frame moves no balloon.
TEST_F(DerbyTest, TheTimerRunsOutAndEndsTheDerby) {
    Derby& derby = Start(0, 1);
    ASSERT_NE(derby.m_pTimerFluid, nullptr);
    ASSERT_NE(derby.m_pTimerFrame, nullptr);
    Sounds();
    int lowWarnings = 0;
    int frames = 0;
    Balloon* const balloon = Balloons().front();
    Fixed lastScale = 2;
    Fixed placed = 0;
    for (;;) {
        if (derby.m_fElapsed > derby.m_fDuration) {
            // The frame that times out moves no balloon along with its tile.
            Tile()->m_vPos = Vec3D(40, 40, 0);
            placed = balloon->m_pSprite->m_fX;
        }
        bool const done = Frame(derby);
        std::vector<std::string> const sounds = Sounds();
        lowWarnings +=
            static_cast<int>(std::count(sounds.begin(), sounds.end(), "QM_GEN_TIME_LOW_001"));
        if (done) {
            EXPECT_TRUE(Has(sounds, "QM_GEN_TIME_OUT_001") || Has(sounds, "QM_GEN_TIME_OUT_002"));
            EXPECT_TRUE(Has(sounds, "GG_GEN_TIMEO_SFX_001"));
            break;
        }
        EXPECT_LE(derby.m_pTimerFluid->m_vScale.x, lastScale);
        lastScale = derby.m_pTimerFluid->m_vScale.x;
        ASSERT_LT(++frames, 120);
    }
    EXPECT_EQ(lowWarnings, 1);
    EXPECT_TRUE(derby.m_bTimeLow);
    EXPECT_EQ(balloon->m_pSprite->m_fX, placed);
    EXPECT_GE(frames, 59);
    derby.Exit();
    EXPECT_EQ(derby.m_pTimerFluid, nullptr);
}

// Without a duration there is no bar, and the derby goes on past any time.
TEST_F(DerbyTest, WithoutADurationThereIsNoTimer) {
    Derby& derby = Start(0, 0);
    EXPECT_EQ(derby.m_pTimerFrame, nullptr);
    for (int i = 0; i < 200; ++i) {
        ASSERT_FALSE(Frame(derby));
    }
}

// A first derby runs its tutorial a step each time the voice falls silent: the B prompt, the
// timer bar blinking, every balloon flashing as a lead, then their own colours back with no lead
// left and the count flashing; the end clears the first-time flag. A first derby without a
// duration has no bar to blink and still runs every step.
TEST_F(DerbyTest, AFirstDerbyRunsTheTutorial) {
    for (Fixed const duration : {Fixed(60), Fixed(0)}) {
        m_data.m_bFirstTimeDerby = true;
        Derby& derby = Start(0, duration);
        bool const timer = duration != 0;
        EXPECT_TRUE(derby.m_bTutorial);
        EXPECT_EQ(derby.m_iTutorialStep, 0);
        EXPECT_TRUE(Has(Sounds(), "TT_GEN_MMODE_DERBY_001"));
        ASSERT_TRUE(RunUntil(derby, [&] { return derby.m_iTutorialStep == 1; }, 30));
        EXPECT_TRUE(m_data.m_cPrompt.IsVisible());
        EXPECT_EQ(m_data.m_cPrompt.m_eType, ButtonPrompt::kButtonB);
        ASSERT_TRUE(RunUntil(derby, [&] { return derby.m_iTutorialStep == 2; }, 30));
        EXPECT_FALSE(m_data.m_cPrompt.IsVisible());
        EXPECT_EQ(derby.m_bTimerFlashing, timer);
        ASSERT_TRUE(RunUntil(derby, [&] { return derby.m_iTutorialStep == 3; }, 30));
        EXPECT_FALSE(derby.m_bTimerFlashing);
        if (timer) {
            EXPECT_TRUE(derby.m_pTimerFluid->m_bVisible);
        }
        for (Balloon const* const balloon : Balloons()) {
            EXPECT_TRUE(balloon->m_bLead);
        }
        ASSERT_TRUE(RunUntil(derby, [&] { return derby.m_iTutorialStep == 4; }, 30));
        for (Balloon const* const balloon : Balloons()) {
            EXPECT_FALSE(balloon->m_bLead);
            EXPECT_EQ(gfx::SpriteManager::m_pInstance->GetColor(balloon->m_pSprite->m_uiHandle),
                      balloon->m_cColor);
        }
        EXPECT_FALSE(derby.m_pCurrentCount->m_lAnimations.IsEmpty());
        ASSERT_TRUE(RunUntil(derby, [&] { return derby.m_iTutorialStep == Derby::kTutorialDone; },
                             30));
        EXPECT_FALSE(m_data.m_bFirstTimeDerby);
        std::vector<std::string> const sounds = Sounds();
        for (char const* const line : {"TT_GEN_MMODE_DERBY_002", "MM_GEN_BDERBY_OBJ_001",
                                       "TT_GEN_MMODE_DERBY_003", "TT_GEN_MMODE_DERBY_009"}) {
            EXPECT_TRUE(Has(sounds, line)) << line;
        }
        // No lead is left: every pop is a plain one.
        EXPECT_EQ(PopBalloon(Balloons().front()), 1u);
        derby.Exit();
        m_pDerby.reset();
        m_pZone.reset();
    }
}

// Ten seconds without steering: a plain derby says an inactivity line and starts counting again;
// a first derby queues the Hint prompt at 10 s and the Home prompt at 20 s.
TEST_F(DerbyTest, InactivityPromptsTheChild) {
    m_pVehicle->m_bIdle = true;
    Derby& derby = Start(0, 0);
    RunUntil(derby, [] { return !events::IsVoicePlaying(); }, 30);
    Sounds();
    derby.ProcessInactivity(Fixed(10));
    std::vector<std::string> sounds = Sounds();
    EXPECT_TRUE(Has(sounds, "MM_GEN_BDERBY_INACTV_001") || Has(sounds, "MM_GEN_BDERBY_INACTV_002"));
    EXPECT_EQ(derby.m_fInactivityTime, Fixed(0));

    derby.m_bTutorial = true;
    RunUntil(derby, [] { return !events::IsVoicePlaying(); }, 30);
    derby.m_fInactivityTime = Fixed(10) - kFrame;
    Frame(derby);
    EXPECT_TRUE(Has(Sounds(), "TT_GEN_MMODE_DERBY_007"));
    EXPECT_EQ(m_data.m_cPrompt.m_eType, ButtonPrompt::kButtonHint);
    RunUntil(derby, [] { return !events::IsVoicePlaying(); }, 30);
    derby.m_fInactivityTime = Fixed(20) - kFrame;
    Frame(derby);
    EXPECT_TRUE(Has(Sounds(), "TT_GEN_MMODE_DERBY_008"));
    EXPECT_EQ(m_data.m_cPrompt.m_eType, ButtonPrompt::kButtonHome);
    EXPECT_LT(derby.m_fInactivityTime, Fixed(1));
}

// Hint points the compass from the plane to the lead balloon; the debug cheat ends the derby.
TEST_F(DerbyTest, HintCallsTheCompassAndTheCheatEnds) {
    Derby& derby = Start();
    Frame(derby);
    ASSERT_EQ(m_pCompass->m_iState, 0);
    derby.Hint();
    EXPECT_NE(m_pCompass->m_iState, 0);
    derby.CheatWin();
    EXPECT_TRUE(m_fake.m_bEventDone);
}

// The events file builds the derby from the land view lent to the manager, with its count and
// duration; the manager sees it as a derby and lets the world fly and draw under it, and in
// mission mode a finished derby gives the zone's music back.
TEST_F(DerbyTest, TheEventsFileBuildsADerbyThatTheManagerRuns) {
    m_data.m_iGameMode = kModeMission;
    BuildLand();
    WriteText(EventManager::kEventsFile,
              "<events><activator name=\"race\">"
              "<event type=\"derby\" balloon_count=\"2\" duration=\"30\"/>"
              "<event type=\"derby\"/></activator></events>");
    EventManager manager;
    manager.m_plLandHotspots = &m_pZone->m_lHotspots;
    manager.m_pVehicle = m_pVehicle.get();
    ASSERT_TRUE(manager.FindEvents("race", 0));
    ASSERT_EQ(manager.m_lEventQueue.GetCount(), 2);
    EXPECT_TRUE(manager.IsCurrentDerby());
    EXPECT_TRUE(manager.CanWorldUpdate());
    EXPECT_TRUE(manager.CanWorldRender());
    Wug::ListIterator it = manager.m_lEventQueue.First();
    Derby* const first = static_cast<Derby*>(*it);
    Derby const* const second = static_cast<Derby const*>(*++it);
    EXPECT_EQ(first->m_lBalloons.GetCount(), 2);
    EXPECT_EQ(first->m_fDuration, Fixed(30));
    EXPECT_NE(first->m_pTimerFrame, nullptr);
    EXPECT_EQ(second->m_lBalloons.GetCount(), 5);
    EXPECT_EQ(second->m_fDuration, Fixed(0));

    first->CheatWin();
    manager.Process(kFrame);
    ASSERT_EQ(manager.m_lEventQueue.GetCount(), 1);
    bool music = false;
    for (Wug::ListIterator message = manager.m_lMessages.First(); !message.IsEnd(); ++message) {
        music = music || str::cmp(static_cast<char const*>(*message),
                                  EventManager::kMsgPlayZoneMusic) == 0;
    }
    EXPECT_TRUE(music);
}

}  // namespace
