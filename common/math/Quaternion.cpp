// Quaternion products, conversions and spherical interpolation.
#include "math/Quaternion.h"

#include "math/Trig.h"

namespace math {

namespace {

constexpr Fixed kHalf = Fixed::FromRaw(0x8000);

// Below this 1.0 - dot (raw), the rotations are too close for the arc: plain blending.
constexpr Fixed kLinearLimit = Fixed::FromRaw(66);

Quaternion Scaled(Quaternion const& q, Fixed const s) {
    return {q.w * s, q.x * s, q.y * s, q.z * s};
}

}  // namespace

Quaternion::Quaternion(Fixed const first, Fixed const second, Fixed const third) {
    // Half angles by an arithmetic shift (rounding toward minus infinity).
    Fixed const half1 = Fixed::FromRaw(first.Raw() >> 1);
    Fixed const half2 = Fixed::FromRaw(second.Raw() >> 1);
    Fixed const half3 = Fixed::FromRaw(third.Raw() >> 1);
    Fixed const c1 = Cos(half1);
    Fixed const s1 = Sin(half1);
    Fixed const c2 = Cos(half2);
    Fixed const s2 = Sin(half2);
    Fixed const c3 = Cos(half3);
    Fixed const s3 = Sin(half3);
    w = c2 * (c1 * c3) - s2 * (s1 * s3);
    x = c2 * (s1 * s3) + s2 * (c1 * c3);
    y = c2 * (s1 * c3) + s2 * (c1 * s3);
    z = c2 * (c1 * s3) - s2 * (s1 * c3);
}

Quaternion::Quaternion(Vec3D const& axis, Fixed const angle) {
    Fixed const half = angle / 2;
    Fixed const s = Sin(half);
    w = Cos(half);
    x = s * axis.x;
    y = s * axis.y;
    z = s * axis.z;
}

// From the largest of the trace and the three diagonal differences, for precision.
Quaternion::Quaternion(Matrix33 const& m) {
    Fixed const candidates[4] = {m[0] + m[4] + m[8], m[0] - m[4] - m[8], m[4] - m[0] - m[8],
                                 m[8] - m[0] - m[4]};
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        if (candidates[i] > candidates[largest]) {
            largest = i;
        }
    }
    Fixed const e = Fixed::FromRaw(Sqrt(candidates[largest] + 1).Raw() >> 1);
    Fixed const f = Fixed::FromRaw(0x4000) / e;  // 0.25 / e
    switch (largest) {
        case 0:
            *this = {e, f * (m[5] - m[7]), f * (m[6] - m[2]), f * (m[1] - m[3])};
            break;
        case 1:
            *this = {f * (m[5] - m[7]), e, f * (m[1] + m[3]), f * (m[2] + m[6])};
            break;
        case 2:
            *this = {f * (m[6] - m[2]), f * (m[1] + m[3]), e, f * (m[5] + m[7])};
            break;
        default:
            *this = {f * (m[1] - m[3]), f * (m[2] + m[6]), f * (m[5] + m[7]), e};
            break;
    }
}

void Quaternion::Normalize() {
    Fixed const length = Sqrt(x * x + y * y + z * z + w * w);
    w /= length;
    x /= length;
    y /= length;
    z /= length;
}

// The Hamilton product this x o with eight multiplications instead of sixteen.
Quaternion Quaternion::operator*(Quaternion const& o) const {
    Fixed const l = (z + y) * (o.w - o.x);
    Fixed const m = (w - y) * (o.z + o.w);
    Fixed const n = (y + w) * (o.w - o.z);
    Fixed const r = (x + z) * (o.x + o.y);
    Fixed const t = (o.x - o.y) * (x - z);
    return {(z - y) * (o.y - o.z) + (n + m - r - t) * kHalf,
            (x + w) * (o.x + o.w) - (r + t + n + m) * kHalf,
            (w - x) * (o.y + o.z) + (r + n - t - m) * kHalf, l + (r + m - t - n) * kHalf};
}

Matrix33 Quaternion::ToMatrix33() const {
    // Each doubled product is the product with a doubled factor.
    Fixed const x2 = x + x;
    Fixed const y2 = y + y;
    Fixed const z2 = z + z;
    Fixed const xx = x2 * x;
    Fixed const yy = y2 * y;
    Fixed const zz = z2 * z;
    Fixed const xy = x2 * y;
    Fixed const xz = x2 * z;
    Fixed const yz = y2 * z;
    Fixed const wx = x2 * w;
    Fixed const wy = y2 * w;
    Fixed const wz = z2 * w;
    return {{Fixed(1) - yy - zz, xy + wz, xz - wy, xy - wz, Fixed(1) - xx - zz, yz + wx, xz + wy,
             yz - wx, Fixed(1) - xx - yy}};
}

Quaternion::operator Matrix33() const {
    Matrix33 const m = ToMatrix33();
    return {{m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}};
}

Quaternion Quaternion::SlerpTo(Quaternion const& target, Fixed const t, bool const shortest) const {
    Fixed dot = x * target.x + y * target.y + z * target.z + w * target.w;
    Quaternion end = target;
    if (shortest && dot < 0) {
        dot = -dot;
        end = {-end.w, -end.x, -end.y, -end.z};
    }
    Fixed startWeight = Fixed(1) - t;
    Fixed endWeight = t;
    if (Fixed(1) - dot > kLinearLimit) {
        // The arc angle from the tables; near a half turn its sine vanishes and the arc is
        // not defined, so the plain blend stays.
        Fixed const angle = ACos(dot);
        Fixed const sine = Sin(angle);
        if (sine > kLinearLimit) {
            startWeight = Sin((Fixed(1) - t) * angle) / sine;
            endWeight = Sin(t * angle) / sine;
        }
    }
    Quaternion result = Scaled(*this, startWeight) + Scaled(end, endWeight);
    result.Normalize();
    return result;
}

}  // namespace math
