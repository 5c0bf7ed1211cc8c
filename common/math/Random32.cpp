// Seeding, stepping and the weighted pick of the random number generator.
#include "math/Random32.h"

#include <ctime>

namespace math {

namespace {

// The linear congruential step that spreads one seed over the five state words.
uint32_t NextSeed(uint32_t const seed) {
    return seed * 69069u + 362437u;
}

}  // namespace

void Random32::GenerateSeeds(unsigned const* const seed) {
    uint32_t next = seed != nullptr ? *seed : static_cast<uint32_t>(std::time(nullptr));
    for (uint32_t& word : m_auiState) {
        next = NextSeed(next);
        word = next;
    }
}

uint32_t Random32::Generate() {
    uint32_t const t = m_auiState[0] ^ (m_auiState[0] >> 7);
    uint32_t const v = m_auiState[4] ^ (m_auiState[4] << 6) ^ t ^ (t << 13);
    uint32_t const output = (2u * m_auiState[2] + 1u) * v;
    m_auiState[0] = m_auiState[1];
    m_auiState[1] = m_auiState[2];
    m_auiState[2] = m_auiState[3];
    m_auiState[3] = m_auiState[4];
    m_auiState[4] = v;
    return output;
}

int Random32::RouletteS32(Fixed const* const weights, int const n) {
    Fixed total = 0;
    for (int i = 0; i < n; ++i) {
        total += weights[i];
    }
    // A draw from 0 to 1.0 out of the low 15 bits.
    Fixed const draw =
        Fixed::FromRaw(static_cast<int32_t>((Generate() & 0x7FFFu) << 16)) / Fixed(32767);
    Fixed target = draw * total;
    for (int i = n - 1; i >= 0; --i) {
        target -= weights[i];
        if (target <= 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace math
