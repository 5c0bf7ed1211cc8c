// The sparkle burst: spawning the spiral, the particles' clocks and fades, drawing.
#include "shell/FireworkSplash.h"

#include "gfx/Material.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"
#include "math/Trig.h"
#include "shell/GameData.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Created once per burst by the constructor and given back by the destructor. Every one of the
// fifteen quads draws this one texture.
constexpr char const* kSparklePicture = "UI/Common/Sparkle.png";
constexpr math::Fixed kLife = 0.25;
// The countdown below which a particle fades.
constexpr math::Fixed kFadeStart = 0.2;
// Width and height of the game data store's bursts.
constexpr math::Fixed kGameDataBurstSize = 60;

// a + (rand() mod n) / 100: a value with two decimals in a range.
math::Fixed Random(math::Fixed const a, int const n) {
    // n must be above 0 for the modulo. With Random(0.5, 51), rand() % 51 gives 0 to 50, so the
    // result lies between 0.50 and 1.00 in steps of 0.01.
    return a + math::Fixed(static_cast<float>(std::rand() % n) / 100.0f);
}

math::Fixed Abs(math::Fixed const value) {
    return value < 0 ? -value : value;
}

}  // namespace

// Every array starts at zero, so all particles are dead and the spawn time is 0, and nothing shows
// until UpdateSpawn. The texture is taken in the initializer list, before the body hands it to the
// quads.
FireworkSplash::FireworkSplash()
    : m_abAlive(),
      m_afDelay(),
      m_afRef(),
      m_afRotation(),
      m_afRotationStep(),
      m_afLife(),
      m_vPos(math::Vec2D::ZERO),
      m_fWidth(),
      m_fHeight(),
      m_fSpawnTime(),
      m_pTexture(gfx::TextureManager::CreateTexture(kSparklePicture, true, false, false)) {
    for (gfx::TexturedQuad*& quad : m_aQuads) {
        quad = new gfx::TexturedQuad(m_pTexture);
        quad->m_pMaterial->m_bDepthTest = false;
        quad->m_pMaterial->m_bDepthWrite = false;
    }
}

FireworkSplash::~FireworkSplash() {
    gfx::TextureManager::ReleaseTexture(m_pTexture);
    for (gfx::TexturedQuad* const quad : m_aQuads) {
        delete quad;
    }
}

// Spawn places every quad from m_vPos, so the position must be set first. m_fWidth and m_fHeight
// must already hold the burst size.
void FireworkSplash::UpdateSpawn(math::Fixed const time, math::Vec2D const& pos) {
    m_vPos = pos;
    m_fSpawnTime = time;
    for (int i = 0; i < kParticles; ++i) {
        Spawn(i);
    }
}

void FireworkSplash::Spawn(int const i) {
    m_abAlive[i] = true;
    // Angle grows by 24 and radius by 2 per index, a spiral out from the centre. For example,
    // particle 3 sits at angle 72 and 6 units from m_vPos plus half the width and height; for a 60
    // by 60 burst that centre is pos + (30, 30).
    math::Fixed const angle = 24.0 * i;
    math::Fixed const radius = 2.0 * i;
    gfx::TexturedQuad& quad = *m_aQuads[i];
    quad.m_vPosition.x = m_vPos.x + m_fWidth / 2 + radius * math::Cos(angle);
    quad.m_vPosition.y = m_vPos.y + m_fHeight / 2 + radius * math::Sin(angle);
    math::Fixed const scale = Random(0.5, 51);
    quad.m_vScale = math::Vec2D(scale, scale);
    quad.SetColor({1, 1, 1, 1});
    quad.SetHidden(false);
    // Staggered countdowns: particle 0 starts at 0 and particle 14 at 0.7, so the outer particles
    // last longer.
    m_afDelay[i] = 0.05 * i;
    m_afLife[i] = kLife;
    // The fade reference lies between 0.20 and 0.80 and the rotation step between 0.00 and 0.10.
    // The rotation starts one step in.
    m_afRef[i] = Random(0.2, 61);
    m_afRotationStep[i] = Random(0, 11);
    m_afRotation[i] = m_afRotationStep[i];
}

void FireworkSplash::Update(math::Fixed const dt) {
    // Read before the decrement, so the frame in which the spawn time runs out still re-spawns. A
    // particle that dies during this pass is re-spawned only on the next call.
    bool const spawning = m_fSpawnTime > 0;
    if (spawning) {
        m_fSpawnTime -= dt;
    }
    for (int i = 0; i < kParticles; ++i) {
        if (m_abAlive[i]) {
            Update(static_cast<unsigned>(i), dt);
        } else if (spawning) {
            Spawn(i);
        }
    }
}

void FireworkSplash::Update(unsigned const i, math::Fixed const dt) {
    m_afDelay[i] -= dt;
    if (m_afDelay[i] <= 0) {
        m_afLife[i] -= dt;
    }
    if (m_afLife[i] <= 0) {
        m_abAlive[i] = false;
        return;
    }
    gfx::TexturedQuad& quad = *m_aQuads[i];
    math::Fixed const delay = m_afDelay[i];
    // Within the last 0.2 of the countdown the alpha is mostly the countdown itself. At 0.15 with
    // reference 0.5 it is min(0.15, 3.5, 17) = 0.15. A reference near the countdown lowers it: at
    // 0.19 with reference 0.2 it is min(0.19, 0.1, 16.2) = 0.1.
    if (delay <= kFadeStart) {
        // Below a countdown of 0 the alpha is negative, which draws as fully transparent.
        math::Fixed const alpha =
            std::min({delay, Abs(delay - m_afRef[i]) / 0.1, (math::Fixed(1) - delay) * 20});
        gfx::Color4 colour = quad.m_color;
        colour.a = alpha;
        quad.SetColor(colour);
    }
    m_afRotation[i] += m_afRotationStep[i];
    quad.m_fTilt = m_afRotation[i];
}

void FireworkSplash::Draw() const {
    for (int i = 0; i < kParticles; ++i) {
        if (m_abAlive[i]) {
            m_aQuads[i]->Render();
        }
    }
}

// The game data store's two bursts, 60 by 60.
void GameData::RebuildFireworks() {
    // The old bursts are deleted first, so each state build replaces the previous two. Their
    // positions come later, from UpdateSpawn.
    DeleteFireworks();
    for (FireworkSplash*& firework : m_pFireworks) {
        firework = new FireworkSplash;
        firework->m_fWidth = kGameDataBurstSize;
        firework->m_fHeight = kGameDataBurstSize;
    }
}

void GameData::DeleteFireworks() {
    // Nulling lets CleanUp and the next RebuildFireworks both call this without deleting twice.
    for (FireworkSplash*& firework : m_pFireworks) {
        delete firework;
        firework = nullptr;
    }
}
