// 4x4 matrices: layout, products, the affine inverse and the builders, as raw 16.16 values.
#include "math/Matrix4.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "math/Trig.h"
#include "RawFixed.h"

namespace {

using math::Fixed;
using math::Matrix4;
using math::Vec3D;
using mathtest::Raw;

constexpr int32_t F = 0x10000;

// Values are stored in list order, so the list is read column by column. Elements past the end of
// a short list keep the default-constructed value, which the layout test shows is the identity.
Matrix4 FromRaw(std::initializer_list<int32_t> values) {
    Matrix4 m;
    int i = 0;
    for (int32_t const value : values) {
        m[i++] = Raw(value);
    }
    return m;
}

// Element-wise, so a failure names the element.
void ExpectMatrix(Matrix4 const& actual, Matrix4 const& expected) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(actual[i].Raw(), expected[i].Raw()) << "element " << i;
    }
}

// The tolerance is in raw units. It applies to every element, the bottom row included.
void ExpectNearIdentity(Matrix4 const& m, int32_t tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_LE(std::abs(m[i].Raw() - Matrix4::IDENTITY[i].Raw()), tolerance) << "element " << i;
    }
}

TEST(Matrix4, LayoutIsColumnMajor) {
    // The sixteen-argument constructor takes elements in storage order, so 1 to 4 fill column 0,
    // and At(row, column) reads element column × 4 + row: At(1, 0) is element 1 and At(0, 3) is
    // element 12.
    Matrix4 const m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.At(1, 0), Fixed(2));  // row 1, column 0
    EXPECT_EQ(m.At(0, 3), Fixed(13));
    EXPECT_EQ(m.Data()[15], Fixed(16));
    ExpectMatrix(Matrix4(), Matrix4::IDENTITY);
    EXPECT_EQ(Matrix4::IDENTITY.At(3, 3), Fixed(1));

    Matrix4 n;
    // Both SetMatrix overloads, from an element pointer and from another matrix, must leave n
    // equal to m.
    n.SetMatrix(m.Data());
    ExpectMatrix(n, m);
    n.SetIdentity();
    ExpectMatrix(n, Matrix4::IDENTITY);
    n.SetMatrix(m);
    ExpectMatrix(n, m);
    ExpectMatrix(m.GetTranspose(), Matrix4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
    // The in-place Transpose must agree with GetTranspose, which leaves the const m untouched.
    n.Transpose();
    ExpectMatrix(n, m.GetTranspose());
}

TEST(Matrix4, TranslationSettersTouchOnlyTheLastColumn) {
    Matrix4 m = Matrix4::ScaleMatrix(2, 3, 4);
    // SetTranslation overwrites elements 12 to 14 and Translate adds to them without going through
    // the scale, so 1 + 1, 2 + 1, 3 + 1 gives (2, 3, 4). Composing with a translation matrix would
    // give (3, 5, 7) instead.
    m.SetTranslation(1, 2, 3);
    m.Translate(Vec3D(1, 1, 1));
    ExpectMatrix(m, Matrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 3, 4, 1));
    m.SetTranslation(Vec3D(-1, 0, 0.5));
    // (-1, 0, 0.5) plus (1, 1, 1) gives (0, 1, 1.5), while the diagonal stays 2, 3, 4.
    m.Translate(1, 1, 1);
    ExpectMatrix(m, Matrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 1, 1.5, 1));
    ExpectMatrix(Matrix4::TranslationMatrix(Vec3D(1, 2, 3)), Matrix4::TranslationMatrix(1, 2, 3));
}

TEST(Matrix4, ProductAppliesTheRightFactorFirst) {
    Matrix4 const translate = Matrix4::TranslationMatrix(1, 2, 3);
    Matrix4 const scale = Matrix4::ScaleMatrix(2, 2, 2);
    // The scale does not move the origin, so only the translation shows. With the factors swapped,
    // the translation itself is scaled to (2, 4, 6).
    EXPECT_EQ((translate * scale).TransformPoint(Vec3D::ZERO), Vec3D(1, 2, 3));
    EXPECT_EQ((scale * translate).TransformPoint(Vec3D::ZERO), Vec3D(2, 4, 6));
    // (1, 1, 1) is scaled to (2, 2, 2) first and then moved by (1, 2, 3).
    EXPECT_EQ((translate * scale).TransformPoint(Vec3D(1, 1, 1)), Vec3D(3, 4, 5));
    // TransformVector leaves out the translation column, so only the scale acts.
    EXPECT_EQ((translate * scale).TransformVector(Vec3D(1, 1, 1)), Vec3D(2, 2, 2));

    // Element 0 of m * m is row 0 of m (elements 0, 4, 8, 12) times column 0: 1 × 1 + 5 × 2 + 9 ×
    // 3 + 13 × 4 = 90.
    Matrix4 const m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    ExpectMatrix(Matrix4::IDENTITY * m, m);
    ExpectMatrix(m * Matrix4::IDENTITY, m);
    // Every element is the sum of four separately truncated products.
    ExpectMatrix(m * m, Matrix4(90, 100, 110, 120, 202, 228, 254, 280, 314, 356, 398, 440, 426, 484,
                                542, 600));
    // Each raw product floors: half of raw 1 is 0, half of raw 3 is 1, and half of raw -1 is -1,
    // not 0.
    Matrix4 const half = Matrix4::ScaleMatrix(Raw(0x8000), Raw(0x8000), Raw(0x8000));
    ExpectMatrix(half * FromRaw({1, 3, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                 FromRaw({0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Matrix4, RotationBuilders) {
    // Cos(pi/2) is exactly 0 and Sin(pi/2) exactly 1.0.
    Matrix4 const z = Matrix4::RotateZMatrix(math::kHalfPi);
    // The quarter-turn builders come out exact, so these vectors can be compared with plain
    // equality.
    EXPECT_EQ(z.TransformPoint(Vec3D::XAXIS), Vec3D::YAXIS);
    EXPECT_EQ(z.TransformPoint(Vec3D::YAXIS), -Vec3D::XAXIS);
    EXPECT_EQ(Matrix4::RotateXMatrix(math::kHalfPi).TransformPoint(Vec3D::YAXIS), Vec3D::ZAXIS);
    EXPECT_EQ(Matrix4::RotateYMatrix(math::kHalfPi).TransformPoint(Vec3D::ZAXIS), Vec3D::XAXIS);

    int32_t const c = 46351;  // Cos and Sin of pi/4
    // In column-major storage the second group of four is the image of the y axis, here (0, c, c).
    ExpectMatrix(Matrix4::RotateXMatrix(Raw(51472)),
                 FromRaw({F, 0, 0, 0, 0, c, c, 0, 0, -c, c, 0, 0, 0, 0, F}));
    // The first group sends x to (c, 0, -c), and the third sends z to (c, 0, c).
    ExpectMatrix(Matrix4::RotateYMatrix(Raw(51472)),
                 FromRaw({c, 0, -c, 0, 0, F, 0, 0, c, 0, c, 0, 0, 0, 0, F}));
    // x goes to (c, c, 0) and y to (-c, c, 0).
    ExpectMatrix(Matrix4::RotateZMatrix(Raw(51472)),
                 FromRaw({c, c, 0, 0, -c, c, 0, 0, 0, 0, F, 0, 0, 0, 0, F}));
}

TEST(Matrix4, RotateAxisMatrix) {
    // The general axis builder about z must reproduce the quarter turn exactly, with no rounding
    // left on the diagonal.
    ExpectMatrix(Matrix4::RotateAxisMatrix(Vec3D::ZAXIS, math::kHalfPi),
                 FromRaw({0, F, 0, 0, -F, 0, 0, 0, 0, 0, F, 0, 0, 0, 0, F}));
    // About a unit coordinate axis, the general builder matches the single-axis builder element
    // for element.
    ExpectMatrix(Matrix4::RotateAxisMatrix(Vec3D::YAXIS, Raw(51472)),
                 Matrix4::RotateYMatrix(Raw(51472)));
    // A third of a turn about the diagonal, with every product truncated.
    Fixed const d = Raw(37837);
    // Each diagonal element is 21845, and the two off-diagonal values are 21845 plus and minus
    // 37837, the raw value of d.
    ExpectMatrix(Matrix4::RotateAxisMatrix(Vec3D(d, d, d), math::kHalfPi),
                 FromRaw({21845, 59682, -15992, 0, -15992, 21845, 59682, 0, 59682, -15992, 21845, 0,
                          0, 0, 0, F}));
}

TEST(Matrix4, InverseOfAffineMatrices) {
    struct Case {
        Matrix4 m;
        Matrix4 inverse;
    };
    // For translate-then-scale, the inverse translation is minus the translation divided by the
    // scale: -1 / 2, -2 / 4 and -3 / 0.5 give -0.5, -0.5 and -6.
    Case const cases[] = {
        {Matrix4::TranslationMatrix(1, 2, 3), Matrix4::TranslationMatrix(-1, -2, -3)},
        {Matrix4::ScaleMatrix(2, 4, 0.5), Matrix4::ScaleMatrix(0.5, 0.25, 2)},
        {Matrix4::TranslationMatrix(1, 2, 3) * Matrix4::ScaleMatrix(2, 4, 0.5),
         Matrix4(0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 2, 0, -0.5, -0.5, -6, 1)},
        // Rotation, uniform scale and translation: the truncations show.
        {Matrix4::TranslationMatrix(1, 2, 3) * Matrix4::RotateZMatrix(Raw(51472)) *
             Matrix4::ScaleMatrix(2, 2, 2),
         FromRaw(
             {23164, -23165, 0, 0, 23164, 23164, 0, 0, 0, 0, 32766, 0, -69492, -23163, -98298, F})},
        {Matrix4::TranslationMatrix(5, -7, 0.5) * Matrix4::RotateXMatrix(Raw(30000)) *
             Matrix4::RotateZMatrix(Raw(-20000)),
         FromRaw({62500, 19691, 0, 0, -17661, 56055, -28962, 0, -8703, 27620, 58779, 0, -431775,
                  280120, -232123, F})},
    };
    for (auto const& c : cases) {
        // Each case goes through both GetInverse on a const matrix and the in-place Inverse on a
        // copy, and the two must agree exactly.
        ExpectMatrix(c.m.GetInverse(), c.inverse);
        Matrix4 m = c.m;
        m.Inverse();
        ExpectMatrix(m, c.inverse);
    }
}

TEST(Matrix4, InverseUndoesTheTransformWithinRounding) {
    Matrix4 const m = Matrix4::TranslationMatrix(5, -7, 0.5) * Matrix4::RotateXMatrix(Raw(30000)) *
                      Matrix4::RotateZMatrix(Raw(-20000));
    // Products in both orders must stay within 16 raw units of the identity in every element.
    ExpectNearIdentity(m * m.GetInverse(), 16);
    ExpectNearIdentity(m.GetInverse() * m, 16);
}

TEST(Matrix4, InverseIgnoresTheBottomRow) {
    Matrix4 m = Matrix4::TranslationMatrix(1, 2, 3);
    // In column-major storage, elements 3 and 15 belong to the bottom row. The inverse comes out
    // as if they were 0 and 1.
    m[3] = 7;
    m[15] = 5;
    ExpectMatrix(m.GetInverse(), Matrix4::TranslationMatrix(-1, -2, -3));
}

TEST(Matrix4, SingularMatricesAreReturnedUnchanged) {
    // For the raw 10 scale, 10 raw times 10 raw is 100 / 65536 of a raw unit, which truncates to 0
    // before the third factor is even applied.
    Matrix4 const cases[] = {
        Matrix4::ScaleMatrix(0, 1, 1) * Matrix4::TranslationMatrix(1, 2, 3),
        Matrix4(1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 1, 1, 1, 1),  // dependent columns
        Matrix4::ScaleMatrix(Raw(10), Raw(10), Raw(10)),          // determinant truncates to 0
    };
    for (auto const& m : cases) {
        ExpectMatrix(m.GetInverse(), m);
    }
}

TEST(Matrix4, OrthographicMatrix) {
    Matrix4 const m = Matrix4::OrthographicMatrix(0, 320, 240, 0, -1, 1, false);
    // Element 0 is 2 / 320, or 409.6 raw, truncated to 409. Element 5 is -2 / 240, about -546.1
    // raw, given as -546. Elements 12 and 13 send the origin to (-1, 1).
    ExpectMatrix(m, FromRaw({409, 0, 0, 0, 0, -546, 0, 0, 0, 0, F, 0, -F, F, 0, F}));
    EXPECT_EQ(m.TransformPoint(Vec3D(0, 0, 0)), Vec3D(-1, 1, 0));
    // 320 × 409 - 65536 = 65344 and 240 × -546 + 65536 = -65504, so the far corner falls short of
    // (1, -1) because of the truncated scales.
    EXPECT_EQ(m.TransformPoint(Vec3D(320, 240, 0)), Vec3D(Raw(65344), Raw(-65504), 0));
    // The far plane maps to +1: the depth term is +2 / (far - near).
    EXPECT_EQ(m.TransformPoint(Vec3D(0, 0, 1)).z, Fixed(1));

    // Rotated: the projected picture is turned by a quarter, (x, y) -> (y, -x).
    Matrix4 const r = Matrix4::OrthographicMatrix(0, 320, 240, 0, -1, 1, true);
    // (-1, 1) turned as (y, -x) gives (1, 1).
    EXPECT_EQ(r.TransformPoint(Vec3D(0, 0, 0)), Vec3D(1, 1, 0));
    // This is the unrotated corner (65344, -65504) turned the same way.
    EXPECT_EQ(r.TransformPoint(Vec3D(320, 240, 0)), Vec3D(Raw(-65504), Raw(-65344), 0));
}

TEST(Matrix4, PerspectiveMatrices) {
    Fixed const fov = Raw(51471);
    Fixed const aspect = Raw(87381);  // 4 / 3
    struct Case {
        Matrix4 actual;
        Matrix4 expected;
    };
    // The RHS and LHS forms differ in the sign of elements 10 and 11. Element 11 is row 3, column
    // 2, so w takes -z for RHS and +z for LHS. Element 14 is the same in all four cases.
    Case const cases[] = {
        {Matrix4::PerspectiveMatrixRHS(fov, aspect, 1, 100, false),
         FromRaw({118658, 0, 0, 0, 0, 158211, 0, 0, 0, 0, -66761, -F, 0, 0, -132200, 0})},
        // The rotated form turns by -102943, which leaves small terms on the diagonal.
        {Matrix4::PerspectiveMatrixRHS(fov, aspect, 1, 100, true),
         FromRaw({3, -158211, 0, 0, 210948, 2, 0, 0, 0, 0, -66761, -F, 0, 0, -132200, 0})},
        {Matrix4::PerspectiveMatrixLHS(fov, aspect, 1, 100, false),
         FromRaw({118668, 0, 0, 0, 0, 158223, 0, 0, 0, 0, 66761, F, 0, 0, -132200, 0})},
        {Matrix4::PerspectiveMatrixLHS(fov, aspect, 1, 100, true),
         FromRaw({0, 210966, 0, 0, -158223, 0, 0, 0, 0, 0, 66761, F, 0, 0, -132200, 0})},
    };
    for (auto const& c : cases) {
        ExpectMatrix(c.actual, c.expected);
    }
}

TEST(Matrix4, LookAtMatrices) {
    struct Case {
        Matrix4 actual;
        Matrix4 expected;
    };
    // In the first case, element 14 is -10 × 65530 = -655300: the eye's distance times the
    // truncated unit z.
    Case const cases[] = {
        // Normalising by 10.0 multiplies by 6553 raw: 10.0 comes out as 65530.
        {Matrix4::LookAtMatrixRHS(Vec3D(0, 0, 10), Vec3D::ZERO, Vec3D::YAXIS),
         FromRaw({65530, 0, 0, 0, 0, 65525, 0, 0, 0, 0, 65530, 0, 0, 0, -655300, F})},
        {Matrix4::LookAtMatrixRHS(Vec3D(3, 2, 5), Vec3D(1, 0, -1), Vec3D::YAXIS),
         FromRaw({62166, -6247, 19758, 0, 0, 62474, 19758, 0, -20722, -18743, 59274, 0, -82888,
                  -12492, -395160, F})},
        {Matrix4::LookAtMatrixLHS(Vec3D(3, 2, 5), Vec3D(1, 0, -1), Vec3D::YAXIS),
         FromRaw({-59274, -5956, -19758, 0, 0, 59567, -19758, 0, 19758, -17871, -59274, 0, 79032,
                  -11911, 395160, F})},
    };
    for (auto const& c : cases) {
        ExpectMatrix(c.actual, c.expected);
    }
    // The eye lands on the origin.
    Matrix4 const view = Matrix4::LookAtMatrixRHS(Vec3D(3, 2, 5), Vec3D(1, 0, -1), Vec3D::YAXIS);
    Vec3D const eye = view.TransformPoint(Vec3D(3, 2, 5));
    // The rotation rows and translation column together must bring the eye to within 8 raw units,
    // summed over x, y and z.
    EXPECT_LE(std::abs(eye.x.Raw()) + std::abs(eye.y.Raw()) + std::abs(eye.z.Raw()), 8);
}

TEST(Matrix4, AsFloatArray) {
    // Raw(1) as z is the smallest 16.16 step, and the float output must keep it as 1 / 65536
    // rather than lose it.
    Matrix4 const m = Matrix4::TranslationMatrix(1.5, -2, Raw(1));
    float out[16];
    m.AsFloatArray(out);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[12], 1.5f);
    EXPECT_FLOAT_EQ(out[13], -2.0f);
    EXPECT_FLOAT_EQ(out[14], 1.0f / 65536.0f);
    // A null output must return without writing, so the test passes by not crashing.
    m.AsFloatArray(nullptr);  // nothing to write to
}

}  // namespace
