// Bounding sphere of a model or scene object.
#pragma once

#include "math/Vec3D.h"

namespace math {

class BoundingSphere {
public:
    Vec3D m_vCentre;
    Fixed m_fRadius;

    constexpr BoundingSphere() = default;
    constexpr BoundingSphere(Vec3D const& centre, Fixed radius)
        : m_vCentre(centre), m_fRadius(radius) {}

    // Spheres that only touch do not intersect. The distance is the library's vector length.
    bool Intersects(BoundingSphere const& o) const {
        return (m_vCentre - o.m_vCentre).Length() < m_fRadius + o.m_fRadius;
    }

    constexpr void Translate(Vec3D const& v) { m_vCentre += v; }
};

}  // namespace math
