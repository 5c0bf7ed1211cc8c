// The render tests' additions to the GL call recorder: draw calls and buffer swaps, logged and
// passed on like the state calls (see GlRecorder.h).
#include "GlRecorder.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

extern "C" void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
extern "C" void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __wrap_glDrawArrays(GLenum const mode, GLint const first, GLsizei const count) {
    gltest::Calls().push_back(gltest::MakeCall("glDrawArrays", {mode, first, count}));
    __real_glDrawArrays(mode, first, count);
}

extern "C" EGLBoolean __real_eglSwapBuffers(EGLDisplay display, EGLSurface surface);
extern "C" EGLBoolean __wrap_eglSwapBuffers(EGLDisplay display, EGLSurface surface);
EGLBoolean __wrap_eglSwapBuffers(EGLDisplay const display, EGLSurface const surface) {
    gltest::Calls().push_back(gltest::MakeCall("eglSwapBuffers", {}));
    return __real_eglSwapBuffers(display, surface);
}
