// Seeding, stepping and the weighted pick of the random number generator.
#include "math/Random32.h"

#include <ctime>

namespace math {

namespace {

// The linear congruential step that spreads one seed over the five state words.
uint32_t NextSeed(uint32_t uiSeed) {
    return uiSeed * 69069u + 362437u;
}

}  // namespace

void Random32::GenerateSeeds(unsigned const* pSeed) {
    uint32_t uiSeed = pSeed != nullptr ? *pSeed : static_cast<uint32_t>(std::time(nullptr));
    for (uint32_t& uiWord : m_auiState) {
        uiSeed = NextSeed(uiSeed);
        uiWord = uiSeed;
    }
}

uint32_t Random32::Generate() {
    const uint32_t t = m_auiState[0] ^ (m_auiState[0] >> 7);
    const uint32_t v = m_auiState[4] ^ (m_auiState[4] << 6) ^ t ^ (t << 13);
    const uint32_t uiOutput = (2u * m_auiState[2] + 1u) * v;
    m_auiState[0] = m_auiState[1];
    m_auiState[1] = m_auiState[2];
    m_auiState[2] = m_auiState[3];
    m_auiState[3] = m_auiState[4];
    m_auiState[4] = v;
    return uiOutput;
}

int Random32::RouletteS32(Fixed const* pWeights, int n) {
    Fixed fTotal = 0;
    for (int i = 0; i < n; ++i) {
        fTotal += pWeights[i];
    }
    // A draw from 0 to 1.0 out of the low 15 bits.
    const Fixed fDraw =
        Fixed::FromRaw(static_cast<int32_t>((Generate() & 0x7FFFu) << 16)) / Fixed(32767);
    Fixed fTarget = fDraw * fTotal;
    for (int i = n - 1; i >= 0; --i) {
        fTarget -= pWeights[i];
        if (fTarget <= 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace math
