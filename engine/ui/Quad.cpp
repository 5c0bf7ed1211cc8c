// The coloured rectangle element.
#include "ui/Quad.h"

#include "gfx/ColorQuad.h"

namespace ui {

Quad::Quad(math::Fixed const width, math::Fixed const height, mem::Heap* const heap)
    : Element(heap) {
    m_fWidth = width;
    m_fHeight = height;
    m_pQuad = NewOn<gfx::ColorQuad>(heap, width, height);
    m_pQuad->m_bCentered = true;
    SetUpMaterial(*m_pQuad, false);
}

Quad::~Quad() {
    delete m_pQuad;
}

void Quad::Render() {
    if (m_bHidden) {
        return;
    }
    // Unlike Image, the size itself is pushed into the quad each frame. A width of 10 with scale 2
    // and stretch 1.5 draws 30 wide.
    m_pQuad->m_fWidth = m_fWidth * m_vScale.x * m_vStretch.x;
    m_pQuad->m_fHeight = m_fHeight * m_vScale.y * m_vStretch.y;
    DrawQuad(*m_pQuad);
}

}  // namespace ui
