// The game's simple screen fade: a black full-screen quad whose opacity runs from 0 to 1 or
// from 1 to 0 at a given speed.
#pragma once

#include "math/Color.h"
#include "math/Fixed.h"

namespace gfx {
class ColorQuad;
}

class FadeScreen {
public:
    // The quad is larger than the screen so that it covers 320x240 in either orientation.
    static constexpr int kQuadSize = 512;
    static constexpr int kQuadOrigin = -64;

    FadeScreen();
    ~FadeScreen();
    FadeScreen(FadeScreen const&) = delete;
    FadeScreen& operator=(FadeScreen const&) = delete;

    // in: the black quad appears from opacity 0; otherwise it disappears from opacity 1. speed
    // is opacity per second. The quad takes the colour at the next Update.
    void SetFadeIn(bool in, math::Fixed speed);
    // Advances the fade by dt seconds; true while it runs, false on the update that ends it
    // and afterwards.
    bool Update(math::Fixed dt);
    // Queues the quad on the render list unless it is fully transparent.
    void Render();
    bool IsFadeIn() const { return m_bFadeIn; }
    bool IsFadeOut() const { return !m_bFadeIn; }

    math::Fixed GetAlpha() const { return m_fAlpha; }
    gfx::ColorQuad* GetQuad() const { return m_pQuad; }

    // The one fade; the engine build creates it and the teardown deletes it.
    static FadeScreen* m_pInstance;

private:
    bool m_bFadeIn = true;
    bool m_bDone = true;
    gfx::ColorQuad* m_pQuad;  // owned
    math::Fixed m_fSpeed;     // signed opacity per second
    math::Fixed m_fAlpha;     // 0 to 1
    gfx::Color4 m_color = {0, 0, 0, 1};
};
