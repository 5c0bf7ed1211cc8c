// A screen quad showing a texture, a rectangle of it, or a quarter-turned atlas frame; textures
// above the largest tile size are drawn tile by tile.
#pragma once

#include "gfx/BaseQuad.h"

namespace gfx {

class Texture;

class TexturedQuad : public BaseQuad {
public:
    // Blending on; then SetTexture.
    explicit TexturedQuad(Texture* texture);
    // A quad on the texture registry's picture of the path (one reference taken, uploaded at
    // once; a missing picture gives the missing-image texture).
    static TexturedQuad* CreateRegistered(char const* path);
    // Deletes a quad made by CreateRegistered and gives its reference back; the pointer becomes
    // null. Null does nothing.
    static void DeleteRegistered(TexturedQuad*& quad);

    // Chooses the filter first: linear when tilted; otherwise, unless m_bKeepFilter, nearest at
    // scale (1, 1) and linear at any other scale. Then queues the quad as any renderable.
    void Render() override;
    unsigned GetVertexFormat() const override {
        return kVertexPosition | kVertexColor | kVertexTexCoord;
    }
    void AddToVertexBuffer(unsigned tile) override;
    // For an alpha-only texture the colour does not change m_bColored.
    void SetColor(Color4 const& color) override;
    int GetType() const { return 1; }

    // The texture goes to slot 0 of the material, owned elsewhere; the size becomes its size
    // and the texture rectangle its whole picture. Null only empties the slot.
    void SetTexture(Texture* texture);
    // Selects the rectangle (x, y, w, h) of the texture, in pixels; the size becomes w by h.
    void UseSubImage(math::Fixed x, math::Fixed y, math::Fixed w, math::Fixed h);
    // 1 when the texture pixel under the quad's pixel (x, y) is not fully transparent, 0 when
    // it is or when (x, y) is outside the quad or the stored picture. Without pixels in memory
    // (uploaded textures free theirs) the quad's box alone decides: 1 inside it.
    int GetTextureAlpha(int x, int y) const;

    Texture* GetTexture() const;

    // The texture rectangle: left, top, right, bottom.
    math::Fixed m_fU0;
    math::Fixed m_fV0;
    math::Fixed m_fU1;
    math::Fixed m_fV1;
    // The picture is stored turned by a quarter turn in the texture (atlas frames).
    bool m_bRotatedFrame = false;
    // Mirrored left to right.
    bool m_bFlipped = false;
    // The transform's translation moves to whole pixels before drawing.
    bool m_bSnapToPixel = false;
    // Render leaves the filter of an upright quad as it is.
    bool m_bKeepFilter = false;

private:
    void WriteTilted();
    void WriteTile(unsigned tile);
    void Write(math::Vec3D const corners[kCornerCount], math::Fixed u1, math::Fixed v1);
};

}  // namespace gfx
