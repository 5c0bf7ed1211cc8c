// The library's random number generator (a five-word xorshift with a multiplier) and its
// weighted pick; the exact sequence is part of the behaviour.
#pragma once

#include <cstdint>

#include "math/Fixed.h"

namespace math {

class Random32 {
public:
    // Seeds from *seed, or from the system time when `seed` is null.
    void GenerateSeeds(unsigned const* seed);

    // Steps the generator once and returns its output.
    uint32_t Generate();

    // Picks an index with a probability proportional to its weight, or -1 when none is
    // picked (n = 0, or weights that do not cover the draw). Steps the generator once, also
    // when n is 0.
    int RouletteS32(Fixed const* weights, int n);

    uint32_t m_auiState[5] = {0, 0, 0, 0, 0};
};

}  // namespace math
