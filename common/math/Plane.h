// Plane of the points p with normal . p + d = 0.
#pragma once

#include "math/Vec3D.h"

namespace math {

class Plane {
public:
    Vec3D m_vNormal;
    Fixed m_fD;

    constexpr Plane() = default;
    constexpr Plane(Vec3D const& normal, Vec3D const& point) { Set(normal, point); }

    constexpr void Set(Vec3D const& normal, Vec3D const& point) {
        m_vNormal = normal;
        m_fD = -normal.DotProduct(point);
    }

    // A signed distance when the normal has unit length.
    constexpr Fixed GetDistance(Vec3D const& p) const { return m_vNormal.DotProduct(p) + m_fD; }
};

}  // namespace math
