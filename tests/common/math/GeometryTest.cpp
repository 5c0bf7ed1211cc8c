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
#include "RawFixed.h"

namespace {

using math::Fixed;
using math::Vec2D;
using math::Vec3D;
using mathtest::Raw;

TEST(Box, IsAPlainRectangle) {
    // Box is a brace-initialised aggregate of left, top, right and bottom; an empty brace gives
    // all zeros.
    Box const box{1, 2, 3, 4};
    EXPECT_EQ(box.left, Fixed(1));
    EXPECT_EQ(box.top, Fixed(2));
    EXPECT_EQ(box.right, Fixed(3));
    EXPECT_EQ(box.bottom, Fixed(4));
    Box const empty{};
    EXPECT_EQ(empty.right, Fixed(0));
    static_assert(sizeof(Box) == 4 * sizeof(Fixed), "four packed 16.16 values");
}

// A box against (10, 10)-(20, 20), both ways round: edges or corners that only meet share no
// area; one pixel across an edge or a corner does, as does the smallest step of a 16.16 value.
TEST(Box, OverlapNeedsSharedArea) {
    // Overlap needs strictly positive area in common. For example, {0, 10, 10, 20} has right 10
    // equal to kBox's left 10, so the two share only an edge and do not overlap.
    constexpr Box kBox = {10, 10, 20, 20};
    struct Case {
        char const* what;
        Box other;
        bool overlap;
    };
    Case const cases[] = {
        {"touching the left edge", {0, 10, 10, 20}, false},
        {"touching the right edge", {20, 10, 30, 20}, false},
        {"touching the top edge", {10, 0, 20, 10}, false},
        {"touching the bottom edge", {10, 20, 20, 30}, false},
        {"touching the top left corner", {0, 0, 10, 10}, false},
        {"touching the bottom right corner", {20, 20, 30, 30}, false},
        {"a pixel over the left edge", {0, 10, 11, 20}, true},
        {"a pixel over the right edge", {19, 10, 30, 20}, true},
        {"a pixel over the top edge", {10, 0, 20, 11}, true},
        {"a pixel over the bottom edge", {10, 19, 20, 30}, true},
        {"a pixel over the top right corner", {19, 0, 30, 11}, true},
        {"a pixel over the bottom left corner", {0, 19, 11, 30}, true},
        {"a 16.16 step over the right edge", {Fixed(20) - Raw(1), 10, 30, 20}, true},
        {"inside it", {12, 12, 18, 18}, true},
        {"the same box", kBox, true},
        {"apart across a corner", {21, 21, 30, 30}, false},
        {"level with it, apart", {25, 10, 30, 20}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Overlap(kBox, c.other), c.overlap);
        // Both argument orders are checked, so Overlap must give the same answer either way round.
        EXPECT_EQ(Overlap(c.other, kBox), c.overlap);
    }
}

TEST(AxisAlignedBox, CornersAndContainment) {
    // The corners may come in any order; each axis is sorted. (1, 2, 3) and (0, 5, 1) give min (0,
    // 2, 1) and max (1, 5, 3), and the midpoint (0.5, 3.5, 2) as position.
    math::AxisAlignedBox const box(Vec3D(1, 2, 3), Vec3D(0, 5, 1));
    EXPECT_EQ(box.m_vMin, Vec3D(0, 2, 1));
    EXPECT_EQ(box.m_vMax, Vec3D(1, 5, 3));
    EXPECT_EQ(box.GetPos(), Vec3D(0.5, 3.5, 2));

    // The min faces are inside, the max faces outside.
    struct Case {
        Vec3D p;
        bool inside;
    };
    // Raw(65535) is one 16.16 step below 1.0 and Raw(327679) one step below 5.0, so both are
    // inside. Raw(-1) is one step below the min face, so it is outside.
    Case const cases[] = {
        {{0, 2, 1}, true},        {{0.5, 4, 2}, true}, {{Raw(65535), Raw(327679), 2}, true},
        {{1, 2, 1}, false},       {{0, 5, 1}, false},  {{0, 2, 3}, false},
        {{Raw(-1), 2, 1}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(box.ContainsPoint(c.p), c.inside) << c.p.x.ToFloat() << " " << c.p.y.ToFloat();
    }
}

TEST(AxisAlignedBox, IntersectionCountsTouchingFaces) {
    math::AxisAlignedBox const box(Vec3D(0, 0, 0), Vec3D(1, 1, 1));
    // Unlike Box Overlap, faces that only touch at x = 1 count as an intersection. Raw(65537), one
    // step past 1.0, is outside.
    EXPECT_TRUE(box.Intersects(math::AxisAlignedBox(Vec3D(1, 0, 0), Vec3D(2, 1, 1))));
    EXPECT_TRUE(box.Intersects(math::AxisAlignedBox(Vec3D(0.5, 0.5, 0.5), Vec3D(3, 3, 3))));
    EXPECT_TRUE(box.Intersects(math::AxisAlignedBox(Vec3D(-1, -1, -1), Vec3D(2, 2, 2))));
    EXPECT_FALSE(box.Intersects(math::AxisAlignedBox(Vec3D(Raw(65537), 0, 0), Vec3D(2, 1, 1))));
    // The z range ends at Raw(-1), one step short of the box's z = 0, so there is no intersection.
    EXPECT_FALSE(box.Intersects(math::AxisAlignedBox(Vec3D(0, 0, -2), Vec3D(1, 1, Raw(-1)))));
}

TEST(AxisAlignedBox, VerticesAndTranslation) {
    math::AxisAlignedBox box(Vec3D(0, 0, 0), Vec3D(1, 2, 3));
    // With direction (1, -1, 0) the P vertex takes the max on x, the min on y and the max on z.
    // The N vertex takes the opposite on each axis: min x, max y, min z.
    EXPECT_EQ(box.GetPVertex(Vec3D(1, -1, 0)), Vec3D(1, 0, 3));
    EXPECT_EQ(box.GetNVertex(Vec3D(1, -1, 0)), Vec3D(0, 2, 0));

    Vec3D corners[8];
    box.GetVertices(corners);
    // In the corner order, index bit 2 picks max x, bit 1 max y and bit 0 max z; for example,
    // index 5 is (1, 0, 3).
    Vec3D const expected[8] = {{0, 0, 0}, {0, 0, 3}, {0, 2, 0}, {0, 2, 3},
                               {1, 0, 0}, {1, 0, 3}, {1, 2, 0}, {1, 2, 3}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(corners[k], expected[k]) << "corner " << k;
    }

    // Translation moves both corners by the same vector, keeping the size 1 x 2 x 3.
    box.Translate(Vec3D(1, -1, 0.5));
    EXPECT_EQ(box.m_vMin, Vec3D(1, -1, 0.5));
    EXPECT_EQ(box.m_vMax, Vec3D(2, 1, 3.5));
}

// The test is strict: with radius 1 each and centres 2 apart the spheres only touch and do not
// intersect. In the third case the radii add to 5.4, short of the library's length of 5.5.
TEST(BoundingSphere, StrictIntersectionByTheLibrarysLength) {
    math::BoundingSphere const a(Vec3D(0, 0, 0), 1);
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
    // The upright box reaches 1 either side in x and 0.5 in y, edges included. Turning it by
    // kHalfPi swaps these extents in world space.
    math::Oriented2dBox const upright(2, 1, Vec2D(0, 0), 0);
    math::Oriented2dBox const turned(2, 1, Vec2D(0, 0), math::kHalfPi);
    math::Oriented2dBox const moved(2, 1, Vec2D(10, -5), math::kHalfPi);
    struct Case {
        math::Oriented2dBox const* box;
        Vec2D p;
        bool inside;
    };
    Case const cases[] = {
        {&upright, {1, 0.5}, true},  // edges are inside
        {&upright, {-1, -0.5}, true},       {&upright, {Raw(65537), 0}, false},
        {&upright, {0, Raw(32769)}, false}, {&turned, {0, 1}, true},
        {&turned, {1, 0}, false},           {&turned, {0.5, 0}, true},
        {&moved, {10, -4}, true},           {&moved, {11, -5}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.box->ContainsPoint(c.p), c.inside)
            << c.p.x.ToFloat() << ", " << c.p.y.ToFloat();
    }
    // Turned by kHalfPi, the world point (0, 1) lies at local (1, 0).
    EXPECT_EQ(turned.WorldToLocal(Vec2D(0, 1)), Vec2D(1, 0));
    // (10, -3) is 2 above the centre (10, -5); after the turn this is local (2, 0).
    EXPECT_EQ(moved.WorldToLocal(Vec2D(10, -3)), Vec2D(2, 0));

    // A default box has zero size, centre and angle fields.
    math::Oriented2dBox const empty;
    EXPECT_EQ(empty.m_fWidth, Fixed(0));
    EXPECT_EQ(empty.m_vCentre, Vec2D::ZERO);
}

TEST(Plane, SignedDistance) {
    // D is the negative dot product of normal and point: -(0·7 + 1·2 + 0·(-3)) = -2. The distance
    // of (5, 5, 5) is then 5 - 2 = 3.
    math::Plane const plane(Vec3D::YAXIS, Vec3D(7, 2, -3));
    EXPECT_EQ(plane.m_fD, Fixed(-2));
    EXPECT_EQ(plane.GetDistance(Vec3D(5, 5, 5)), Fixed(3));
    EXPECT_EQ(plane.GetDistance(Vec3D(0, -1, 0)), Fixed(-3));

    math::Plane tilted;
    // The normal (1, 1, 0) is used without normalising. D is -1, so (2, 2, 9) gives 2 + 2 - 1 = 3,
    // and z plays no part.
    tilted.Set(Vec3D(1, 1, 0), Vec3D(1, 0, 0));
    EXPECT_EQ(tilted.GetDistance(Vec3D(0, 1, 0)), Fixed(0));
    EXPECT_EQ(tilted.GetDistance(Vec3D(2, 2, 9)), Fixed(3));
}

TEST(DDA, WholeStepRoundsDownAndTheRemainderStaysNonNegative) {
    struct Case {
        int steps;
        int from;
        int to;
        int step;
        int numerator;
        int negative;
    };
    // The step is the distance divided by the steps, rounded down, and the remainder is never
    // negative. For example, 0 to -10 in 4 steps gives step -3 and remainder 2, since -3 × 4 + 2 =
    // -10; m_iNegative marks a falling line.
    Case const cases[] = {
        {4, 0, 10, 2, 2, 0},
        {4, 0, -10, -3, 2, 1},
        {5, 0, -10, -2, 0, 1},
        {5, 3, 3, 0, 0, 0},
        {3, 10, 0, -4, 2, 1},
        {1, 0, 7, 7, 0, 0},
        {2, INT32_MIN, INT32_MAX, INT32_MAX, 1, 0},  // the distance needs more than 32 bits
    };
    for (auto const& c : cases) {
        math::DDA const dda(c.steps, c.from, c.to);
        EXPECT_EQ(dda.m_iValue, c.from);
        EXPECT_EQ(dda.m_iStep, c.step) << c.steps << " " << c.from << " " << c.to;
        EXPECT_EQ(dda.m_iNumerator, c.numerator) << c.steps << " " << c.from << " " << c.to;
        EXPECT_EQ(dda.m_iDenominator, c.steps);
        // The first value is m_iValue itself, so one fewer step remains.
        EXPECT_EQ(dda.m_iStepsLeft, c.steps - 1);
        EXPECT_EQ(dda.m_iNegative, c.negative);
    }
}

// Stepping with the fields, Bresenham style, ends exactly on the target.
TEST(DDA, SteppingReachesTheTarget) {
    for (int const to : {10, -10, 7, -7, 0, 3}) {
        // From 1 to 10 in 4 steps: step 2, numerator 1. The error reaches the denominator 4 on the
        // last step, so 1 + 4 × 2 + 1 = 10.
        math::DDA dda(4, 1, to);
        int error = 0;
        for (int i = 0; i < 4; ++i) {
            dda.m_iValue += dda.m_iStep;
            error += dda.m_iNumerator;
            if (error >= dda.m_iDenominator) {
                error -= dda.m_iDenominator;
                ++dda.m_iValue;
            }
        }
        EXPECT_EQ(dda.m_iValue, to);
    }
}

// Zero steps would divide by zero; they are taken as one step.
TEST(DDA, FewerThanOneStepIsOneStep) {
    // Zero and negative step counts both become a single step that covers the whole distance from
    // 2 to -5.
    for (int const steps : {0, -3}) {
        math::DDA const dda(steps, 2, -5);
        EXPECT_EQ(dda.m_iStep, -7);
        EXPECT_EQ(dda.m_iNumerator, 0);
        EXPECT_EQ(dda.m_iDenominator, 1);
        EXPECT_EQ(dda.m_iStepsLeft, 0);
        EXPECT_EQ(dda.m_iNegative, 1);
    }
}

// Points are (x, z); y is carried along untouched.
std::vector<Vec3D> XZ(std::initializer_list<Vec2D> points) {
    // Every point gets y = 9, so comparing whole vectors also checks that the hull copies points
    // unchanged.
    std::vector<Vec3D> result;
    for (Vec2D const& p : points) {
        result.emplace_back(p.x, Fixed(9), p.y);
    }
    return result;
}

TEST(GrahamScan, HullsInTheXZPlane) {
    struct Case {
        std::vector<Vec3D> in;
        std::vector<Vec3D> hull;
    };
    // The hull starts at the point with the smallest x, the smallest z among equal x, and runs
    // first toward negative z. Points inside the hull or on its edges are left out.
    Case const cases[] = {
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
    for (auto const& c : cases) {
        // Each output array is sized for the largest count FindHull accepts.
        Vec3D out[math::GrahamScan::kMaxPoints];
        int const count = scan.FindHull(c.in.data(), static_cast<int>(c.in.size()), out);
        ASSERT_EQ(count, static_cast<int>(c.hull.size()));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(out[i], c.hull[i]) << "point " << i;
        }
    }
}

TEST(GrahamScan, SixteenPointsOnACircle) {
    Vec3D in[16];
    // The sixteen angles are equal fractions of the same raw span, scaled to radius 4 in the XZ
    // plane.
    for (int i = 0; i < 16; ++i) {
        Fixed const angle = Raw(i * 411775 / 16);
        in[i] = Vec3D(math::Cos(angle) * 4, 0, math::Sin(angle) * 4);
    }
    Vec3D out[16];
    math::GrahamScan scan;
    // All sixteen points are corners of the hull; none lies inside it or on a line between two
    // others.
    ASSERT_EQ(scan.FindHull(in, 16, out), 16);
    // From the leftmost point round through negative z.
    EXPECT_EQ(out[0], in[8]);
    EXPECT_EQ(out[1], in[9]);
    EXPECT_EQ(out[8], in[0]);
    EXPECT_EQ(out[15], in[7]);
}

TEST(GrahamScan, CountsOutsideTheRoomGiveNoHull) {
    // Seventeen points are more than FindHull takes, and it returns 0, as it does for a count of
    // 0. A single point is its own hull.
    std::vector<Vec3D> const many(17, Vec3D(1, 2, 3));
    Vec3D out[17];
    math::GrahamScan scan;
    EXPECT_EQ(scan.FindHull(many.data(), 17, out), 0);
    EXPECT_EQ(scan.FindHull(many.data(), 0, out), 0);
    EXPECT_EQ(scan.FindHull(many.data(), 1, out), 1);
    EXPECT_EQ(out[0], Vec3D(1, 2, 3));
}

TEST(GrahamScan, DirectionAndSort) {
    Vec3D const a(0, 0, 1);
    Vec3D const b(0, 0, 0);
    Vec3D const c(1, 0, 0);
    // The results match (a - b) crossed with (c - b) on x and z, 0 × 0 - 1 × 1 = -1. Swapping a
    // and c flips the sign, and y is ignored, so (0, 5, 3) lies in line with a and b.
    EXPECT_EQ(math::GrahamScan::Direction(a, b, c), Fixed(-1));
    EXPECT_EQ(math::GrahamScan::Direction(c, b, a), Fixed(1));
    EXPECT_EQ(math::GrahamScan::Direction(a, b, Vec3D(0, 5, 3)), Fixed(0));

    Vec3D points[] = {{1, 1, 0}, {0, 2, 1}, {1, 3, -1}, {0, 4, 1}, {0, 5, 0}};
    // The sort key is x, then z; y plays no part, so (0, 5, 0) comes first.
    math::GrahamScan::Sort(points, 5);
    Vec3D const sorted[] = {{0, 5, 0}, {0, 2, 1}, {0, 4, 1}, {1, 3, -1}, {1, 1, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(points[i], sorted[i]) << i;  // equal keys keep their order
    }
}

}  // namespace
