// The compass rose: the eight directions of the screen rule over sixteen bearings, the globe
// rule's east and west for far-apart positions, and the slide in, the blinking arrow, the four
// seconds on show and the slide out.
#include "PlaneFixture.h"
#include "gfx/TexturedQuad.h"
#include "world/CompassRose.h"

#include <cmath>

namespace planetest {
namespace {

using Rose = CompassRose;

// A 64th of a second, exact in 16.16: 1.5625 pixels of slide and 15.625 ms a step.
constexpr Fixed kStep = Fixed::FromRaw(1024);

TEST(CompassDirection, SixteenBearingsOnTheScreen) {
    // Degrees clockwise from north (screen up); y grows downward.
    struct Case {
        int bearing;
        int direction;
    };
    Case const kCases[] = {
        {0, Rose::kNorth},       {20, Rose::kNorth},      {45, Rose::kNorthEast},
        {70, Rose::kEast},       {90, Rose::kEast},       {110, Rose::kEast},
        {135, Rose::kSouthEast}, {160, Rose::kSouth},     {180, Rose::kSouth},
        {200, Rose::kSouth},     {225, Rose::kSouthWest}, {250, Rose::kWest},
        {270, Rose::kWest},      {290, Rose::kWest},      {315, Rose::kNorthWest},
        {340, Rose::kNorth},
    };
    Vec2D const plane(160, 120);
    for (Case const& c : kCases) {
        double const radians = c.bearing * 3.14159265358979 / 180;
        Vec2D const target(160 + static_cast<int>(std::lround(100 * std::sin(radians))),
                           120 - static_cast<int>(std::lround(100 * std::cos(radians))));
        EXPECT_EQ(Rose::FindDirection(plane, target), c.direction) << c.bearing << " degrees";
    }
    EXPECT_EQ(Rose::FindDirection(plane, plane), Rose::kNorth) << "no vector: the first entry";
}

// Horizontal directions 90 to 270 degrees apart give east or west by the x values; nearer
// ones take the screen rule on (x, -y). The degrees are computed in 64 bits: in 32 they wrap
// from half a radian on, and these cases fall to the screen rule.
TEST(CompassDirection, TheGlobeRule) {
    struct Case {
        math::Vec3D from;
        math::Vec3D to;
        int direction;
    };
    Case const kCases[] = {
        {{1, 0, 0}, {-1, 0, Fixed(0.2)}, Rose::kWest},
        {{-1, 0, 0}, {1, Fixed(0.5), Fixed(0.1)}, Rose::kEast},
        // 100 degrees apart around the axis.
        {{1, 0, 0}, {Fixed(-0.17), 0, Fixed(0.98)}, Rose::kWest},
        {{Fixed(-0.17), 0, Fixed(0.98)}, {1, 0, 0}, Rose::kEast},
        // Exactly opposite.
        {{0, 0, 1}, {Fixed(0.01), 0, -1}, Rose::kEast},
        // Close together: up the globe is north on the screen, down is south.
        {{Fixed(0.1), Fixed(0.5), 1}, {Fixed(0.12), Fixed(0.7), 1}, Rose::kNorth},
        {{Fixed(0.1), Fixed(0.5), 1}, {Fixed(0.1), Fixed(0.2), 1}, Rose::kSouth},
        {{Fixed(0.1), Fixed(0.5), 1}, {Fixed(0.3), Fixed(0.5), 1}, Rose::kEast},
    };
    for (Case const& c : kCases) {
        EXPECT_EQ(Rose::FindDirection(c.from, c.to), c.direction)
            << "from " << float(c.from.x) << "," << float(c.from.z) << " to " << float(c.to.x)
            << "," << float(c.to.z);
    }
}

class CompassRoseTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        WriteTitle("world/2D/compass/CompassSmile_01.oot", PictureOot(64, 0xFFE0C040));
        for (char const* const path : Rose::s_aDirectionTextures) {
            std::string const name(path);
            WriteTitle(name.substr(0, name.size() - 4) + ".oot", PictureOot(32, 0xFF2040C0));
        }
        m_rose.Init();
    }
    void TearDown() override {
        m_rose.Shutdown();
        PlaneTest::TearDown();
    }
    // Updates until the state changes; the number of updates, or -1 after limit.
    int RunUntilStateChanges(Fixed const dt, int const limit = 10000) {
        int const state = m_rose.m_iState;
        for (int i = 1; i <= limit; ++i) {
            m_rose.Update(dt);
            if (m_rose.m_iState != state) {
                return i;
            }
        }
        return -1;
    }
    bool ArrowShown(int const direction) const {
        return !m_rose.m_ppDirections[direction]->GetHidden();
    }

    Rose m_rose;
};

TEST_F(CompassRoseTest, SlidesInBlinksForFourSecondsAndSlidesOut) {
    EXPECT_EQ(m_rose.m_pFace->m_vPosition.x, -64) << "left of the screen, its width away";
    EXPECT_TRUE(m_rose.m_pFace->GetHidden());

    m_rose.Call(Vec2D(160, 120), Vec2D(260, 120), false, false);
    EXPECT_EQ(m_rose.m_iState, Rose::kSlidingIn);
    EXPECT_EQ(m_rose.m_iDirection, Rose::kEast);
    EXPECT_TRUE(ArrowShown(Rose::kEast));
    // 64 pixels at 100 a second: 41 steps of 1.5625, then the arrival.
    EXPECT_EQ(RunUntilStateChanges(kStep), 42);
    EXPECT_EQ(m_rose.m_iState, Rose::kShown);
    EXPECT_EQ(m_rose.m_pFace->m_vPosition.x, 0);

    // Re-pointing while shown changes the arrow, not the time on show.
    for (int i = 0; i < 64; ++i) {
        m_rose.Update(kStep);
    }
    m_rose.Call(Vec2D(160, 120), Vec2D(160, 20), false, false);
    EXPECT_EQ(m_rose.m_iState, Rose::kShown);
    EXPECT_TRUE(ArrowShown(Rose::kNorth));
    EXPECT_FALSE(ArrowShown(Rose::kEast));

    // The arrow toggles every 300 ms (20 updates to fill the timer, one to toggle).
    std::vector<int> toggles;
    bool shown = ArrowShown(Rose::kNorth);
    int frame = 0;
    while (m_rose.m_iState == Rose::kShown) {
        m_rose.Update(kStep);
        ++frame;
        if (m_rose.m_iState == Rose::kShown && ArrowShown(Rose::kNorth) != shown) {
            shown = !shown;
            toggles.push_back(frame);
        }
    }
    EXPECT_EQ(frame, 193) << "four seconds from the arrival, one of them before the second call";
    ASSERT_GE(toggles.size(), 2u);
    EXPECT_EQ(toggles[1] - toggles[0], 21);
    EXPECT_EQ(m_rose.m_iState, Rose::kSlidingOut);
    for (int i = 0; i < Rose::kDirectionCount; ++i) {
        EXPECT_FALSE(ArrowShown(i)) << i;
    }
    EXPECT_EQ(RunUntilStateChanges(kStep), 42);
    EXPECT_EQ(m_rose.m_iState, Rose::kHidden);
}

TEST_F(CompassRoseTest, HideSlidesOrHidesAtOnce) {
    m_rose.Hide(true);
    EXPECT_EQ(m_rose.m_iState, Rose::kSlidingOut) << "from hidden: over at the next update";
    m_rose.Update(kStep);
    EXPECT_EQ(m_rose.m_iState, Rose::kHidden);

    m_rose.Call(Vec2D(0, 0), Vec2D(10, 10), false, false);
    RunUntilStateChanges(kStep);
    m_rose.Hide(true);
    m_rose.Update(kStep);
    Fixed const x = m_rose.m_pFace->m_vPosition.x;
    m_rose.Hide(true);
    EXPECT_EQ(m_rose.m_iState, Rose::kSlidingOut) << "a second slide-out changes nothing";
    EXPECT_EQ(m_rose.m_pFace->m_vPosition.x, x);
    m_rose.Call(Vec2D(0, 0), Vec2D(10, 10), false, false);
    EXPECT_EQ(m_rose.m_iState, Rose::kSlidingOut) << "a call does not bring it back";

    m_rose.Hide(false);
    EXPECT_EQ(m_rose.m_iState, Rose::kHidden);
    EXPECT_TRUE(m_rose.m_pFace->GetHidden());
    EXPECT_EQ(m_rose.m_pFace->m_vPosition.x, -64);
}

// Shutdown gives every texture back (the fixture fails a test that leaves one) and Init
// makes the quads again, keeping the state.
TEST_F(CompassRoseTest, ShutdownAndInitKeepTheState) {
    m_rose.Call(Vec2D(0, 0), Vec2D(-10, 10), false, false);
    m_rose.Shutdown();
    EXPECT_EQ(m_rose.m_pFace, nullptr);
    EXPECT_EQ(m_rose.m_ppDirections, nullptr);
    m_rose.Update(kStep);
    m_rose.Render();
    m_rose.Init();
    EXPECT_EQ(m_rose.m_iState, Rose::kSlidingIn);
    EXPECT_EQ(m_rose.m_iDirection, Rose::kSouthWest);
}

}  // namespace
}  // namespace planetest
