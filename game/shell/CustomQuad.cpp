// The picture decoration: shadow and border copies, fades and the flashing animation.
#include "shell/CustomQuad.h"

#include "gfx/Material.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteManager.h"
#include "gfx/TexturedQuad.h"

namespace {

// Seconds of each fade the flash animation chains after its first one, and of StopFlashAnim's
// gradual fade.
constexpr math::Fixed kFlashFadeTime = 1;
// The border quad is redrawn at this scale every Render, on the picture's own transform.
constexpr math::Fixed kBorderScale = 5.5;

}  // namespace

// The shadow is half-transparent black and the border half-transparent red; the fade time and
// elapsed time both start at 1.
CustomQuad::CustomQuad(gfx::TexturedQuad* const quad, bool const drawsPicture, bool const shadow)
    : m_pQuad(quad),
      m_pShadowQuad(nullptr),
      m_pBorderQuad(nullptr),
      m_pSprite(nullptr),
      m_pShadowSprite(nullptr),
      m_pBorderSprite(nullptr),
      m_vShadowOffset(4, 8),
      m_cShadowColor{0, 0, 0, 0.5},
      m_cBorderColor{1, 0, 0, 0.5},
      m_vShadowPos(0, 0, 0),
      m_fShadowScale(1),
      m_fAlpha(0),
      m_fFadeTime(1),
      m_fFadeElapsed(1),
      m_fFlashDelay(0),
      m_fFlashTimer(0),
      m_bFadingIn(false),
      m_bFadingOut(false),
      m_bDrawPicture(drawsPicture),
      m_bShadowOn(shadow),
      m_bBorderOn(false),
      m_bFlashFadesIn(false),
      m_bFlashing(false),
      m_bHidePending(false) {
    if (shadow) {
        SetShadowEnable(true);
    }
}

// Delegates with shadow off, so no quad shadow is tried before m_pSprite is set; the shadow is
// then made as a copy of the sprite.
CustomQuad::CustomQuad(gfx::Sprite* const sprite, bool const drawsPicture, bool const shadow)
    : CustomQuad(static_cast<gfx::TexturedQuad*>(nullptr), drawsPicture, false) {
    m_pSprite = sprite;
    m_vShadowOffset = math::Vec2D(5, 5);
    m_bShadowOn = shadow;
    if (shadow) {
        SetShadowEnable(true);
    }
}

// The picture is deleted only when the decoration draws it, while the shadow and border copies are
// always its own.
CustomQuad::~CustomQuad() {
    if (m_bDrawPicture) {
        delete m_pQuad;
        delete m_pSprite;
    }
    delete m_pShadowSprite;
    delete m_pShadowQuad;
    delete m_pBorderQuad;
    delete m_pBorderSprite;
}

gfx::TexturedQuad* CustomQuad::CopyQuad(gfx::Color4 const& colour) const {
    // The copy draws the first texture of the picture's material, so it needs a quad that has one.
    gfx::TexturedQuad* const copy = new gfx::TexturedQuad(m_pQuad->m_pMaterial->m_aTextures[0]);
    copy->SetColor(colour);
    return copy;
}

gfx::Sprite* CustomQuad::CopySprite(gfx::Color4 const& colour) const {
    // With no sprite manager there is no copy; Update and Render skip a null shadow.
    if (gfx::SpriteManager::m_pInstance == nullptr) {
        return nullptr;
    }
    gfx::Sprite* const copy = gfx::SpriteManager::m_pInstance->Create(m_pSprite->GetXMLName());
    if (copy != nullptr) {
        copy->SetColor(colour);
    }
    return copy;
}

// The shadow position is taken from the picture only here, so a picture moved later leaves its
// shadow behind until SetShadowPos or another enable.
void CustomQuad::SetShadowEnable(bool const on) {
    if (!on) {
        m_bShadowOn = false;
        return;
    }
    if (m_pQuad != nullptr) {
        if (m_pShadowQuad == nullptr) {
            m_pShadowQuad = CopyQuad(m_cShadowColor);
        }
        m_vShadowPos.x = m_pQuad->m_vPosition.x;
        m_vShadowPos.y = m_pQuad->m_vPosition.y;
    } else if (m_pSprite != nullptr) {
        if (m_pShadowSprite == nullptr) {
            m_pShadowSprite = CopySprite(m_cShadowColor);
        }
        m_vShadowPos.x = m_pSprite->m_fX;
        m_vShadowPos.y = m_pSprite->m_fY;
    }
    m_bShadowOn = true;
}

void CustomQuad::SetBorderEnable(bool const on) {
    if (!on) {
        return;
    }
    if (m_pQuad != nullptr && m_pBorderQuad == nullptr) {
        m_pBorderQuad = CopyQuad(m_cBorderColor);
    } else if (m_pSprite != nullptr && m_pBorderSprite == nullptr) {
        m_pBorderSprite = CopySprite(m_cBorderColor);
    }
    // Set even when the copy could not be made; Render checks for the null.
    m_bBorderOn = true;
}

void CustomQuad::SetShadowTransform(math::Matrix4& transform) {
    if (m_pShadowQuad != nullptr) {
        m_pShadowQuad->m_mTransform = transform;
    } else if (m_pShadowSprite != nullptr) {
        m_pShadowSprite->SetTransform(transform);
    }
}

// With neither a quad nor a sprite, the picture counts as hidden.
bool CustomQuad::IsPictureHidden() const {
    if (m_pQuad != nullptr) {
        return m_pQuad->GetHidden();
    }
    return m_pSprite == nullptr || m_pSprite->m_bHidden;
}

void CustomQuad::SetPictureHidden(bool const hidden) {
    if (m_pQuad != nullptr) {
        m_pQuad->SetHidden(hidden);
    } else if (m_pSprite != nullptr) {
        m_pSprite->m_bHidden = hidden;
    }
}

void CustomQuad::SetPictureAlpha(math::Fixed const alpha) {
    m_fAlpha = alpha;
    if (m_pQuad != nullptr) {
        gfx::Color4 colour = m_pQuad->m_color;
        colour.a = alpha;
        m_pQuad->SetColor(colour);
    } else if (m_pSprite != nullptr) {
        m_pSprite->SetColor({1, 1, 1, alpha});
    }
}

void CustomQuad::FadeIn(math::Fixed const time) {
    if (!IsPictureHidden() || m_bFadingOut) {
        return;
    }
    m_bFadingIn = true;
    SetPictureHidden(false);
    SetPictureAlpha(0);
    m_fFadeTime = time;
    m_fFadeElapsed = 0;
}

// Does not hide the picture; Update drives the alpha from 1 down to 0 and FinishFade marks the
// hide.
void CustomQuad::FadeOut(math::Fixed const time) {
    if (m_bFadingIn) {
        return;
    }
    m_fFadeTime = time;
    m_bFadingOut = true;
    m_fFadeElapsed = 0;
}

void CustomQuad::CancelFadeInFadeOut() {
    m_fFadeTime = 0;
    m_bFadingIn = false;
    m_bFadingOut = false;
}

void CustomQuad::StartFlashAnim(math::Fixed const delay, bool const fadeInAgain,
                                math::Fixed const time) {
    // The delay is counted in m_fFlashTimer, which is reset here.
    m_fFlashDelay = delay;
    m_fFadeElapsed = 0;
    m_bFlashFadesIn = fadeInAgain;
    m_fFlashTimer = 0;
    m_bFlashing = true;
    if (IsPictureHidden()) {
        FadeIn(time);
    } else {
        FadeOut(time);
    }
}

void CustomQuad::StopFlashAnim(bool const now, bool const hide) {
    if (!now) {
        m_fFlashTimer = m_fFadeTime - m_fFlashTimer;
        m_bFlashFadesIn = false;
        m_bFlashing = false;
        if (hide) {
            m_bFadingIn = false;
            FadeOut(kFlashFadeTime);
        } else {
            m_bFadingOut = false;
            FadeIn(kFlashFadeTime);
        }
        return;
    }
    // An immediate stop: no fade runs, so the next Update applies the pending hide.
    m_bFadingIn = false;
    m_bFadingOut = false;
    m_bFlashing = false;
    m_bHidePending = hide;
    SetPictureAlpha(hide ? 0 : 1);
}

void CustomQuad::Update(math::Fixed const dt) {
    if (m_bDrawPicture && m_pSprite != nullptr && !m_pSprite->m_bHidden) {
        m_pSprite->Update(dt);
    }
    if (m_bShadowOn && m_pSprite != nullptr && m_pShadowSprite != nullptr) {
        // The shadow sprite copies the picture's current animation every frame, so it stays in
        // step.
        m_pShadowSprite->SetAnim(m_pSprite->GetAnimName(m_pSprite->GetCurrentAnim(0), 0));
        m_pShadowSprite->Update(dt);
    }
    // Idle: only a hide left pending by a finished fade-out or an immediate stop is applied.
    if (!m_bFadingIn && !m_bFadingOut && !m_bFlashing) {
        if (m_bHidePending) {
            SetPictureHidden(true);
            m_bHidePending = false;
        }
        return;
    }
    // With a delay of 0 the timer is not below it, so fades advance at once; the timer is not
    // reset after a fade, so a delay once passed stays passed.
    if (m_fFlashTimer < m_fFlashDelay) {
        m_fFlashTimer += dt;
        return;
    }
    if (m_fFadeTime <= 0) {
        // A fade of no length ends at once at its end value, rather than dividing by zero.
        SetPictureAlpha(m_bFadingOut ? 0 : 1);
        FinishFade();
        return;
    }
    // Example: a 1-second fade-in with dt 0.25 sets the alpha to 0, 0.25, 0.5, 0.75 and 1 over
    // five updates, because the alpha is taken before elapsed grows; the sixth update sees 1.25
    // and finishes.
    if (m_fFadeElapsed <= m_fFadeTime) {
        math::Fixed const done = m_fFadeElapsed / m_fFadeTime;
        SetPictureAlpha(m_bFadingOut ? math::Fixed(1) - done : done);
        m_fFadeElapsed += dt;
        return;
    }
    FinishFade();
}

void CustomQuad::FinishFade() {
    if (m_bFlashing) {
        if (m_bFadingIn) {
            // Cleared first, as FadeOut refuses to start while a fade-in runs.
            m_bFadingIn = false;
            FadeOut(kFlashFadeTime);
        } else if (m_bFadingOut) {
            // Cleared first, as FadeIn refuses to start while a fade-out runs.
            m_bFadingOut = false;
            // FadeIn starts only on a hidden picture.
            SetPictureHidden(true);
            if (m_bFlashFadesIn) {
                FadeIn(kFlashFadeTime);
            } else {
                m_bFlashing = false;
            }
        }
        return;
    }
    if (m_bFadingOut) {
        SetPictureAlpha(0);
        // Hidden at the next Update, once no fade runs.
        m_bHidePending = true;
    } else {
        // A fade-in's last step may stop short of 1.
        SetPictureAlpha(1);
    }
    m_bFadingIn = false;
    m_bFadingOut = false;
}

// Drawn border first, then shadow, then picture, so the picture lies on top; the quad's border and
// shadow are drawn only while the quad itself is shown.
void CustomQuad::Render() {
    if (m_pQuad != nullptr && !m_pQuad->GetHidden()) {
        if (m_bBorderOn && m_pBorderQuad != nullptr) {
            m_pBorderQuad->m_mTransform = m_pQuad->m_mTransform;
            m_pBorderQuad->m_vScale = math::Vec2D(kBorderScale, kBorderScale);
            m_pBorderQuad->Render();
        }
        if (m_bShadowOn && m_pShadowQuad != nullptr) {
            m_pShadowQuad->m_vPosition =
                math::Vec3D(m_vShadowPos.x + m_vShadowOffset.x, m_vShadowPos.y + m_vShadowOffset.y,
                            m_vShadowPos.z);
            m_pShadowQuad->m_vScale = math::Vec2D(m_fShadowScale, m_fShadowScale);
            m_pShadowQuad->Render();
        }
        if (m_bDrawPicture) {
            m_pQuad->Render();
        }
    }
    if (m_pSprite != nullptr && !m_pSprite->m_bHidden) {
        if (m_bShadowOn && m_pShadowSprite != nullptr) {
            m_pShadowSprite->m_fX = m_vShadowPos.x + m_vShadowOffset.x;
            m_pShadowSprite->m_fY = m_vShadowPos.y + m_vShadowOffset.y;
            m_pShadowSprite->SetScale(math::Vec2D(m_fShadowScale, m_fShadowScale));
            // Applies the place and scale just set before drawing.
            m_pShadowSprite->UpdatePos();
            m_pShadowSprite->Draw();
        }
        if (m_bDrawPicture) {
            m_pSprite->Draw();
        }
    }
}
