// A fixed pool of particles given birth by the system's emitters, aged, run through their
// behaviours and drawn in one call as point sprites with a per-point size.
#pragma once

#include "core/LinkedList.h"
#include "core/Shareable.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "math/Matrix4.h"
#include "pfx/Particle.h"

#include <cstdint>

namespace pfx {

class ParticleEmitter;

class ParticleSystem {
public:
    // A pool of count particles (none when count is not positive, with a debug line) and its
    // vertex array; the system holds one reference to the material. With is2D the system is
    // drawn inside the frame's 2D pass, in pixels without depth, after what the render list
    // holds so far.
    ParticleSystem(int count, Wug::sptr<gfx::Material> material,
                   gfx::State::ePredefinedBlendMode mode, bool is2D);
    // Deletes every emitter.
    ~ParticleSystem();
    ParticleSystem(ParticleSystem const&) = delete;
    ParticleSystem& operator=(ParticleSystem const&) = delete;

    // A new emitter of this system, owned by it.
    ParticleEmitter* AddEmitter();
    // Deletes the emitter; its particles live on without it.
    void RemoveEmitter(ParticleEmitter* emitter);
    // Every particle dead and every vertex zero; every emitter endless.
    void KillAll();
    // The emitters give birth, then every particle ages and runs its behaviours.
    void Update(math::Fixed dt);
    // Bracket the drawing of several systems with one state set-up. PreRender draws what the
    // render list holds so far (during the 2D pass), which the set-up would spoil.
    static void PreRender();
    static void PostRender();
    void Render();

    // The next slot, advanced in ring order; the particle there is overwritten, dead or not.
    Particle* TakeSlot();

    Particle* m_pParticles;
    int m_iParticleCount;
    int m_iNextSlot = 0;
    Wug::LinkedList* m_plEmitters;  // of ParticleEmitter*
    Wug::sptr<gfx::Material> m_pMaterial;
    gfx::State::ePredefinedBlendMode m_eBlendMode;  // kept; drawing takes the material's
    bool m_b2D;
    unsigned char* m_pVertices;  // m_iParticleCount vertices, rebuilt by every Update
    std::uint16_t m_uiVertexStride = kVertexSize;
    bool m_bPaused = false;
    // 1/64 pixel to pixels (and depth to 0 in 2D).
    math::Matrix4 m_mScale;

    static bool m_bPreRenderCalled;

private:
    static void FlushRenderList();
    void Kill(Particle& particle);
};

}  // namespace pfx
