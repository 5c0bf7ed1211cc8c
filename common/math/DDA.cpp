// Set-up of the integer line stepper.
#include "math/DDA.h"

#include <cstdint>

namespace math {

DDA::DDA(int iSteps, int iFrom, int iTo) {
    if (iSteps < 1) {
        iSteps = 1;
    }
    // The distance is taken in 64 bits: from and to may be any two ints.
    const int64_t iDelta = static_cast<int64_t>(iTo) - iFrom;
    m_iValue = iFrom;
    m_iDenominator = iSteps;
    m_iStepsLeft = iSteps - 1;
    if (iDelta >= 0) {
        m_iStep = static_cast<int>(iDelta / iSteps);
        m_iNumerator = static_cast<int>(iDelta % iSteps);
        m_iNegative = 0;
        return;
    }
    const int64_t iQuotient = -iDelta / iSteps;
    const int64_t iRemainder = -iDelta % iSteps;
    if (iRemainder == 0) {
        m_iStep = static_cast<int>(-iQuotient);
        m_iNumerator = 0;
    } else {
        m_iStep = static_cast<int>(-iQuotient - 1);
        m_iNumerator = static_cast<int>(iSteps - iRemainder);
    }
    m_iNegative = 1;
}

}  // namespace math
