// The frame's render list: renderables queued during the 2D pass and drawn, in submission
// order, at its end, consecutive compatible ones batched into one GL draw.
#pragma once

#include "core/List.h"

namespace mem {
class Heap;
}

namespace gfx {

class Renderable;
class VertexBuffer;

class RenderManager {
public:
    static constexpr unsigned kListGrow = 64;
    // The vertex memory the engine gives the render list (Init).
    static constexpr unsigned kDefaultVertexBufferSize = 0xFFFF;

    // An empty list on the current heap, which is remembered for the vertex buffer.
    RenderManager();
    // Deletes the vertex buffer and the list; the renderables are not owned.
    virtual ~RenderManager();
    RenderManager(RenderManager const&) = delete;
    RenderManager& operator=(RenderManager const&) = delete;

    // A new vertex buffer of size bytes on the remembered heap, replacing any previous one.
    void Init(unsigned size);
    // No test for duplicates; the renderable must live until Render has run.
    void AddToRenderList(Renderable* renderable);
    // Draws the list and empties it (the list keeps its capacity).
    void Render();
    // One flush per tile of the renderable's first texture.
    void RenderTiledTextureElement(Renderable* renderable);

    VertexBuffer* GetVertexBuffer() const { return m_pVertexBuffer; }
    unsigned GetCount() const { return m_plRenderables->m_uiCount; }

    // The one render manager; the engine build creates it and the teardown deletes it.
    static RenderManager* m_pInstance;

    Wug::List<Renderable*>* m_plRenderables;
    mem::Heap* m_pHeap;
    VertexBuffer* m_pVertexBuffer = nullptr;

    // The state cache's hook at the end of the 2D pass (wired by the engine build): the
    // instance's Render, when there is an instance.
    static void RenderInstance();
};

}  // namespace gfx
