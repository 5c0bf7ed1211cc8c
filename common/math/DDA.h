// Integer line stepper (digital differential analyser) in Bresenham form: a whole step
// rounded toward minus infinity plus a non-negative remainder fraction.
#pragma once

namespace math {

class DDA {
public:
    // Stepping from `from` to `to` in `steps` equal integer steps. Fewer than one step is taken
    // as one step (the whole distance at once) rather than dividing by zero.
    DDA(int steps, int from, int to);

    // How the fields are stepped is up to the user.
    int m_iValue;
    int m_iStep;       // whole step, (to - from) / steps rounded toward minus infinity
    int m_iNumerator;  // remainder of the step, 0 <= numerator < denominator
    int m_iDenominator;
    int m_iStepsLeft;
    int m_iNegative;  // 1 when stepping downwards
};

}  // namespace math
