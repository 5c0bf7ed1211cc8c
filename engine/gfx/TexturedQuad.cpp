// The textured screen quad: texture rectangle, filter choice, vertices tile by tile or tilted,
// and the alpha hit test.
#include "gfx/TexturedQuad.h"

#include "gfx/Draw.h"
#include "gfx/Material.h"
#include "gfx/RenderManager.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/VertexBuffer.h"

namespace gfx {

namespace {

// Half a pixel, used for rounding in SnapToPixel and for halving sizes around a centre.
constexpr math::Fixed kHalf = 0.5;

// To the nearest whole pixel, halves upwards; the top half pixel of the range wraps round to
// its bottom, as the device's 32-bit sums do.
math::Fixed SnapToPixel(math::Fixed const value) {
    // Adding a half and then clearing the low 16 raw bits (the fraction) rounds the value. For
    // example, 3.5 becomes 4.0, 3.49 becomes 3.0 and -2.5 becomes -2.0.
    return math::Fixed::FromRaw((value + kHalf).Raw() & ~0xFFFF);
}

// Only an exact scale of one on both axes counts. It picks the nearest filter in Render and lets
// WriteTile skip scaling.
bool IsUnitScale(math::Vec2D const& scale) {
    return scale.x == math::FIXED_ONE && scale.y == math::FIXED_ONE;
}

// The pixel's alpha bits, masked to the alpha channel's width; pixel (x, y) lies inside the
// stored rows.
unsigned AlphaBits(Texture const& texture, unsigned const x, unsigned const y) {
    unsigned const mask = (1u << texture.m_aChannelBits[Texture::kAlpha]) - 1u;
    unsigned char const* const row = texture.m_pData + y * texture.m_uiRowBytes;
    switch (texture.m_uiBpp) {
        case 1:
            // One bit per pixel, lowest bit first, so pixel 10 is bit 2 of byte 1.
            return (row[x / 8] >> (x % 8)) & mask;
        case 8:
            return row[x] & mask;
        case 16:
            // Two bytes per pixel, low byte first; alpha is taken from the low bits of that word.
            return (row[2 * x] | (row[2 * x + 1] << 8)) & mask;
        case 32:
            return row[4 * x + 3] & mask;
        default:
            // Other depths report no alpha, so GetTextureAlpha reads such pixels as transparent.
            return 0;
    }
}

}  // namespace

TexturedQuad::TexturedQuad(Texture* const texture) : BaseQuad(0, 0) {
    m_pMaterial->m_bBlend = true;
    SetTexture(texture);
}

TexturedQuad* TexturedQuad::CreateRegistered(char const* const path) {
    return new TexturedQuad(TextureManager::CreateTexture(path, true, false, false));
}

void TexturedQuad::DeleteRegistered(TexturedQuad*& quad) {
    if (quad == nullptr) {
        return;
    }
    // The texture is fetched before the quad is deleted and released after, so the reference goes
    // back only once the quad no longer uses it.
    Texture* const texture = quad->GetTexture();
    delete quad;
    quad = nullptr;
    TextureManager::ReleaseTexture(texture);
}

Texture* TexturedQuad::GetTexture() const {
    Material const* const material = m_pMaterial.Get();
    // An empty material gives null, which the other methods take as no texture.
    return material->m_iTextureCount > 0 ? material->m_aTextures[0] : nullptr;
}

void TexturedQuad::Render() {
    // The filter is written into the material before queuing because the vertex buffer's batch
    // test compares filter modes. Quads that differ here go into separate batches.
    if (m_fTilt != 0) {
        m_pMaterial->m_eFilterMode = State::kFilterLinear;
    } else if (!m_bKeepFilter) {
        m_pMaterial->m_eFilterMode =
            IsUnitScale(m_vScale) ? State::kFilterNearest : State::kFilterLinear;
    }
    Renderable::Render();
}

void TexturedQuad::SetColor(Color4 const& color) {
    Texture const* const texture = GetTexture();
    // SetTexture has already set m_bColored for alpha-only textures, so the colour only needs
    // storing; Write puts m_color on every vertex.
    if (texture != nullptr && texture->m_uiChannelKind == Texture::kChannelsAlpha) {
        m_color = color;
        return;
    }
    BaseQuad::SetColor(color);
}

void TexturedQuad::SetTexture(Texture* const texture) {
    // The old texture is removed first, so a second call replaces slot 0 rather than adding a
    // texture.
    if (m_pMaterial->m_iTextureCount > 0) {
        m_pMaterial->RemoveTextureByIndex(0);
    }
    if (texture == nullptr) {
        return;
    }
    m_pMaterial->m_uiCurrentTile = 0;
    m_pMaterial->AddExternalTexture(texture);
    m_fWidth = math::Fixed(static_cast<int>(texture->GetWidth()));
    m_fHeight = math::Fixed(static_cast<int>(texture->GetHeight()));
    m_fU0 = 0;
    m_fV0 = 0;
    // The far edges are the texture's pad values, not 1. WriteTile uses the same values for the
    // last tile of a quad with more than one column.
    m_fU1 = texture->GetPadX();
    m_fV1 = texture->GetPadY();
    // m_bColored is only ever set here, never cleared for other textures.
    if (texture->m_uiChannelKind == Texture::kChannelsAlpha) {
        m_bColored = true;
    }
}

void TexturedQuad::UseSubImage(math::Fixed const x, math::Fixed const y, math::Fixed const w,
                               math::Fixed const h) {
    Texture const* const texture = GetTexture();
    if (texture == nullptr) {
        return;
    }
    // Coordinates are fractions of the power-of-two size. With width 256, x 64 and w 32 give u0
    // 0.25 and u1 0.375.
    math::Fixed const inverseWidth =
        math::FIXED_ONE / math::Fixed(static_cast<int>(texture->GetPow2Width()));
    math::Fixed const inverseHeight =
        math::FIXED_ONE / math::Fixed(static_cast<int>(texture->GetPow2Height()));
    m_fU0 = x * inverseWidth;
    m_fU1 = (x + w) * inverseWidth;
    m_fV0 = y * inverseHeight;
    m_fV1 = (y + h) * inverseHeight;
    m_fWidth = w;
    m_fHeight = h;
}

int TexturedQuad::GetTextureAlpha(int const x, int const y) const {
    // Points outside the quad's whole-pixel box are transparent before the texture is read.
    if (x < 0 || y < 0 || x >= m_fWidth.ToInt() || y >= m_fHeight.ToInt()) {
        return 0;
    }
    Texture const* const texture = GetTexture();
    if (texture == nullptr || !texture->HasPixels() ||
        texture->m_aChannelBits[Texture::kAlpha] == 0) {
        // With no texture, no pixels in memory or no alpha channel, every point inside the box
        // counts as a hit.
        return 1;
    }
    // The texture rectangle's corner in stored pixels: the inverse of UseSubImage.
    int const left = (m_fU0 * math::Fixed(static_cast<int>(texture->GetPow2Width()))).ToInt();
    // With u0 at 0.25 on a 256-wide texture, left is 64, so quad pixel (5, 0) reads stored column
    // 69.
    int const top = (m_fV0 * math::Fixed(static_cast<int>(texture->GetPow2Height()))).ToInt();
    long long const px = static_cast<long long>(x) + left;
    long long const py = static_cast<long long>(y) + top;
    // Only what the texture holds is read: pixels beyond the stored rows count as transparent.
    if (px < 0 || py < 0 || px >= texture->m_uiStride || py >= texture->m_uiRows ||
        (py + 1) * texture->m_uiRowBytes > texture->m_uiDataSize) {
        return 0;
    }
    return AlphaBits(*texture, static_cast<unsigned>(px), static_cast<unsigned>(py)) != 0 ? 1 : 0;
}

void TexturedQuad::AddToVertexBuffer(unsigned const tile) {
    RenderManager* const manager = RenderManager::m_pInstance;
    // Write relies on both the render manager and the vertex buffer, so nothing is written without
    // them.
    if (manager == nullptr || manager->GetVertexBuffer() == nullptr) {
        return;
    }
    if (m_bSnapToPixel) {
        // Entries 12 to 14 hold the translation. Snapping changes the stored transform itself, so
        // the quad stays snapped afterwards.
        for (int i = 12; i <= 14; ++i) {
            m_mTransform[i] = SnapToPixel(m_mTransform[i]);
        }
    }
    if (m_fTilt != 0) {
        WriteTilted();
    } else {
        WriteTile(tile);
    }
}

// The tile does not apply: the quad's own texture rectangle is drawn whole.
void TexturedQuad::WriteTilted() {
    // A rotated frame swaps width and height because its picture is stored turned.
    math::Fixed x = m_fWidth * m_vScale.x;
    math::Fixed y = m_fHeight * m_vScale.y;
    if (m_bRotatedFrame) {
        x = m_fHeight * m_vScale.x;
        y = m_fWidth * m_vScale.y;
    }
    // Centred quads span from minus half to plus half of the size around the position; others run
    // from 0 to the size.
    math::Fixed const left = m_bCentered ? -(x * kHalf) : math::Fixed();
    math::Fixed const top = m_bCentered ? -(y * kHalf) : math::Fixed();
    math::Fixed const right = m_bCentered ? x * kHalf : x;
    math::Fixed const bottom = m_bCentered ? y * kHalf : y;
    // The corner order is right-bottom, right-top, left-bottom, left-top, which is the order Write
    // lays coordinates out for.
    math::Vec3D corners[kCornerCount] = {
        {right, bottom, 0}, {right, top, 0}, {left, bottom, 0}, {left, top, 0}};
    math::Vec3D position = m_vPosition;
    if (!m_bIgnoreOffset) {
        // A parallax shift takes precedence over the shared offset. With m_bUseCorners and no
        // parallax, no offset is subtracted here.
        if (s_bParallax) {
            math::Vec2D const shift = ParallaxShift();
            position -= math::Vec3D(shift.x, shift.y, 0);
        } else if (!m_bUseCorners) {
            position -= math::Vec3D(s_vOffset.x, s_vOffset.y, 0);
        }
    }
    math::Vec2D const pivot(m_vTiltOrigin.x * m_vScale.x, m_vTiltOrigin.y * m_vScale.y);
    Tilt(corners, position, pivot);
    Write(corners, m_fU1, m_fV1);
}

// Textures above the largest tile size are cut into tiles of that size; tile counts row-major.
void TexturedQuad::WriteTile(unsigned const tile) {
    int const size = static_cast<int>(Draw::s_uiMaxTextureSize);
    math::Fixed const tileSize = size;
    int const width = m_fWidth.ToInt();
    int const height = m_fHeight.ToInt();
    // A quad of no width or height or less (a mirrored rectangle) is one tile of its own size.
    int const columns = width > 0 ? (width - 1) / size + 1 : 1;
    int const column = static_cast<int>(tile % static_cast<unsigned>(columns));
    int const row = static_cast<int>(tile / static_cast<unsigned>(columns));
    Texture const* const texture = GetTexture();

    math::Fixed left = m_vPosition.x + math::Fixed(column * size);
    math::Fixed top = m_vPosition.y + math::Fixed(row * size);
    // The tile's centre is measured from the quad's centre at m_vPosition; it is used only when
    // m_bCentered is set.
    math::Fixed centreX =
        m_vPosition.x - m_fWidth * kHalf + math::Fixed(column * size) + tileSize / 2;
    math::Fixed centreY =
        m_vPosition.y - m_fHeight * kHalf + math::Fixed(row * size) + tileSize / 2;

    math::Fixed tileWidth = tileSize;
    math::Fixed u1 = math::FIXED_ONE;
    // (tile + 1) % columns is 0 only in the last column, the one that may be narrower than a full
    // tile.
    if ((tile + 1) % static_cast<unsigned>(columns) == 0) {
        tileWidth = width > 0 ? math::Fixed((width - 1) % size + 1) : m_fWidth;
        // Inner tiles run to u 1. The last column ends at the quad's own edge when it is the only
        // column, and at the texture's pad value otherwise.
        u1 = columns == 1 || texture == nullptr ? m_fU1 : texture->GetPadX();
        // Moves the centre left by half the missing width: 286 for the 452-wide tile above.
        centreX -= (tileSize - tileWidth) / 2;
    }
    math::Fixed tileHeight = tileSize;
    math::Fixed v1 = math::FIXED_ONE;
    // A height of 0 or less counts as the last row.
    if (height <= 0 || row == (height - 1) / size) {
        tileHeight = height > 0 ? math::Fixed((height - 1) % size + 1) : m_fHeight;
        // The number of columns decides here too.
        v1 = columns == 1 || texture == nullptr ? m_fV1 : texture->GetPadY();
        centreY -= (tileSize - tileHeight) / 2;
    }
    if (!IsUnitScale(m_vScale)) {
        tileWidth = tileWidth * m_vScale.x;
        tileHeight = tileHeight * m_vScale.y;
    }
    math::Fixed const w = m_bRotatedFrame ? tileHeight : tileWidth;
    math::Fixed const h = m_bRotatedFrame ? tileWidth : tileHeight;
    if (m_bCentered) {
        left = centreX - w / 2;
        top = centreY - h / 2;
    }
    if (!m_bIgnoreOffset) {
        if (s_bParallax) {
            math::Vec2D const shift = ParallaxShift();
            left -= shift.x;
            top -= shift.y;
        } else if (!m_bUseCorners) {
            left -= s_vOffset.x;
            top -= s_vOffset.y;
        }
    }
    math::Fixed const z = m_vPosition.z;
    math::Vec3D corners[kCornerCount] = {
        {left + w, top + h, z}, {left + w, top, z}, {left, top + h, z}, {left, top, z}};
    // Explicit corners replace the computed ones, minus the shared offset and at the quad's depth,
    // whatever the tile, centring or parallax.
    if (m_bUseCorners) {
        for (int i = 0; i < kCornerCount; ++i) {
            corners[i] = {m_aCorners[i].x - s_vOffset.x, m_aCorners[i].y - s_vOffset.y, z};
        }
    }
    Write(corners, u1, v1);
}

void TexturedQuad::Write(math::Vec3D const corners[kCornerCount], math::Fixed const u1,
                         math::Fixed const v1) {
    math::Fixed u0 = m_fU0;
    math::Fixed v0 = m_fV0;
    math::Fixed uRight = u1;
    math::Fixed vBottom = v1;
    TexCoord texcoords[kVertexCount];
    // In a frame stored turned, mirroring swaps the v edges instead of the u edges.
    if (m_bRotatedFrame) {
        if (m_bFlipped) {
            v0 = v1;
            vBottom = m_fV0;
        }
        texcoords[0] = {u0, vBottom};
        texcoords[1] = {uRight, vBottom};
        texcoords[2] = {u0, v0};
        texcoords[3] = {uRight, v0};
    } else {
        if (m_bFlipped) {
            u0 = u1;
            uRight = m_fU0;
        }
        texcoords[0] = {uRight, vBottom};
        texcoords[1] = {uRight, v0};
        texcoords[2] = {u0, vBottom};
        texcoords[3] = {u0, v0};
    }
    // Entries 4 and 5 repeat the coordinates of corners 2 and 1, giving six entries to match the
    // six vertices MakeVertices builds from the four corners.
    texcoords[4] = texcoords[2];
    texcoords[5] = texcoords[1];
    math::Vec3D vertices[kVertexCount];
    MakeVertices(corners, vertices);
    Color4 const colors[kVertexCount] = {m_color, m_color, m_color, m_color, m_color, m_color};
    RenderManager::m_pInstance->GetVertexBuffer()->AddVertices(vertices, colors, texcoords,
                                                               kVertexCount);
}

}  // namespace gfx
