// Convex hull of a small point set in the x-z plane.
#include "math/GrahamScan.h"

namespace math {

namespace {

bool ComesAfter(Vec3D const& a, Vec3D const& b) {
    return a.x > b.x || (a.x == b.x && a.z > b.z);
}

}  // namespace

Fixed GrahamScan::Direction(Vec3D const& a, Vec3D const& b, Vec3D const& c) {
    return (a.x - b.x) * (c.z - b.z) - (c.x - b.x) * (a.z - b.z);
}

void GrahamScan::Sort(Vec3D* pPoints, int iCount) {
    for (int iPass = 0; iPass < iCount - 1; ++iPass) {
        for (int i = 0; i < iCount - 1 - iPass; ++i) {
            if (ComesAfter(pPoints[i], pPoints[i + 1])) {
                const Vec3D swap = pPoints[i];
                pPoints[i] = pPoints[i + 1];
                pPoints[i + 1] = swap;
            }
        }
    }
}

void GrahamScan::PartitionPoints() {
    m_vLeft = m_aPoints[0];
    m_vRight = m_aPoints[m_iCount - 1];
    for (int i = 1; i < m_iCount - 1; ++i) {
        Vec3D const& p = m_aPoints[i];
        if (Direction(m_vLeft, m_vRight, p) < 0) {
            m_aFirstSide[m_iFirstSideCount++] = p;
        } else {
            m_aSecondSide[m_iSecondSideCount++] = p;
        }
    }
}

int GrahamScan::FindHalfHull(Vec3D* pSide, int iSideCount, Vec3D* pOut, int iDirection) const {
    pSide[iSideCount++] = m_vRight;
    pOut[0] = m_vLeft;
    pOut[1] = pSide[0];
    int iSize = 2;
    for (int i = 1; i < iSideCount; ++i) {
        Vec3D const& q = pSide[i];
        pOut[iSize++] = q;
        while (iSize >= 3) {
            const Fixed fTurn = Direction(pOut[iSize - 3], q, pOut[iSize - 2]);
            if ((iDirection < 0 ? -fTurn : fTurn) > 0) {
                break;
            }
            pOut[iSize - 2] = q;
            --iSize;
        }
    }
    return iSize;
}

int GrahamScan::FindHull(Vec3D const* pPoints, int iCount, Vec3D* pOut) {
    if (iCount == 1) {
        pOut[0] = pPoints[0];
        return 1;
    }
    // The work arrays have fixed room: no hull rather than writing past them.
    if (iCount < 2 || iCount > kMaxPoints) {
        return 0;
    }
    for (int i = 0; i < iCount; ++i) {
        m_aPoints[i] = pPoints[i];
    }
    m_iCount = iCount;
    Sort(m_aPoints, m_iCount);
    PartitionPoints();
    m_iFirstHalfCount = FindHalfHull(m_aSecondSide, m_iSecondSideCount, m_aFirstHalf, 1);
    m_iSecondHalfCount = FindHalfHull(m_aFirstSide, m_iFirstSideCount, m_aSecondHalf, -1);

    int iSize = 0;
    for (int i = 0; i < m_iFirstHalfCount; ++i) {
        pOut[iSize++] = m_aFirstHalf[i];
    }
    for (int i = m_iSecondHalfCount - 2; i > 0; --i) {
        pOut[iSize++] = m_aSecondHalf[i];
    }
    m_iCount = m_iFirstSideCount = m_iSecondSideCount = 0;
    m_iFirstHalfCount = m_iSecondHalfCount = 0;
    return iSize;
}

}  // namespace math
