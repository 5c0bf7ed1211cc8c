// Three-by-three matrix of 16.16 numbers, used by the quaternion conversions.
#pragma once

#include "math/Fixed.h"

namespace math {

struct Matrix33 {
    // m0 to m8 in storage order.
    Fixed m_aElements[9];

    constexpr Fixed& operator[](int i) { return m_aElements[i]; }
    constexpr Fixed operator[](int i) const { return m_aElements[i]; }

    constexpr bool operator==(Matrix33 const& o) const {
        for (int i = 0; i < 9; ++i) {
            if (m_aElements[i] != o.m_aElements[i]) {
                return false;
            }
        }
        return true;
    }
    constexpr bool operator!=(Matrix33 const& o) const { return !(*this == o); }
};

}  // namespace math
