// Lengths and normalisation of 2D vectors.
#include "math/Vec2D.h"

namespace math {

Fixed Vec2D::Length() const {
    // 1/16 units keep the squares of components up to about 2896.0 inside 32 bits.
    int32_t const x16 = x.Raw() >> 12;
    int32_t const y16 = y.Raw() >> 12;
    // With (3.0, 4.0) the sum is 2304 + 4096 = 6400.
    int32_t const sum = WrappingAdd(WrappingMul(x16, x16), WrappingMul(y16, y16));
    // Shifting by 4 makes the raw value 16 x L², whose root in 16.16 is 1024 x L raw, so the shift
    // by 6 gives L back: 6400, 400, root 5120 raw, 327680 raw = 5.0.
    return Fixed::FromRaw(Fixed::FromRaw(sum >> 4).Sqrt().Raw() << 6);
}

int Vec2D::IntLength() const {
    int32_t const wholeX = x.ToInt();
    int32_t const wholeY = y.ToInt();
    int32_t const sum = WrappingAdd(WrappingMul(wholeX, wholeX), WrappingMul(wholeY, wholeY));
    // Fractions are dropped before squaring, so (3.9, 4.9) measures as 5.
    return Fixed::FromRaw(ShiftLeft(sum, 16)).Sqrt().ToInt();
}

void Vec2D::Normalize() {
    Fixed const length = Length();
    if (length == 0) {
        return;
    }
    *this *= Fixed(1) / length;
}

Vec2D Vec2D::Unit() const {
    Fixed const length = Length();
    if (length == 0) {
        return YAXIS;
    }
    return *this * (Fixed(1) / length);
}

void Vec2D::Interpolate(Vec2D const& a, Vec2D const& b, Fixed const t) {
    *this = a + (b - a) * t;
}

}  // namespace math
