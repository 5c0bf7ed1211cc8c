// Drawing the frame's render list batch by batch.
#include "gfx/RenderManager.h"

#include "gfx/Renderable.h"
#include "gfx/Texture.h"
#include "gfx/VertexBuffer.h"
#include "memory/MEM_Heap.h"

namespace gfx {

// Null until the engine build creates the manager; the destructor clears it if it still points at
// that manager.
RenderManager* RenderManager::m_pInstance = nullptr;

namespace {

Texture* FirstTexture(Renderable const* const renderable) {
    Material const* const material = renderable->m_pMaterial.Get();
    return material != nullptr && material->m_iTextureCount > 0 ? material->m_aTextures[0]
                                                                : nullptr;
}

bool IsTiled(Renderable const* const renderable) {
    Texture const* const texture = FirstTexture(renderable);
    return texture != nullptr && texture->m_uiTileCount > 1;
}

}  // namespace

// The heap current at construction is kept, so Init allocates on it even if another heap is
// current by then.
RenderManager::RenderManager()
    : m_plRenderables(new Wug::List<Renderable*>(kListGrow)), m_pHeap(mem::g_pCurrentHeap) {}

RenderManager::~RenderManager() {
    delete m_pVertexBuffer;
    delete m_plRenderables;
    if (m_pInstance == this) {
        m_pInstance = nullptr;
    }
}

void RenderManager::RenderInstance() {
    if (m_pInstance != nullptr) {
        m_pInstance->Render();
    }
}

// Push and pop bracket both the allocation and the buffer's Init so that both land on the
// remembered heap. With no remembered heap, the current heap is used.
void RenderManager::Init(unsigned const size) {
    delete m_pVertexBuffer;
    m_pVertexBuffer = nullptr;
    if (m_pHeap != nullptr) {
        mem::PushHeap(m_pHeap);
    }
    m_pVertexBuffer = new VertexBuffer;
    m_pVertexBuffer->Init(size);
    if (m_pHeap != nullptr) {
        mem::PopHeap();
    }
}

void RenderManager::AddToRenderList(Renderable* const renderable) {
    m_plRenderables->Add(renderable);
}

void RenderManager::Render() {
    Wug::List<Renderable*>& list = *m_plRenderables;
    // The list is emptied even when nothing is drawn, so its pointers do not carry into the next
    // frame.
    if (list.m_uiCount == 0 || m_pVertexBuffer == nullptr) {
        list.m_uiCount = 0;
        return;
    }
    VertexBuffer& buffer = *m_pVertexBuffer;
    // The first batch of every frame loads its model-view, whatever the last frame left.
    buffer.m_iLoadedMdlViewType = VertexBuffer::kMdlViewNone;
    for (unsigned i = 0; i < list.m_uiCount; ++i) {
        Renderable* const renderable = list[i];
        if (IsTiled(renderable)) {
            // The pending batch is drawn first, which keeps submission order.
            buffer.Flush();
            RenderTiledTextureElement(renderable);
            continue;
        }
        if (!buffer.IsCompatible(renderable)) {
            buffer.Flush();
        }
        // A batch takes its state from the first renderable put into it.
        if (buffer.IsEmpty()) {
            buffer.SetUp(renderable);
        }
        renderable->AddToVertexBuffer(0);
    }
    buffer.Flush();
    list.m_uiCount = 0;
}

void RenderManager::RenderTiledTextureElement(Renderable* const renderable) {
    Texture const* const texture = FirstTexture(renderable);
    if (texture == nullptr || m_pVertexBuffer == nullptr) {
        return;
    }
    unsigned const tiles = texture->m_uiTileCount;
    // Each tile gets its own set-up and flush, and the material's current tile is left at the last
    // tile.
    for (unsigned tile = 0; tile < tiles; ++tile) {
        m_pVertexBuffer->SetUp(renderable);
        renderable->m_pMaterial->m_uiCurrentTile = tile;
        renderable->AddToVertexBuffer(tile);
        m_pVertexBuffer->Flush();
    }
}

}  // namespace gfx
