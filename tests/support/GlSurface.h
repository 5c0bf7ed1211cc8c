// The GL start that the drawing tests (GlContext.h) and the drawing benchmarks share: the
// platform object with its GL surface stand-in, drawn by one rasteriser thread so that a frame
// comes out the same on every run.
#pragma once

#include "platform/TobbPlatform.h"
#include "startup/Engine.h"

#include <cstdlib>

namespace support {

// startup::StartPlatform on one llvmpipe thread; m_pGLConfig->GetFailure() of the platform it
// returns says why when the surface could not start. startup::StopEngine ends it.
inline grelm::TobbPlatform* StartGlSurface() {
    setenv("LP_NUM_THREADS", "1", 1);
    return startup::StartPlatform(0);
}

}  // namespace support
