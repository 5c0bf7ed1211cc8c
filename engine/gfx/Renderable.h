// The abstract drawable of the render list: it knows its primitive type and vertex format and
// writes its own vertices into the batch vertex buffer when the list is drawn.
#pragma once

#include "core/Shareable.h"
#include "gfx/Draw.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "math/Matrix4.h"

namespace gfx {

class Renderable {
public:
    Renderable() = default;
    // Releases the material.
    virtual ~Renderable() {}
    Renderable(Renderable const&) = delete;
    Renderable& operator=(Renderable const&) = delete;

    virtual int GetPrimitiveType() const { return kPrimitiveNone; }
    virtual int GetNumPrimitives() const { return 0; }
    // Queues this renderable on the frame's render list unless it is hidden or its material's
    // first texture is not in VRAM yet. It must stay alive until the list has been drawn.
    virtual void Render();
    virtual unsigned GetVertexFormat() const = 0;
    // Writes the vertices of one tile of its texture into the render manager's vertex buffer.
    virtual void AddToVertexBuffer(unsigned tile) = 0;
    virtual void SetHidden(bool const hidden) { m_bHidden = hidden; }
    virtual bool GetHidden() const { return m_bHidden; }
    virtual void SetMdlViewType(State::eMdlViewType const type) { m_eMdlViewType = type; }
    virtual State::eMdlViewType GetMdlViewType() const { return m_eMdlViewType; }

    bool m_bHidden = false;
    // The model-view its batch loads.
    State::eMdlViewType m_eMdlViewType = State::kMdlViewCached;
    // Applied to every vertex on the CPU, so that differently placed renderables share a draw.
    math::Matrix4 m_mTransform;
    Wug::sptr<Material> m_pMaterial;
};

}  // namespace gfx
