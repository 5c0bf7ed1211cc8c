// A decoration of one 2D picture, a textured quad or a sprite: an optional drop shadow and
// border, fades, and a flashing animation of fades.
#pragma once

#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace gfx {
class Sprite;
class TexturedQuad;
}  // namespace gfx

// No base and no virtual operations.
class CustomQuad {
public:
    // drawsPicture: the decoration owns, updates and draws the picture itself.
    CustomQuad(gfx::TexturedQuad* quad, bool drawsPicture, bool shadow);
    CustomQuad(gfx::Sprite* sprite, bool drawsPicture, bool shadow);
    ~CustomQuad();
    CustomQuad(CustomQuad const&) = delete;
    CustomQuad& operator=(CustomQuad const&) = delete;

    // Off keeps the shadow objects; on makes them when missing, at the picture's place.
    void SetShadowEnable(bool on);
    // Off does nothing; on makes the border when missing.
    void SetBorderEnable(bool on);
    void SetShadowDirection(math::Vec2D offset) { m_vShadowOffset = offset; }
    void SetShadowScale(math::Fixed scale) { m_fShadowScale = scale; }
    void SetShadowPos(math::Vec3D& pos) { m_vShadowPos = pos; }
    void SetShadowTransform(math::Matrix4& transform);

    // Only on a hidden picture with no fade-out running: shows it from alpha 0.
    void FadeIn(math::Fixed time);
    // Unless a fade-in runs.
    void FadeOut(math::Fixed time);
    void CancelFadeInFadeOut();
    // Fades in (a hidden picture) or out after delay seconds, then keeps alternating 1-second
    // fades while fadeInAgain; otherwise the picture ends hidden.
    void StartFlashAnim(math::Fixed delay, bool fadeInAgain, math::Fixed time);
    // now: at once to alpha 0 (hidden at the next update) with hide, else alpha 1. Otherwise a
    // 1-second fade out (hide) or in.
    void StopFlashAnim(bool now, bool hide);

    void Update(math::Fixed dt);
    void Render();

    gfx::TexturedQuad* m_pQuad;
    gfx::TexturedQuad* m_pShadowQuad;
    gfx::TexturedQuad* m_pBorderQuad;
    gfx::Sprite* m_pSprite;
    gfx::Sprite* m_pShadowSprite;
    // Made with the border, never drawn.
    gfx::Sprite* m_pBorderSprite;
    // The shadow's place relative to the shadow position.
    math::Vec2D m_vShadowOffset;
    gfx::Color4 m_cShadowColor;
    gfx::Color4 m_cBorderColor;
    math::Vec3D m_vShadowPos;
    math::Fixed m_fShadowScale;
    math::Fixed m_fAlpha;
    // Seconds: the running fade's length and the time into it.
    math::Fixed m_fFadeTime;
    math::Fixed m_fFadeElapsed;
    // Seconds to wait before any fade advances, and waited so far.
    math::Fixed m_fFlashDelay;
    math::Fixed m_fFlashTimer;
    bool m_bFadingIn;
    bool m_bFadingOut;
    bool m_bDrawPicture;
    bool m_bShadowOn;
    bool m_bBorderOn;
    bool m_bFlashFadesIn;
    bool m_bFlashing;
    bool m_bHidePending;

private:
    // A copy of the picture for the shadow or the border, in a colour.
    gfx::TexturedQuad* CopyQuad(gfx::Color4 const& colour) const;
    gfx::Sprite* CopySprite(gfx::Color4 const& colour) const;
    bool IsPictureHidden() const;
    void SetPictureHidden(bool hidden);
    // A quad keeps its red, green and blue; a sprite takes white.
    void SetPictureAlpha(math::Fixed alpha);
    // A fade that ran to its end.
    void FinishFade();
};
