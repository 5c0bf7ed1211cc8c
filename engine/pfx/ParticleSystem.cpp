// Particle systems: the pool in ring order, ageing and behaviours, and the one point-sprite draw
// of the whole pool.
#include "pfx/ParticleSystem.h"

#include "base/Debug.h"
#include "gfx/RenderManager.h"
#include "pfx/ParticleEmitter.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdint>
#include <cstring>

namespace pfx {

namespace {

// The time step the render list passes to materials (0.034 s).
constexpr math::Fixed kMaterialStep = math::Fixed::FromRaw(2228);
// 1/64 pixel to pixels.
constexpr math::Fixed kSubPixelScale = math::Fixed::FromRaw(1024);

}  // namespace

// Set by PreRender and cleared by PostRender; while it is set, Render skips its own state push and
// pop and only reapplies point sprites on the state that PreRender pushed.
bool ParticleSystem::m_bPreRenderCalled = false;

ParticleSystem::ParticleSystem(int const count, Wug::sptr<gfx::Material> const material,
                               gfx::State::ePredefinedBlendMode const mode, bool const is2D)
    : m_iParticleCount(count > 0 ? count : 0),
      m_pMaterial(material),
      m_eBlendMode(mode),
      m_b2D(is2D),
      // The 2D pass keeps only a thin slice of depth: a flat system drops it, so that a sphere
      // of sparks shows as a disc instead of being clipped.
      m_mScale(math::Matrix4::ScaleMatrix(kSubPixelScale, kSubPixelScale,
                                          is2D ? math::Fixed(0) : kSubPixelScale)) {
    if (count <= 0) {
        DebugPrintf("ParticleSystem: a pool of %d particles; nothing will be born\n", count);
    }
    unsigned const particles = static_cast<unsigned>(m_iParticleCount);
    // A count that is not positive still allocates one particle and one vertex, so the pointers
    // are never null. m_iParticleCount stays 0, so Update, KillAll and Render touch neither of
    // them.
    m_pParticles = new Particle[particles > 0 ? particles : 1];
    std::memset(static_cast<void*>(m_pParticles), 0,
                sizeof(Particle) * (particles > 0 ? particles : 1));
    // The memset leaves every particle at age 0 with no flags set, so none is alive; only the
    // point size gets a starting value of 64.
    for (unsigned i = 0; i < particles; ++i) {
        m_pParticles[i].m_fPointSize = 64;
    }
    m_pVertices = new unsigned char[kVertexSize * (particles > 0 ? particles : 1)];
    std::memset(m_pVertices, 0, kVertexSize * (particles > 0 ? particles : 1));
    m_plEmitters = new Wug::LinkedList(nullptr);
}

ParticleSystem::~ParticleSystem() {
    // The system owns its emitters, so each one is deleted here before the list that holds them.
    for (Wug::ListIterator it = m_plEmitters->First(); !it.IsEnd(); ++it) {
        delete static_cast<ParticleEmitter*>(*it);
    }
    delete m_plEmitters;
    delete[] m_pParticles;
    delete[] m_pVertices;
}

ParticleEmitter* ParticleSystem::AddEmitter() {
    ParticleEmitter* const emitter = new ParticleEmitter(this);
    m_plEmitters->PushBack(emitter);
    return emitter;
}

void ParticleSystem::RemoveEmitter(ParticleEmitter* const emitter) {
    m_plEmitters->Remove(static_cast<void const*>(emitter));
    // Its particles live on; following it would read a deleted emitter.
    for (int i = 0; i < m_iParticleCount; ++i) {
        if (m_pParticles[i].m_pEmitter == emitter) {
            m_pParticles[i].m_pEmitter = nullptr;
        }
    }
    delete emitter;
}

// With 4 particles and m_iNextSlot at 3, this returns slot 3 and wraps the index to 0, so the
// fifth birth reuses slot 0 whether it is alive or not. With a count of 0 it always returns the
// single spare particle.
Particle* ParticleSystem::TakeSlot() {
    Particle* const particle = &m_pParticles[m_iNextSlot];
    if (++m_iNextSlot >= m_iParticleCount) {
        m_iNextSlot = 0;
    }
    return particle;
}

void ParticleSystem::Kill(Particle& particle) {
    // Render draws every slot, so besides clearing the alive bit, the zero alpha and the dead
    // position keep the stale vertex from showing.
    particle.m_iFlags &= ~Particle::kAlive;
    particle.m_aColor[3] = 0;
    for (int axis = 0; axis < 3; ++axis) {
        particle.m_aPosition[axis] = Particle::kDeadPosition;
    }
}

void ParticleSystem::KillAll() {
    for (int i = 0; i < m_iParticleCount; ++i) {
        if (m_pParticles[i].IsAlive()) {
            Kill(m_pParticles[i]);
        }
    }
    // Vertices are only copied from particles in Update, so without this the last built vertices
    // would still be drawn until the next update.
    std::memset(m_pVertices, 0, kVertexSize * static_cast<unsigned>(m_iParticleCount));
    for (Wug::ListIterator it = m_plEmitters->First(); !it.IsEnd(); ++it) {
        ParticleEmitter* const emitter = static_cast<ParticleEmitter*>(*it);
        // A negative remaining life makes each emitter endless again.
        emitter->m_fRemainingLife = -1;
        emitter->m_fTotalLife = -1;
    }
}

void ParticleSystem::Update(math::Fixed const dt) {
    if (m_bPaused) {
        return;
    }
    // Emitters give birth before the ageing pass, so a newborn particle already ages by dt in the
    // update it is born in.
    for (Wug::ListIterator it = m_plEmitters->First(); !it.IsEnd(); ++it) {
        static_cast<ParticleEmitter*>(*it)->Update(dt);
    }
    for (int i = 0; i < m_iParticleCount; ++i) {
        Particle& particle = m_pParticles[i];
        if (particle.IsAlive()) {
            // Age runs from 0 to 1. For example, a rate of 0.5 over 20 updates of 0.1 s reaches 1
            // and kills the particle.
            particle.m_fAge += dt * particle.m_fAgeingRate;
            if (particle.m_fAge >= 1 || particle.m_fHealth < 0) {
                Kill(particle);
            } else {
                int const behaviors = particle.m_iBehaviorCount;
                // A count above kMaxBehaviors runs only the first kMaxBehaviors entries.
                for (int b = 0; b < behaviors && b < Particle::kMaxBehaviors; ++b) {
                    particle.m_apBehaviors[b](&particle, dt);
                }
            }
        }
        // Every slot is copied, dead or alive: the first kVertexSize bytes of a Particle serve as
        // its vertex, read at the offsets Render passes to GL.
        std::memcpy(m_pVertices + kVertexSize * static_cast<unsigned>(i), &particle, kVertexSize);
    }
}

void ParticleSystem::FlushRenderList() {
    // Sprites turn texturing on for everything drawn after them: the render list's quads so far
    // are drawn before the sprites are set up, and so under the particles.
    if (gfx::RenderManager::m_pInstance != nullptr) {
        gfx::RenderManager::m_pInstance->Render();
    }
}

void ParticleSystem::PreRender() {
    // PreRender always flushes, while Render flushes on its own only for a 2D system.
    FlushRenderList();
    gfx::State::Push();
    gfx::State::Enable(gfx::State::kPointSprite);
    gfx::State::Enable(gfx::State::kColorArray);
    m_bPreRenderCalled = true;
}

void ParticleSystem::PostRender() {
    gfx::State::Pop();
    m_bPreRenderCalled = false;
}

void ParticleSystem::Render() {
    if (m_bPaused || m_iParticleCount == 0) {
        return;
    }
    // When PreRender has already set up the state, Render reuses it and must not pop it.
    bool const ownSetUp = !m_bPreRenderCalled;
    if (ownSetUp && m_b2D) {
        FlushRenderList();
    }
    m_pMaterial->Apply(kMaterialStep);
    if (ownSetUp) {
        gfx::State::Push();
        gfx::State::Enable(gfx::State::kPointSprite);
        gfx::State::Enable(gfx::State::kColorArray);
    } else {
        // The material may have turned texturing on since, which feeds coordinates from an
        // array the sprites do not use.
        gfx::State::ApplyStateOpenGL(true, gfx::State::kPointSprite);
    }
    gfx::State::BindArrayBuffer(0);
    gfx::State::BindElementArrayBuffer(0);
    gfx::State::PushMdlView();
    // Positions are stored in 1/64 pixel, so a stored 640 is drawn at 10 pixels; in 2D the scale
    // also flattens z to 0.
    gfx::State::SetMdlView(gfx::State::m_mMdlView * m_mScale);
    gfx::State::LoadMdlView();
    // All three arrays share one stride: three shorts of position at offset 0, four colour bytes
    // at 8 and a fixed-point size at 12.
    glVertexPointer(3, GL_SHORT, m_uiVertexStride, m_pVertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, m_uiVertexStride, m_pVertices + 8);
    glPointSizePointerOES(GL_FIXED, m_uiVertexStride, m_pVertices + 12);
    // The whole pool is drawn, including dead slots, which their zero alpha hides.
    glDrawArrays(GL_POINTS, 0, m_iParticleCount);
    gfx::State::PopMdlView(true);
    if (ownSetUp) {
        gfx::State::Pop();
    }
}

namespace behaviors {

void BehFadeOverLifetime(Particle* const particle, math::Fixed) {
    int const birth = particle->m_uiBirthAlpha;
    // With a birth alpha of 200 at age 0.25, alpha becomes 200 - 50 = 150, reaching 0 at age 1.
    particle->m_aColor[3] = static_cast<std::uint8_t>(birth - (particle->m_fAge * birth).ToInt());
}

void BehScaleUpOverLifetime(Particle* const particle, math::Fixed) {
    // Size grows from the base size to twice the base at age 1, with the added part truncated to a
    // whole number; for example, base 8 at age 0.5 gives 12.
    particle->m_fPointSize =
        particle->m_fBaseSize + math::Fixed((particle->m_fAge * particle->m_fBaseSize).ToInt());
}

void BehFollowEmitter(Particle* const particle, math::Fixed) {
    ParticleEmitter const* const emitter = particle->m_pEmitter;
    // RemoveEmitter clears this pointer, so the orphaned particle simply stays where it is.
    if (emitter == nullptr) {
        return;
    }
    math::Fixed const* const axes[] = {&emitter->m_vPosition.x, &emitter->m_vPosition.y,
                                       &emitter->m_vPosition.z};
    for (int axis = 0; axis < 3; ++axis) {
        // The emitter's pixel position is turned into the particle's sub-pixel units and the
        // particle's own offset is added, so the particle keeps its place relative to the moving
        // emitter.
        int const position = (*axes[axis] * Particle::kSubPixels).ToInt();
        particle->m_aPosition[axis] =
            static_cast<std::int16_t>(position + particle->m_aOffset[axis]);
    }
}

}  // namespace behaviors

}  // namespace pfx
