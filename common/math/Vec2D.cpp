// Lengths and normalisation of 2D vectors.
#include "math/Vec2D.h"

namespace math {

Fixed Vec2D::Length() const {
    // 1/16 units keep the squares of components up to about 2896.0 inside 32 bits.
    const int32_t iX = x.Raw() >> 12;
    const int32_t iY = y.Raw() >> 12;
    const int32_t iSum = WrappingAdd(WrappingMul(iX, iX), WrappingMul(iY, iY));
    return Fixed::FromRaw(Fixed::FromRaw(iSum >> 4).Sqrt().Raw() << 6);
}

int Vec2D::IntLength() const {
    const int32_t iX = x.ToInt();
    const int32_t iY = y.ToInt();
    const int32_t iSum = WrappingAdd(WrappingMul(iX, iX), WrappingMul(iY, iY));
    return Fixed::FromRaw(ShiftLeft(iSum, 16)).Sqrt().ToInt();
}

void Vec2D::Normalize() {
    const Fixed fLength = Length();
    if (fLength == 0) {
        return;
    }
    *this *= Fixed(1) / fLength;
}

Vec2D Vec2D::Unit() const {
    const Fixed fLength = Length();
    if (fLength == 0) {
        return YAXIS;
    }
    return *this * (Fixed(1) / fLength);
}

void Vec2D::Interpolate(Vec2D const& a, Vec2D const& b, Fixed t) {
    *this = a + (b - a) * t;
}

}  // namespace math
