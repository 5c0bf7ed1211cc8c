// The engine's life: grelm::Platform's start-up, the teardown and rebuild at every game-state
// change, and the clean-up at exit. Nothing else creates or deletes an engine singleton.
#include "gfx/State.h"
#include "gfx/TextureManager.h"
#include "io/IO_File.h"
#include "memory/MEM_Heap.h"
#include "platform/TobbPlatform.h"
#include "services/EngineServices.h"

namespace grelm {

namespace {

// Whether the last start-up created the master heap.
bool gs_bInitialized = false;

// Under the stack lock, so that no PushHeap or PopHeap sees half of it.
void SetHeapStack(mem::Heap* const bottom) {
    mem::g_memLock.Lock();
    for (mem::Heap*& entry : mem::g_aCurrentHeapStack) {
        entry = nullptr;
    }
    mem::g_aCurrentHeapStack[0] = bottom;
    mem::g_iCurrentHeapStackDepth = bottom != nullptr ? 0 : -1;
    mem::g_pCurrentHeap = bottom;
    mem::g_memLock.Unlock();
}

}  // namespace

bool StartPlatform(int const heapSize, math::Fixed const frameRate, bool const initGL,
                   bool const createHeap) {
    bool const created = createHeap && mem::CreateMasterHeap(heapSize);
    if (created) {
        SetHeapStack(mem::g_pMasterHeap);
    }
    TobbPlatform::Init(heapSize, frameRate);
    // The file list writes the registry's texture list through this hook of the file layer.
    io::File::s_pDumpTextures = &gfx::TextureManager::DumpTextures;
    if (initGL) {
        // The context is new: what the cache says about an earlier one does not hold for it.
        gfx::State::ResetCache();
        gfx::State::Init();
    }
    return created;
}

void StopPlatform() {
    TobbPlatform::Cleanup();
    // The platform class's destructor does nothing; the object's block goes back to its heap.
    delete static_cast<TobbPlatform*>(Platform::m_pPlatform);
    Platform::m_pPlatform = nullptr;
    io::File::s_pDumpTextures = nullptr;
    if (mem::g_pMasterHeap == nullptr) {
        return;
    }
    mem::g_pMasterHeap->Reset(true);
    mem::DestroyMasterHeap();
    // The master heap was the stack's bottom: left there, it would serve the next `new` from
    // freed storage.
    SetHeapStack(nullptr);
}

void Platform::Init(int const heapSize, math::Fixed const frameRate, bool const initGL,
                    bool const createHeap) {
    gs_bInitialized = StartPlatform(heapSize, frameRate, initGL, createHeap);
    PostDefrag();
}

void Platform::PreDefrag() {
    for (EngineService const service : g_aTeardownOrder) {
        StopService(service);
    }
}

void Platform::PostDefrag() {
    for (EngineService const service : g_aBuildOrder) {
        StartService(service);
    }
}

void Platform::DefragHeap() {
    PreDefrag();
    if (mem::g_pMasterHeap != nullptr) {
        mem::g_pMasterHeap->Defrag();
    }
    PostDefrag();
}

void Platform::Cleanup() {
    PreDefrag();
    StopPlatform();
}

}  // namespace grelm
