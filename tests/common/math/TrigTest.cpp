// Table trigonometry: exact raw results, reduction of any 32-bit angle, inverse functions.
#include "math/Trig.h"
#include "RawFixed.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using math::Fixed;
using mathtest::Raw;

// A raw 16.16 input and the exact raw result expected for it. The inverse-function test reuses it
// with a sine value as the input and an angle as the result.
struct AngleCase {
    int32_t angle;
    int32_t result;
};

TEST(Trig, SinRawValues) {
    // Up to 1000 raw the sine equals the angle. 102943 to 102945 all give exactly 65536, the sign
    // changes between 205887 and 205888, and INT32_MAX and INT32_MIN give opposite values.
    AngleCase const cases[] = {
        {0, 0},
        {1, 1},
        {511, 511},
        {512, 512},
        {513, 513},
        {1000, 1000},
        {25000, 24405},
        {51472, 46351},  // pi/4: 46341 true
        {-51472, -46351},
        {102943, 65536},
        {102944, 65536},
        {102945, 65536},
        {205887, 0},
        {205888, -1},
        {308831, -65536},
        {411775, 0},
        {411776, 1},
        {-1, -1},
        {-411775, 0},
        {INT32_MAX, 60484},
        {INT32_MIN, -60484},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(math::Sin(Raw(c.angle)).Raw(), c.result) << c.angle;
    }
}

TEST(Trig, CosRawValues) {
    // Cosine crosses zero between 102943 and 102944. At the extremes, INT32_MAX and INT32_MIN
    // differ by one raw unit instead of matching.
    AngleCase const cases[] = {
        {0, 65536},      {1, 65536},  {1000, 65528},      {51472, 46351},
        {102943, 1},     {102944, 0}, {205887, -65536},   {308831, 0},
        {411775, 65536}, {-1, 65536}, {INT32_MAX, 25258}, {INT32_MIN, 25257},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(math::Cos(Raw(c.angle)).Raw(), c.result) << c.angle;
    }
}

// The four table entries that hold the neighbouring integer show at their exact angles: entry
// i sits at angle i x 512.
TEST(Trig, SinTableExceptionsAreKept) {
    AngleCase const cases[] = {
        {64 * 512, 31429}, {100 * 512, 46159}, {147 * 512, 59787}, {174 * 512, 64082},
        {63 * 512, 30978}, {101 * 512, 46522}, {200 * 512, 65534},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(math::Sin(Raw(c.angle)).Raw(), c.result) << c.angle;
    }
}

TEST(Trig, ReductionIsExactForEveryAngle) {
    // This is one full turn in raw units, and adding it must change neither function.
    constexpr int32_t kTurn = 411775;
    // The counter is 64-bit, so i += step cannot overflow, and stopping at INT32_MAX - kTurn keeps
    // i + kTurn a valid int32_t. The step 7919 × 1021 = 8085299 gives about 531 angles across the
    // whole range.
    for (int64_t i = INT32_MIN; i <= INT32_MAX - kTurn; i += 7919 * 1021) {
        Fixed const f = Raw(static_cast<int32_t>(i));
        Fixed const g = Raw(static_cast<int32_t>(i + kTurn));
        ASSERT_EQ(math::Sin(f), math::Sin(g)) << i;
        ASSERT_EQ(math::Cos(f), math::Cos(g)) << i;
    }
}

TEST(Trig, SinAndCosStayCloseToTheTrueFunctions) {
    // This covers about ±15.3 radians at every 113 raw units. Each result must be within 12 raw
    // units of the double result rounded to the nearest raw value.
    for (int32_t i = -1000000; i <= 1000000; i += 113) {
        double const angle = i / 65536.0;
        ASSERT_LE(std::abs(math::Sin(Raw(i)).Raw() - std::lround(65536.0 * std::sin(angle))), 12)
            << i;
        ASSERT_LE(std::abs(math::Cos(Raw(i)).Raw() - std::lround(65536.0 * std::cos(angle))), 12)
            << i;
    }
}

TEST(Trig, ASinRawValues) {
    // ASin saturates at ±102944 outside ±1.0. Small inputs are not symmetric: raw 1 gives 0, but
    // raw -1 gives -2.
    AngleCase const cases[] = {
        {-65536, -102944},    {-32768, -34315}, {-1, -2},        {0, 0},          {1, 0},
        {32768, 34315},       {46341, 51472},   {65536, 102944}, {70000, 102944}, {-70000, -102944},
        {INT32_MAX, -102944},  // v + 1.0 wraps
    };
    for (auto const& c : cases) {
        EXPECT_EQ(math::ASin(Raw(c.angle)).Raw(), c.result) << c.angle;
    }
    // Each of these three is 102944 minus ASin of the same input: 0, 205888 and 102944.
    EXPECT_EQ(math::ACos(Fixed(1)).Raw(), 0);
    EXPECT_EQ(math::ACos(Fixed(-1)).Raw(), 205888);
    EXPECT_EQ(math::ACos(Fixed(0)).Raw(), 102944);
}

TEST(Trig, ASinUndoesSinAwayFromTheEnds) {
    // ±80000 raw stays inside the quarter turns at ±102944, where the sine flattens and could not
    // be undone. 48 raw units is the allowed round-trip error.
    for (int32_t i = -80000; i <= 80000; i += 97) {
        EXPECT_LE(std::abs(math::ASin(math::Sin(Raw(i))).Raw() - i), 48) << i;
    }
}

// The length comes from the system's square root, so only lengths that root gets right give
// exact angles.
TEST(Trig, ATan2RawValues) {
    struct Case {
        int32_t y;
        int32_t x;
        int32_t angle;
    };
    // Results are never negative: the lower half plane gives angles between the half turn and the
    // full turn, such as 308831 for straight down.
    Case const cases[] = {
        {0x10000, 0x10000, 42600},  // pi/4 would be 51472
        {0x10000, 0, 102943},       // x = 0 takes the second branch
        {0, 0, 205887},             // length floor 66
        {0, 0x10000, 0},
        {0, -0x10000, 205887},
        {-0x10000, 0, 308831},
        {-0x10000, -0x10000, 248488},
        {0x10000, -0x10000, 163287},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(math::ATan2(Raw(c.y), Raw(c.x)).Raw(), c.angle) << c.y << ", " << c.x;
    }
}

TEST(Trig, DegreeForms) {
    struct Case {
        int degrees;
        int32_t sine;
        int32_t cosine;
    };
    // 90 degrees gives the same pair as Sin and Cos of 102943 raw. 360 gives a sine of -1 and -90
    // a cosine of 0, so the conversion does not land on exact raw turns.
    Case const cases[] = {
        {0, 0, 65536},    {30, 32774, 56767}, {60, 56765, 32779}, {90, 65536, 1},
        {180, 0, -65536}, {-90, -65536, 0},   {360, -1, 65536},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(math::SinDeg(Fixed(c.degrees)).Raw(), c.sine) << c.degrees;
        EXPECT_EQ(math::CosDeg(Fixed(c.degrees)).Raw(), c.cosine) << c.degrees;
    }
}

}  // namespace
