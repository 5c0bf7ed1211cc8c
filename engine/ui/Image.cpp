// The picture element: its quad, sub-images and drawing.
#include "ui/Image.h"

#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"

namespace ui {

namespace {

// The texture registry's "size not known".
constexpr unsigned kUnknownSize = 0xFFFFFFFFu;

}  // namespace

// The element's size starts as whatever size the quad took on from the texture; the steps below
// only refine it when the texture's size is known.
Image::Image(gfx::Texture* const texture, bool const crop, mem::Heap* const heap) : Element(heap) {
    m_pQuad = NewOn<gfx::TexturedQuad>(heap, texture);
    m_pQuad->m_bCentered = true;
    SetUpMaterial(*m_pQuad, true);
    m_fWidth = m_pQuad->m_fWidth;
    m_fHeight = m_pQuad->m_fHeight;
    // A missing texture, or one whose width or height the registry reports as unknown, leaves no
    // touch rectangle and no sub-image.
    if (texture == nullptr || texture->GetWidth() == kUnknownSize ||
        texture->GetHeight() == kUnknownSize) {
        return;
    }
    math::Fixed const width(static_cast<int>(texture->GetWidth()));
    math::Fixed const height(static_cast<int>(texture->GetHeight()));
    m_touchRect = {0, 0, height, width};
    m_bHasTouchRect = true;
    if (crop) {
        // The quad is cropped directly and the element takes the enlarged size: a 64 by 32 texture
        // gives an element of 65 by 33.
        m_pQuad->UseSubImage(0, 0, width + 1, height + 1);
        m_bHasTouchRect = false;
        m_fSubImageWidth = m_fWidth = width + 1;
        m_fSubImageHeight = m_fHeight = height + 1;
        m_bHasSubImage = true;
    }
}

Image::~Image() {
    delete m_pQuad;
}

void Image::SetTexture(gfx::Texture* const texture) {
    m_pQuad->SetTexture(texture);
}

void Image::UseSubImage(math::Fixed const x, math::Fixed const y, math::Fixed const width,
                        math::Fixed const height, bool const resize) {
    m_pQuad->UseSubImage(x, y, width, height);
    if (resize) {
        m_fWidth = width;
        m_fHeight = height;
    }
    // The sub-image size is recorded even when resize is false, so the element can keep its own
    // size while the quad shows a different area.
    m_fSubImageWidth = width;
    m_fSubImageHeight = height;
    m_bHasSubImage = true;
    m_bHasTouchRect = false;
}

Box Image::GetRect() const {
    // Stretch is left out here and applied only in Render. For example, width 100, scale 2 and x
    // 50 give a half width of 100, so the rectangle runs from -50 to 150.
    math::Fixed const halfWidth = m_fWidth / 2 * m_vScale.x;
    math::Fixed const halfHeight = m_fHeight / 2 * m_vScale.y;
    return {m_vPosition.x - halfWidth, m_vPosition.y - halfHeight, m_vPosition.x + halfWidth,
            m_vPosition.y + halfHeight};
}

void Image::Render() {
    if (m_bHidden) {
        return;
    }
    // The quad's scale is rewritten every frame from scale times stretch, so a change to either
    // value takes effect on the next draw.
    m_pQuad->m_vScale = {m_vScale.x * m_vStretch.x, m_vScale.y * m_vStretch.y};
    DrawQuad(*m_pQuad);
}

}  // namespace ui
