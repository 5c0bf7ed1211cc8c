// The GL start that the drawing tests (GlContext.h) and the drawing benchmarks share: the
// platform object with its GL surface stand-in, drawn on the calling thread (no rasteriser
// thread) so that a frame comes out the same on every run.
#pragma once

#include "platform/TobbPlatform.h"
#include "startup/Engine.h"

#include <cstdlib>

namespace support {

// startup::StartPlatform with no llvmpipe thread; m_pGLConfig->GetFailure() of the platform it
// returns says why when the surface could not start. startup::StopEngine ends it.
inline grelm::TobbPlatform* StartGlSurface() {
    setenv("LP_NUM_THREADS", "0", 1);
    return startup::StartPlatform(0);
}

}  // namespace support
