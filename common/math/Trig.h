// Table-driven trigonometry on 16.16 radians (2 pi = 411775); the exact raw results are relied
// on throughout the system.
#pragma once

#include "math/Fixed.h"

namespace math {

constexpr Fixed kTwoPi = Fixed::FromRaw(411775);
constexpr Fixed kPi = Fixed::FromRaw(205887);
constexpr Fixed kHalfPi = Fixed::FromRaw(102944);
constexpr Fixed kThreeHalfPi = Fixed::FromRaw(308831);

// Any angle; results in [-1.0, 1.0].
Fixed Sin(Fixed angle);
Fixed Cos(Fixed angle);

// Values outside [-1.0, 1.0] give the end angles; result in [-pi/2, pi/2].
Fixed ASin(Fixed value);
Fixed ACos(Fixed value);

// Angle of (x, y) in (-pi/2, 3pi/2]. Exact only where the system's square root is exact
// (on the axes); magnitudes above about 181.0 overflow the squares.
Fixed ATan2(Fixed y, Fixed x);

Fixed SinDeg(Fixed degrees);
Fixed CosDeg(Fixed degrees);

}  // namespace math
