// Reads the current GL surface back into an image.
#include "capture/Image.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

#include <cstring>

namespace capture {

bool ReadFrame(Image& out) {
    // The image is reset first, so any failure below leaves it empty.
    out = Image();
    EGLDisplay const display = eglGetCurrentDisplay();
    EGLSurface const surface = eglGetCurrentSurface(EGL_READ);
    EGLint width = 0;
    EGLint height = 0;
    // The size comes from the EGL surface bound for reading; a zero or negative width or height
    // counts as failure.
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE ||
        !eglQuerySurface(display, surface, EGL_WIDTH, &width) ||
        !eglQuerySurface(display, surface, EGL_HEIGHT, &height) || width <= 0 || height <= 0) {
        return false;
    }
    unsigned const rowBytes = static_cast<unsigned>(width) * 4;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<unsigned>(height));
    // Rows are packed with no padding, so each row takes exactly rowBytes in the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // glGetError also returns an error flag left by an earlier GL call, which fails the read too.
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    // GL's first row is the bottom one.
    out.width = static_cast<unsigned>(width);
    out.height = static_cast<unsigned>(height);
    out.rgba.resize(bottomUp.size());
    for (unsigned row = 0; row < out.height; ++row) {
        // Output row r takes GL row height-1-r: with height 3, rows 0, 1 and 2 come from 2, 1 and
        // 0.
        std::memcpy(&out.rgba[row * rowBytes], &bottomUp[(out.height - 1 - row) * rowBytes],
                    rowBytes);
    }
    return true;
}

void MakeOpaque(Image& image) {
    // Index 3 and every fourth byte after it is a pixel's alpha; an empty image is left untouched.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
}

}  // namespace capture
