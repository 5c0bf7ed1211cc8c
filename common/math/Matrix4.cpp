// Products, inverse and builders of the 4x4 fixed-point transform.
#include "math/Matrix4.h"

#include <cmath>

#include "math/Trig.h"

namespace math {

namespace {

// Element (r, c) of a x b: four separate 16.16 products, sums wrapping.
Fixed ProductElement(Fixed const* a, Fixed const* b, int r, int c) {
    return a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] + a[8 + r] * b[4 * c + 2] +
           a[12 + r] * b[4 * c + 3];
}

// The look-at builders normalise with a length taken in single-precision floating point,
// rounded to 16.16, and the vector division (a multiplication by the truncated reciprocal).
Vec3D FloatNormalized(Vec3D const& v) {
    const float fX = v.x.ToFloat();
    const float fY = v.y.ToFloat();
    const float fZ = v.z.ToFloat();
    return v / Fixed(std::sqrt(fX * fX + fY * fY + fZ * fZ));
}

// Rows side, up and -forward, then the eye moved to the origin.
Matrix4 LookAtFromAxes(Vec3D const& side, Vec3D const& up, Vec3D const& forward, Vec3D const& eye) {
    Matrix4 m;
    m[0] = side.x;
    m[4] = side.y;
    m[8] = side.z;
    m[1] = up.x;
    m[5] = up.y;
    m[9] = up.z;
    m[2] = -forward.x;
    m[6] = -forward.y;
    m[10] = -forward.z;
    return m * Matrix4::TranslationMatrix(-eye);
}

Matrix4 ZeroMatrix() {
    return Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

void Matrix4::SetMatrix(Fixed const* pElements) {
    for (int i = 0; i < 16; ++i) {
        m_aElements[i] = pElements[i];
    }
}

void Matrix4::SetMatrix(Matrix4 const& other) {
    *this = other;
}

void Matrix4::SetIdentity() {
    *this = IDENTITY;
}

void Matrix4::SetTranslation(Fixed fX, Fixed fY, Fixed fZ) {
    m_aElements[12] = fX;
    m_aElements[13] = fY;
    m_aElements[14] = fZ;
}

void Matrix4::SetTranslation(Vec3D const& v) {
    SetTranslation(v.x, v.y, v.z);
}

void Matrix4::Translate(Fixed fX, Fixed fY, Fixed fZ) {
    m_aElements[12] += fX;
    m_aElements[13] += fY;
    m_aElements[14] += fZ;
}

void Matrix4::Translate(Vec3D const& v) {
    Translate(v.x, v.y, v.z);
}

void Matrix4::AsFloatArray(float* pOut) const {
    if (pOut == nullptr) {
        return;
    }
    for (int i = 0; i < 16; ++i) {
        pOut[i] = m_aElements[i].ToFloat();
    }
}

Matrix4 Matrix4::operator*(Matrix4 const& other) const {
    Fixed const* a = m_aElements;
    Fixed const* b = other.m_aElements;
    return Matrix4(
        ProductElement(a, b, 0, 0), ProductElement(a, b, 1, 0), ProductElement(a, b, 2, 0),
        ProductElement(a, b, 3, 0), ProductElement(a, b, 0, 1), ProductElement(a, b, 1, 1),
        ProductElement(a, b, 2, 1), ProductElement(a, b, 3, 1), ProductElement(a, b, 0, 2),
        ProductElement(a, b, 1, 2), ProductElement(a, b, 2, 2), ProductElement(a, b, 3, 2),
        ProductElement(a, b, 0, 3), ProductElement(a, b, 1, 3), ProductElement(a, b, 2, 3),
        ProductElement(a, b, 3, 3));
}

bool Matrix4::operator==(Matrix4 const& other) const {
    for (int i = 0; i < 16; ++i) {
        if (m_aElements[i] != other.m_aElements[i]) {
            return false;
        }
    }
    return true;
}

Vec3D Matrix4::TransformPoint(Vec3D const& p) const {
    return TransformVector(p) + Vec3D(m_aElements[12], m_aElements[13], m_aElements[14]);
}

Vec3D Matrix4::TransformVector(Vec3D const& v) const {
    Fixed const* e = m_aElements;
    return {e[0] * v.x + e[4] * v.y + e[8] * v.z, e[1] * v.x + e[5] * v.y + e[9] * v.z,
            e[2] * v.x + e[6] * v.y + e[10] * v.z};
}

Matrix4 Matrix4::GetTranspose() const {
    Matrix4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m.m_aElements[4 * c + r] = m_aElements[4 * r + c];
        }
    }
    return m;
}

void Matrix4::Transpose() {
    *this = GetTranspose();
}

// Affine inverse that keeps the positive and negative terms of the determinant apart to judge
// its precision.
Matrix4 Matrix4::GetInverse() const {
    Fixed const* e = m_aElements;
    const Fixed aTerms[6] = {(e[0] * e[5]) * e[10],    (e[4] * e[9]) * e[2],
                             (e[8] * e[1]) * e[6],     (-(e[5] * e[8])) * e[2],
                             (-(e[4] * e[1])) * e[10], (-(e[0] * e[9])) * e[6]};
    Fixed fPositive = 0;
    Fixed fNegative = 0;
    for (Fixed const fTerm : aTerms) {
        if (fTerm >= 0) {
            fPositive += fTerm;
        } else {
            fNegative += fTerm;
        }
    }
    const Fixed fDeterminant = fPositive + fNegative;
    if (fDeterminant == 0) {
        return *this;
    }
    // A negative ratio can only come from an overflow (of the division or of the absolute
    // value); every other non-zero determinant passes.
    Fixed fRatio = fDeterminant / (fPositive - fNegative);
    if (fRatio < 0) {
        fRatio = -fRatio;
    }
    if (fRatio < 0) {
        return *this;
    }

    const Fixed r = Fixed(1) / fDeterminant;
    Matrix4 m;
    m[0] = (e[5] * e[10] - e[9] * e[6]) * r;
    m[1] = (e[9] * e[2] - e[10] * e[1]) * r;
    m[2] = (e[1] * e[6] - e[5] * e[2]) * r;
    m[4] = (e[8] * e[6] - e[4] * e[10]) * r;
    m[5] = (e[0] * e[10] - e[8] * e[2]) * r;
    m[6] = (e[4] * e[2] - e[0] * e[6]) * r;
    m[8] = (e[4] * e[9] - e[8] * e[5]) * r;
    m[9] = (e[8] * e[1] - e[0] * e[9]) * r;
    m[10] = (e[0] * e[5] - e[4] * e[1]) * r;
    m[12] = -(m[0] * e[12] + m[4] * e[13] + m[8] * e[14]);
    m[13] = -(m[1] * e[12] + m[5] * e[13] + m[9] * e[14]);
    m[14] = -(m[2] * e[12] + m[6] * e[13] + m[10] * e[14]);
    m[3] = m[7] = m[11] = 0;
    m[15] = 1;
    return m;
}

void Matrix4::Inverse() {
    *this = GetInverse();
}

Matrix4 Matrix4::TranslationMatrix(Fixed fX, Fixed fY, Fixed fZ) {
    Matrix4 m;
    m.SetTranslation(fX, fY, fZ);
    return m;
}

Matrix4 Matrix4::TranslationMatrix(Vec3D const& v) {
    return TranslationMatrix(v.x, v.y, v.z);
}

Matrix4 Matrix4::ScaleMatrix(Fixed fX, Fixed fY, Fixed fZ) {
    Matrix4 m;
    m[0] = fX;
    m[5] = fY;
    m[10] = fZ;
    return m;
}

Matrix4 Matrix4::RotateXMatrix(Fixed fAngle) {
    const Fixed c = Cos(fAngle);
    const Fixed s = Sin(fAngle);
    Matrix4 m;
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
    return m;
}

Matrix4 Matrix4::RotateYMatrix(Fixed fAngle) {
    const Fixed c = Cos(fAngle);
    const Fixed s = Sin(fAngle);
    Matrix4 m;
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
    return m;
}

Matrix4 Matrix4::RotateZMatrix(Fixed fAngle) {
    const Fixed c = Cos(fAngle);
    const Fixed s = Sin(fAngle);
    Matrix4 m;
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    return m;
}

Matrix4 Matrix4::RotateAxisMatrix(Vec3D const& axis, Fixed fAngle) {
    const Fixed c = Cos(fAngle);
    const Fixed s = Sin(fAngle);
    const Fixed t = Fixed(1) - c;
    const Fixed x = axis.x;
    const Fixed y = axis.y;
    const Fixed z = axis.z;
    const Fixed fTX = t * x;
    const Fixed fTY = t * y;
    Matrix4 m;
    m[0] = c + (x * x) * t;
    m[5] = c + (y * y) * t;
    m[10] = c + (z * z) * t;
    m[1] = y * fTX + s * z;
    m[4] = y * fTX - s * z;
    m[2] = z * fTX - s * y;
    m[8] = z * fTX + s * y;
    m[6] = z * fTY + s * x;
    m[9] = z * fTY - s * x;
    return m;
}

Matrix4 Matrix4::PerspectiveMatrixRHS(Fixed fFovY, Fixed fAspect, Fixed fNear, Fixed fFar,
                                      bool bRotate) {
    if (bRotate) {
        fAspect = Fixed(1) / fAspect;
    }
    const Fixed fHalf = fFovY * Fixed::FromRaw(0x8000);
    const Fixed fCotangent = Fixed(1) / (Sin(fHalf) / Cos(fHalf));
    const Fixed k = Fixed(1) / (fNear - fFar);
    Matrix4 m = ZeroMatrix();
    m[0] = fCotangent / fAspect;
    m[5] = fCotangent;
    m[10] = (fFar + fNear) * k;
    m[11] = -1;
    m[14] = ((Fixed(2) * fFar) * fNear) * k;
    // The perspective form turns by -102943, one less than the orthographic form's quarter.
    return bRotate ? m * RotateZMatrix(Fixed::FromRaw(-102943)) : m;
}

Matrix4 Matrix4::PerspectiveMatrixLHS(Fixed fFovY, Fixed fAspect, Fixed fNear, Fixed fFar,
                                      bool bRotate) {
    const Fixed fTangent(std::tan(fFovY.ToFloat() * 0.5f));
    const Fixed fTwoNear = Fixed(2) * fNear;
    const Fixed fHeight = fTwoNear * fTangent;
    const Fixed k = Fixed(1) / (fNear - fFar);
    Matrix4 m = ZeroMatrix();
    if (bRotate) {
        m[1] = fTwoNear / (fHeight / fAspect);
        m[4] = -fTwoNear / fHeight;
    } else {
        m[0] = fTwoNear / (fHeight * fAspect);
        m[5] = fTwoNear / fHeight;
    }
    m[10] = -((fFar + fNear) * k);
    m[11] = 1;
    m[14] = (fFar * k) * fTwoNear;
    return m;
}

// Unlike the classic OpenGL matrix, e10 is +2 / (far - near).
Matrix4 Matrix4::OrthographicMatrix(Fixed fLeft, Fixed fRight, Fixed fBottom, Fixed fTop,
                                    Fixed fNear, Fixed fFar, bool bRotate) {
    const Fixed fWidth = fRight - fLeft;
    const Fixed fHeight = fTop - fBottom;
    const Fixed fDepth = fFar - fNear;
    Matrix4 m;
    m[0] = Fixed(2) / fWidth;
    m[5] = Fixed(2) / fHeight;
    m[10] = Fixed(2) / fDepth;
    m[12] = -(fLeft + fRight) / fWidth;
    m[13] = -(fTop + fBottom) / fHeight;
    m[14] = -(fFar + fNear) / fDepth;
    return bRotate ? RotateZMatrix(-kHalfPi) * m : m;
}

Matrix4 Matrix4::LookAtMatrixRHS(Vec3D const& eye, Vec3D const& target, Vec3D const& up) {
    const Vec3D forward = FloatNormalized(target - eye);
    const Vec3D s = FloatNormalized(up.CrossProduct(forward));
    const Vec3D u = FloatNormalized(forward.CrossProduct(s));
    const Vec3D side = forward.CrossProduct(u);
    return LookAtFromAxes(side, side.CrossProduct(forward), forward, eye);
}

Matrix4 Matrix4::LookAtMatrixLHS(Vec3D const& eye, Vec3D const& target, Vec3D const& up) {
    const Vec3D forward = FloatNormalized(eye - target);
    const Vec3D side = forward.CrossProduct(FloatNormalized(up));
    return LookAtFromAxes(side, side.CrossProduct(forward), forward, eye);
}

}  // namespace math
