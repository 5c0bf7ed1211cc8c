// The device's platform class and its start-up.
#include "platform/TobbPlatform.h"

#include "vask/OpenGLConfig.h"

namespace grelm {

namespace {

// The device's GL configuration codes (surface mode and pixel format).
constexpr int kGLSurfaceMode = 2;
constexpr int kGLPixelFormat = 14;

}  // namespace

TobbPlatform::TobbPlatform(math::Fixed) {}

void TobbPlatform::SetOrientation(ScreenOrientation const orientation) {
    m_eOrientation = orientation;
}

void TobbPlatform::Init(int, math::Fixed const frameRate) {
    TobbPlatform* const platform = new TobbPlatform(frameRate);
    platform->m_pGLConfig = new Halvorin::Vask::VaskOpenGLConfig(kGLSurfaceMode, kGLPixelFormat);
    m_pPlatform = platform;
}

void TobbPlatform::Cleanup() {
    TobbPlatform* const platform = static_cast<TobbPlatform*>(m_pPlatform);
    if (platform == nullptr) {
        return;
    }
    delete platform->m_pGLConfig;
    platform->m_pGLConfig = nullptr;
}

}  // namespace grelm
