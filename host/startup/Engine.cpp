// The singletons of the engine as far as it exists: made in the start-up's order, ended in the
// teardown's.
#include "startup/Engine.h"

#include "audio/SoundManager.h"
#include "core/Interpreter.h"
#include "core/TextTable.h"
#include "gfx/3D/Light.h"
#include "gfx/3D/ModelManager.h"
#include "gfx/FadeManager.h"
#include "gfx/FadeScreen.h"
#include "gfx/Material.h"
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/State.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gui/Atlas.h"
#include "gui/View.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "memory/MEM_Heap.h"
#include "platform/TobbPlatform.h"
#include "vask/OpenGLConfig.h"

namespace startup {

bool StartHeap(int const heapSize) {
    if (!mem::CreateMasterHeap(heapSize)) {
        return false;
    }
    mem::PushHeap(mem::g_pMasterHeap);
    return true;
}

grelm::TobbPlatform* StartPlatform(int const heapSize) {
    grelm::TobbPlatform::Init(heapSize, 60);
    auto* const platform = static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
    // The file list writes the registry's texture list through this hook of the file layer.
    io::File::s_pDumpTextures = &gfx::TextureManager::DumpTextures;
    if (platform->m_pGLConfig != nullptr && platform->m_pGLConfig->GetFailure() == nullptr) {
        gfx::State::ResetCache();
        gfx::State::Init();
    }
    return platform;
}

void StartInput() {
    io::Input::Init();
    io::TouchManager::m_pInstance = new io::TouchManager;
}

void StartFades() {
    FadeScreen::m_pInstance = new FadeScreen;
    gfx::FadeManager::m_pInstance = new gfx::FadeManager;
}

void StartRenderList() {
    gfx::RenderManager::m_pInstance = new gfx::RenderManager;
    gfx::RenderManager::m_pInstance->Init(gfx::RenderManager::kDefaultVertexBufferSize);
}

void StartSprites() {
    gfx::SpriteManager::m_pInstance = new gfx::SpriteManager;
}

void StartModels() {
    gfx::ModelManager::m_pInstance = new gfx::ModelManager;
    gfx::LightManager::Init();
}

void StopModels() {
    delete gfx::ModelManager::m_pInstance;
    gfx::ModelManager::m_pInstance = nullptr;
    gfx::LightManager::Cleanup();
}

void StartSound() {
    audio::SoundManager::Init();
}

void StopSound() {
    audio::SoundManager::Close();
}

void StartScripts() {
    Interpreter::m_pInstance = new Interpreter;
}

void StartViews() {
    gui::RegisterViewTypes();
}

void StopEngine() {
    delete FadeScreen::m_pInstance;
    FadeScreen::m_pInstance = nullptr;
    delete gfx::FadeManager::m_pInstance;
    gfx::FadeManager::m_pInstance = nullptr;
    io::Input::Close();
    delete gfx::SpriteManager::m_pInstance;
    gfx::SpriteManager::m_pInstance = nullptr;
    StopModels();
    gfx::Sprite::ReleaseEntityTypes();
    gfx::Sprite::s_uiType = 1;
    delete gfx::RenderManager::m_pInstance;
    gfx::RenderManager::m_pInstance = nullptr;
    delete io::TouchManager::m_pInstance;
    io::TouchManager::m_pInstance = nullptr;
    delete Interpreter::m_pInstance;
    Interpreter::m_pInstance = nullptr;
    gui::View::Cleanup();
    delete gui::Atlas::m_pInstance;
    gui::Atlas::m_pInstance = nullptr;
    StopSound();
    grelm::TextTable::Unload();
    gfx::MaterialManager::Cleanup();
    gfx::Texture::s_bKeepResident = false;
    StopFiles();
    io::File::s_pDumpTextures = nullptr;
    if (grelm::Platform::m_pPlatform != nullptr) {
        grelm::TobbPlatform::Cleanup();
        delete static_cast<grelm::TobbPlatform*>(grelm::Platform::m_pPlatform);
        grelm::Platform::m_pPlatform = nullptr;
    }
    gfx::State::ResetCache();
    if (mem::g_pMasterHeap != nullptr) {
        mem::PopHeap();
        mem::DestroyMasterHeap();
    }
}

void StopFiles() {
    // A bound on the streams a test may leave open, so that a broken stream cannot hang here.
    for (int guard = 0; guard < 1000 && io::Archiver::s_lMtp != nullptr; ++guard) {
        if (!io::Archiver::s_bMtp) {
            io::Archiver::MtpOpen(io::Archiver::GetMtpPending());
        }
        io::Archiver::MtpClose();
    }
    io::Archiver::CloseVirtualFile(0);
    io::Archiver::CloseArchive();
    io::Archiver::DestroyArchive();
    io::File::SetFilenamePrefix("");
    io::File::s_bUsingFullPath = false;
}

}  // namespace startup
