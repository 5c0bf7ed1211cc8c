// Point test of the turned rectangle.
#include "math/Oriented2dBox.h"

#include "math/Trig.h"

namespace math {

namespace {

Fixed Abs(Fixed const f) {
    return f < 0 ? -f : f;
}

}  // namespace

Vec2D Oriented2dBox::WorldToLocal(Vec2D const& p) const {
    Vec2D const d = p - m_vCentre;
    Fixed const c = Cos(-m_fAngle);
    Fixed const s = Sin(-m_fAngle);
    // Turned by -angle: for a quarter-turn box, the world offset (0, 1) from the centre becomes
    // the local point (1, 0).
    return {d.x * c - d.y * s, d.y * c + d.x * s};
}

bool Oriented2dBox::ContainsPoint(Vec2D const& p) const {
    Vec2D const q = WorldToLocal(p);
    // Compares against half-extents, so a width of 4 accepts local x from -2 to 2.
    return Abs(q.x) <= m_fWidth / 2 && Abs(q.y) <= m_fHeight / 2;
}

}  // namespace math
