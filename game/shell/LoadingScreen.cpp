// The gears loading screen.
#include "shell/LoadingScreen.h"

#include "gfx/Draw.h"
#include "gfx/FadeScreen.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"

namespace {

// Placement of one quad: its picture, its offset in pixels from the centred position, and whether
// it spins as a gear.
struct Part {
    char const* m_sPicture;
    // The top left corner relative to the view's centre less half the quad's size.
    int m_iX;
    int m_iY;
    bool m_bGear;
};

// Rows follow the header's enum: rows 0 to 2 are the gears and row 3 is the logo. The first and
// third gears share a picture.
Part const l_aParts[LoadingScreen::kQuadCount] = {
    {"Loader/Gear01.png", 34, -50, true},
    {"Loader/Gear02.png", -3, -6, true},
    {"Loader/Gear01.png", -60, -12, true},
    {"Loader/Logo_blend.png", -4, -14, false},
};

// The bound that the gear tilts wrap at.
math::Fixed const l_fTurn = math::Fixed::FromRaw(LoadingScreen::kTurn);

}  // namespace

LoadingScreen::LoadingScreen() {
    for (int i = 0; i < kQuadCount; ++i) {
        m_apTextures[i] =
            gfx::TextureManager::CreateTexture(l_aParts[i].m_sPicture, true, false, false);
        m_apQuads[i] = new gfx::TexturedQuad(m_apTextures[i]);
    }
    // Uploads the preloaded textures in one pass, after all four are created.
    gfx::Texture::UploadPreloaded();
    math::Fixed const centreX = math::Fixed(static_cast<int>(gfx::Draw::s_uiViewWidth)) / 2;
    math::Fixed const centreY = math::Fixed(static_cast<int>(gfx::Draw::s_uiViewHeight)) / 2;
    for (int i = 0; i < kQuadCount; ++i) {
        gfx::TexturedQuad& quad = *m_apQuads[i];
        // Gears skip depth testing and writing, so the logo drawn after them is not rejected by
        // depth. Each gear tilts around its own centre.
        if (l_aParts[i].m_bGear) {
            quad.m_pMaterial->m_bDepthTest = false;
            quad.m_pMaterial->m_bDepthWrite = false;
            quad.m_vTiltOrigin = {quad.m_fWidth / 2, quad.m_fHeight / 2};
        }
        // Example: a 64-pixel-wide gear in a 320-pixel view with offset 34 lands at x 160 - 32 +
        // 34 = 162.
        quad.m_vPosition = {centreX - quad.m_fWidth / 2 + l_aParts[i].m_iX,
                            centreY - quad.m_fHeight / 2 + l_aParts[i].m_iY, 0};
    }
    // Clears the shared quad offset so the positions above are drawn as set.
    gfx::BaseQuad::s_vOffset = math::Vec2D::ZERO;
    if (FadeScreen::m_pInstance != nullptr) {
        FadeScreen::m_pInstance->SetFadeIn(false, 1);
    }
}

LoadingScreen::~LoadingScreen() {
    for (int i = 0; i < kQuadCount; ++i) {
        delete m_apQuads[i];
        gfx::TextureManager::ReleaseTexture(m_apTextures[i]);
    }
}

void LoadingScreen::Update(math::Fixed const dt) {
    // The first gear turns forward at twice dt. Subtracting whole turns keeps its tilt at or below
    // one turn.
    math::Fixed first = m_apQuads[kFirstGear]->m_fTilt + dt * 2;
    while (first > l_fTurn) {
        first -= l_fTurn;
    }
    // The second gear turns backward at dt. Adding whole turns keeps its tilt at or above 0.
    math::Fixed second = m_apQuads[kSecondGear]->m_fTilt - dt;
    while (second < 0) {
        second += l_fTurn;
    }
    m_apQuads[kFirstGear]->m_fTilt = first;
    m_apQuads[kSecondGear]->m_fTilt = second;
    // The third gear copies the first gear's tilt, so the two turn in step.
    m_apQuads[kThirdGear]->m_fTilt = first;
}

void LoadingScreen::Draw() {
    gfx::Draw::ClearColor({0, 0, 0, 1});
    // Quads render in enum order, so the logo comes last, over the gears.
    for (gfx::TexturedQuad* const quad : m_apQuads) {
        quad->Render();
    }
}
