// Rectangle turned about its centre, with a point test.
#pragma once

#include "math/Vec2D.h"

namespace math {

class Oriented2dBox {
public:
    Fixed m_fWidth;
    Fixed m_fHeight;
    Vec2D m_vCentre;
    Fixed m_fAngle;  // radians

    constexpr Oriented2dBox() = default;
    constexpr Oriented2dBox(Fixed width, Fixed height, Vec2D const& centre, Fixed angle)
        : m_fWidth(width), m_fHeight(height), m_vCentre(centre), m_fAngle(angle) {}

    // The point relative to the centre, turned back by the box's angle.
    Vec2D WorldToLocal(Vec2D const& p) const;
    // The edges are inside.
    bool ContainsPoint(Vec2D const& p) const;
};

}  // namespace math
