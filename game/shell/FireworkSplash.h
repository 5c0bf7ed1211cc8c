// The sparkle burst shown when the child gets something right: fifteen copies of one sparkle
// picture on a spiral around a point, each appearing, fading and disappearing on its own clock,
// re-spawned for as long as the burst is told to keep going.
#pragma once

#include "math/Fixed.h"
#include "math/Vec2D.h"

namespace gfx {
class Texture;
class TexturedQuad;
}  // namespace gfx

class FireworkSplash {
public:
    static constexpr int kParticles = 15;

    // Fifteen dead particles showing "UI/Common/Sparkle.png", depth test and write off.
    FireworkSplash();
    // Gives the sparkle texture back to the registry and deletes the quads.
    ~FireworkSplash();
    FireworkSplash(FireworkSplash const&) = delete;
    FireworkSplash& operator=(FireworkSplash const&) = delete;

    // Starts a burst at pos (the top left of the burst area): every particle spawned, and dead
    // ones spawned again for the next time seconds.
    void UpdateSpawn(math::Fixed time, math::Vec2D const& pos);
    // (Re)starts particle i on its place of the spiral, at full alpha, with random scale, fade
    // reference and rotation step.
    void Spawn(int i);
    void Update(math::Fixed dt);
    // One particle: its countdown, then its life after the countdown; it fades over the last
    // 0.2 of the countdown and turns by its step at every call, whatever dt is.
    void Update(unsigned i, math::Fixed dt);
    // Queues the live particles' quads in index order.
    void Draw() const;

    gfx::TexturedQuad* m_aQuads[kParticles];
    bool m_abAlive[kParticles];
    // Seconds; the particle shows while its countdown is above 0.
    math::Fixed m_afDelay[kParticles];
    math::Fixed m_afRef[kParticles];
    math::Fixed m_afRotation[kParticles];
    math::Fixed m_afRotationStep[kParticles];
    // Seconds left once the countdown has run out.
    math::Fixed m_afLife[kParticles];
    math::Vec2D m_vPos;
    math::Fixed m_fWidth;
    math::Fixed m_fHeight;
    // Seconds during which dead particles are re-spawned.
    math::Fixed m_fSpawnTime;

private:
    gfx::Texture* m_pTexture;
};
