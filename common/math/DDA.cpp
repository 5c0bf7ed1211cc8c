// Set-up of the integer line stepper.
#include "math/DDA.h"

#include <cstdint>

namespace math {

DDA::DDA(int steps, int const from, int const to) {
    if (steps < 1) {
        steps = 1;
    }
    // The distance is taken in 64 bits: from and to may be any two ints.
    int64_t const delta = static_cast<int64_t>(to) - from;
    m_iValue = from;
    m_iDenominator = steps;
    m_iStepsLeft = steps - 1;
    if (delta >= 0) {
        m_iStep = static_cast<int>(delta / steps);
        m_iNumerator = static_cast<int>(delta % steps);
        m_iNegative = 0;
        return;
    }
    int64_t const quotient = -delta / steps;
    int64_t const remainder = -delta % steps;
    if (remainder == 0) {
        m_iStep = static_cast<int>(-quotient);
        m_iNumerator = 0;
    } else {
        m_iStep = static_cast<int>(-quotient - 1);
        m_iNumerator = static_cast<int>(steps - remainder);
    }
    m_iNegative = 1;
}

}  // namespace math
