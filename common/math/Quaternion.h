// Rotation quaternion of 16.16 numbers, with conversions to and from 3x3 matrices.
#pragma once

#include "math/Matrix33.h"
#include "math/Vec3D.h"

namespace math {

class Quaternion {
public:
    Fixed w = 1;
    Fixed x;
    Fixed y;
    Fixed z;

    // The identity.
    constexpr Quaternion() = default;
    constexpr Quaternion(Fixed w, Fixed x, Fixed y, Fixed z) : w(w), x(x), y(y), z(z) {}
    // From three angles in radians.
    Quaternion(Fixed first, Fixed second, Fixed third);
    // The axis is expected to have unit length.
    Quaternion(Vec3D const& axis, Fixed angle);
    explicit Quaternion(Matrix33 const& m);

    // Divides by the length from the library's square root; a zero quaternion stays zero.
    void Normalize();

    Quaternion operator*(Quaternion const& o) const;
    Quaternion& operator*=(Quaternion const& o) { return *this = *this * o; }
    constexpr Quaternion operator+(Quaternion const& o) const {
        return {w + o.w, x + o.x, y + o.y, z + o.z};
    }
    constexpr Quaternion& operator+=(Quaternion const& o) { return *this = *this + o; }
    constexpr bool operator==(Quaternion const& o) const {
        return w == o.w && x == o.x && y == o.y && z == o.z;
    }
    constexpr bool operator!=(Quaternion const& o) const { return !(*this == o); }

    Matrix33 ToMatrix33() const;
    // The transpose of ToMatrix33.
    explicit operator Matrix33() const;

    // Interpolation along the arc from this rotation (t = 0) to the target (t = 1.0); with
    // `shortest` set the target is negated when that makes the arc shorter.
    Quaternion SlerpTo(Quaternion const& target, Fixed t, bool shortest) const;
};

}  // namespace math
