// Queuing a renderable on the frame's render list.
#include "gfx/Renderable.h"

#include "gfx/RenderManager.h"

namespace gfx {

void Renderable::Render() {
    if (m_bHidden) {
        return;
    }
    // A texture that has not reached VRAM yet would draw as nothing useful.
    bool const ready = m_pMaterial == nullptr || m_pMaterial->IsLoadedInVRAM();
    if (ready && RenderManager::m_pInstance != nullptr) {
        RenderManager::m_pInstance->AddToRenderList(this);
    }
}

}  // namespace gfx
