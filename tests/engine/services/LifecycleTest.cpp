// The engine's life under the sanitizers: start-up, the teardown and rebuild at every game-state
// change, the order of both, and the clean-up at exit. Linked with the heap-backed allocation
// operators, so that every block the engine takes comes from the master heap as on the device;
// GL stays off (Mesa must not allocate on the system's heaps), and GoogleTest's own blocks,
// which may outlive the master heap, come from the C library (OffTheHeap).
#include "HostSettings.h"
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
#include "gfx/VertexBuffer.h"
#include "gui/Atlas.h"
#include "gui/View.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "memory/MEM_Heap.h"
#include "platform/TobbPlatform.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/ServiceUse.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The device's master heap.
constexpr int kMasterHeapSize = 7 * 1024 * 1024;

// While one lives, `new` takes its blocks from the C library: for the test's own strings and
// GoogleTest's failure messages, which must not land on the heap under test.
class OffTheHeap {
public:
    OffTheHeap() { mem::PushHeap(nullptr); }
    ~OffTheHeap() { mem::PopHeap(); }
    OffTheHeap(OffTheHeap const&) = delete;
    OffTheHeap& operator=(OffTheHeap const&) = delete;
};

// One engine service as the test sees it: built (with its frame hook, where it has one) or gone
// (hook included).
struct Service {
    char const* m_sName;
    bool (*m_pBuilt)();
    bool (*m_pGone)();
};

template <typename T>
bool Built(T* const instance, void (*const hook)()) {
    return instance != nullptr && hook != nullptr;
}
template <typename T>
bool Gone(T* const instance, void (*const hook)()) {
    return instance == nullptr && hook == nullptr;
}

// The archive's file is open only while a directory is loaded, which every test here does.
Service const kArchiveFile{"archive file", [] { return io::Archiver::IsLoaded(); },
                           [] { return !io::Archiver::IsLoaded(); }};
Service const kButtonListener{"button listener", [] { return io::Input::s_pListener != nullptr; },
                              [] { return io::Input::s_pListener == nullptr; }};
Service const kBillboards{
    "billboards",
    [] { return Built(gfx::Billboard::m_pVertexBuffer, gfx::State::s_pFlushBillboards); },
    [] { return Gone(gfx::Billboard::m_pVertexBuffer, gfx::State::s_pFlushBillboards); }};
Service const kInterpreter{"script interpreter", [] { return Interpreter::m_pInstance != nullptr; },
                           [] { return Interpreter::m_pInstance == nullptr; }};
Service const kSpriteManager{"sprite manager",
                             [] { return gfx::SpriteManager::m_pInstance != nullptr; },
                             [] { return gfx::SpriteManager::m_pInstance == nullptr; }};
Service const kEntityTypes{"entity types", [] { return gfx::Sprite::s_vEntities != nullptr; },
                           [] { return gfx::Sprite::s_vEntities == nullptr; }};
Service const kModelManager{
    "model manager",
    [] { return gfx::ModelManager::m_pInstance != nullptr && gfx::LightManager::m_iNumLights > 0; },
    [] {
        return gfx::ModelManager::m_pInstance == nullptr && gfx::LightManager::m_iNumLights == 0;
    }};
Service const kTouchManager{"touch manager",
                            [] { return io::TouchManager::m_pInstance != nullptr; },
                            [] { return io::TouchManager::m_pInstance == nullptr; }};
Service const kFadeScreen{"fade screen", [] { return FadeScreen::m_pInstance != nullptr; },
                          [] { return FadeScreen::m_pInstance == nullptr; }};
Service const kFadeManager{
    "fade manager", [] { return Built(gfx::FadeManager::m_pInstance, gfx::State::s_pRenderFade); },
    [] { return Gone(gfx::FadeManager::m_pInstance, gfx::State::s_pRenderFade); }};
Service const kRenderManager{
    "render manager",
    [] { return Built(gfx::RenderManager::m_pInstance, gfx::State::s_pRenderList); },
    [] { return Gone(gfx::RenderManager::m_pInstance, gfx::State::s_pRenderList); }};
Service const kSoundChannels{"sound channels",
                             [] { return audio::SoundManager::s_llStartAudioRequests != nullptr; },
                             [] {
                                 return audio::SoundManager::s_llStartAudioRequests == nullptr &&
                                        audio::SoundManager::s_vSounds == nullptr;
                             }};
Service const kViewTypes{
    "view types",
    [] { return gui::View::GetNumTypes() > 0 && gfx::State::s_pRenderTopViews != nullptr; },
    [] { return gui::View::GetNumTypes() == 0 && gfx::State::s_pRenderTopViews == nullptr; }};
Service const kMaterialLists{"material lists",
                             [] { return gfx::MaterialManager::m_plAutoMaterials != nullptr; },
                             [] {
                                 return gfx::MaterialManager::m_plAutoMaterials == nullptr &&
                                        gfx::MaterialManager::m_plCreatedMaterials == nullptr &&
                                        gfx::MaterialManager::m_plLoadedMaterials == nullptr;
                             }};

Service const kAtlas{"atlas cache", [] { return gui::Atlas::m_pInstance != nullptr; },
                     [] { return gui::Atlas::m_pInstance == nullptr; }};

// The engine build, first step first.
Service const kBuildOrder[] = {
    kArchiveFile,  kButtonListener, kBillboards,  kInterpreter,   kSpriteManager, kModelManager,
    kTouchManager, kFadeScreen,     kFadeManager, kRenderManager, kSoundChannels, kViewTypes,
};
// The teardown, first step first.
Service const kTeardownOrder[] = {
    kFadeScreen,    kFadeManager, kButtonListener, kEntityTypes,   kSpriteManager,
    kRenderManager, kInterpreter, kBillboards,     kViewTypes,     kModelManager,
    kTouchManager,  kArchiveFile, kSoundChannels,  kMaterialLists, kAtlas,
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Halvorin::Vask::HostSetGLEnabled(false);
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
    }

    // Ends what a failed test left and checks what the clean-up leaves: no platform, no master
    // heap, no heap current.
    void TearDown() override {
        startup::StopEngine();
        EXPECT_EQ(grelm::Platform::m_pPlatform, nullptr);
        EXPECT_EQ(mem::g_pMasterHeap, nullptr);
        EXPECT_EQ(mem::g_pCurrentHeap, nullptr);
        EXPECT_EQ(mem::g_iCurrentHeapStackDepth, -1);
        Halvorin::Vask::HostSetGLEnabled(true);
        HostResetSettings();
    }

    // The game's start-up: the engine with its 7 MiB master heap, then the title's archive.
    static void Enter() {
        grelm::Platform::Init(kMasterHeapSize, 60, true, true);
        ASSERT_TRUE(io::Archiver::LoadArc("data.arc"));
    }

    static std::vector<std::string> ViewTypes() {
        OffTheHeap const off;
        std::vector<std::string> names;
        for (unsigned i = 0; i < gui::View::GetNumTypes(); ++i) {
            names.emplace_back(gui::View::GetTypeName(i));
        }
        return names;
    }

    support::DebugCaptureGuard const m_capture;
};

TEST_F(LifecycleTest, EveryCycleRebuildsEveryServiceAndGivesTheMasterHeapBack) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    int const depth = mem::g_iCurrentHeapStackDepth;
    mem::Heap const* const current = mem::g_pCurrentHeap;
    {
        OffTheHeap const off;
        ASSERT_NE(mem::g_pMasterHeap, nullptr);
        EXPECT_EQ(depth, 0);
        EXPECT_EQ(current, mem::g_pMasterHeap);
        EXPECT_EQ(mem::g_aCurrentHeapStack[0], mem::g_pMasterHeap);
        auto* const platform = grelm::Platform::m_pPlatform;
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(platform->GetScreenWidth(0), 320);
        EXPECT_EQ(platform->GetScreenHeight(0), 240);
        EXPECT_EQ(platform->GetOrientation(), grelm::kScreenLandscape);
        EXPECT_NE(io::File::s_pDumpTextures, nullptr);
    }
    std::vector<std::string> const types = ViewTypes();
    unsigned const startUpFree = mem::g_pMasterHeap->GetBytesAvailable();

    for (int cycle = 1; cycle <= 3; ++cycle) {
        ASSERT_TRUE(support::UseTheServices());
        support::ClearCaptured();
        grelm::Platform::DefragHeap();
        unsigned const free = mem::g_pMasterHeap->GetBytesAvailable();
        OffTheHeap const off;
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        EXPECT_EQ(free, startUpFree) << "the cycle kept " << startUpFree - free << " bytes";
        for (Service const& service : kBuildOrder) {
            EXPECT_TRUE(service.m_pBuilt()) << service.m_sName;
        }
        for (Service const& onDemand : {kEntityTypes, kAtlas}) {
            EXPECT_TRUE(onDemand.m_pGone()) << onDemand.m_sName << " outlived the teardown";
        }
        EXPECT_EQ(ViewTypes(), types);
        EXPECT_NE(io::Archiver::FindVirtualFile("xml/game/menu.xml"), 0u);
        EXPECT_EQ(support::Captured(),
                  "WARNING! Heap defrag not implemented yet! Heap is leak free though (0 defrag "
                  "blocks)!\n");
    }
}

// The five view types come in the order the layout reader tries them, at start-up and at every
// rebuild.
TEST_F(LifecycleTest, TheViewTypesAreRegisteredInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    for (int cycle = 0; cycle <= 2; ++cycle) {
        if (cycle > 0) {
            grelm::Platform::DefragHeap();
        }
        std::vector<std::string> const types = ViewTypes();
        OffTheHeap const off;
        EXPECT_EQ(types,
                  std::vector<std::string>({"view", "image", "textbox", "textedit", "sprite"}))
            << "cycle " << cycle;
    }
}

// Runs the engine's steps one by one; after each, the services of the steps run so far must be
// in the state a step leaves them in, the others still in the state before.
using ServiceState = bool (*Service::*)();
template <std::size_t N>
void ExpectStepByStep(grelm::EngineService const (&order)[N], Service const (&expected)[N],
                      void (*const run)(grelm::EngineService), ServiceState const after,
                      ServiceState const before) {
    for (std::size_t step = 0; step < N; ++step) {
        run(order[step]);
        OffTheHeap const off;
        SCOPED_TRACE("after step " + std::to_string(step + 1));
        for (std::size_t i = 0; i < N; ++i) {
            Service const& service = expected[i];
            EXPECT_TRUE(i <= step ? (service.*after)() : (service.*before)()) << service.m_sName;
        }
    }
}

TEST_F(LifecycleTest, TheBuildMakesTheServicesInItsOrder) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    grelm::Platform::PreDefrag();
    {
        OffTheHeap const off;
        for (Service const& service : kBuildOrder) {
            EXPECT_TRUE(service.m_pGone()) << service.m_sName;
        }
        EXPECT_EQ(io::Archiver::FindVirtualFile("xml/game/menu.xml"), 0u);
    }
    ExpectStepByStep(grelm::g_aBuildOrder, kBuildOrder, grelm::StartService, &Service::m_pBuilt,
                     &Service::m_pGone);
}

TEST_F(LifecycleTest, TheTeardownEndsTheServicesInItsOrder) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_TRUE(support::UseTheServices());
    ExpectStepByStep(grelm::g_aTeardownOrder, kTeardownOrder, grelm::StopService, &Service::m_pGone,
                     &Service::m_pBuilt);
}

// The render list's vertex buffer takes the size set for the next build, or 0xFFFF for none.
TEST_F(LifecycleTest, TheVertexBufferSizeTakesEffectAtTheNextBuild) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    struct Case {
        int m_iSet;
        unsigned m_uiBuilt;
    };
    for (Case const& c : {Case{4096, 4096}, Case{0, 0xFFFF}, Case{-1, 0xFFFF}}) {
        grelm::Platform::SetVertexBuffSize(c.m_iSet);
        grelm::Platform::DefragHeap();
        OffTheHeap const off;
        EXPECT_EQ(gfx::RenderManager::m_pInstance->GetVertexBuffer()->m_uiSize, c.m_uiBuilt)
            << c.m_iSet;
    }
    grelm::Platform::SetVertexBuffSize(0);
}

// A master heap that cannot be had leaves the engine on the C library's blocks; the clean-up
// then has no heap to reset and must not touch one.
TEST_F(LifecycleTest, WithoutAMasterHeapTheEngineStillStartsAndCleansUp) {
    grelm::Platform::Init(-1, 60, true, true);
    EXPECT_EQ(mem::g_pMasterHeap, nullptr);
    EXPECT_EQ(mem::g_pCurrentHeap, nullptr);
    EXPECT_NE(support::Captured().find("Not enough mem to allocate master heap!"),
              std::string::npos);
    for (Service const& service : kBuildOrder) {
        if (&service != &kBuildOrder[0]) {
            EXPECT_TRUE(service.m_pBuilt()) << service.m_sName;
        }
    }
    grelm::Platform::DefragHeap();
    grelm::Platform::Cleanup();
    for (Service const& service : kTeardownOrder) {
        EXPECT_TRUE(service.m_pGone()) << service.m_sName;
    }
}

}  // namespace
