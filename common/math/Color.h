// Colour records of 16.16 channels, 1.0 (65536) being full intensity.
#pragma once

#include "math/Fixed.h"

namespace gfx {

// Four 16.16 channels with alpha last, so opaque white is 65536 in each of the four.
struct Color4 {
    math::Fixed r;
    math::Fixed g;
    math::Fixed b;
    math::Fixed a;

    // Equality is exact on the raw values: colours differing by one raw unit (1/65536) compare
    // unequal.
    constexpr bool operator==(Color4 const& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(Color4 const& o) const { return !(*this == o); }
};

// The same record without alpha, compared the same exact way.
struct Color3 {
    math::Fixed r;
    math::Fixed g;
    math::Fixed b;

    constexpr bool operator==(Color3 const& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3 const& o) const { return !(*this == o); }
};

}  // namespace gfx
