// Boxes, sphere, plane, convex hull and line stepper.
#include <vector>

#include <gtest/gtest.h>

#include "math/AxisAlignedBox.h"
#include "math/BoundingSphere.h"
#include "math/Box.h"
#include "math/DDA.h"
#include "math/GrahamScan.h"
#include "math/Oriented2dBox.h"
#include "math/Plane.h"
#include "math/Trig.h"

namespace {

using math::Fixed;
using math::Vec2D;
using math::Vec3D;

Fixed Raw(int32_t i) {
    return Fixed::FromRaw(i);
}

TEST(Box, IsAPlainRectangle) {
    const Box box{1, 2, 3, 4};
    EXPECT_EQ(box.left, Fixed(1));
    EXPECT_EQ(box.top, Fixed(2));
    EXPECT_EQ(box.right, Fixed(3));
    EXPECT_EQ(box.bottom, Fixed(4));
    const Box empty{};
    EXPECT_EQ(empty.right, Fixed(0));
    static_assert(sizeof(Box) == 4 * sizeof(Fixed), "four packed 16.16 values");
}

TEST(AxisAlignedBox, CornersAndContainment) {
    const math::AxisAlignedBox box(Vec3D(1, 2, 3), Vec3D(0, 5, 1));
    EXPECT_EQ(box.m_vMin, Vec3D(0, 2, 1));
    EXPECT_EQ(box.m_vMax, Vec3D(1, 5, 3));
    EXPECT_EQ(box.GetPos(), Vec3D(0.5, 3.5, 2));

    // The min faces are inside, the max faces outside.
    const struct {
        Vec3D p;
        bool bInside;
    } aCases[] = {
        {{0, 2, 1}, true},        {{0.5, 4, 2}, true}, {{Raw(65535), Raw(327679), 2}, true},
        {{1, 2, 1}, false},       {{0, 5, 1}, false},  {{0, 2, 3}, false},
        {{Raw(-1), 2, 1}, false},
    };
    for (auto const& c : aCases) {
        EXPECT_EQ(box.ContainsPoint(c.p), c.bInside) << c.p.x.ToFloat() << " " << c.p.y.ToFloat();
    }
}

TEST(AxisAlignedBox, IntersectionCountsTouchingFaces) {
    const math::AxisAlignedBox box(Vec3D(0, 0, 0), Vec3D(1, 1, 1));
    EXPECT_TRUE(box.Intersects(math::AxisAlignedBox(Vec3D(1, 0, 0), Vec3D(2, 1, 1))));
    EXPECT_TRUE(box.Intersects(math::AxisAlignedBox(Vec3D(0.5, 0.5, 0.5), Vec3D(3, 3, 3))));
    EXPECT_TRUE(box.Intersects(math::AxisAlignedBox(Vec3D(-1, -1, -1), Vec3D(2, 2, 2))));
    EXPECT_FALSE(box.Intersects(math::AxisAlignedBox(Vec3D(Raw(65537), 0, 0), Vec3D(2, 1, 1))));
    EXPECT_FALSE(box.Intersects(math::AxisAlignedBox(Vec3D(0, 0, -2), Vec3D(1, 1, Raw(-1)))));
}

TEST(AxisAlignedBox, VerticesAndTranslation) {
    math::AxisAlignedBox box(Vec3D(0, 0, 0), Vec3D(1, 2, 3));
    EXPECT_EQ(box.GetPVertex(Vec3D(1, -1, 0)), Vec3D(1, 0, 3));
    EXPECT_EQ(box.GetNVertex(Vec3D(1, -1, 0)), Vec3D(0, 2, 0));

    Vec3D aCorners[8];
    box.GetVertices(aCorners);
    const Vec3D aExpected[8] = {{0, 0, 0}, {0, 0, 3}, {0, 2, 0}, {0, 2, 3},
                                {1, 0, 0}, {1, 0, 3}, {1, 2, 0}, {1, 2, 3}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(aCorners[k], aExpected[k]) << "corner " << k;
    }

    box.Translate(Vec3D(1, -1, 0.5));
    EXPECT_EQ(box.m_vMin, Vec3D(1, -1, 0.5));
    EXPECT_EQ(box.m_vMax, Vec3D(2, 1, 3.5));
}

TEST(BoundingSphere, StrictIntersectionByTheLibrarysLength) {
    const math::BoundingSphere a(Vec3D(0, 0, 0), 1);
    EXPECT_FALSE(a.Intersects(math::BoundingSphere(Vec3D(2, 0, 0), 1)));  // touching
    EXPECT_TRUE(a.Intersects(math::BoundingSphere(Vec3D(2, 0, 0), Raw(65537))));
    // The centres are 5.0 apart, but the library's length of (3, 4) is 5.5.
    EXPECT_FALSE(a.Intersects(math::BoundingSphere(Vec3D(3, 4, 0), 4.4)));

    math::BoundingSphere b(Vec3D(1, 2, 3), 1);
    b.Translate(Vec3D(-1, -2, -3));
    EXPECT_EQ(b.m_vCentre, Vec3D::ZERO);
    EXPECT_EQ(b.m_fRadius, Fixed(1));
}

TEST(Oriented2dBox, PointsInsideTheTurnedBox) {
    const math::Oriented2dBox upright(2, 1, Vec2D(0, 0), 0);
    const math::Oriented2dBox turned(2, 1, Vec2D(0, 0), math::kHalfPi);
    const math::Oriented2dBox moved(2, 1, Vec2D(10, -5), math::kHalfPi);
    const struct {
        math::Oriented2dBox const* pBox;
        Vec2D p;
        bool bInside;
    } aCases[] = {
        {&upright, {1, 0.5}, true},  // edges are inside
        {&upright, {-1, -0.5}, true},       {&upright, {Raw(65537), 0}, false},
        {&upright, {0, Raw(32769)}, false}, {&turned, {0, 1}, true},
        {&turned, {1, 0}, false},           {&turned, {0.5, 0}, true},
        {&moved, {10, -4}, true},           {&moved, {11, -5}, false},
    };
    for (auto const& c : aCases) {
        EXPECT_EQ(c.pBox->ContainsPoint(c.p), c.bInside)
            << c.p.x.ToFloat() << ", " << c.p.y.ToFloat();
    }
    EXPECT_EQ(turned.WorldToLocal(Vec2D(0, 1)), Vec2D(1, 0));
    EXPECT_EQ(moved.WorldToLocal(Vec2D(10, -3)), Vec2D(2, 0));

    const math::Oriented2dBox empty;
    EXPECT_EQ(empty.m_fWidth, Fixed(0));
    EXPECT_EQ(empty.m_vCentre, Vec2D::ZERO);
}

TEST(Plane, SignedDistance) {
    const math::Plane plane(Vec3D::YAXIS, Vec3D(7, 2, -3));
    EXPECT_EQ(plane.m_fD, Fixed(-2));
    EXPECT_EQ(plane.GetDistance(Vec3D(5, 5, 5)), Fixed(3));
    EXPECT_EQ(plane.GetDistance(Vec3D(0, -1, 0)), Fixed(-3));

    math::Plane tilted;
    tilted.Set(Vec3D(1, 1, 0), Vec3D(1, 0, 0));
    EXPECT_EQ(tilted.GetDistance(Vec3D(0, 1, 0)), Fixed(0));
    EXPECT_EQ(tilted.GetDistance(Vec3D(2, 2, 9)), Fixed(3));
}

TEST(DDA, WholeStepRoundsDownAndTheRemainderStaysNonNegative) {
    const struct {
        int iSteps;
        int iFrom;
        int iTo;
        int iStep;
        int iNumerator;
        int iNegative;
    } aCases[] = {
        {4, 0, 10, 2, 2, 0},
        {4, 0, -10, -3, 2, 1},
        {5, 0, -10, -2, 0, 1},
        {5, 3, 3, 0, 0, 0},
        {3, 10, 0, -4, 2, 1},
        {1, 0, 7, 7, 0, 0},
        {2, INT32_MIN, INT32_MAX, INT32_MAX, 1, 0},  // the distance needs more than 32 bits
    };
    for (auto const& c : aCases) {
        const math::DDA dda(c.iSteps, c.iFrom, c.iTo);
        EXPECT_EQ(dda.m_iValue, c.iFrom);
        EXPECT_EQ(dda.m_iStep, c.iStep) << c.iSteps << " " << c.iFrom << " " << c.iTo;
        EXPECT_EQ(dda.m_iNumerator, c.iNumerator) << c.iSteps << " " << c.iFrom << " " << c.iTo;
        EXPECT_EQ(dda.m_iDenominator, c.iSteps);
        EXPECT_EQ(dda.m_iStepsLeft, c.iSteps - 1);
        EXPECT_EQ(dda.m_iNegative, c.iNegative);
    }
}

// Stepping with the fields, Bresenham style, ends exactly on the target.
TEST(DDA, SteppingReachesTheTarget) {
    for (const int iTo : {10, -10, 7, -7, 0, 3}) {
        math::DDA dda(4, 1, iTo);
        int iError = 0;
        for (int i = 0; i < 4; ++i) {
            dda.m_iValue += dda.m_iStep;
            iError += dda.m_iNumerator;
            if (iError >= dda.m_iDenominator) {
                iError -= dda.m_iDenominator;
                ++dda.m_iValue;
            }
        }
        EXPECT_EQ(dda.m_iValue, iTo);
    }
}

// Zero steps would divide by zero; they are taken as one step.
TEST(DDA, FewerThanOneStepIsOneStep) {
    for (const int iSteps : {0, -3}) {
        const math::DDA dda(iSteps, 2, -5);
        EXPECT_EQ(dda.m_iStep, -7);
        EXPECT_EQ(dda.m_iNumerator, 0);
        EXPECT_EQ(dda.m_iDenominator, 1);
        EXPECT_EQ(dda.m_iStepsLeft, 0);
        EXPECT_EQ(dda.m_iNegative, 1);
    }
}

// Points are (x, z); y is carried along untouched.
std::vector<Vec3D> XZ(std::initializer_list<Vec2D> points) {
    std::vector<Vec3D> result;
    for (Vec2D const& p : points) {
        result.emplace_back(p.x, Fixed(9), p.y);
    }
    return result;
}

TEST(GrahamScan, HullsInTheXZPlane) {
    const struct {
        std::vector<Vec3D> in;
        std::vector<Vec3D> hull;
    } aCases[] = {
        {XZ({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}}), XZ({{0, 0}, {1, 0}, {1, 1}, {0, 1}})},
        // Collinear points are dropped.
        {XZ({{2, 2}, {1, 0}, {0, 0}, {2, 0}}), XZ({{0, 0}, {2, 0}, {2, 2}})},
        {XZ({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), XZ({{0, 0}, {3, 3}})},
        {XZ({{1, 0.5}, {0, 0}, {2, 0}, {1.2, 0.3}, {1, 2}}), XZ({{0, 0}, {2, 0}, {1, 2}})},
        {XZ({{3, 1}, {0, 0}}), XZ({{0, 0}, {3, 1}})},
        {XZ({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 1}, {1, 2}, {3, 3}, {2, -1}}),
         XZ({{0, 0}, {2, -1}, {4, 0}, {4, 4}, {0, 4}})},
    };
    math::GrahamScan scan;  // one work object for all: its counts are cleared after each use
    for (auto const& c : aCases) {
        Vec3D aOut[math::GrahamScan::kMaxPoints];
        const int iCount = scan.FindHull(c.in.data(), static_cast<int>(c.in.size()), aOut);
        ASSERT_EQ(iCount, static_cast<int>(c.hull.size()));
        for (int i = 0; i < iCount; ++i) {
            EXPECT_EQ(aOut[i], c.hull[i]) << "point " << i;
        }
    }
}

TEST(GrahamScan, SixteenPointsOnACircle) {
    Vec3D aIn[16];
    for (int i = 0; i < 16; ++i) {
        const Fixed fAngle = Raw(i * 411775 / 16);
        aIn[i] = Vec3D(math::Cos(fAngle) * 4, 0, math::Sin(fAngle) * 4);
    }
    Vec3D aOut[16];
    math::GrahamScan scan;
    ASSERT_EQ(scan.FindHull(aIn, 16, aOut), 16);
    // From the leftmost point round through negative z.
    EXPECT_EQ(aOut[0], aIn[8]);
    EXPECT_EQ(aOut[1], aIn[9]);
    EXPECT_EQ(aOut[8], aIn[0]);
    EXPECT_EQ(aOut[15], aIn[7]);
}

TEST(GrahamScan, CountsOutsideTheRoomGiveNoHull) {
    const std::vector<Vec3D> many(17, Vec3D(1, 2, 3));
    Vec3D aOut[17];
    math::GrahamScan scan;
    EXPECT_EQ(scan.FindHull(many.data(), 17, aOut), 0);
    EXPECT_EQ(scan.FindHull(many.data(), 0, aOut), 0);
    EXPECT_EQ(scan.FindHull(many.data(), 1, aOut), 1);
    EXPECT_EQ(aOut[0], Vec3D(1, 2, 3));
}

TEST(GrahamScan, DirectionAndSort) {
    const Vec3D a(0, 0, 1);
    const Vec3D b(0, 0, 0);
    const Vec3D c(1, 0, 0);
    EXPECT_EQ(math::GrahamScan::Direction(a, b, c), Fixed(-1));
    EXPECT_EQ(math::GrahamScan::Direction(c, b, a), Fixed(1));
    EXPECT_EQ(math::GrahamScan::Direction(a, b, Vec3D(0, 5, 3)), Fixed(0));

    Vec3D aPoints[] = {{1, 1, 0}, {0, 2, 1}, {1, 3, -1}, {0, 4, 1}, {0, 5, 0}};
    math::GrahamScan::Sort(aPoints, 5);
    const Vec3D aSorted[] = {{0, 5, 0}, {0, 2, 1}, {0, 4, 1}, {1, 3, -1}, {1, 1, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(aPoints[i], aSorted[i]) << i;  // equal keys keep their order
    }
}

}  // namespace
