// A 16.16 value from its raw bits, for the maths tests that state their results exactly.
#pragma once

#include "math/Fixed.h"

#include <cstdint>

namespace mathtest {

inline math::Fixed Raw(std::int32_t const i) {
    return math::Fixed::FromRaw(i);
}

}  // namespace mathtest
