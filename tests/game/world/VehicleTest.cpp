// The plane: the steering table from every heading for every d-pad direction (the turn started
// and the 45-degree turns to face the keys), boost and its decay, the landing, the bounce at the
// screen's edge in flight and while landing, the recovery after a cloud hit and the storm
// hit's colour changes held long enough to stay under three flashes a second.
#include "PlaneFixture.h"
#include "world/Vehicle.h"

namespace planetest {
namespace {

// E, SE, S, SW, W, NW, N, NE: the straight anims' order.
Vec2D const kHeadings[8] = {
    {1, 0}, {0.5, 0.5}, {0, 1}, {-0.5, 0.5}, {-1, 0}, {-0.5, -0.5}, {0, -1}, {0.5, -0.5},
};
char const* const kHeadingNames[8] = {"E", "SE", "S", "SW", "W", "NW", "N", "NE"};

int HeadingIndex(Vec2D const& heading) {
    for (int i = 0; i < 8; ++i) {
        if (heading == kHeadings[i]) {
            return i;
        }
    }
    return -1;
}

class VehicleTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        WritePlanePacks();
        m_plane.Init();
        m_plane.Reset();
    }
    void TearDown() override {
        m_plane.Shutdown();
        PlaneTest::TearDown();
    }
    // One frame as the world runs it, with these keys held (and newly pressed).
    void Frame(ButtonMask const held) {
        io::Input::s_uiQuery = held;
        m_plane.Process(kFrame, nullptr);
        m_plane.ProcessVehicleInput(kFrame, nullptr);
    }
    gfx::Color4 Colour() const {
        return gfx::SpriteManager::m_pInstance->GetColor(m_plane.m_pVehicleSprite->m_uiHandle);
    }
    std::string Anim() const {
        gfx::Sprite const& sprite = *m_plane.m_pVehicleSprite;
        return sprite.GetAnimName(sprite.GetCurrentAnim(0), 0);
    }

    Vehicle m_plane;
};

TEST_F(VehicleTest, StartsLevelEastAtTheCentreAndSteersAtOnce) {
    EXPECT_EQ(m_plane.m_vHeading, Vec2D(1, 0));
    EXPECT_EQ(m_plane.m_pVehicleSprite->m_fX, 160);
    EXPECT_EQ(m_plane.m_pVehicleSprite->m_fY, 120);
    EXPECT_EQ(m_plane.m_pVehicleSprite->GetScale().x, Fixed::FromRaw(0xCCCD));
    EXPECT_EQ(Anim(), "Straight_01");
    EXPECT_TRUE(m_plane.m_bHasFlips);
    // The input flag was left unset once: a new plane must take the keys in its first frame.
    Frame(io::kButtonDown);
    EXPECT_EQ(m_plane.m_eState, Vehicle::kTurnSouthDiagonal);
    EXPECT_FALSE(m_plane.m_bIdle);
}

// Each d-pad direction from each level heading: the state it starts and, holding the keys, the
// plane ends facing them after as many 45-degree turns as lie between, a cardinal key straight
// behind a cardinal heading flipping it round instead; a diagonal heading flies 1.2 times as fast
// as a cardinal one.
TEST_F(VehicleTest, EveryDirectionFromEveryHeading) {
    struct Keys {
        char const* name;
        ButtonMask held;
        int target;  // heading index
    };
    Keys const kKeys[] = {
        {"right", io::kButtonRight, 0},
        {"down+right", io::kButtonDown | io::kButtonRight, 1},
        {"down", io::kButtonDown, 2},
        {"down+left", io::kButtonDown | io::kButtonLeft, 3},
        {"left", io::kButtonLeft, 4},
        {"up+left", io::kButtonUp | io::kButtonLeft, 5},
        {"up", io::kButtonUp, 6},
        {"up+right", io::kButtonUp | io::kButtonRight, 7},
    };
    Fixed const kUntouched = Fixed(0.75);
    Fixed const kDiagonalSpeed = Fixed::FromRaw(0x13333);
    // The first state by heading (E, SE, S, SW, W, NW, N, NE) for each row of kKeys.
    int const kFirst[8][8] = {
        {0, 3, 4, 7, 12, 5, 4, 3},   // right
        {8, 0, 4, 7, 8, 5, 4, 3},    // down+right
        {8, 7, 0, 7, 8, 1, 14, 3},   // down
        {8, 7, 2, 0, 8, 1, 2, 3},    // down+left
        {11, 7, 2, 1, 0, 1, 2, 5},   // left
        {6, 7, 2, 1, 6, 0, 2, 5},    // up+left
        {6, 3, 13, 1, 6, 5, 0, 5},   // up
        {6, 3, 4, 1, 6, 5, 4, 0},    // up+right
    };
    for (int k = 0; k < 8; ++k) {
        for (int h = 0; h < 8; ++h) {
            m_plane.Reset();
            m_plane.m_vHeading = kHeadings[h];
            m_plane.m_pVehicleSprite->SetAnim(("Straight_0" + std::to_string(h + 1)).c_str());
            m_plane.m_bTurnLock = false;
            m_plane.m_fDirectionSpeedFactor = kUntouched;
            std::string const where = std::string(kKeys[k].name) + " from " + kHeadingNames[h];
            Frame(kKeys[k].held);
            EXPECT_EQ(m_plane.m_eState, kFirst[k][h]) << where;
            int turns = m_plane.m_eState >= 1 && m_plane.m_eState <= 8 ? 1 : 0;
            int previous = m_plane.m_eState;
            for (int frame = 0; frame < 600 && m_plane.m_eState != Vehicle::kLevel; ++frame) {
                Frame(kKeys[k].held);
                if (m_plane.m_eState != previous && m_plane.m_eState >= 1 &&
                    m_plane.m_eState <= 8) {
                    ++turns;
                }
                previous = m_plane.m_eState;
                if (m_plane.m_eState == Vehicle::kLevel) {
                    // Still held: a further turn may follow at once.
                    Frame(kKeys[k].held);
                    if (m_plane.m_eState >= 1 && m_plane.m_eState <= 8) {
                        ++turns;
                        previous = m_plane.m_eState;
                    }
                }
            }
            EXPECT_EQ(m_plane.m_eState, Vehicle::kLevel) << where;
            EXPECT_EQ(HeadingIndex(m_plane.m_vHeading), kKeys[k].target) << where;
            int const apart = (kKeys[k].target - h + 8) % 8;
            int const steps = apart > 4 ? 8 - apart : apart;
            bool const reversal = kFirst[k][h] >= Vehicle::kReverseEastToWest;
            EXPECT_EQ(turns, reversal ? 0 : steps) << where;
            // The last turn sets the speed factor of the heading it ends on; a reversal keeps it.
            bool const diagonal = kKeys[k].target % 2 != 0;
            Fixed const factor = turns == 0 ? kUntouched : diagonal ? kDiagonalSpeed : Fixed(1);
            EXPECT_EQ(m_plane.m_fDirectionSpeedFactor, factor) << where;
            EXPECT_EQ(Anim(), "Straight_0" + std::to_string(kKeys[k].target + 1)) << where;
        }
    }
}

// B held for 20 frames brings the boost to 2.0 and the turn rate to 2.0; released, 20 frames
// take them back to 1.0 and 1.6.
TEST_F(VehicleTest, BoostAndItsDecay) {
    for (int i = 0; i < 19; ++i) {
        Frame(io::kButtonB);
    }
    EXPECT_LT(m_plane.m_fBoost, 2);
    Frame(io::kButtonB);
    EXPECT_EQ(m_plane.m_fBoost, 2);
    EXPECT_EQ(m_plane.m_fTurnRate, 2);
    Frame(io::kButtonB);
    EXPECT_EQ(m_plane.m_fBoost, 2) << "no further";
    EXPECT_FALSE(m_plane.m_bIdle);
    for (int i = 0; i < 20; ++i) {
        Frame(0);
    }
    EXPECT_EQ(m_plane.m_fBoost, 1);
    EXPECT_EQ(m_plane.m_fTurnRate, Fixed::FromRaw(0x1999A));
    EXPECT_TRUE(m_plane.m_bIdle);
}

// At the right edge of the screen (the map can scroll no further) a level plane turns back with
// the opposite anim and its keys are locked for two seconds; a landing plane keeps its heading
// and stops there.
TEST_F(VehicleTest, BouncesAtTheEdgeExceptWhileLanding) {
    m_plane.m_iRegion = Vehicle::kRegionRight;
    m_plane.m_pVehicleSprite->m_fX = Fixed(319.5);
    Frame(0);
    EXPECT_EQ(m_plane.m_vHeading, Vec2D(-1, 0));
    EXPECT_EQ(m_plane.m_pVehicleSprite->m_fX, Fixed(319.5));
    EXPECT_EQ(Anim(), "Straight_05");
    EXPECT_FALSE(m_plane.m_bInputEnabled);
    Frame(io::kButtonUp);
    EXPECT_EQ(m_plane.m_eState, Vehicle::kLevel) << "keys locked";
    int frames = 1;
    while (!m_plane.m_bInputEnabled && frames < 1000) {
        Frame(0);
        ++frames;
    }
    EXPECT_GE(frames * kFrame * 1000, 2000) << frames;
    EXPECT_LT(m_plane.m_pVehicleSprite->m_fX, Fixed(319.5)) << "flying back";

    m_plane.Reset();
    m_plane.m_iRegion = Vehicle::kRegionRight;
    m_plane.m_pVehicleSprite->m_fX = Fixed(319.5);
    m_plane.m_bLandRequested = true;
    Frame(0);
    EXPECT_EQ(m_plane.m_eState, Vehicle::kLanding);
    EXPECT_GT(m_plane.m_vHeading.x, 0) << "slowing, not turned";
    EXPECT_EQ(m_plane.m_pVehicleSprite->m_fX, Fixed(319.5));
}

// A landing slows the plane by 0.01 a frame on each axis and shrinks it to half size; below
// 0.1 it has landed.
TEST_F(VehicleTest, Landing) {
    m_plane.m_vHeading = Vec2D(0.5, -0.5);
    m_plane.m_bLandRequested = true;
    int frames = 0;
    while (!m_plane.m_bLanded && frames < 1000) {
        Frame(io::kButtonLeft);
        ++frames;
    }
    // The request is taken in the first frame, which takes the first step: 0.5 less 41 steps of
    // 655 raw is below 0.1, less 40 is not.
    EXPECT_EQ(frames, 41);
    EXPECT_EQ(m_plane.m_eState, Vehicle::kLevel);
    EXPECT_EQ(m_plane.m_vHeading, Vec2D::ZERO);
    EXPECT_FALSE(m_plane.m_bLandRequested);
    EXPECT_LE(m_plane.m_pVehicleSprite->GetScale().x, Fixed(0.5) + Fixed::FromRaw(655));
    m_plane.Reset();
    EXPECT_FALSE(m_plane.m_bLanded);
    EXPECT_EQ(m_plane.m_pVehicleSprite->GetScale().x, Fixed::FromRaw(0xCCCD));
}

// After a cloud or storm hit the plane is out of control, at half speed, for 1.5 s.
TEST_F(VehicleTest, OutOfControlForOneAndAHalfSecondsAfterAHit) {
    for (int const state : {Vehicle::kRecoverCloud, Vehicle::kRecoverStorm}) {
        m_plane.m_eCollisionState = state;
        Fixed elapsed = 0;
        while (!m_plane.IsPlayerInControl() && elapsed < 5) {
            Frame(0);
            if (!m_plane.IsPlayerInControl()) {
                EXPECT_EQ(m_plane.m_fHitSpeedFactor, Fixed(0.5));
            }
            elapsed += kFrame;
        }
        EXPECT_GE(elapsed, Fixed(1.5)) << state;
        EXPECT_LT(elapsed, Fixed(1.55)) << state;
        EXPECT_EQ(m_plane.m_fHitSpeedFactor, 1);
        EXPECT_EQ(Colour(), (gfx::Color4{1, 1, 1, 1})) << "white again";
    }
}

// A storm hit turns the plane black and white; each colour is held at least 167 ms, so no
// more than three flashes a second (it changed every other frame before).
TEST_F(VehicleTest, StormFlashesAtMostThreeTimesASecond) {
    m_plane.m_eCollisionState = Vehicle::kRecoverStorm;
    std::vector<int> runs;  // frames each colour was held
    gfx::Color4 last = Colour();
    int run = 0;
    int changes = 0;
    while (m_plane.m_eCollisionState == Vehicle::kRecoverStorm) {
        Frame(0);
        gfx::Color4 const now = Colour();
        if (now != last) {
            runs.push_back(run);
            run = 0;
            ++changes;
            last = now;
        }
        ++run;
    }
    ASSERT_GE(changes, 4) << "it does flash";
    // From the first run, which starts at the hit, to the last, which the recovery's end turns
    // white.
    EXPECT_EQ(last, (gfx::Color4{1, 1, 1, 1}));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_GE(runs[i] * kFrame * 1000, 167) << "run " << i << ": " << runs[i] << " frames";
    }
}

}  // namespace
}  // namespace planetest
