// The render list's vertex work without drawing, for benchmarks and fuzz targets that exercise
// our own work without GL: what is queued is written into the vertex buffer as the list writes
// it, the buffer emptied instead of drawn whenever it would fill, and the list emptied.
#pragma once

#include "gfx/RenderManager.h"
#include "gfx/Renderable.h"
#include "gfx/VertexBuffer.h"

namespace support {

// The render manager must exist with its vertex buffer.
inline void WriteQueuedVertices() {
    gfx::RenderManager& manager = *gfx::RenderManager::m_pInstance;
    gfx::VertexBuffer& buffer = *manager.GetVertexBuffer();
    // A quad writes six vertices at most; a batch that has no room for them starts afresh.
    constexpr unsigned kQuadVertices = 6;
    for (unsigned i = 0; i < manager.GetCount(); ++i) {
        gfx::Renderable* const renderable = manager.m_plRenderables->m_pData[i];
        unsigned const stride = gfx::VertexBuffer::GetStride(renderable->GetVertexFormat());
        if (i == 0 || (buffer.m_uiVertexCount + kQuadVertices) * stride > buffer.m_uiSize) {
            buffer.SetUp(renderable);
        }
        renderable->AddToVertexBuffer(0);
    }
    manager.m_plRenderables->m_uiCount = 0;
    buffer.Clear();
}

}  // namespace support
