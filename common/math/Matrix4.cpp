// Products, inverse and builders of the 4x4 fixed-point transform.
#include "math/Matrix4.h"

#include <cmath>

#include "math/Trig.h"

namespace math {

namespace {

// Element (r, c) of a x b: four separate 16.16 products, sums wrapping.
Fixed ProductElement(Fixed const* const a, Fixed const* const b, int const r, int const c) {
    // Row r of a (a[r], a[4 + r], a[8 + r], a[12 + r]) times column c of b (b[4c] to b[4c + 3]).
    return a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] + a[8 + r] * b[4 * c + 2] +
           a[12 + r] * b[4 * c + 3];
}

// The look-at builders normalise with a length taken in single-precision floating point,
// rounded to 16.16, and the vector division (a multiplication by the truncated reciprocal).
Vec3D FloatNormalized(Vec3D const& v) {
    float const x = v.x.ToFloat();
    float const y = v.y.ToFloat();
    float const z = v.z.ToFloat();
    // The squares and their sum are formed in float, so components above about 181 do not overflow
    // as 16.16 products would.
    return v / Fixed(std::sqrt(x * x + y * y + z * z));
}

// Rows side, up and -forward, then the eye moved to the origin.
Matrix4 LookAtFromAxes(Vec3D const& side, Vec3D const& up, Vec3D const& forward, Vec3D const& eye) {
    // Starts as the identity, so the translation column and the bottom row stay (0, 0, 0, 1);
    // m[0], m[4] and m[8] form row 0.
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
    // The translation on the right acts first, so the eye is subtracted from each point before the
    // axes are applied.
    return m * Matrix4::TranslationMatrix(-eye);
}

Matrix4 ZeroMatrix() {
    // The default constructor gives the identity, and the projections need e15 = 0.
    return Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

void Matrix4::SetMatrix(Fixed const* const elements) {
    for (int i = 0; i < 16; ++i) {
        m_aElements[i] = elements[i];
    }
}

void Matrix4::SetMatrix(Matrix4 const& other) {
    *this = other;
}

void Matrix4::SetIdentity() {
    *this = IDENTITY;
}

void Matrix4::SetTranslation(Fixed const x, Fixed const y, Fixed const z) {
    m_aElements[12] = x;
    m_aElements[13] = y;
    m_aElements[14] = z;
}

void Matrix4::SetTranslation(Vec3D const& v) {
    SetTranslation(v.x, v.y, v.z);
}

void Matrix4::Translate(Fixed const x, Fixed const y, Fixed const z) {
    // With a bottom row of (0, 0, 0, 1) this equals TranslationMatrix(x, y, z) * this: the shift
    // comes after the existing transform.
    m_aElements[12] += x;
    m_aElements[13] += y;
    m_aElements[14] += z;
}

void Matrix4::Translate(Vec3D const& v) {
    Translate(v.x, v.y, v.z);
}

void Matrix4::AsFloatArray(float* const out) const {
    if (out == nullptr) {
        return;
    }
    for (int i = 0; i < 16; ++i) {
        out[i] = m_aElements[i].ToFloat();
    }
}

Matrix4 Matrix4::operator*(Matrix4 const& other) const {
    Fixed const* a = m_aElements;
    Fixed const* b = other.m_aElements;
    // The arguments run in storage order, column by column.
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
    // The bottom row is not used: w is taken as 1 and there is no perspective divide.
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
    // The six products of the determinant of the upper-left 3x3 block, each grouped as written,
    // which fixes their rounding.
    Fixed const terms[6] = {(e[0] * e[5]) * e[10],    (e[4] * e[9]) * e[2],
                            (e[8] * e[1]) * e[6],     (-(e[5] * e[8])) * e[2],
                            (-(e[4] * e[1])) * e[10], (-(e[0] * e[9])) * e[6]};
    Fixed positive = 0;
    Fixed negative = 0;
    for (Fixed const term : terms) {
        if (term >= 0) {
            positive += term;
        } else {
            negative += term;
        }
    }
    // For positive = 2 and negative = -1 the determinant is 1 and the ratio 1 / 3; a ratio that
    // truncates to 0 still passes.
    Fixed const determinant = positive + negative;
    if (determinant == 0) {
        return *this;
    }
    // A negative ratio can only come from an overflow (of the division or of the absolute
    // value); every other non-zero determinant passes.
    Fixed ratio = determinant / (positive - negative);
    if (ratio < 0) {
        ratio = -ratio;
    }
    if (ratio < 0) {
        return *this;
    }

    Fixed const r = Fixed(1) / determinant;
    Matrix4 m;
    // The adjugate of the block (its cofactors, transposed), scaled by the one shared reciprocal.
    m[0] = (e[5] * e[10] - e[9] * e[6]) * r;
    m[1] = (e[9] * e[2] - e[10] * e[1]) * r;
    m[2] = (e[1] * e[6] - e[5] * e[2]) * r;
    m[4] = (e[8] * e[6] - e[4] * e[10]) * r;
    m[5] = (e[0] * e[10] - e[8] * e[2]) * r;
    m[6] = (e[4] * e[2] - e[0] * e[6]) * r;
    m[8] = (e[4] * e[9] - e[8] * e[5]) * r;
    m[9] = (e[8] * e[1] - e[0] * e[9]) * r;
    m[10] = (e[0] * e[5] - e[4] * e[1]) * r;
    // Minus the inverted block applied to the old translation, so TransformPoint with the result
    // undoes the original.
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

Matrix4 Matrix4::TranslationMatrix(Fixed const x, Fixed const y, Fixed const z) {
    Matrix4 m;
    m.SetTranslation(x, y, z);
    return m;
}

Matrix4 Matrix4::TranslationMatrix(Vec3D const& v) {
    return TranslationMatrix(v.x, v.y, v.z);
}

Matrix4 Matrix4::ScaleMatrix(Fixed const x, Fixed const y, Fixed const z) {
    Matrix4 m;
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

Matrix4 Matrix4::RotateXMatrix(Fixed const angle) {
    Fixed const c = Cos(angle);
    Fixed const s = Sin(angle);
    Matrix4 m;
    // A quarter turn takes the y axis to the z axis.
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
    return m;
}

Matrix4 Matrix4::RotateYMatrix(Fixed const angle) {
    Fixed const c = Cos(angle);
    Fixed const s = Sin(angle);
    Matrix4 m;
    m[0] = c;
    // A quarter turn takes the z axis to the x axis.
    m[2] = -s;
    m[8] = s;
    m[10] = c;
    return m;
}

Matrix4 Matrix4::RotateZMatrix(Fixed const angle) {
    Fixed const c = Cos(angle);
    Fixed const s = Sin(angle);
    Matrix4 m;
    m[0] = c;
    // A quarter turn takes the x axis to the y axis.
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    return m;
}

Matrix4 Matrix4::RotateAxisMatrix(Vec3D const& axis, Fixed const angle) {
    Fixed const c = Cos(angle);
    Fixed const s = Sin(angle);
    // With t = 1 - cos, the diagonal gets c plus the squared component times t, and each
    // off-diagonal pair shares its t product and differs only in the sign of the sine term.
    Fixed const t = Fixed(1) - c;
    Fixed const x = axis.x;
    Fixed const y = axis.y;
    Fixed const z = axis.z;
    Fixed const tx = t * x;
    Fixed const ty = t * y;
    Matrix4 m;
    m[0] = c + (x * x) * t;
    m[5] = c + (y * y) * t;
    m[10] = c + (z * z) * t;
    m[1] = y * tx + s * z;
    m[4] = y * tx - s * z;
    m[2] = z * tx - s * y;
    m[8] = z * tx + s * y;
    m[6] = z * ty + s * x;
    m[9] = z * ty - s * x;
    return m;
}

Matrix4 Matrix4::PerspectiveMatrixRHS(Fixed const fovY, Fixed aspect, Fixed const near,
                                      Fixed const far, bool const rotate) {
    if (rotate) {
        // A quarter turn swaps the screen's width and height, so the reciprocal aspect is used.
        aspect = Fixed(1) / aspect;
    }
    // 0x8000 raw is 0.5, so this is half the field of view, and the cotangent comes from Sin and
    // Cos.
    Fixed const half = fovY * Fixed::FromRaw(0x8000);
    Fixed const cotangent = Fixed(1) / (Sin(half) / Cos(half));
    // k is negative when far > near; e11 = -1 puts -z into w.
    Fixed const k = Fixed(1) / (near - far);
    Matrix4 m = ZeroMatrix();
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = (far + near) * k;
    m[11] = -1;
    m[14] = ((Fixed(2) * far) * near) * k;
    // The perspective form turns by -102943, one less than the orthographic form's quarter.
    return rotate ? m * RotateZMatrix(Fixed::FromRaw(-102943)) : m;
}

Matrix4 Matrix4::PerspectiveMatrixLHS(Fixed const fovY, Fixed const aspect, Fixed const near,
                                      Fixed const far, bool const rotate) {
    // Here tan is taken in float; height is 2 near tan(fovY / 2), so twoNear / height is the
    // cotangent.
    Fixed const tangent(std::tan(fovY.ToFloat() * 0.5f));
    Fixed const twoNear = Fixed(2) * near;
    Fixed const height = twoNear * tangent;
    Fixed const k = Fixed(1) / (near - far);
    Matrix4 m = ZeroMatrix();
    if (rotate) {
        // Output x becomes -cot * y and output y becomes cot * aspect * x.
        m[1] = twoNear / (height / aspect);
        m[4] = -twoNear / height;
    } else {
        m[0] = twoNear / (height * aspect);
        m[5] = twoNear / height;
    }
    // e11 = +1 puts z into w, so points ahead have positive z; e10 is (far + near) / (far - near).
    m[10] = -((far + near) * k);
    m[11] = 1;
    m[14] = (far * k) * twoNear;
    return m;
}

// Unlike the classic OpenGL matrix, e10 is +2 / (far - near).
Matrix4 Matrix4::OrthographicMatrix(Fixed const left, Fixed const right, Fixed const bottom,
                                    Fixed const top, Fixed const near, Fixed const far,
                                    bool const rotate) {
    Fixed const width = right - left;
    Fixed const height = top - bottom;
    Fixed const depth = far - near;
    Matrix4 m;
    // Maps left to -1 and right to +1: for left 0 and right 4, e0 = 0.5 and e12 = -1.
    m[0] = Fixed(2) / width;
    m[5] = Fixed(2) / height;
    m[10] = Fixed(2) / depth;
    m[12] = -(left + right) / width;
    m[13] = -(top + bottom) / height;
    // With e10 positive, z = near maps to -1 and z = far to +1.
    m[14] = -(far + near) / depth;
    return rotate ? RotateZMatrix(-kHalfPi) * m : m;
}

Matrix4 Matrix4::LookAtMatrixRHS(Vec3D const& eye, Vec3D const& target, Vec3D const& up) {
    // Up to rounding, side equals forward × up normalised and side × forward equals u; row 2 is
    // -forward, so points in front of the eye get negative view z.
    Vec3D const forward = FloatNormalized(target - eye);
    Vec3D const s = FloatNormalized(up.CrossProduct(forward));
    Vec3D const u = FloatNormalized(forward.CrossProduct(s));
    Vec3D const side = forward.CrossProduct(u);
    return LookAtFromAxes(side, side.CrossProduct(forward), forward, eye);
}

Matrix4 Matrix4::LookAtMatrixLHS(Vec3D const& eye, Vec3D const& target, Vec3D const& up) {
    // forward points from the target to the eye, so points in front get positive view z; side is
    // not normalised again.
    Vec3D const forward = FloatNormalized(eye - target);
    Vec3D const side = forward.CrossProduct(FloatNormalized(up));
    return LookAtFromAxes(side, side.CrossProduct(forward), forward, eye);
}

}  // namespace math
