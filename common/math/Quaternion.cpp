// Quaternion products, conversions and spherical interpolation.
#include "math/Quaternion.h"

#include "math/Trig.h"

namespace math {

namespace {

constexpr Fixed kHalf = Fixed::FromRaw(0x8000);

// Below this 1.0 - dot (raw), the rotations are too close for the arc: plain blending.
constexpr Fixed kLinearLimit = Fixed::FromRaw(66);

Quaternion Scaled(Quaternion const& q, Fixed s) {
    return {q.w * s, q.x * s, q.y * s, q.z * s};
}

}  // namespace

Quaternion::Quaternion(Fixed fFirst, Fixed fSecond, Fixed fThird) {
    // Half angles by an arithmetic shift (rounding toward minus infinity).
    const Fixed fHalf1 = Fixed::FromRaw(fFirst.Raw() >> 1);
    const Fixed fHalf2 = Fixed::FromRaw(fSecond.Raw() >> 1);
    const Fixed fHalf3 = Fixed::FromRaw(fThird.Raw() >> 1);
    const Fixed c1 = Cos(fHalf1);
    const Fixed s1 = Sin(fHalf1);
    const Fixed c2 = Cos(fHalf2);
    const Fixed s2 = Sin(fHalf2);
    const Fixed c3 = Cos(fHalf3);
    const Fixed s3 = Sin(fHalf3);
    w = c2 * (c1 * c3) - s2 * (s1 * s3);
    x = c2 * (s1 * s3) + s2 * (c1 * c3);
    y = c2 * (s1 * c3) + s2 * (c1 * s3);
    z = c2 * (c1 * s3) - s2 * (s1 * c3);
}

Quaternion::Quaternion(Vec3D const& axis, Fixed fAngle) {
    const Fixed fHalf = fAngle / 2;
    const Fixed s = Sin(fHalf);
    w = Cos(fHalf);
    x = s * axis.x;
    y = s * axis.y;
    z = s * axis.z;
}

// From the largest of the trace and the three diagonal differences, for precision.
Quaternion::Quaternion(Matrix33 const& m) {
    const Fixed aCandidates[4] = {m[0] + m[4] + m[8], m[0] - m[4] - m[8], m[4] - m[0] - m[8],
                                  m[8] - m[0] - m[4]};
    int iLargest = 0;
    for (int i = 1; i < 4; ++i) {
        if (aCandidates[i] > aCandidates[iLargest]) {
            iLargest = i;
        }
    }
    const Fixed e = Fixed::FromRaw(Sqrt(aCandidates[iLargest] + 1).Raw() >> 1);
    const Fixed f = Fixed::FromRaw(0x4000) / e;  // 0.25 / e
    switch (iLargest) {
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
    const Fixed fLength = Sqrt(x * x + y * y + z * z + w * w);
    w /= fLength;
    x /= fLength;
    y /= fLength;
    z /= fLength;
}

// The Hamilton product this x o with eight multiplications instead of sixteen.
Quaternion Quaternion::operator*(Quaternion const& o) const {
    const Fixed l = (z + y) * (o.w - o.x);
    const Fixed m = (w - y) * (o.z + o.w);
    const Fixed n = (y + w) * (o.w - o.z);
    const Fixed r = (x + z) * (o.x + o.y);
    const Fixed t = (o.x - o.y) * (x - z);
    return {(z - y) * (o.y - o.z) + (n + m - r - t) * kHalf,
            (x + w) * (o.x + o.w) - (r + t + n + m) * kHalf,
            (w - x) * (o.y + o.z) + (r + n - t - m) * kHalf, l + (r + m - t - n) * kHalf};
}

Matrix33 Quaternion::ToMatrix33() const {
    // Each doubled product is the product with a doubled factor.
    const Fixed x2 = x + x;
    const Fixed y2 = y + y;
    const Fixed z2 = z + z;
    const Fixed xx = x2 * x;
    const Fixed yy = y2 * y;
    const Fixed zz = z2 * z;
    const Fixed xy = x2 * y;
    const Fixed xz = x2 * z;
    const Fixed yz = y2 * z;
    const Fixed wx = x2 * w;
    const Fixed wy = y2 * w;
    const Fixed wz = z2 * w;
    return {{Fixed(1) - yy - zz, xy + wz, xz - wy, xy - wz, Fixed(1) - xx - zz, yz + wx, xz + wy,
             yz - wx, Fixed(1) - xx - yy}};
}

Quaternion::operator Matrix33() const {
    const Matrix33 m = ToMatrix33();
    return {{m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}};
}

Quaternion Quaternion::SlerpTo(Quaternion const& target, Fixed t, bool bShortest) const {
    Fixed fDot = x * target.x + y * target.y + z * target.z + w * target.w;
    Quaternion end = target;
    if (bShortest && fDot < 0) {
        fDot = -fDot;
        end = {-end.w, -end.x, -end.y, -end.z};
    }
    Fixed fStartWeight = Fixed(1) - t;
    Fixed fEndWeight = t;
    if (Fixed(1) - fDot > kLinearLimit) {
        // The arc angle from the tables; near a half turn its sine vanishes and the arc is
        // not defined, so the plain blend stays.
        const Fixed fAngle = ACos(fDot);
        const Fixed fSine = Sin(fAngle);
        if (fSine > kLinearLimit) {
            fStartWeight = Sin((Fixed(1) - t) * fAngle) / fSine;
            fEndWeight = Sin(t * fAngle) / fSine;
        }
    }
    Quaternion result = Scaled(*this, fStartWeight) + Scaled(end, fEndWeight);
    result.Normalize();
    return result;
}

}  // namespace math
