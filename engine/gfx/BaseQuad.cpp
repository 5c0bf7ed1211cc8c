// What the two screen quads share: construction, colour, parallax, tilt, the transform and
// the screen rectangle.
#include "gfx/BaseQuad.h"

#include "gfx/Draw.h"
#include "gfx/Material.h"
#include "math/Trig.h"

namespace gfx {

math::Vec2D BaseQuad::s_vOffset = math::Vec2D::ZERO;
// While true, GetDrawRect widens rectangles by the parallax factor.
bool BaseQuad::s_bParallax = true;

namespace {

// The rectangle that GetDrawRect gives for a parallax factor that does not divide.
constexpr int kEverywhere = 30000;

// Clearing the 16 fraction bits of the raw value rounds towards minus infinity: 2.75 becomes 2 and
// -1.5 becomes -2.
math::Fixed WholePixel(math::Fixed const value) {
    return math::Fixed::FromRaw(value.Raw() & ~0xFFFF);
}

}  // namespace

BaseQuad::BaseQuad(math::Fixed const width, math::Fixed const height)
    : m_fWidth(width), m_fHeight(height) {
    // Every quad gets its own material; clamping and nearest filtering keep texels from bleeding
    // at the edges.
    m_pMaterial = MaterialManager::CreateAutoMaterial();
    m_pMaterial->m_eWrapMode = State::kWrapClamp;
    m_pMaterial->m_eFilterMode = State::kFilterNearest;
}

void BaseQuad::SetColor(Color4 const& color) {
    m_color = color;
    // Only channels below 1.0 count, so a channel above 1.0 alone leaves the quad uncoloured.
    m_bColored = color.r < math::FIXED_ONE || color.g < math::FIXED_ONE ||
                 color.b < math::FIXED_ONE || color.a < math::FIXED_ONE;
}

math::Vec2D BaseQuad::ParallaxShift() const {
    math::Vec2D const& origin = m_vParallaxOrigin;
    // With origin (0, 0), offset (100, 0) and parallax 0.5 the shift is (50, 0). Parallax 1 gives
    // the full offset and parallax 0 gives the origin.
    math::Vec2D const shift = origin + (s_vOffset - origin) * m_fParallax;
    return {WholePixel(shift.x), WholePixel(shift.y)};
}

void BaseQuad::Tilt(math::Vec3D corners[kCornerCount], math::Vec3D const& position,
                    math::Vec2D const& pivot) const {
    math::Fixed const sine = math::Sin(m_fTilt);
    math::Fixed const cosine = math::Cos(m_fTilt);
    for (int i = 0; i < kCornerCount; ++i) {
        math::Fixed const x = corners[i].x - pivot.x;
        math::Fixed const y = corners[i].y - pivot.y;
        // This is a rotation by m_fTilt about the pivot, then a move to the position. Every
        // corner's z is replaced by the position's z.
        corners[i].x = x * cosine - y * sine + position.x + pivot.x;
        corners[i].y = y * cosine + x * sine + position.y + pivot.y;
        corners[i].z = position.z;
    }
}

void BaseQuad::MakeVertices(math::Vec3D const corners[kCornerCount],
                            math::Vec3D vertices[kVertexCount]) const {
    for (int i = 0; i < kCornerCount; ++i) {
        vertices[i] = m_mTransform.TransformPoint(corners[i]);
    }
    // The second triangle reuses corners 2 and 1, so the six vertices form the triangles (0, 1, 2)
    // and (3, 2, 1).
    vertices[4] = vertices[2];
    vertices[5] = vertices[1];
}

Box BaseQuad::GetDrawRect() const {
    math::Fixed const width = m_fWidth * m_vScale.x;
    math::Fixed const height = m_fHeight * m_vScale.y;
    Box box{0, 0, width, height};
    if (m_bCentered) {
        // The half size is taken in whole pixels: for width 5, left is -2 and right is 3.
        box.left = math::Fixed(-(width.ToInt() / 2));
        box.top = math::Fixed(-(height.ToInt() / 2));
        box.right = box.left + width;
        box.bottom = box.top + height;
    }
    box.left += m_vPosition.x;
    box.right += m_vPosition.x;
    box.top += m_vPosition.y;
    box.bottom += m_vPosition.y;
    if (!s_bParallax) {
        return box;
    }
    math::Fixed const factor = m_fParallax;
    if (factor <= 0) {
        // A factor of zero or less cannot be divided by, so the rectangle counts as covering the
        // whole screen.
        return {-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
    }
    math::Vec2D const& origin = m_vParallaxOrigin;
    math::Fixed const farX = origin.x + math::Fixed(static_cast<int>(Draw::s_uiViewWidth));
    math::Fixed const farY = origin.y + math::Fixed(static_cast<int>(Draw::s_uiViewHeight));
    // The left and top edges are scaled from the far side of the view and the right and bottom
    // edges from the origin. With factor 0.5, origin 0 and view width 320, left 100 becomes (100 -
    // 320) / 0.5 + 320 = -120 and right 200 becomes 400.
    box.left = (box.left - farX) / factor + farX;
    box.right = (box.right - origin.x) / factor + origin.x;
    box.top = (box.top - farY) / factor + farY;
    box.bottom = (box.bottom - origin.y) / factor + origin.y;
    return box;
}

}  // namespace gfx
