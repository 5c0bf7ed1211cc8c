// Signed 16.16 fixed-point number, the number format of all geometry, time and colour
// arithmetic (and of OpenGL ES's fixed-point entry points).
#pragma once

#include <cstdint>
#include <type_traits>

namespace math {

// Wrapping helpers: the device's arithmetic wraps in 32 bits. Doing it in unsigned keeps the
// host build free of signed-overflow undefined behaviour.
constexpr int32_t WrapToInt32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr int32_t WrappingMul(int32_t a, int32_t b) {
    return WrapToInt32(static_cast<int64_t>(a) * b);
}

// Arithmetic shift left without the undefined behaviour of shifting a negative value.
constexpr int32_t ShiftLeft(int32_t value, int bits) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) << bits);
}

// 64-bit quotient truncated toward zero, then truncated to 32 bits. A zero divisor saturates
// (largest magnitude with the dividend's sign, 0 for 0 / 0) instead of trapping.
constexpr int32_t DivideRaw(int64_t numerator, int32_t divisor) {
    if (divisor == 0) {
        return numerator > 0 ? INT32_MAX : (numerator < 0 ? INT32_MIN : 0);
    }
    return WrapToInt32(numerator / divisor);
}

class Fixed {
public:
    constexpr Fixed() = default;

    // The constructors from numbers are implicit: a Fixed behaves like a number, so 2 and 0.5
    // may stand where a Fixed is expected. Raw 16.16 values go through FromRaw.

    // Whole numbers: n << 16, truncated to 32 bits.
    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    constexpr Fixed(T value) : m_iValue(static_cast<int32_t>(static_cast<uint32_t>(value) << 16)) {}

    // f x 65536 rounded half away from zero in single precision.
    constexpr Fixed(float value) : m_iValue(FloatToRaw(value)) {}
    constexpr Fixed(double value) : Fixed(static_cast<float>(value)) {}

    static constexpr Fixed FromRaw(int32_t raw) {
        Fixed f;
        f.m_iValue = raw;
        return f;
    }

    constexpr int32_t Raw() const { return m_iValue; }
    constexpr void SetRaw(int32_t raw) { m_iValue = raw; }

    // Integer part, rounding toward minus infinity.
    constexpr int ToInt() const { return m_iValue >> 16; }
    constexpr float ToFloat() const { return static_cast<float>(m_iValue) / 65536.0f; }
    constexpr explicit operator int() const { return ToInt(); }
    constexpr explicit operator float() const { return ToFloat(); }

    // The library's square root: exact only at powers of four, larger elsewhere (see Fixed.cpp).
    Fixed Sqrt() const;

    constexpr Fixed operator+() const { return *this; }
    constexpr Fixed operator-() const { return FromRaw(WrappingSub(0, m_iValue)); }

    friend constexpr Fixed operator+(Fixed a, Fixed b) {
        return FromRaw(WrappingAdd(a.m_iValue, b.m_iValue));
    }
    friend constexpr Fixed operator-(Fixed a, Fixed b) {
        return FromRaw(WrappingSub(a.m_iValue, b.m_iValue));
    }
    // 64-bit product shifted right by 16 (toward minus infinity), truncated to 32 bits.
    friend constexpr Fixed operator*(Fixed a, Fixed b) {
        return FromRaw(WrapToInt32((static_cast<int64_t>(a.m_iValue) * b.m_iValue) >> 16));
    }
    // Dividend widened to 64 bits and scaled by 65536, divided truncating toward zero.
    friend constexpr Fixed operator/(Fixed a, Fixed b) {
        return FromRaw(DivideRaw(static_cast<int64_t>(a.m_iValue) * 65536, b.m_iValue));
    }

    constexpr Fixed& operator+=(Fixed b) { return *this = *this + b; }
    constexpr Fixed& operator-=(Fixed b) { return *this = *this - b; }
    constexpr Fixed& operator*=(Fixed b) { return *this = *this * b; }
    constexpr Fixed& operator/=(Fixed b) { return *this = *this / b; }

    friend constexpr bool operator==(Fixed a, Fixed b) { return a.m_iValue == b.m_iValue; }
    friend constexpr bool operator!=(Fixed a, Fixed b) { return a.m_iValue != b.m_iValue; }
    friend constexpr bool operator<(Fixed a, Fixed b) { return a.m_iValue < b.m_iValue; }
    friend constexpr bool operator<=(Fixed a, Fixed b) { return a.m_iValue <= b.m_iValue; }
    friend constexpr bool operator>(Fixed a, Fixed b) { return a.m_iValue > b.m_iValue; }
    friend constexpr bool operator>=(Fixed a, Fixed b) { return a.m_iValue >= b.m_iValue; }

private:
    // Out-of-range values and NaN give what the device's float conversion gives: saturation,
    // and 0 for NaN.
    static constexpr int32_t FloatToRaw(float value) {
        float const scaled = value > 0.0f ? value * 65536.0f + 0.5f : value * 65536.0f - 0.5f;
        if (scaled != scaled) {
            return 0;
        }
        if (scaled >= 2147483648.0f) {
            return INT32_MAX;
        }
        if (scaled <= -2147483648.0f) {
            return INT32_MIN;
        }
        return static_cast<int32_t>(scaled);
    }

    int32_t m_iValue = 0;
};

static_assert(sizeof(Fixed) == 4, "a Fixed is stored as one 32-bit word");
static_assert(std::is_trivially_copyable_v<Fixed>, "Fixed is copied byte by byte by the lists");

Fixed Sqrt(Fixed value);

// Header constants; each including module has its own copy and nothing reads them.
static constexpr Fixed FIXED_ONE = Fixed::FromRaw(0x10000);
static constexpr Fixed FIXED_HALF = Fixed::FromRaw(0x800);  // 1/32, not one half
static constexpr Fixed FIXED_DOUBLE_EPSILON = Fixed::FromRaw(8);
static constexpr Fixed FIXED_MAX = Fixed::FromRaw(0x7FFFFFFF);

}  // namespace math
