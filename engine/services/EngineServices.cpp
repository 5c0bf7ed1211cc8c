// Each engine service's build and end, and the orders of the engine build and its teardown.
#include "services/EngineServices.h"

#include "audio/SoundManager.h"
#include "core/Interpreter.h"
#include "gfx/3D/Light.h"
#include "gfx/3D/ModelManager.h"
#include "gfx/Billboard.h"
#include "gfx/FadeManager.h"
#include "gfx/FadeScreen.h"
#include "gfx/Material.h"
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/State.h"
#include "gui/Atlas.h"
#include "gui/View.h"
#include "io/IO_Archiver.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "platform/Platform.h"

namespace grelm {

// Each service listed here is started in this order. Entity types, material lists and the atlas
// have no build step.
EngineService const g_aBuildOrder[kBuildSteps] = {
    kArchiveFile,  kButtonListener, kBillboards,  kScriptInterpreter, kSpriteManager, kModelManager,
    kTouchManager, kFadeScreen,     kFadeManager, kRenderManager,     kSoundChannels, kViewTypes,
};

// This is not the build order reversed. It also ends entity types, material lists and the atlas,
// which no build step starts. Entity types are released before the sprite manager is deleted.
EngineService const g_aTeardownOrder[kTeardownSteps] = {
    kFadeScreen,    kFadeManager,       kButtonListener, kEntityTypes,   kSpriteManager,
    kRenderManager, kScriptInterpreter, kBillboards,     kViewTypes,     kModelManager,
    kTouchManager,  kArchiveFile,       kSoundChannels,  kMaterialLists, kAtlas,
};

namespace {

// Makes an instance only when none exists, so starting a service again keeps the one it has.
template <typename T>
void Create(T*& instance) {
    if (instance == nullptr) {
        instance = new T;
    }
}

// The instance is still set while its destructor runs, as the objects it owns expect.
template <typename T>
void Delete(T*& instance) {
    // A null instance is fine here, since deleting null does nothing.
    delete instance;
    instance = nullptr;
}

// The platform's vertex buffer size when it is at least 1; zero or a negative value falls back to
// the render manager's default.
unsigned VertexBufferSize() {
    return Platform::m_iVertexBuffSize >= 1 ? static_cast<unsigned>(Platform::m_iVertexBuffSize)
                                            : gfx::RenderManager::kDefaultVertexBufferSize;
}

}  // namespace

// Most starts skip their setup when the instance or table already exists, so a repeated start does
// not rebuild. The archive reopen and the billboard Init run every time, and the gfx::State hooks
// are set every time. Entity types and material lists have nothing to start.
void StartService(EngineService const service) {
    switch (service) {
        case kArchiveFile:
            io::Archiver::ReopenArchive();
            break;
        case kButtonListener:
            if (io::Input::s_pListener == nullptr) {
                io::Input::Init();
            }
            break;
        case kBillboards:
            gfx::Billboard::Init();
            gfx::State::s_pFlushBillboards = &gfx::Billboard::Flush;
            break;
        case kScriptInterpreter:
            Create(Interpreter::m_pInstance);
            break;
        case kSpriteManager:
            Create(gfx::SpriteManager::m_pInstance);
            break;
        case kModelManager:
            // The light pool has no place of its own in the build; the 3D scenes that borrow its
            // lights come and go with the models.
            Create(gfx::ModelManager::m_pInstance);
            if (gfx::LightManager::m_aLights == nullptr) {
                gfx::LightManager::Init();
            }
            break;
        case kTouchManager:
            Create(io::TouchManager::m_pInstance);
            break;
        case kFadeScreen:
            Create(FadeScreen::m_pInstance);
            break;
        case kFadeManager:
            Create(gfx::FadeManager::m_pInstance);
            gfx::State::s_pRenderFade = &gfx::FadeManager::RenderInstance;
            break;
        case kRenderManager:
            if (gfx::RenderManager::m_pInstance == nullptr) {
                // The render manager is built by hand rather than with Create because it needs
                // Init with the buffer size right after construction.
                gfx::RenderManager::m_pInstance = new gfx::RenderManager;
                gfx::RenderManager::m_pInstance->Init(VertexBufferSize());
            }
            gfx::State::s_pRenderList = &gfx::RenderManager::RenderInstance;
            break;
        case kSoundChannels:
            if (audio::SoundManager::s_llStartAudioRequests == nullptr) {
                audio::SoundManager::Init();
            }
            break;
        case kViewTypes:
            if (gui::View::GetNumTypes() == 0) {
                gui::RegisterViewTypes();
            }
            gfx::State::s_pRenderTopViews = &gui::View::RenderTopViews;
            break;
        case kAtlas:
            Create(gui::Atlas::m_pInstance);
            break;
        case kEntityTypes:
        case kMaterialLists:
        case kEngineServiceCount:
            break;
    }
}

// Stops act without checking whether the service was started. Each gfx::State hook is cleared
// before the service it calls is ended, so no hook is left pointing into a service being torn
// down. Ending the model manager also cleans up the light pool that its start set up.
void StopService(EngineService const service) {
    switch (service) {
        case kArchiveFile:
            io::Archiver::CloseArchive();
            break;
        case kButtonListener:
            io::Input::Close();
            break;
        case kBillboards:
            gfx::State::s_pFlushBillboards = nullptr;
            gfx::Billboard::Cleanup();
            break;
        case kScriptInterpreter:
            Delete(Interpreter::m_pInstance);
            break;
        case kSpriteManager:
            Delete(gfx::SpriteManager::m_pInstance);
            break;
        case kEntityTypes:
            gfx::Sprite::ReleaseEntityTypes();
            break;
        case kModelManager:
            Delete(gfx::ModelManager::m_pInstance);
            gfx::LightManager::Cleanup();
            break;
        case kTouchManager:
            Delete(io::TouchManager::m_pInstance);
            break;
        case kFadeScreen:
            Delete(FadeScreen::m_pInstance);
            break;
        case kFadeManager:
            gfx::State::s_pRenderFade = nullptr;
            Delete(gfx::FadeManager::m_pInstance);
            break;
        case kRenderManager:
            gfx::State::s_pRenderList = nullptr;
            Delete(gfx::RenderManager::m_pInstance);
            break;
        case kSoundChannels:
            audio::SoundManager::Close();
            break;
        case kViewTypes:
            gfx::State::s_pRenderTopViews = nullptr;
            gui::View::Cleanup();
            break;
        case kMaterialLists:
            gfx::MaterialManager::Cleanup();
            break;
        case kAtlas:
            Delete(gui::Atlas::m_pInstance);
            break;
        case kEngineServiceCount:
            break;
    }
}

}  // namespace grelm
