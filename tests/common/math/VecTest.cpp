// 2D and 3D vectors: lengths from the system's square root, normalisation, products.
#include "math/Vec2D.h"
#include "math/Vec3D.h"
#include "RawFixed.h"

#include <gtest/gtest.h>

namespace {

using math::Fixed;
using math::Vec2D;
using math::Vec3D;
using mathtest::Raw;

// Both vector types measure with the same reduction; a 2D vector and the 3D vector with z = 0
// have the same length.
TEST(Vec, LengthsOfTheSystemsRoot) {
    struct Case {
        Vec2D v;
        int32_t length;
    };
    // The root is approximate: (3, 4) gives 5.5 and (1, 1) gives 1.5. Vectors with components
    // under 1/16 get length 0, which Normalize and Unit treat as having nothing to divide by.
    Case const cases[] = {
        {{1, 0}, 0x10000},         {{2, 0}, 0x20000},
        {{3, 4}, 360448},  // 5.5
        {{0, 5}, 360448},          {{-3, -4}, 360448},
        {{10, 0}, 737280},  // 11.25
        {{1, 1}, 98304},    // 1.5
        {{0.5, 0.5}, 49152},       {{2048, 0}, 2048 << 16},
        {{1500, 1500}, 143409152}, {{Raw(0x0FFF), Raw(-0x0FFF)}, 0},  // below 1/16
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.v.Length().Raw(), c.length) << c.v.x.ToFloat() << ", " << c.v.y.ToFloat();
        // The 3D length must not depend on which two components carry the values.
        EXPECT_EQ(Vec3D(c.v.x, c.v.y, 0).Length().Raw(), c.length);
        EXPECT_EQ(Vec3D(0, c.v.x, c.v.y).Length().Raw(), c.length);
    }
    EXPECT_EQ(Vec3D(1, 1, 1).Length().Raw(), 114688);  // 1.75
    EXPECT_EQ(Vec3D(1000, 1000, 1000).Length().Raw(), 134201344);
}

TEST(Vec, IntLengthsUseIntegerParts) {
    EXPECT_EQ(Vec2D(3, 4).IntLength(), 5);
    EXPECT_EQ(Vec2D(10, 0).IntLength(), 11);
    // Fractions are dropped before squaring, so (3.9, 4.9) measures as (3, 4). (10, 0) gives 11,
    // from its 11.25 length.
    EXPECT_EQ(Vec2D(3.9, 4.9).IntLength(), 5);
    EXPECT_EQ(Vec2D(-1, -1).IntLength(), 1);
    EXPECT_EQ(Vec3D(2, 3, 6).IntLength(), 7);
    EXPECT_EQ(Vec3D(3.5, 4.9, -1.5).IntLengthSquared(), 9 + 16 + 4);  // -1.5 floors to -2
    // 0.25 + 0.25 + 4 is exact in 16.16.
    EXPECT_EQ(Vec3D(0.5, 0.5, 2).LengthSquared(), Fixed(4.5));
}

TEST(Vec, NormalizeScalesByTheTruncatedReciprocal) {
    struct Case {
        Vec3D v;
        Vec3D unit;
        int32_t length;
    };
    // The unit vector is the vector times the truncated reciprocal of its length. (10, 0, 0) has
    // length 11.25, 1 / 11.25 is 5825 raw, and 10 × 5825 = 58250. (-3, 0, 0) has length 3.5, 1 /
    // 3.5 is 18724 raw, and -3 × 18724 = -56172.
    Case const cases[] = {
        {{1, 1, 0}, {Raw(43690), Raw(43690), 0}, 98304},
        {{0, -2, 0}, {0, -1, 0}, 0x20000},
        {{10, 0, 0}, {Raw(58250), 0, 0}, 737280},
        {{3, 4, 0}, {Raw(35745), Raw(47660), 0}, 360448},
        {{1, 1, 1}, {Raw(37449), Raw(37449), Raw(37449)}, 114688},
        {{-3, 0, 0}, {Raw(-56172), 0, 0}, 229376},
    };
    for (auto const& c : cases) {
        Vec3D v = c.v;
        // Normalize returns the length it divided by, not the new length.
        EXPECT_EQ(v.Normalize().Raw(), c.length);
        EXPECT_EQ(v, c.unit);
        EXPECT_EQ(c.v.Unit(), c.unit);
        // Only planar cases are rechecked in 2D, since the 2D length matches the 3D one when z is
        // 0.
        if (c.v.z == 0) {
            Vec2D w(c.v.x, c.v.y);
            w.Normalize();
            EXPECT_EQ(w, Vec2D(c.unit.x, c.unit.y));
            EXPECT_EQ(Vec2D(c.v.x, c.v.y).Unit(), Vec2D(c.unit.x, c.unit.y));
        }
    }
}

TEST(Vec, ZeroLengthIsLeftAloneAndUnitFallsBackToY) {
    Vec3D const tiny(Raw(0x0FFF), Raw(0x0FFF), Raw(-0x0FFF));
    Vec3D v = tiny;
    // Below the length floor, Normalize returns 0 and leaves the components as they were, while
    // Unit gives the y axis rather than a zero vector.
    EXPECT_EQ(v.Normalize(), Fixed(0));
    EXPECT_EQ(v, tiny);
    EXPECT_EQ(tiny.Unit(), Vec3D::YAXIS);
    EXPECT_EQ(Vec3D::ZERO.Unit(), Vec3D::YAXIS);

    // Raw 100 is also under 1/16, so the 2D Normalize leaves w unchanged.
    Vec2D w(Raw(100), Raw(-100));
    w.Normalize();
    EXPECT_EQ(w, Vec2D(Raw(100), Raw(-100)));
    EXPECT_EQ(Vec2D::ZERO.Unit(), Vec2D::YAXIS);
}

TEST(Vec, DivisionMultipliesByOneReciprocal) {
    // 1.0 / 3.0 is 21845 raw, so 3.0 / 3.0 comes out one short of 1.0.
    EXPECT_EQ(Vec2D(3, -6) / Fixed(3), Vec2D(Raw(65535), Raw(-131070)));
    // For z, 0.5 × 21845 raw is 10922.5 raw, truncated to 10922.
    EXPECT_EQ(Vec3D(3, -6, 0.5) / Fixed(3), Vec3D(Raw(65535), Raw(-131070), Raw(10922)));
    Vec3D v(4, 8, 2);
    // Dividing by 2 and by 0.5 goes through the exact reciprocals 0.5 and 2, so nothing is lost.
    v /= Fixed(2);
    EXPECT_EQ(v, Vec3D(2, 4, 1));
    Vec2D w(4, 8);
    w /= Fixed(0.5);
    EXPECT_EQ(w, Vec2D(8, 16));
}

TEST(Vec, ComponentArithmetic) {
    EXPECT_EQ(Vec2D(1, 2) + Vec2D(3, -4), Vec2D(4, -2));
    EXPECT_EQ(Vec2D(1, 2) - Vec2D(3, -4), Vec2D(-2, 6));
    EXPECT_EQ(-Vec2D(1, -2), Vec2D(-1, 2));
    EXPECT_EQ(Vec2D(1.5, 2) * Fixed(2), Vec2D(3, 4));
    EXPECT_EQ(Fixed(2) * Vec3D(1.5, 2, -1), Vec3D(3, 4, -2));
    // A vector times a vector multiplies component by component.
    EXPECT_EQ(Vec3D(1, 2, 3) * Vec3D(2, 0.5, -1), Vec3D(2, 1, -3));
    EXPECT_EQ(Vec3D(Raw(INT32_MAX), 0, 0) + Vec3D(Raw(1), 0, 0), Vec3D(Raw(INT32_MIN), 0, 0));

    Vec3D v(1, 2, 3);
    // Adding a 2D vector changes only x and y, so z stays 3.
    v += Vec2D(10, 20);
    EXPECT_EQ(v, Vec3D(11, 22, 3));
    // Subtracting a 2D vector must compare equal to the 2D difference of x and y.
    EXPECT_EQ(v - Vec2D(1, 2), Vec2D(10, 20));
    v -= Vec3D(1, 2, 3);
    v *= Fixed(0.5);
    // (11, 22, 3) - (1, 2, 3) = (10, 20, 0), which is then halved.
    EXPECT_EQ(v, Vec3D(5, 10, 0));
}

TEST(Vec, DotAndCrossProducts) {
    EXPECT_EQ(Vec2D(1, 2).DotProduct(Vec2D(3, -4)), Fixed(-5));
    EXPECT_EQ(Vec3D(1, 2, 3).DotProduct(Vec3D(4, 5, 6)), Fixed(32));
    // Each product is truncated before the sum: 3 x (raw 1 x 0.5) is 0, not 1.5 raw.
    EXPECT_EQ(Vec3D(Raw(1), Raw(1), Raw(1)).DotProduct(Vec3D(0.5, 0.5, 0.5)), Fixed(0));

    EXPECT_EQ(Vec3D::XAXIS.CrossProduct(Vec3D::YAXIS), Vec3D::ZAXIS);
    EXPECT_EQ(Vec3D::YAXIS.CrossProduct(Vec3D::XAXIS), -Vec3D::ZAXIS);
    EXPECT_EQ(Vec3D::YAXIS.CrossProduct(Vec3D::ZAXIS), Vec3D::XAXIS);
    // (2 × 6 - 3 × 5, 3 × 4 - 1 × 6, 1 × 5 - 2 × 4).
    EXPECT_EQ(Vec3D(1, 2, 3).CrossProduct(Vec3D(4, 5, 6)), Vec3D(-3, 6, -3));
}

TEST(Vec, Interpolate) {
    Vec3D const a(1, -2, 4);
    // The z of b is 4.0 plus one raw unit.
    Vec3D const b(3, 2, Raw(0x40001));
    Vec3D v;
    // Interpolate writes its result into v, so the same v is reused for each t.
    v.Interpolate(a, b, 0);
    EXPECT_EQ(v, a);
    v.Interpolate(a, b, 1);
    EXPECT_EQ(v, b);
    v.Interpolate(a, b, 0.5);
    EXPECT_EQ(v, Vec3D(2, 0, 4));  // the odd raw unit of z is dropped

    Vec2D w;
    w.Interpolate(Vec2D(0, 0), Vec2D(Raw(1), Raw(-1)), 0.5);
    EXPECT_EQ(w, Vec2D(0, Raw(-1)));  // the product rounds toward minus infinity
    w.Interpolate(Vec2D(0, 0), Vec2D(4, 8), 0.25);
    EXPECT_EQ(w, Vec2D(1, 2));
}

TEST(Vec, Axes) {
    EXPECT_EQ(Vec2D::ZERO, Vec2D(0, 0));
    EXPECT_EQ(Vec2D::XAXIS, Vec2D(1, 0));
    EXPECT_EQ(Vec2D::YAXIS, Vec2D(0, 1));
    EXPECT_EQ(Vec3D::ZERO, Vec3D(0, 0, 0));
    EXPECT_EQ(Vec3D::XAXIS, Vec3D(1, 0, 0));
    EXPECT_EQ(Vec3D::YAXIS, Vec3D(0, 1, 0));
    EXPECT_EQ(Vec3D::ZAXIS, Vec3D(0, 0, 1));
    // Default construction gives the zero vector.
    EXPECT_EQ(Vec3D(), Vec3D::ZERO);
}

}  // namespace
