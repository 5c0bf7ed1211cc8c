// Axis-aligned 3D box: the bounds of models and scene objects.
#pragma once

#include "math/Vec3D.h"

namespace math {

class AxisAlignedBox {
public:
    Vec3D m_vMin;
    Vec3D m_vMax;

    constexpr AxisAlignedBox() = default;
    // Any two opposite corners.
    constexpr AxisAlignedBox(Vec3D const& a, Vec3D const& b)
        : m_vMin(Min(a.x, b.x), Min(a.y, b.y), Min(a.z, b.z)),
          m_vMax(Max(a.x, b.x), Max(a.y, b.y), Max(a.z, b.z)) {}

    constexpr Vec3D GetPos() const { return m_vMin + (m_vMax - m_vMin) * Fixed::FromRaw(0x8000); }

    // The max faces are outside, so boxes that tile space share no point.
    constexpr bool ContainsPoint(Vec3D const& p) const {
        return m_vMin.x <= p.x && p.x < m_vMax.x && m_vMin.y <= p.y && p.y < m_vMax.y &&
               m_vMin.z <= p.z && p.z < m_vMax.z;
    }

    // Touching boxes intersect.
    constexpr bool Intersects(AxisAlignedBox const& o) const {
        return o.m_vMax.x >= m_vMin.x && m_vMax.x >= o.m_vMin.x && o.m_vMax.y >= m_vMin.y &&
               m_vMax.y >= o.m_vMin.y && o.m_vMax.z >= m_vMin.z && m_vMax.z >= o.m_vMin.z;
    }

    // The corner farthest along n, and the opposite one.
    constexpr Vec3D GetPVertex(Vec3D const& n) const {
        return {n.x >= 0 ? m_vMax.x : m_vMin.x, n.y >= 0 ? m_vMax.y : m_vMin.y,
                n.z >= 0 ? m_vMax.z : m_vMin.z};
    }
    constexpr Vec3D GetNVertex(Vec3D const& n) const {
        return {n.x >= 0 ? m_vMin.x : m_vMax.x, n.y >= 0 ? m_vMin.y : m_vMax.y,
                n.z >= 0 ? m_vMin.z : m_vMax.z};
    }

    // Corner k takes max.x when bit 2 of k is set, max.y for bit 1 and max.z for bit 0.
    constexpr void GetVertices(Vec3D* out) const {
        for (int k = 0; k < 8; ++k) {
            out[k] = {(k & 4) ? m_vMax.x : m_vMin.x, (k & 2) ? m_vMax.y : m_vMin.y,
                      (k & 1) ? m_vMax.z : m_vMin.z};
        }
    }

    constexpr void Translate(Vec3D const& v) {
        m_vMin += v;
        m_vMax += v;
    }

private:
    static constexpr Fixed Min(Fixed a, Fixed b) { return a < b ? a : b; }
    static constexpr Fixed Max(Fixed a, Fixed b) { return a < b ? b : a; }
};

}  // namespace math
