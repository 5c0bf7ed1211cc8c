// Quaternion products, conversions to and from 3x3 matrices, and interpolation.
#include "math/Quaternion.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "math/Trig.h"

namespace {

using math::Fixed;
using math::Matrix33;
using math::Quaternion;
using math::Vec3D;

constexpr int32_t F = 0x10000;

Quaternion Q(int32_t w, int32_t x, int32_t y, int32_t z) {
    return {Fixed::FromRaw(w), Fixed::FromRaw(x), Fixed::FromRaw(y), Fixed::FromRaw(z)};
}

Matrix33 M(std::initializer_list<int32_t> values) {
    Matrix33 m;
    int i = 0;
    for (int32_t const value : values) {
        m[i++] = Fixed::FromRaw(value);
    }
    return m;
}

void ExpectQuaternion(Quaternion const& actual, Quaternion const& expected) {
    EXPECT_EQ(actual.w.Raw(), expected.w.Raw());
    EXPECT_EQ(actual.x.Raw(), expected.x.Raw());
    EXPECT_EQ(actual.y.Raw(), expected.y.Raw());
    EXPECT_EQ(actual.z.Raw(), expected.z.Raw());
}

void ExpectNear(Quaternion const& actual, double w, double x, double y, double z,
                int32_t tolerance) {
    EXPECT_LE(std::abs(actual.w.Raw() - std::lround(w * F)), tolerance) << actual.w.Raw();
    EXPECT_LE(std::abs(actual.x.Raw() - std::lround(x * F)), tolerance) << actual.x.Raw();
    EXPECT_LE(std::abs(actual.y.Raw() - std::lround(y * F)), tolerance) << actual.y.Raw();
    EXPECT_LE(std::abs(actual.z.Raw() - std::lround(z * F)), tolerance) << actual.z.Raw();
}

Quaternion const kQuarterZ = Q(46351, 0, 0, 46351);

TEST(Quaternion, Constructors) {
    ExpectQuaternion(Quaternion(), Q(F, 0, 0, 0));
    ExpectQuaternion(Quaternion(Vec3D::ZAXIS, math::kHalfPi), kQuarterZ);
    // pi / 2.0 truncates to 102943, whose cosine is one raw unit.
    ExpectQuaternion(Quaternion(Vec3D::XAXIS, math::kPi), Q(1, F, 0, 0));
    // The first angle turns about y, the second about x, the third about z.
    struct Case {
        int32_t a1;
        int32_t a2;
        int32_t a3;
        Quaternion expected;
    };
    Case const cases[] = {
        {0, 0, 0, Q(F, 0, 0, 0)},
        {102944, 0, 0, Q(46351, 0, 46351, 0)},
        {0, 102944, 0, Q(46351, 46351, 0, 0)},
        {0, 0, 102944, Q(46351, 0, 0, 46351)},
        {30000, -20000, 10000, Q(63083, -8558, 13918, 7064)},
    };
    for (auto const& c : cases) {
        ExpectQuaternion(
            Quaternion(Fixed::FromRaw(c.a1), Fixed::FromRaw(c.a2), Fixed::FromRaw(c.a3)),
            c.expected);
    }
}

TEST(Quaternion, ProductWithEightMultiplications) {
    Quaternion const a = Q(40000, -20000, 30000, 10000);
    Quaternion const b = Q(-5000, 25000, -35000, 45000);
    ExpectQuaternion(Quaternion() * a, a);
    ExpectQuaternion(a * Quaternion(), a);
    // One raw unit off the exact product: the halvings truncate.
    ExpectQuaternion(a * b, Q(13733, 42725, -6104, 25939));
    ExpectQuaternion(kQuarterZ * kQuarterZ, Q(-1, 0, 0, 65564));
    Quaternion const qx = Q(46351, 46351, 0, 0);
    Quaternion const qy = Q(46351, 0, 46351, 0);
    ExpectQuaternion(qx * qy, Q(32782, 32783, 32782, 32782));
    Quaternion c = a;
    c *= b;
    ExpectQuaternion(c, a * b);
    ExpectQuaternion(a + b, Q(35000, 5000, -5000, 55000));
    c = a;
    c += b;
    ExpectQuaternion(c, a + b);
}

TEST(Quaternion, Normalize) {
    struct Case {
        Quaternion in;
        Quaternion out;
    };
    Case const cases[] = {
        {Q(2 * F, 0, 0, 0), Q(F, 0, 0, 0)},
        {Q(F, F, F, F), Q(F / 2, F / 2, F / 2, F / 2)},
        {Q(40000, 0, 0, 40000), Q(40156, 0, 0, 40156)},  // the system's root of 0.49 is 0.70
        {Q(0, 0, 0, 0), Q(0, 0, 0, 0)},                  // nothing to divide by: stays zero
    };
    for (auto const& c : cases) {
        Quaternion q = c.in;
        q.Normalize();
        ExpectQuaternion(q, c.out);
    }
}

TEST(Quaternion, ToMatrix33) {
    EXPECT_EQ(Quaternion().ToMatrix33(), M({F, 0, 0, 0, F, 0, 0, 0, F}));
    // A quarter turn about z: m0 about 0 and m1 about 1.0.
    EXPECT_EQ(kQuarterZ.ToMatrix33(), M({-28, 65564, 0, -65564, -28, 0, 0, 0, F}));
    EXPECT_EQ(Q(40000, -20000, 30000, 10000).ToMatrix33(),
              M({35020, -6104, -42725, -30518, 50278, -15260, 30517, 33570, 25864}));
    // The conversion operator gives the transpose.
    EXPECT_EQ(static_cast<Matrix33>(kQuarterZ), M({-28, -65564, 0, 65564, -28, 0, 0, 0, F}));
}

TEST(Quaternion, FromMatrix33PicksTheLargestDiagonalTerm) {
    struct Case {
        Matrix33 m;
        Quaternion expected;
    };
    Case const cases[] = {
        {M({F, 0, 0, 0, F, 0, 0, 0, F}), Q(F, 0, 0, 0)},
        {M({F, 0, 0, 0, -F, 0, 0, 0, -F}), Q(0, F, 0, 0)},
        {M({-F, 0, 0, 0, F, 0, 0, 0, -F}), Q(0, 0, F, 0)},
        {M({-F, 0, 0, 0, -F, 0, 0, 0, F}), Q(0, 0, 0, F)},
        // The root of about 2.0 is the system's 1.65: the result is not of unit length.
        {kQuarterZ.ToMatrix33(), Q(39678, 0, 0, 54144)},
    };
    for (auto const& c : cases) {
        ExpectQuaternion(Quaternion(c.m), c.expected);
    }
}

TEST(Quaternion, SlerpEndsAndMiddle) {
    Quaternion const identity;
    ExpectQuaternion(identity.SlerpTo(kQuarterZ, 0, true), identity);
    ExpectQuaternion(identity.SlerpTo(kQuarterZ, 1, true), kQuarterZ);
    // Half way is the eighth turn about z.
    ExpectNear(identity.SlerpTo(kQuarterZ, 0.5, true), std::cos(M_PI / 8), 0, 0, std::sin(M_PI / 8),
               300);
    ExpectNear(identity.SlerpTo(kQuarterZ, 0.25, true), std::cos(M_PI / 16), 0, 0,
               std::sin(M_PI / 16), 300);
}

TEST(Quaternion, SlerpShortestArc) {
    Quaternion const identity;
    Quaternion const negated = Q(-46351, 0, 0, -46351);  // the same rotation as kQuarterZ
    ExpectNear(identity.SlerpTo(negated, 0.5, true), std::cos(M_PI / 8), 0, 0, std::sin(M_PI / 8),
               300);
    // The long way round: three eighths of the way from 1 toward -q.
    ExpectNear(identity.SlerpTo(negated, 0.5, false), std::cos(3 * M_PI / 8), 0, 0,
               -std::sin(3 * M_PI / 8), 300);
}

TEST(Quaternion, SlerpOfCloseRotationsBlends) {
    Quaternion const identity;
    ExpectQuaternion(identity.SlerpTo(Q(F, 0, 0, 300), 0.5, true), Q(F, 0, 0, 150));
}

}  // namespace
