// The screen quad most of the 2D pass is made of: a rectangle in pixels with position, size,
// scale, colour, an optional tilt about a pivot, a parallax shift against the global scroll
// offset, optional explicit corners, and the renderable's transform.
#pragma once

#include "gfx/Renderable.h"
#include "math/Box.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace gfx {

class BaseQuad : public Renderable {
public:
    static constexpr int kCornerCount = 4;
    static constexpr unsigned kVertexCount = 6;

    int GetPrimitiveType() const override { return kPrimitiveTriangles; }
    // m_bColored becomes whether any channel is below 1.0.
    virtual void SetColor(Color4 const& color);
    virtual bool IsColored() const { return m_bColored; }

    // The screen rectangle the quad covers, parallax included; neither the global offset, the
    // tilt nor the transform takes part.
    Box GetDrawRect() const;

    // Top left corner, or the centre when m_bCentered; z is passed through.
    math::Vec3D m_vPosition = math::Vec3D::ZERO;
    // Scales the size of textured quads, and the tilt pivot of both kinds.
    math::Vec2D m_vScale = math::Vec2D(1, 1);
    bool m_bCentered = false;
    math::Fixed m_fWidth;  // pixels
    math::Fixed m_fHeight;
    // The global offset and the parallax shift do not apply.
    bool m_bIgnoreOffset = false;
    math::Fixed m_fParallax = 1;
    math::Vec2D m_vParallaxOrigin = math::Vec2D::ZERO;
    // The colour is not plain opaque white.
    bool m_bColored = false;
    Color4 m_color = {1, 1, 1, 1};
    // Radians; 0 draws the quad upright.
    math::Fixed m_fTilt;
    // The tilt's pivot relative to the unrotated corner layout, before scaling.
    math::Vec2D m_vTiltOrigin = math::Vec2D::ZERO;
    // Draw m_aCorners instead of the rectangle.
    bool m_bUseCorners = false;
    math::Vec2D m_aCorners[kCornerCount] = {};

    // The global 2D scroll offset, subtracted from every quad that does not ignore it.
    static math::Vec2D s_vOffset;
    // Quads take the parallax shift instead of the plain offset; nothing turns it off.
    static bool s_bParallax;

protected:
    // A new anonymous material that clamps and filters nearest; the size as given.
    BaseQuad(math::Fixed width, math::Fixed height);

    // What the offset takes off the position: origin + (s_vOffset - origin) x parallax, each
    // component cut to a whole pixel towards minus infinity.
    math::Vec2D ParallaxShift() const;
    // Corners 0 to 3 (lower right, upper right, lower left, upper left) turned by m_fTilt about
    // position + pivot; on entry they are relative to the position.
    void Tilt(math::Vec3D corners[kCornerCount], math::Vec3D const& position,
              math::Vec2D const& pivot) const;
    // The transform applied to corners 0 to 3, then the six vertices of the two triangles
    // (0, 1, 2) and (3, 2, 1) in order.
    void MakeVertices(math::Vec3D const corners[kCornerCount],
                      math::Vec3D vertices[kVertexCount]) const;
};

}  // namespace gfx
