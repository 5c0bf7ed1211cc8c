// 3D vector of 16.16 numbers: world positions, offsets and directions.
#pragma once

#include "math/Fixed.h"
#include "math/Vec2D.h"

namespace math {

struct Vec3D {
    Fixed x;
    Fixed y;
    Fixed z;

    constexpr Vec3D() = default;
    constexpr Vec3D(Fixed x, Fixed y, Fixed z) : x(x), y(y), z(z) {}

    static Vec3D const ZERO;
    static Vec3D const XAXIS;
    static Vec3D const YAXIS;
    static Vec3D const ZAXIS;

    constexpr Vec3D operator+(Vec3D const& b) const { return {x + b.x, y + b.y, z + b.z}; }
    constexpr Vec3D operator-(Vec3D const& b) const { return {x - b.x, y - b.y, z - b.z}; }
    constexpr Vec3D operator-() const { return {-x, -y, -z}; }
    constexpr Vec3D& operator+=(Vec3D const& b) { return *this = *this + b; }
    constexpr Vec3D& operator-=(Vec3D const& b) { return *this = *this - b; }

    // A 2D vector acts on x and y only; the difference drops z.
    constexpr Vec3D& operator+=(Vec2D const& w) {
        x += w.x;
        y += w.y;
        return *this;
    }
    constexpr Vec2D operator-(Vec2D const& w) const { return {x - w.x, y - w.y}; }

    constexpr Vec3D operator*(Fixed s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3D& operator*=(Fixed s) { return *this = *this * s; }
    // Component-wise product.
    constexpr Vec3D operator*(Vec3D const& b) const { return {x * b.x, y * b.y, z * b.z}; }
    // One reciprocal (1.0 / s, truncated) multiplied in, not a division per component.
    constexpr Vec3D operator/(Fixed s) const { return *this * (Fixed(1) / s); }
    constexpr Vec3D& operator/=(Fixed s) { return *this = *this / s; }

    constexpr bool operator==(Vec3D const& b) const { return x == b.x && y == b.y && z == b.z; }
    constexpr bool operator!=(Vec3D const& b) const { return !(*this == b); }

    constexpr Fixed DotProduct(Vec3D const& b) const { return x * b.x + y * b.y + z * b.z; }
    constexpr Vec3D CrossProduct(Vec3D const& b) const {
        return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
    }
    constexpr Fixed LengthSquared() const { return x * x + y * y + z * z; }
    // Sum of the squared integer parts, a plain int.
    constexpr int IntLengthSquared() const {
        return WrappingAdd(
            WrappingAdd(WrappingMul(x.ToInt(), x.ToInt()), WrappingMul(y.ToInt(), y.ToInt())),
            WrappingMul(z.ToInt(), z.ToInt()));
    }

    // Components reduced to 1/16 units before squaring; valid below about 1672.0 per axis.
    Fixed Length() const;
    int IntLength() const;
    // Returns the length before scaling; a zero length leaves the vector unchanged.
    Fixed Normalize();
    Vec3D Unit() const;
    void Interpolate(Vec3D const& a, Vec3D const& b, Fixed t);
};

constexpr Vec3D operator*(Fixed s, Vec3D const& v) {
    return v * s;
}

inline constexpr Vec3D Vec3D::ZERO{0, 0, 0};
inline constexpr Vec3D Vec3D::XAXIS{1, 0, 0};
inline constexpr Vec3D Vec3D::YAXIS{0, 1, 0};
inline constexpr Vec3D Vec3D::ZAXIS{0, 0, 1};

}  // namespace math
