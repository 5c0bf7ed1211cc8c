// A drawable list of coloured line segments, each end in its own colour.
#pragma once

#include "core/List.h"
#include "gfx/Renderable.h"
#include "math/Color.h"
#include "math/Vec3D.h"

namespace gfx {

class LineList : public Renderable {
public:
    static constexpr unsigned kGrow = 64;

    // Empty, with its own material (clamp, nearest).
    LineList();
    ~LineList() override {}

    int GetPrimitiveType() const override { return kPrimitiveLines; }
    int GetNumPrimitives() const override { return static_cast<int>(m_uiLineCount); }
    unsigned GetVertexFormat() const override { return kVertexPosition | kVertexColor; }
    // Both ends of every line, through the transform, one vertex at a time; the render list's
    // buffer draws early when it fills, so no list is too long. The tile is not used.
    void AddToVertexBuffer(unsigned tile) override;

    void AddLine(math::Vec3D const& from, Color4 const& fromColor, math::Vec3D const& to,
                 Color4 const& toColor);

    // Two points and two colours a line, in order.
    Wug::List<math::Vec3D> m_lPoints;
    Wug::List<Color4> m_lColors;
    unsigned m_uiLineCount = 0;
};

}  // namespace gfx
