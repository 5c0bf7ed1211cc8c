// 4x4 transform of 16.16 numbers, stored column-major exactly as OpenGL ES's fixed-point
// matrices so it can be loaded with glLoadMatrixx unchanged.
#pragma once

#include "math/Fixed.h"
#include "math/Vec3D.h"

namespace math {

class Matrix4 {
public:
    // Element (row r, column c) is m_aElements[4c + r]; the translation is in 12, 13 and 14.
    Fixed m_aElements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 const IDENTITY;

    // The identity.
    constexpr Matrix4() = default;
    // The values in storage order.
    constexpr Matrix4(Fixed e0, Fixed e1, Fixed e2, Fixed e3, Fixed e4, Fixed e5, Fixed e6,
                      Fixed e7, Fixed e8, Fixed e9, Fixed e10, Fixed e11, Fixed e12, Fixed e13,
                      Fixed e14, Fixed e15)
        : m_aElements{e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15} {}

    constexpr Fixed& operator[](int i) { return m_aElements[i]; }
    constexpr Fixed operator[](int i) const { return m_aElements[i]; }
    constexpr Fixed At(int row, int column) const { return m_aElements[4 * column + row]; }
    Fixed const* Data() const { return m_aElements; }

    void SetMatrix(Fixed const* elements);
    void SetMatrix(Matrix4 const& other);
    void SetIdentity();
    void SetTranslation(Fixed x, Fixed y, Fixed z);
    void SetTranslation(Vec3D const& v);
    void Translate(Fixed x, Fixed y, Fixed z);
    void Translate(Vec3D const& v);
    // Each element / 65536 in single precision; nothing happens for a null array.
    void AsFloatArray(float* out) const;

    // this x other: applied to a column vector, other acts first.
    Matrix4 operator*(Matrix4 const& other) const;
    bool operator==(Matrix4 const& other) const;
    bool operator!=(Matrix4 const& other) const { return !(*this == other); }

    // The point (rotation, then translation) and the direction (rotation only) transformed.
    Vec3D TransformPoint(Vec3D const& p) const;
    Vec3D TransformVector(Vec3D const& v) const;

    Matrix4 GetTranspose() const;
    void Transpose();
    // Inverse of an affine matrix; the bottom row is ignored and comes out (0, 0, 0, 1). A
    // singular block, or a determinant whose precision check overflows, gives an unchanged copy.
    Matrix4 GetInverse() const;
    void Inverse();

    static Matrix4 TranslationMatrix(Fixed x, Fixed y, Fixed z);
    static Matrix4 TranslationMatrix(Vec3D const& v);
    static Matrix4 ScaleMatrix(Fixed x, Fixed y, Fixed z);
    static Matrix4 RotateXMatrix(Fixed angle);
    static Matrix4 RotateYMatrix(Fixed angle);
    static Matrix4 RotateZMatrix(Fixed angle);
    // The axis is expected to have unit length.
    static Matrix4 RotateAxisMatrix(Vec3D const& axis, Fixed angle);

    // With `rotate` set the picture is turned by a quarter turn for a rotated screen.
    static Matrix4 PerspectiveMatrixRHS(Fixed fovY, Fixed aspect, Fixed near, Fixed far,
                                        bool rotate);
    static Matrix4 PerspectiveMatrixLHS(Fixed fovY, Fixed aspect, Fixed near, Fixed far,
                                        bool rotate);
    static Matrix4 OrthographicMatrix(Fixed left, Fixed right, Fixed bottom, Fixed top, Fixed near,
                                      Fixed far, bool rotate);
    static Matrix4 LookAtMatrixRHS(Vec3D const& eye, Vec3D const& target, Vec3D const& up);
    static Matrix4 LookAtMatrixLHS(Vec3D const& eye, Vec3D const& target, Vec3D const& up);
};

inline constexpr Matrix4 Matrix4::IDENTITY{};

}  // namespace math
