// Line lists: segments collected, then fed vertex by vertex to the render list's batch.
#include "gfx/LineList.h"

#include "gfx/RenderManager.h"
#include "gfx/VertexBuffer.h"

namespace gfx {

LineList::LineList() : m_lPoints(kGrow), m_lColors(kGrow) {
    m_pMaterial = MaterialManager::CreateAutoMaterial();
    m_pMaterial->m_eWrapMode = State::kWrapClamp;
    m_pMaterial->m_eFilterMode = State::kFilterNearest;
}

void LineList::AddLine(math::Vec3D const& from, Color4 const& fromColor, math::Vec3D const& to,
                       Color4 const& toColor) {
    // Points and colours go in as pairs, so index i of both lists belongs to the same line end;
    // AddToVertexBuffer walks 2 * m_uiLineCount entries of each list on that pairing.
    m_lPoints.Add(from);
    m_lPoints.Add(to);
    m_lColors.Add(fromColor);
    m_lColors.Add(toColor);
    ++m_uiLineCount;
}

void LineList::AddToVertexBuffer(unsigned) {
    VertexBuffer* const buffer = RenderManager::m_pInstance->GetVertexBuffer();
    for (unsigned i = 0; i < 2 * m_uiLineCount; ++i) {
        // The transform is applied only here, so stored points stay in local space and a changed
        // m_mTransform takes effect on the next draw.
        buffer->AddVertex(m_mTransform.TransformPoint(m_lPoints[i]), m_lColors[i]);
    }
}

}  // namespace gfx
