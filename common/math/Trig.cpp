// Sine, cosine and arc sine by linear interpolation in two 202-entry tables.
#include "math/Trig.h"

namespace math {

namespace {

constexpr int kTableSize = 202;

// Entry i is 65536 x sin(i x pi / 402) rounded half up, except entries 64, 100, 147 and 174,
// which hold the neighbouring integer (31429, 46159, 59787, 64082). The angles are indexed in
// 1/128 radian steps, so values between the exact points are slightly off the true sine.
constexpr int32_t l_vSinLookup[kTableSize] = {
    0,     512,   1024,  1536,  2048,  2560,  3072,  3583,  4095,  4606,  5116,  5627,  6137,
    6647,  7156,  7665,  8173,  8681,  9188,  9695,  10202, 10707, 11212, 11716, 12220, 12723,
    13225, 13726, 14226, 14726, 15224, 15722, 16219, 16714, 17209, 17703, 18195, 18687, 19177,
    19666, 20154, 20641, 21126, 21611, 22093, 22575, 23055, 23534, 24011, 24487, 24961, 25434,
    25905, 26375, 26843, 27309, 27774, 28237, 28698, 29158, 29616, 30072, 30526, 30978, 31429,
    31877, 32323, 32768, 33211, 33651, 34089, 34526, 34960, 35392, 35822, 36250, 36676, 37099,
    37520, 37939, 38355, 38769, 39181, 39590, 39997, 40402, 40804, 41203, 41600, 41995, 42387,
    42776, 43163, 43547, 43928, 44307, 44683, 45056, 45427, 45795, 46159, 46522, 46881, 47237,
    47591, 47942, 48289, 48634, 48976, 49315, 49651, 49983, 50313, 50640, 50963, 51284, 51601,
    51915, 52226, 52534, 52839, 53140, 53438, 53733, 54024, 54313, 54598, 54879, 55158, 55432,
    55704, 55972, 56237, 56498, 56756, 57010, 57261, 57508, 57752, 57993, 58229, 58463, 58692,
    58918, 59141, 59360, 59575, 59787, 59994, 60199, 60399, 60596, 60789, 60979, 61165, 61347,
    61525, 61700, 61870, 62037, 62201, 62360, 62516, 62667, 62815, 62959, 63100, 63236, 63369,
    63497, 63622, 63743, 63860, 63973, 64082, 64188, 64289, 64387, 64480, 64570, 64655, 64737,
    64815, 64889, 64958, 65024, 65086, 65144, 65198, 65248, 65294, 65336, 65374, 65408, 65438,
    65464, 65486, 65504, 65518, 65528, 65534, 65536,
};

// Entry i is 65536 x asin(-1 + 2i / 201) rounded half up: -pi/2 to pi/2.
constexpr int32_t l_vAsinLookup[kTableSize] = {
    -102944, -93691, -89847, -86891, -84392, -82184, -80184, -78339, -76618, -74997, -73460, -71994,
    -70590,  -69240, -67937, -66677, -65454, -64266, -63110, -61982, -60880, -59803, -58748, -57713,
    -56699,  -55702, -54722, -53758, -52810, -51875, -50954, -50045, -49148, -48262, -47387, -46523,
    -45668,  -44822, -43985, -43156, -42336, -41523, -40717, -39919, -39127, -38342, -37563, -36789,
    -36022,  -35260, -34503, -33751, -33004, -32262, -31524, -30791, -30062, -29336, -28615, -27897,
    -27183,  -26472, -25764, -25060, -24359, -23660, -22965, -22272, -21581, -20893, -20208, -19524,
    -18843,  -18164, -17487, -16812, -16139, -15468, -14798, -14129, -13463, -12797, -12133, -11470,
    -10809,  -10148, -9489,  -8830,  -8172,  -7516,  -6860,  -6204,  -5549,  -4895,  -4242,  -3588,
    -2935,   -2283,  -1630,  -978,   -326,   326,    978,    1630,   2283,   2935,   3588,   4242,
    4895,    5549,   6204,   6860,   7516,   8172,   8830,   9489,   10148,  10809,  11470,  12133,
    12797,   13463,  14129,  14798,  15468,  16139,  16812,  17487,  18164,  18843,  19524,  20208,
    20893,   21581,  22272,  22965,  23660,  24359,  25060,  25764,  26472,  27183,  27897,  28615,
    29336,   30062,  30791,  31524,  32262,  33004,  33751,  34503,  35260,  36022,  36789,  37563,
    38342,   39127,  39919,  40717,  41523,  42336,  43156,  43985,  44822,  45668,  46523,  47387,
    48262,   49148,  50045,  50954,  51875,  52810,  53758,  54722,  55702,  56699,  57713,  58748,
    59803,   60880,  61982,  63110,  64266,  65454,  66677,  67937,  69240,  70590,  71994,  73460,
    74997,   76618,  78339,  80184,  82184,  84392,  86891,  89847,  93691,  102944,
};

// Table lookup with linear interpolation; the weight is a 16.16 fraction of the step.
int32_t Interpolate(int32_t const* const table, int const index, int32_t const weight) {
    int64_t const step = static_cast<int64_t>(table[index + 1]) - table[index];
    return WrapToInt32(table[index] + ((step * weight) >> 16));
}

// Magnitude of the sine of an angle in [0, pi/2]. The index step is 512 raw units (1/128 radian).
int32_t QuarterSine(int32_t const angle) {
    int const index = angle >> 9;
    if (index > kTableSize - 2) {
        return 0x10000;
    }
    return Interpolate(l_vSinLookup, index, (angle & 511) << 7);
}

// The angle reduced into [0, 2 pi). The whole turns come from a 64-bit 16.16 division, so
// every 32-bit angle, negative ones included, reduces without overflow.
int32_t ReduceAngle(Fixed const angle) {
    int32_t const turns = (angle / kTwoPi).Raw() >> 16;
    int32_t rest = WrapToInt32(angle.Raw() - static_cast<int64_t>(turns) * kTwoPi.Raw());
    if (rest < 0) {
        rest += kTwoPi.Raw();
    }
    return rest;
}

}  // namespace

Fixed Sin(Fixed const angle) {
    int32_t const r = ReduceAngle(angle);
    if (r <= kPi.Raw()) {
        int32_t const quarter = r <= kHalfPi.Raw() ? r : kPi.Raw() - r;
        return Fixed::FromRaw(QuarterSine(quarter));
    }
    int32_t const quarter = r <= kThreeHalfPi.Raw() ? r - kPi.Raw() : kTwoPi.Raw() - r;
    return Fixed::FromRaw(-QuarterSine(quarter));
}

Fixed Cos(Fixed const angle) {
    int32_t const r = ReduceAngle(angle);
    if (r <= kHalfPi.Raw()) {
        return Fixed::FromRaw(QuarterSine(kHalfPi.Raw() - r));
    }
    if (r <= kPi.Raw()) {
        return Fixed::FromRaw(-QuarterSine(r - kHalfPi.Raw()));
    }
    if (r <= kThreeHalfPi.Raw()) {
        return Fixed::FromRaw(-QuarterSine(kThreeHalfPi.Raw() - r));
    }
    return Fixed::FromRaw(QuarterSine(r - kThreeHalfPi.Raw()));
}

Fixed ASin(Fixed const value) {
    // Position in the table as a 16.16 number from 0 to 201.0.
    Fixed const position = ((value + 1) / 2) * 201;
    int32_t const index = position.Raw() >> 16;
    if (index > kTableSize - 2) {
        return Fixed::FromRaw(l_vAsinLookup[kTableSize - 1]);
    }
    if (index < 0) {
        return Fixed::FromRaw(l_vAsinLookup[0]);
    }
    return Fixed::FromRaw(Interpolate(l_vAsinLookup, index, position.Raw() - (index << 16)));
}

Fixed ACos(Fixed const value) {
    return kHalfPi - ASin(value);
}

Fixed ATan2(Fixed const y, Fixed const x) {
    // The floor keeps the division defined at the origin.
    constexpr Fixed kMinLength = Fixed::FromRaw(66);
    Fixed length = (x * x + y * y).Sqrt();
    if (length < kMinLength) {
        length = kMinLength;
    }
    Fixed const sine = ASin(y / length);
    return x > 0 ? sine : kPi - sine;
}

Fixed SinDeg(Fixed const degrees) {
    return Sin((degrees / 180) * kPi);
}

Fixed CosDeg(Fixed const degrees) {
    return Cos((degrees / 180) * kPi);
}

}  // namespace math
