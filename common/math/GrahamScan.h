// Convex hull of up to 16 points in the x-z plane (Andrew's monotone chain over a sorted set).
#pragma once

#include "math/Vec3D.h"

namespace math {

class GrahamScan {
public:
    static constexpr int kMaxPoints = 16;

    GrahamScan() = default;

    // Writes the hull to `out` and returns its size: from the leftmost point (least x, then
    // least z) along the side where the turn is not negative to the rightmost point, then back
    // along the other side; collinear points are dropped. Counts outside 2 to 16 give no hull (0),
    // except that a single point is its own hull. Only x and z are looked at.
    int FindHull(Vec3D const* points, int count, Vec3D* out);

    // The turn of a, b, c in the x-z plane (sign of the cross product of a - b and c - b).
    static Fixed Direction(Vec3D const& a, Vec3D const& b, Vec3D const& c);

    // Steps of FindHull.
    // Bubble sort by x, equal x by z; stable.
    static void Sort(Vec3D* points, int count);
    // Splits the middle points by their side of the line from the left to the right end.
    void PartitionPoints();
    // Appends the right end to the side list (which needs room for it) and builds the half
    // hull from the left end; returns its size, both ends included.
    int FindHalfHull(Vec3D* side, int sideCount, Vec3D* out, int direction) const;

private:
    Vec3D m_aPoints[kMaxPoints];
    int m_iCount = 0;
    Vec3D m_vLeft;
    Vec3D m_vRight;
    Vec3D m_aFirstSide[kMaxPoints];
    int m_iFirstSideCount = 0;
    Vec3D m_aSecondSide[kMaxPoints];
    int m_iSecondSideCount = 0;
    Vec3D m_aFirstHalf[kMaxPoints];
    int m_iFirstHalfCount = 0;
    Vec3D m_aSecondHalf[kMaxPoints];
    int m_iSecondHalfCount = 0;
};

}  // namespace math
