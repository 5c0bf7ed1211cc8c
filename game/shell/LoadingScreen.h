// The animated loading screen: three turning gears and a logo on black. The state manager draws
// it in place of the states while its slot holds one; nothing in the game fills the slot (state
// changes show the plain loading picture).
#pragma once

#include "math/Fixed.h"

namespace gfx {
class Texture;
class TexturedQuad;
}  // namespace gfx

class LoadingScreen {
public:
    // 2 pi as the gears use it, one less than the 16.16 value of 2 pi.
    static constexpr int kTurn = 411774;

    // Builds the four quads centred on the view, uploads every waiting texture at once and
    // starts the screen fade uncovering the picture.
    LoadingScreen();
    ~LoadingScreen();
    LoadingScreen(LoadingScreen const&) = delete;
    LoadingScreen& operator=(LoadingScreen const&) = delete;

    // The first and third gear turn by 2 radians a second, the second by 1 the other way.
    void Update(math::Fixed dt);
    // Clears the colour buffer to black and queues the three gears and the logo.
    void Draw();

    gfx::TexturedQuad* GetQuad(int i) const { return m_apQuads[i]; }

    enum { kFirstGear, kSecondGear, kThirdGear, kLogo, kQuadCount };

private:
    gfx::Texture* m_apTextures[kQuadCount];
    gfx::TexturedQuad* m_apQuads[kQuadCount];
};
