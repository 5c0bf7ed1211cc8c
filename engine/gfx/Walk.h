// A walk mask: a collision picture kept in main memory whose zero pixels are blocked, asked
// whether a pixel is blocked or on an edge, and how far a box can sweep before it touches one.
#pragma once

#include "math/Box.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

namespace gfx {
class Texture;
}

class Walk {
public:
    // Below this magnitude (about 0.01 pixel) a component of a move counts as no movement.
    static constexpr int kDeadZone = 655;

    // The mask texture of path from the texture registry, never queued for upload, so that its
    // pixels stay resident.
    explicit Walk(char const* path);
    ~Walk();
    Walk(Walk const&) = delete;
    Walk& operator=(Walk const&) = delete;

    // Whether the pixel is blocked (its value is 0). Coordinates outside the stored pixels, a
    // mask without pixels and a mask of an unsupported pixel size count as blocked.
    bool IsCollision(unsigned x, unsigned y) const;
    // True on the mask's border, or when the left, right, upper or lower neighbour is blocked;
    // always true in a mask of an unsupported pixel size.
    bool IsEdge(unsigned x, unsigned y) const;
    // Sweeps box (mask pixels, 16.16) along delta. True when its leading edge would enter a
    // blocked pixel: t is then the fraction of delta travelled before it, normal points back
    // against the motion, push hints at sliding past a pixel that catches only the first row
    // (column) of the edge and farEnd marks one that catches only the last. farEnd is always
    // written; t is 1.0 after a free move, and untouched when both components are in the dead
    // zone.
    bool Move(Box const& box, math::Vec2D delta, math::Fixed& t, math::Vec2D& normal,
              math::Vec2D& push, math::Vec2D& farEnd) const;

    unsigned GetWidth() const;
    unsigned GetHeight() const;
    gfx::Texture* GetTexture() const { return m_pTexture; }

private:
    // The sweep of one axis: the leading edge, the distance from it to the next pixel boundary
    // (negative when moving towards lower coordinates) and the motion along the axis.
    struct tAxis {
        math::Fixed m_fEdge;
        math::Fixed m_fDistance;
        math::Fixed m_fDelta;
        bool Moves() const { return m_fDelta != 0; }
    };

    // The supported pixel sizes read one pixel; the rest are always blocked.
    bool IsSupported() const;
    // Tests the line (column when acrossX, else row) at index line, over the span [first, end)
    // of the other axis, clamped to the mask. On the first blocked pixel sets push and farEnd
    // and returns true.
    bool HitLine(bool acrossX, int line, int first, int end, math::Vec2D& push,
                 math::Vec2D& farEnd) const;

    gfx::Texture* m_pTexture;
};
