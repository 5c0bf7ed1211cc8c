// The game's black full-screen fade.
#include "gfx/FadeScreen.h"

#include "gfx/ColorQuad.h"
#include "gfx/Material.h"

FadeScreen* FadeScreen::m_pInstance = nullptr;

// The 512-pixel quad placed at -64 spans -64 to 448 on both axes.
FadeScreen::FadeScreen() : m_pQuad(new gfx::ColorQuad(kQuadSize, kQuadSize)) {
    m_pQuad->m_vPosition = math::Vec3D(kQuadOrigin, kQuadOrigin, 0);
    gfx::Material& material = *m_pQuad->m_pMaterial;
    material.m_bBlend = true;
    material.m_bDepthTest = false;
    material.m_bDepthWrite = false;
    m_pQuad->m_bIgnoreOffset = true;
    m_pQuad->SetMdlViewType(gfx::State::kMdlViewIdentity);
    m_pQuad->SetColor(m_color);
}

FadeScreen::~FadeScreen() {
    delete m_pQuad;
    if (m_pInstance == this) {
        m_pInstance = nullptr;
    }
}

void FadeScreen::SetFadeIn(bool const in, math::Fixed const speed) {
    // Example: SetFadeIn(true, 2) starts the opacity at 0 and raises it by 2 per second, so it
    // reaches 1 after half a second; SetFadeIn(false, 2) starts at 1 and lowers it at the same
    // rate.
    m_fAlpha = in ? math::Fixed() : math::FIXED_ONE;
    m_color.a = m_fAlpha;
    m_fSpeed = in ? speed : -speed;
    m_bFadeIn = in;
    m_bDone = false;
}

bool FadeScreen::Update(math::Fixed const dt) {
    // Once the fade is done, updates change nothing.
    if (m_bDone) {
        return false;
    }
    m_fAlpha += dt * m_fSpeed;
    // The opacity is clamped at its end value, and the update that crosses that value is the one
    // that marks the fade done.
    if (m_bFadeIn && m_fAlpha > math::FIXED_ONE) {
        m_fAlpha = math::FIXED_ONE;
        m_bDone = true;
    } else if (!m_bFadeIn && m_fAlpha < 0) {
        m_fAlpha = 0;
        m_bDone = true;
    }
    m_color.a = m_fAlpha;
    m_pQuad->SetColor(m_color);
    return !m_bDone;
}

void FadeScreen::Render() {
    // At opacity 0 the quad is not queued at all.
    if (m_fAlpha > 0) {
        m_pQuad->Render();
    }
}
