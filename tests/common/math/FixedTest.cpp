// 16.16 arithmetic: conversions, rounding of products and quotients, wrapping, the root.
#include "math/Fixed.h"
#include "RawFixed.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using math::Fixed;
using mathtest::Raw;

TEST(Fixed, ConvertsFromAndToNumbers) {
    EXPECT_EQ(Fixed(1).Raw(), 0x10000);
    EXPECT_EQ(Fixed(-3).Raw(), -0x30000);
    // Whole numbers beyond 16 bits keep their low bits only.
    EXPECT_EQ(Fixed(0x8000).Raw(), INT32_MIN);
    EXPECT_EQ(Fixed(2u).Raw(), 0x20000);

    // The integer part rounds toward minus infinity.
    EXPECT_EQ(Raw(0x18000).ToInt(), 1);
    EXPECT_EQ(Raw(-0x8000).ToInt(), -1);
    EXPECT_EQ(Raw(-1).ToInt(), -1);
    EXPECT_EQ(static_cast<int>(Raw(-0x10000)), -1);
    EXPECT_FLOAT_EQ(Raw(-0x18000).ToFloat(), -1.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(Raw(1)), 1.0f / 65536.0f);
}

TEST(Fixed, FloatsRoundHalfAwayFromZero) {
    struct Case {
        float in;
        int32_t raw;
    };
    Case const cases[] = {
        {0.0f, 0},
        {1.0f, 0x10000},
        {-2.25f, -0x24000},
        {1.5f / 65536.0f, 2},
        {-1.5f / 65536.0f, -2},
        {0.49f / 65536.0f, 0},
        {-0.49f / 65536.0f, 0},
        {0.1f, 6554},
        {-0.1f, -6554},
        {32767.0f, 32767 * 65536},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Fixed(c.in).Raw(), c.raw) << c.in;
    }
    EXPECT_EQ(Fixed(0.5).Raw(), 0x8000);
}

// Values the number cannot hold saturate, as the device's float conversion does, instead of
// being undefined.
TEST(Fixed, FloatsOutOfRangeSaturate) {
    EXPECT_EQ(Fixed(40000.0f).Raw(), INT32_MAX);
    EXPECT_EQ(Fixed(-40000.0f).Raw(), INT32_MIN);
    EXPECT_EQ(Fixed(std::numeric_limits<float>::infinity()).Raw(), INT32_MAX);
    EXPECT_EQ(Fixed(std::nanf("")).Raw(), 0);
}

TEST(Fixed, ProductsShiftTowardMinusInfinity) {
    struct Case {
        int32_t a;
        int32_t b;
        int32_t product;
    };
    Case const cases[] = {
        {0x20000, 0x30000, 0x60000},    // 2.0 x 3.0
        {-0x8000, 1, -1},               // -0.5 x raw 1
        {0x8000, 1, 0},                 // 0.5 x raw 1
        {-0x10000, -0x10000, 0x10000},  // -1.0 x -1.0
        {0x1000000, 0x1000000, 0},      // 256.0 x 256.0 wraps to 0
        {0x7FFFFFFF, 0x20000, -2},      // wraps in 32 bits
        {INT32_MIN, INT32_MIN, 0},
    };
    for (auto const& c : cases) {
        EXPECT_EQ((Raw(c.a) * Raw(c.b)).Raw(), c.product) << c.a << " x " << c.b;
    }
}

TEST(Fixed, QuotientsTruncateTowardZero) {
    struct Case {
        int32_t a;
        int32_t b;
        int32_t quotient;
    };
    Case const cases[] = {
        {0x10000, 0x30000, 21845},
        {-0x10000, 0x30000, -21845},
        {0x10000, -0x30000, -21845},
        {-1, 0x20000, 0},  // not -1: truncation, not flooring
        {0x60000, 0x20000, 0x30000},
        {0x10000, 1, 0},                   // 2^32 truncated to 32 bits
        {INT32_MIN, -0x10000, INT32_MIN},  // the quotient 2^31 wraps
        {INT32_MIN, -1, 0},
    };
    for (auto const& c : cases) {
        EXPECT_EQ((Raw(c.a) / Raw(c.b)).Raw(), c.quotient) << c.a << " / " << c.b;
    }
}

// A zero divisor would trap; the quotient saturates toward the dividend's sign instead.
TEST(Fixed, DivisionByZeroSaturates) {
    EXPECT_EQ((Fixed(3) / Fixed(0)).Raw(), INT32_MAX);
    EXPECT_EQ((Fixed(-3) / Fixed(0)).Raw(), INT32_MIN);
    EXPECT_EQ((Fixed(0) / Fixed(0)).Raw(), 0);
}

TEST(Fixed, SumsAndNegationWrap) {
    EXPECT_EQ((Raw(INT32_MAX) + Raw(1)).Raw(), INT32_MIN);
    EXPECT_EQ((Raw(INT32_MIN) - Raw(1)).Raw(), INT32_MAX);
    EXPECT_EQ((-Raw(INT32_MIN)).Raw(), INT32_MIN);
    Fixed f = 1;
    f += Fixed(2);
    f *= Fixed(3);
    f /= Fixed(2);
    f -= Fixed(0.5);
    EXPECT_EQ(f, Fixed(4));
    EXPECT_TRUE(Raw(-1) < Fixed(0));
    EXPECT_TRUE(Fixed(2) >= Fixed(2));
    EXPECT_TRUE(Raw(1) != Fixed(0));
}

TEST(Fixed, HeaderConstants) {
    EXPECT_EQ(math::FIXED_ONE.Raw(), 0x10000);
    EXPECT_EQ(math::FIXED_HALF.Raw(), 0x800);
    EXPECT_EQ(math::FIXED_DOUBLE_EPSILON.Raw(), 8);
    EXPECT_EQ(math::FIXED_MAX.Raw(), 0x7FFFFFFF);
}

// The root is exact only at powers of four and too large elsewhere; everything that measures
// a length depends on these very values.
TEST(Fixed, SqrtIsTheSystemsInexactRoot) {
    struct Case {
        uint32_t in;
        int32_t root;
    };
    Case const cases[] = {
        {0, 0},
        {0x10000, 0x10000},   // 1.0
        {0x40000, 0x20000},   // 4.0
        {0x4000, 0x8000},     // 0.25
        {0x20000, 0x1A700},   // 2.0 -> about 1.652
        {0x30000, 0x1FF00},   // 3.0
        {0x90000, 0x39100},   // 9.0 -> about 3.566
        {0x190000, 0x5B800},  // 25.0 -> about 5.72
        {0x640000, 0xB7100},  // 100.0 -> about 11.441
        {0x7FFFFFFF, 0xD3A500},
        {0x80000000, 0xD3A500},  // negative values are taken as unsigned
        {0xFFFFFFFF, 0xFFFF00},
    };
    for (auto const& c : cases) {
        Fixed const f = Raw(static_cast<int32_t>(c.in));
        EXPECT_EQ(f.Sqrt().Raw(), c.root) << std::hex << c.in;
        EXPECT_EQ(math::Sqrt(f).Raw(), c.root) << std::hex << c.in;
    }
}

// The exact root at the result's precision: sqrt(raw) x 256, floored.
uint32_t ExactRoot(uint32_t raw) {
    auto root = static_cast<uint32_t>(std::sqrt(static_cast<double>(raw)));
    while (static_cast<uint64_t>(root) * root > raw) {
        --root;
    }
    while (static_cast<uint64_t>(root + 1) * (root + 1) <= raw) {
        ++root;
    }
    return root << 8;
}

TEST(Fixed, SqrtIsExactAtPowersOfFourAndNeverBelowElsewhere) {
    for (int power = 0; power < 16; ++power) {
        uint32_t const raw = 1u << (2 * power);
        EXPECT_EQ(static_cast<uint32_t>(Raw(static_cast<int32_t>(raw)).Sqrt().Raw()),
                  ExactRoot(raw))
            << raw;
    }
    for (uint32_t raw = 1; raw < 0xFFFF0000u; raw += 0x10001u * 97u) {
        EXPECT_GE(static_cast<uint32_t>(Raw(static_cast<int32_t>(raw)).Sqrt().Raw()),
                  ExactRoot(raw))
            << raw;
    }
}

}  // namespace
