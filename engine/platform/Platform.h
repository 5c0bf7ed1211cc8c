// The engine's picture of the machine it runs on: screen size and orientation, input
// capabilities, keyboards, framebuffer, and the settings other parts read for missing files.
#pragma once

#include "math/Fixed.h"

namespace grelm {

// The renderer turns its 2D projection for the two portrait values (Begin2D); the device
// starts in landscape.
enum ScreenOrientation {
    kScreenPortrait = 0,
    kScreenPortraitUpsideDown = 1,
    kScreenLandscape = 2,
};

// Abstract, with the virtual operations in the device's slot order. There is no virtual
// destructor: the one platform object is freed without running one, and the destructor is
// protected so that no code deletes through this class.
class Platform {
public:
    virtual int GetType() = 0;
    virtual int GetNumScreens() = 0;
    virtual bool HasTouchCapabilities() = 0;
    virtual bool HasMultiTouchCapabilities() { return false; }
    virtual void EnableMultiTouch() {}
    virtual void DisableMultiTouch() {}
    virtual bool IsMultiTouchEnabled() { return false; }
    virtual bool HasDPad() = 0;
    virtual bool HasAnalogStick() = 0;
    virtual int GetNumButtons() = 0;
    virtual void DisableIdleTimer() {}
    virtual void EnableIdleTimer() {}
    virtual bool ShouldRender() const { return true; }
    virtual int GetScreenWidth(int screen) = 0;
    virtual int GetScreenHeight(int screen) = 0;
    virtual void SetScreenSize(int, int) {}
    virtual char const* GetScreenTitle() const { return nullptr; }
    virtual ScreenOrientation GetOrientation() { return m_eOrientation; }
    virtual void SetScreenRect(unsigned, unsigned) {}
    virtual void SetScreenTitle(char const*) {}
    virtual void SetOrientation(ScreenOrientation const orientation) {
        m_eOrientation = orientation;
    }
    virtual void SetFullscreen(bool) {}
    virtual void CloseWindow() {}
    virtual void BindFramebuffer() {}
    virtual void Present() {}
    virtual bool HasPhysicalKeyboard() { return true; }
    virtual bool HasVirtualKeyboard() { return true; }
    virtual void ShowVirtualKeyboard(char const*) {}
    virtual void HideVirtualKeyboard() {}

    // Stores the render list's vertex-buffer size for the next engine build.
    static void SetVertexBuffSize(int size);

    // The engine's life. These five sit above every service they build, so they are defined
    // with the services (engine/services, target engine_services), which their callers link.
    // Start-up: the master heap of heapSize bytes when createHeap (the only entry of the heap
    // stack), the platform object, the GL state cache when initGL, then PostDefrag. The
    // application calls it once with 7 MiB, 60.0, true, true; the frame rate is not used.
    static void Init(int heapSize, math::Fixed frameRate, bool initGL, bool createHeap);
    // Tears every engine service down, in the teardown's order; nothing may use one until
    // PostDefrag has built them again.
    static void PreDefrag();
    // Builds every engine service that does not exist, in the build's order, on the current heap.
    static void PostDefrag();
    // PreDefrag, the master heap's Defrag, PostDefrag: at the end of every game state.
    static void DefragHeap();
    // PreDefrag, then the GL configuration, the platform object and the master heap go.
    static void Cleanup();

    // The one platform object (null before start-up).
    static Platform* m_pPlatform;
    // Bytes for the render manager's vertex buffer; 0 until set, which means 0xFFFF.
    static int m_iVertexBuffSize;

    ScreenOrientation m_eOrientation = kScreenLandscape;
    // Read by the texture code; nothing in the system sets it.
    bool m_bBackgroundLoading = false;
    // Read by the texture code.
    bool m_bCountedResidency = false;
    // Stand-ins for files that cannot be found; null until the game sets them.
    char const* m_sMissingImagePath = nullptr;
    char const* m_sMissingAudioPath = nullptr;

protected:
    Platform() = default;
    ~Platform() = default;
    Platform(Platform const&) = delete;
    Platform& operator=(Platform const&) = delete;
};

}  // namespace grelm
