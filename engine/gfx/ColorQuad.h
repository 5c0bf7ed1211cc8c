// A screen quad filled with one colour.
#pragma once

#include "gfx/BaseQuad.h"

namespace gfx {

class ColorQuad : public BaseQuad {
public:
    // Blending on in its material.
    ColorQuad(math::Fixed width, math::Fixed height);

    unsigned GetVertexFormat() const override { return kVertexPosition | kVertexColor; }
    // Six vertices of m_color; the tile is ignored, and the size is never scaled.
    void AddToVertexBuffer(unsigned tile) override;
    bool IsColored() const override { return true; }
    int GetType() const { return 0; }
};

}  // namespace gfx
