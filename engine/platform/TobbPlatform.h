// The device's platform class: one 320x240 screen without touch, a d-pad, and the GL
// configuration whose display and surface the frame presents with.
#pragma once

#include "math/Fixed.h"
#include "platform/Platform.h"

namespace Halvorin {
namespace Vask {
class VaskOpenGLConfig;
}  // namespace Vask
}  // namespace Halvorin

namespace grelm {

class TobbPlatform : public Platform {
public:
    static constexpr int kScreenWidth = 320;
    static constexpr int kScreenHeight = 240;

    // The same field values as Init gives, without a GL configuration. The frame rate is not used.
    explicit TobbPlatform(math::Fixed frameRate);

    int GetType() override { return 1; }
    int GetNumScreens() override { return 1; }
    bool HasTouchCapabilities() override { return false; }
    bool HasDPad() override { return true; }
    bool HasAnalogStick() override { return false; }
    int GetNumButtons() override { return 0; }
    int GetScreenWidth(int) override { return kScreenWidth; }
    int GetScreenHeight(int) override { return kScreenHeight; }
    void SetOrientation(ScreenOrientation orientation) override;
    void SetFullscreen(bool) override {}
    void BindFramebuffer() override {}
    virtual ~TobbPlatform() {}

    // Creates the platform object and its GL configuration (VaskOpenGLConfig(2, 14)) on the
    // current heap and makes it m_pPlatform; a previous object is not freed. Neither argument
    // is used.
    static void Init(int heapSize, math::Fixed frameRate);
    // Deletes the platform object's GL configuration; the object itself stays.
    static void Cleanup();

    Halvorin::Vask::VaskOpenGLConfig* m_pGLConfig = nullptr;
};

}  // namespace grelm
