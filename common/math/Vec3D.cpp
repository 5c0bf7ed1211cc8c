// Lengths and normalisation of 3D vectors.
#include "math/Vec3D.h"

namespace math {

Fixed Vec3D::Length() const {
    // 1/16 units keep the squares of components up to about 2896.0 inside 32 bits.
    int32_t const x16 = x.Raw() >> 12;
    int32_t const y16 = y.Raw() >> 12;
    int32_t const z16 = z.Raw() >> 12;
    // These are the same 1/16-unit squares as in the 2D length, but a sum of three reaches the
    // 32-bit limit sooner.
    int32_t const sum = WrappingAdd(WrappingAdd(WrappingMul(x16, x16), WrappingMul(y16, y16)),
                                    WrappingMul(z16, z16));
    // This is the same rescaling: (2.0, 3.0, 6.0) gives 1024 + 2304 + 9216 = 12544, then 784, root
    // 7168 raw, then 458752 raw = 7.0.
    return Fixed::FromRaw(Fixed::FromRaw(sum >> 4).Sqrt().Raw() << 6);
}

int Vec3D::IntLength() const {
    // Only integer parts count, so (1.9, 1.9, 1.9) gives 3, whose root truncates to 1.
    return Fixed::FromRaw(ShiftLeft(IntLengthSquared(), 16)).Sqrt().ToInt();
}

Fixed Vec3D::Normalize() {
    Fixed const length = Length();
    if (length != 0) {
        *this *= Fixed(1) / length;
    }
    return length;
}

Vec3D Vec3D::Unit() const {
    Fixed const length = Length();
    if (length == 0) {
        // A zero vector has no direction, so the y axis is returned instead of dividing by zero.
        return YAXIS;
    }
    return *this * (Fixed(1) / length);
}

void Vec3D::Interpolate(Vec3D const& a, Vec3D const& b, Fixed const t) {
    *this = a + (b - a) * t;
}

}  // namespace math
