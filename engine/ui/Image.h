// The older element set's picture: a centred textured quad.
#pragma once

#include "math/Box.h"
#include "ui/Element.h"

namespace gfx {
class Texture;
class TexturedQuad;
}  // namespace gfx

namespace ui {

class Image : public Element {
public:
    // The quad on heap, sized to the texture, with depth test and write, alpha test and
    // blending. A texture of known size gives a touch rectangle of the whole picture; crop
    // shows one pixel more each way and hit-tests that instead.
    Image(gfx::Texture* texture, bool crop, mem::Heap* heap);
    ~Image() override;

    void Render() override;
    virtual void SetTexture(gfx::Texture* texture);
    // The quad shows the rectangle; resize makes it the element's size too.
    void UseSubImage(math::Fixed x, math::Fixed y, math::Fixed width, math::Fixed height,
                     bool resize);
    // Left, top, right, bottom of the scaled size about the position.
    Box GetRect() const;
    void SetWorldOffset(math::Fixed, math::Fixed) {}

    gfx::TexturedQuad* m_pQuad;
};

}  // namespace ui
