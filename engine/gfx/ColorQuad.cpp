// The coloured screen quad's vertices.
#include "gfx/ColorQuad.h"

#include "gfx/Material.h"
#include "gfx/RenderManager.h"
#include "gfx/VertexBuffer.h"

namespace gfx {

namespace {

constexpr math::Fixed kHalf = 0.5;

}  // namespace

// Blending is switched on in the quad's material so that the alpha of m_color takes effect when
// the quad is drawn.
ColorQuad::ColorQuad(math::Fixed const width, math::Fixed const height) : BaseQuad(width, height) {
    m_pMaterial->m_bBlend = true;
}

void ColorQuad::AddToVertexBuffer(unsigned) {
    RenderManager* const manager = RenderManager::m_pInstance;
    // Without a render manager or its vertex buffer the call emits nothing.
    if (manager == nullptr || manager->GetVertexBuffer() == nullptr) {
        return;
    }
    math::Fixed const w = m_fWidth;
    math::Fixed const h = m_fHeight;
    math::Vec3D position = m_vPosition;
    math::Vec3D corners[kCornerCount];
    // With a tilt, the corners are first built around the quad's own origin, and Tilt then places
    // them using the position and the pivot; for example, a centred 10 by 4 quad spans x from -5
    // to 5 and y from -2 to 2.
    if (m_fTilt != 0) {
        math::Fixed const left = m_bCentered ? -(w * kHalf) : math::Fixed();
        math::Fixed const top = m_bCentered ? -(h * kHalf) : math::Fixed();
        math::Fixed const right = m_bCentered ? w * kHalf : w;
        math::Fixed const bottom = m_bCentered ? h * kHalf : h;
        corners[0] = {right, bottom, 0};
        corners[1] = {right, top, 0};
        corners[2] = {left, bottom, 0};
        corners[3] = {left, top, 0};
        if (!m_bIgnoreOffset) {
            position -= math::Vec3D(s_vOffset.x, s_vOffset.y, 0);
        }
        // The tilt origin is scaled by m_vScale one component at a time, so the pivot follows the
        // quad's scale.
        math::Vec2D const pivot(m_vTiltOrigin.x * m_vScale.x, m_vTiltOrigin.y * m_vScale.y);
        Tilt(corners, position, pivot);
    } else if (m_bUseCorners) {
        // Explicit corners supply only x and y; every corner takes its depth from the position's
        // z.
        for (int i = 0; i < kCornerCount; ++i) {
            corners[i] = {m_aCorners[i].x, m_aCorners[i].y, position.z};
        }
    } else {
        math::Fixed left = position.x;
        math::Fixed top = position.y;
        // Example: at position (100, 50), a centred 20 by 10 quad gets left 90 and top 45, so its
        // corners span 90 to 110 and 45 to 55 before any offset is subtracted.
        if (m_bCentered) {
            left -= w / 2;
            top -= h / 2;
        }
        if (!m_bIgnoreOffset) {
            left -= s_vOffset.x;
            top -= s_vOffset.y;
        }
        math::Fixed const z = position.z;
        // The corner order here is right-bottom, right-top, left-bottom, left-top, the same as in
        // the tilt branch, and MakeVertices builds the six vertices from these four.
        corners[0] = {left + w, top + h, z};
        corners[1] = {left + w, top, z};
        corners[2] = {left, top + h, z};
        corners[3] = {left, top, z};
    }
    math::Vec3D vertices[kVertexCount];
    MakeVertices(corners, vertices);
    // Every vertex takes the same colour, so the quad is filled flat.
    Color4 const colors[kVertexCount] = {m_color, m_color, m_color, m_color, m_color, m_color};
    manager->GetVertexBuffer()->AddVertices(vertices, colors, kVertexCount);
}

}  // namespace gfx
