// 2D vector of 16.16 numbers: screen positions, offsets, sizes and directions.
#pragma once

#include "math/Fixed.h"

namespace math {

struct Vec2D {
    Fixed x;
    Fixed y;

    constexpr Vec2D() = default;
    constexpr Vec2D(Fixed x, Fixed y) : x(x), y(y) {}

    static Vec2D const ZERO;
    static Vec2D const XAXIS;
    static Vec2D const YAXIS;

    constexpr Vec2D operator+(Vec2D const& b) const { return {x + b.x, y + b.y}; }
    constexpr Vec2D operator-(Vec2D const& b) const { return {x - b.x, y - b.y}; }
    constexpr Vec2D operator-() const { return {-x, -y}; }
    constexpr Vec2D& operator+=(Vec2D const& b) { return *this = *this + b; }
    constexpr Vec2D& operator-=(Vec2D const& b) { return *this = *this - b; }

    constexpr Vec2D operator*(Fixed s) const { return {x * s, y * s}; }
    constexpr Vec2D& operator*=(Fixed s) { return *this = *this * s; }
    // One reciprocal (1.0 / s, truncated) multiplied in, not a division per component.
    constexpr Vec2D operator/(Fixed s) const { return *this * (Fixed(1) / s); }
    constexpr Vec2D& operator/=(Fixed s) { return *this = *this / s; }

    constexpr bool operator==(Vec2D const& b) const { return x == b.x && y == b.y; }
    constexpr bool operator!=(Vec2D const& b) const { return !(*this == b); }

    constexpr Fixed DotProduct(Vec2D const& b) const { return x * b.x + y * b.y; }

    // Components reduced to 1/16 units before squaring; valid below about 2048.0 per axis.
    Fixed Length() const;
    int IntLength() const;
    void Normalize();
    Vec2D Unit() const;
    void Interpolate(Vec2D const& a, Vec2D const& b, Fixed t);
};

constexpr Vec2D operator*(Fixed s, Vec2D const& v) {
    return v * s;
}

inline constexpr Vec2D Vec2D::ZERO{0, 0};
inline constexpr Vec2D Vec2D::XAXIS{1, 0};
inline constexpr Vec2D Vec2D::YAXIS{0, 1};

}  // namespace math
