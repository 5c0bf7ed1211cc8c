// Lengths and normalisation of 3D vectors.
#include "math/Vec3D.h"

namespace math {

Fixed Vec3D::Length() const {
    // 1/16 units keep the squares of components up to about 2896.0 inside 32 bits.
    const int32_t iX = x.Raw() >> 12;
    const int32_t iY = y.Raw() >> 12;
    const int32_t iZ = z.Raw() >> 12;
    const int32_t iSum =
        WrappingAdd(WrappingAdd(WrappingMul(iX, iX), WrappingMul(iY, iY)), WrappingMul(iZ, iZ));
    return Fixed::FromRaw(Fixed::FromRaw(iSum >> 4).Sqrt().Raw() << 6);
}

int Vec3D::IntLength() const {
    return Fixed::FromRaw(ShiftLeft(IntLengthSquared(), 16)).Sqrt().ToInt();
}

Fixed Vec3D::Normalize() {
    const Fixed fLength = Length();
    if (fLength != 0) {
        *this *= Fixed(1) / fLength;
    }
    return fLength;
}

Vec3D Vec3D::Unit() const {
    const Fixed fLength = Length();
    if (fLength == 0) {
        return YAXIS;
    }
    return *this * (Fixed(1) / fLength);
}

void Vec3D::Interpolate(Vec3D const& a, Vec3D const& b, Fixed t) {
    *this = a + (b - a) * t;
}

}  // namespace math
