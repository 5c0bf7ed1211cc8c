// The older element set's coloured rectangle: a centred single-coloured quad.
#pragma once

#include "ui/Element.h"

namespace gfx {
class ColorQuad;
}

namespace ui {

class Quad : public Element {
public:
    // The quad on heap, with depth test and write and blending.
    Quad(math::Fixed width, math::Fixed height, mem::Heap* heap);
    ~Quad() override;

    void Process(math::Fixed dt) override { Element::Process(dt); }
    void Render() override;

    gfx::ColorQuad* m_pQuad;
};

}  // namespace ui
