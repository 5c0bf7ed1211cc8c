// Convex hull of a small point set in the x-z plane.
#include "math/GrahamScan.h"

namespace math {

namespace {

bool ComesAfter(Vec3D const& a, Vec3D const& b) {
    // Strictly greater, so equal points never swap and Sort stays stable.
    return a.x > b.x || (a.x == b.x && a.z > b.z);
}

}  // namespace

Fixed GrahamScan::Direction(Vec3D const& a, Vec3D const& b, Vec3D const& c) {
    // Zero when the three points are collinear, otherwise the sign gives c's side of the line
    // through b and a; a = (0, 0), b = (1, 0), c = (1, 1) gives -1.
    return (a.x - b.x) * (c.z - b.z) - (c.x - b.x) * (a.z - b.z);
}

void GrahamScan::Sort(Vec3D* const points, int const count) {
    for (int pass = 0; pass < count - 1; ++pass) {
        for (int i = 0; i < count - 1 - pass; ++i) {
            if (ComesAfter(points[i], points[i + 1])) {
                Vec3D const swap = points[i];
                points[i] = points[i + 1];
                points[i + 1] = swap;
            }
        }
    }
}

void GrahamScan::PartitionPoints() {
    m_vLeft = m_aPoints[0];
    m_vRight = m_aPoints[m_iCount - 1];
    for (int i = 1; i < m_iCount - 1; ++i) {
        Vec3D const& p = m_aPoints[i];
        // Needs m_aPoints sorted so the ends are the extreme points; collinear middle points (turn
        // 0) go to the second side, and both counts must start at zero.
        if (Direction(m_vLeft, m_vRight, p) < 0) {
            m_aFirstSide[m_iFirstSideCount++] = p;
        } else {
            m_aSecondSide[m_iSecondSideCount++] = p;
        }
    }
}

int GrahamScan::FindHalfHull(Vec3D* const side, int sideCount, Vec3D* const out,
                             int const direction) const {
    // sideCount is a copy, so the member count does not grow; with an empty side, side[0] is the
    // right end and the half hull is just the two ends.
    side[sideCount++] = m_vRight;
    out[0] = m_vLeft;
    out[1] = side[0];
    int size = 2;
    for (int i = 1; i < sideCount; ++i) {
        Vec3D const& q = side[i];
        out[size++] = q;
        while (size >= 3) {
            Fixed const turn = Direction(out[size - 3], q, out[size - 2]);
            // Only a strictly positive turn keeps the middle point, so collinear points are
            // dropped.
            if ((direction < 0 ? -turn : turn) > 0) {
                break;
            }
            out[size - 2] = q;
            --size;
        }
    }
    return size;
}

int GrahamScan::FindHull(Vec3D const* const points, int const count, Vec3D* const out) {
    if (count == 1) {
        out[0] = points[0];
        return 1;
    }
    // The work arrays have fixed room: no hull rather than writing past them.
    if (count < 2 || count > kMaxPoints) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        m_aPoints[i] = points[i];
    }
    m_iCount = count;
    Sort(m_aPoints, m_iCount);
    PartitionPoints();
    m_iFirstHalfCount = FindHalfHull(m_aSecondSide, m_iSecondSideCount, m_aFirstHalf, 1);
    m_iSecondHalfCount = FindHalfHull(m_aFirstSide, m_iFirstSideCount, m_aSecondHalf, -1);

    int size = 0;
    for (int i = 0; i < m_iFirstHalfCount; ++i) {
        out[size++] = m_aFirstHalf[i];
    }
    // Backward, skipping index 0 (the left end) and the last index (the right end), which the
    // first half already holds.
    for (int i = m_iSecondHalfCount - 2; i > 0; --i) {
        out[size++] = m_aSecondHalf[i];
    }
    // PartitionPoints appends from these counts, so they must be zero before the next call.
    m_iCount = m_iFirstSideCount = m_iSecondSideCount = 0;
    m_iFirstHalfCount = m_iSecondHalfCount = 0;
    return size;
}

}  // namespace math
