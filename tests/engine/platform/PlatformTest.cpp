// The device platform object: what it reports, what its base class leaves alone, and the
// start-up that creates it with its GL configuration.
#include "platform/TobbPlatform.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <cstdlib>
#include <functional>

namespace {

using grelm::Platform;
using grelm::TobbPlatform;

class PlatformTest : public ::testing::Test {
protected:
    TobbPlatform m_platform{math::Fixed(60)};
};

TEST_F(PlatformTest, DeviceReportsItsCapabilities) {
    // Each case reads one value through the Platform base reference as an int, so bools become 0
    // or 1 and the title check becomes whether the pointer is non-null.
    struct Case {
        char const* what;
        std::function<int(Platform&)> read;
        int expected;
    };
    Case const cases[] = {
        {"type", [](Platform& p) { return p.GetType(); }, 1},
        {"screens", [](Platform& p) { return p.GetNumScreens(); }, 1},
        {"touch", [](Platform& p) { return int{p.HasTouchCapabilities()}; }, 0},
        {"multi-touch", [](Platform& p) { return int{p.HasMultiTouchCapabilities()}; }, 0},
        {"multi-touch enabled",
         [](Platform& p) {
             // Enabling multi-touch on this device does not turn it on: the case expects
             // IsMultiTouchEnabled to stay 0 afterwards.
             p.EnableMultiTouch();
             return int{p.IsMultiTouchEnabled()};
         },
         0},
        {"d-pad", [](Platform& p) { return int{p.HasDPad()}; }, 1},
        {"analog stick", [](Platform& p) { return int{p.HasAnalogStick()}; }, 0},
        {"buttons", [](Platform& p) { return p.GetNumButtons(); }, 0},
        {"should render", [](Platform& p) { return int{p.ShouldRender()}; }, 1},
        {"width", [](Platform& p) { return p.GetScreenWidth(0); }, 320},
        {"height", [](Platform& p) { return p.GetScreenHeight(0); }, 240},
        {"size after SetScreenSize",
         [](Platform& p) {
             p.SetScreenSize(640, 480);
             // Width and height are packed as width * 1000 + height, so 320 by 240 gives 320240;
             // the expectation shows that SetScreenSize(640, 480) leaves the reported size
             // unchanged.
             return p.GetScreenWidth(0) * 1000 + p.GetScreenHeight(0);
         },
         320240},
        {"title", [](Platform& p) { return int{p.GetScreenTitle() != nullptr}; }, 0},
        {"orientation", [](Platform& p) { return int{p.GetOrientation()}; }, 2},
        {"physical keyboard", [](Platform& p) { return int{p.HasPhysicalKeyboard()}; }, 1},
        {"virtual keyboard", [](Platform& p) { return int{p.HasVirtualKeyboard()}; }, 1},
    };
    // Every case runs on the same fixture object in array order, so the multi-touch and
    // screen-size calls stay in effect for the cases after them.
    for (Case const& c : cases) {
        EXPECT_EQ(c.read(m_platform), c.expected) << c.what;
    }
}

TEST_F(PlatformTest, FieldsStartAtTheDeviceValues) {
    EXPECT_EQ(m_platform.m_eOrientation, grelm::kScreenLandscape);
    EXPECT_FALSE(m_platform.m_bBackgroundLoading);
    EXPECT_FALSE(m_platform.m_bCountedResidency);
    EXPECT_EQ(m_platform.m_sMissingImagePath, nullptr);
    EXPECT_EQ(m_platform.m_sMissingAudioPath, nullptr);
    EXPECT_EQ(m_platform.m_pGLConfig, nullptr);
}

TEST_F(PlatformTest, OrientationIsStored) {
    for (grelm::ScreenOrientation const orientation :
         {grelm::kScreenPortrait, grelm::kScreenPortraitUpsideDown, grelm::kScreenLandscape}) {
        m_platform.SetOrientation(orientation);
        EXPECT_EQ(m_platform.GetOrientation(), orientation);
    }
}

TEST_F(PlatformTest, VertexBufferSizeWaitsForTheNextBuild) {
    // m_iVertexBuffSize is static and shared by every test in the process. This test expects it to
    // start at 0 and sets it back to 0, so later tests find the same start.
    EXPECT_EQ(Platform::m_iVertexBuffSize, 0);
    Platform::SetVertexBuffSize(4096);
    EXPECT_EQ(Platform::m_iVertexBuffSize, 4096);
    Platform::SetVertexBuffSize(0);
    EXPECT_EQ(Platform::m_iVertexBuffSize, 0);
}

// Start-up brings the GL surface stand-in up and current; Cleanup takes it down again. Needs
// Mesa's surfaceless EGL, and fails (never skips) without it.
TEST(TobbPlatformInitTest, CreatesThePlatformWithACurrentGLConfiguration) {
    // The variable is set before Init loads the EGL driver; Mesa's software rasteriser reads it to
    // decide how many worker threads to use.
    setenv("LP_NUM_THREADS", "0", 1);
    // The global is saved only to show that Init installs a new platform object in its place.
    Platform* const before = Platform::m_pPlatform;
    TobbPlatform::Init(7340032, 60);
    auto* const platform = static_cast<TobbPlatform*>(Platform::m_pPlatform);
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(platform, before);
    EXPECT_EQ(platform->GetOrientation(), grelm::kScreenLandscape);
    EXPECT_EQ(platform->GetScreenWidth(0), 320);
    Halvorin::Vask::VaskOpenGLConfig* const config = platform->m_pGLConfig;
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->GetFailure(), nullptr)
        << "the EGL surface stand-in could not start: " << config->GetFailure();
    // These are the same two values the next test passes to the VaskOpenGLConfig constructor.
    EXPECT_EQ(config->m_iSurfaceMode, 2);
    EXPECT_EQ(config->m_iPixelFormat, 14);
    // All three current handles match the config's, so Init left its display, surface and context
    // current on this thread.
    EXPECT_EQ(eglGetCurrentDisplay(), config->m_pDisplay);
    EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), config->m_pSurface);
    EXPECT_EQ(eglGetCurrentContext(), config->m_pContext);
    EGLint width = 0;
    EGLint height = 0;
    // The surface is queried for its size, which should match the platform's 320 by 240 screen.
    eglQuerySurface(config->m_pDisplay, config->m_pSurface, EGL_WIDTH, &width);
    eglQuerySurface(config->m_pDisplay, config->m_pSurface, EGL_HEIGHT, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    // Presenting a pbuffer is accepted and changes nothing.
    EXPECT_TRUE(eglSwapBuffers(config->m_pDisplay, config->m_pSurface));

    // Cleanup clears m_pGLConfig and releases the current context, but it keeps
    // Platform::m_pPlatform. The test therefore deletes the object itself and resets the global so
    // that later tests start empty.
    TobbPlatform::Cleanup();
    EXPECT_EQ(platform->m_pGLConfig, nullptr);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_EQ(Platform::m_pPlatform, platform) << "Cleanup keeps the platform object";
    delete platform;
    Platform::m_pPlatform = nullptr;
}

// A configuration can be built again after the previous one was torn down, as it is after each
// engine restart, on the display that stays initialised.
TEST(TobbPlatformInitTest, GLConfigurationComesUpAgainAfterTeardown) {
    // The variable is set here again so that this test also works when it runs on its own.
    setenv("LP_NUM_THREADS", "0", 1);
    for (int round = 0; round < 2; ++round) {
        // Each round's configuration is destroyed at the end of the loop body, so the second round
        // builds on the first one's teardown.
        Halvorin::Vask::VaskOpenGLConfig config(2, 14);
        ASSERT_EQ(config.GetFailure(), nullptr) << "round " << round << ": " << config.GetFailure();
        EXPECT_EQ(eglGetCurrentContext(), config.m_pContext);
    }
}

}  // namespace
