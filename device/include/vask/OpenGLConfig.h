// Host stand-in for the device platform's GL configuration: an OpenGL ES 1 context on an
// off-screen 320x240 surface, made current on the thread that builds it.
#pragma once

#include <EGL/egl.h>

namespace Halvorin {
namespace Vask {

// The frame code presents with eglSwapBuffers(m_pDisplay, m_pSurface), so the display and the
// surface stay the first and the third field. The host opens a surfaceless display, so the
// surface is a pbuffer; swapping it does nothing and a capture reads its colour buffer.
class VaskOpenGLConfig {
public:
    static constexpr int kSurfaceWidth = 320;
    static constexpr int kSurfaceHeight = 240;

    // The two numbers are the device's surface-mode and pixel-format codes; the host keeps them
    // for inspection and always builds the same RGBA8888 surface with depth and stencil.
    // Failing to bring EGL up is not fatal here: the reason is written to standard error and
    // kept for GetFailure, and the fields stay at their EGL_NO_* values.
    VaskOpenGLConfig(int surfaceMode, int pixelFormat);
    ~VaskOpenGLConfig();
    VaskOpenGLConfig(VaskOpenGLConfig const&) = delete;
    VaskOpenGLConfig& operator=(VaskOpenGLConfig const&) = delete;

    // Host only: null when the context is current, else what failed.
    char const* GetFailure() const { return m_pFailure; }

    EGLDisplay m_pDisplay = EGL_NO_DISPLAY;
    EGLContext m_pContext = EGL_NO_CONTEXT;
    EGLSurface m_pSurface = EGL_NO_SURFACE;
    int m_iSurfaceMode;
    int m_iPixelFormat;

private:
    bool OpenDisplay();
    bool CreateSurfaceAndContext();
    void Fail(char const* step);

    char const* m_pFailure = nullptr;
};

// Host only: whether configurations built from now on bring EGL up (the default). A test or
// benchmark whose `new` serves the system's heaps turns it off, so that Mesa never allocates on
// them; a configuration built meanwhile has no context and says so through GetFailure.
void HostSetGLEnabled(bool enabled);

}  // namespace Vask
}  // namespace Halvorin
