// Host stand-in for the platform's GL configuration: a surfaceless Mesa display, an OpenGL ES 1
// context and a 320x240 pbuffer, so the engine renders the same way with or without a screen.
#include "vask/OpenGLConfig.h"

#include <EGL/eglext.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Halvorin {
namespace Vask {

namespace {

std::atomic<bool> l_bEnabled{true};

bool HasClientExtension(char const* name) {
    char const* const list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (list == nullptr) {
        return false;
    }
    size_t const length = std::strlen(name);
    for (char const* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
        bool const starts = p == list || p[-1] == ' ';
        bool const ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// The Mesa surfaceless platform needs no window system; null when it is not offered.
EGLDisplay GetSurfacelessDisplay() {
    if (!HasClientExtension("EGL_MESA_platform_surfaceless")) {
        return EGL_NO_DISPLAY;
    }
    auto const getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        return EGL_NO_DISPLAY;
    }
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

VaskOpenGLConfig::VaskOpenGLConfig(int const surfaceMode, int const pixelFormat)
    : m_iSurfaceMode(surfaceMode), m_iPixelFormat(pixelFormat) {
    if (!l_bEnabled) {
        m_pFailure = "GL is turned off for this run (HostSetGLEnabled)";
        return;
    }
    if (OpenDisplay()) {
        CreateSurfaceAndContext();
    }
}

// The display stays initialised for the rest of the process: it is shared by every
// configuration, initialising it again is cheap, and terminating it unloads Mesa's driver with
// allocations of its own still outstanding.
VaskOpenGLConfig::~VaskOpenGLConfig() {
    if (m_pDisplay == EGL_NO_DISPLAY) {
        return;
    }
    eglMakeCurrent(m_pDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_pContext != EGL_NO_CONTEXT) {
        eglDestroyContext(m_pDisplay, m_pContext);
    }
    if (m_pSurface != EGL_NO_SURFACE) {
        eglDestroySurface(m_pDisplay, m_pSurface);
    }
}

bool VaskOpenGLConfig::OpenDisplay() {
    // llvmpipe's rasteriser threads signal a frame's fence under its lock, but the drawing thread
    // may see the count complete before the signal has let go, retire the frame and free the
    // fence: the rest of the signal then writes into freed memory and corrupts the C library's
    // heap, seldom, and more often the busier the machine. With no rasteriser thread llvmpipe
    // draws in the thread that flushes, the same picture. Mesa reads the count when the display
    // is first initialised; a count the caller chose is left alone.
    setenv("LP_NUM_THREADS", "0", 0);
    EGLDisplay display = GetSurfacelessDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        // Without the platform extension Mesa still picks surfaceless from the environment; a
        // platform the caller chose is left alone.
        setenv("EGL_PLATFORM", "surfaceless", 0);
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            Fail("no EGL display could be initialised (surfaceless or default)");
            return false;
        }
    }
    m_pDisplay = display;
    return true;
}

bool VaskOpenGLConfig::CreateSurfaceAndContext() {
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Fail("eglBindAPI(EGL_OPENGL_ES_API) failed");
        return false;
    }
    EGLint const aConfigAttributes[] = {
        EGL_SURFACE_TYPE,
        EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE,
        EGL_OPENGL_ES_BIT,
        EGL_RED_SIZE,
        8,
        EGL_GREEN_SIZE,
        8,
        EGL_BLUE_SIZE,
        8,
        EGL_ALPHA_SIZE,
        8,
        EGL_DEPTH_SIZE,
        16,
        EGL_STENCIL_SIZE,
        8,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(m_pDisplay, aConfigAttributes, &config, 1, &count) || count < 1) {
        Fail("no EGL configuration offers an OpenGL ES 1 RGBA8888 pbuffer");
        return false;
    }
    EGLint const aSurfaceAttributes[] = {EGL_WIDTH, kSurfaceWidth, EGL_HEIGHT, kSurfaceHeight,
                                         EGL_NONE};
    m_pSurface = eglCreatePbufferSurface(m_pDisplay, config, aSurfaceAttributes);
    if (m_pSurface == EGL_NO_SURFACE) {
        Fail("eglCreatePbufferSurface failed");
        return false;
    }
    EGLint const aContextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    m_pContext = eglCreateContext(m_pDisplay, config, EGL_NO_CONTEXT, aContextAttributes);
    if (m_pContext == EGL_NO_CONTEXT) {
        Fail("eglCreateContext for OpenGL ES 1 failed");
        return false;
    }
    if (!eglMakeCurrent(m_pDisplay, m_pSurface, m_pSurface, m_pContext)) {
        Fail("eglMakeCurrent failed");
        return false;
    }
    return true;
}

void HostSetGLEnabled(bool const enabled) {
    l_bEnabled = enabled;
}

void VaskOpenGLConfig::Fail(char const* const step) {
    m_pFailure = step;
    std::fprintf(stderr, "VaskOpenGLConfig: %s (EGL error 0x%04X)\n", step,
                 static_cast<unsigned>(eglGetError()));
}

}  // namespace Vask
}  // namespace Halvorin
