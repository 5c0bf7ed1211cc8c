// The element of a particle system's pool. Its first 16 bytes are one vertex of the point-sprite
// draw, so that they are copied into the vertex array as they are.
#pragma once

#include "math/Fixed.h"

#include <cstdint>

namespace pfx {

class ParticleEmitter;
struct Particle;

// Runs on a living particle once an update; dt in seconds.
typedef void (*BehaviorFunc)(Particle* particle, math::Fixed dt);

struct Particle {
    static constexpr int kMaxBehaviors = 6;
    static constexpr std::int32_t kAlive = 0x1;
    // 1/64 pixel units in one pixel.
    static constexpr int kSubPixels = 64;
    // Where a dead particle is drawn, in 1/64 pixel: far outside any view.
    static constexpr std::int16_t kDeadPosition = -1000;

    // The vertex: x, y, z in 1/64 pixel and a spare 0; r, g, b, a; point size in pixels.
    std::int16_t m_aPosition[4];
    std::uint8_t m_aColor[4];
    math::Fixed m_fPointSize;

    std::int16_t m_aBirthPosition[4];
    // 1/64 pixel units; kept for behaviours, the system does not move particles.
    std::int16_t m_aVelocity[4];
    std::int16_t m_aBirthVelocity[4];
    // r, g, b and the alpha at birth.
    std::uint8_t m_aTargetColor[4];
    math::Fixed m_fBaseSize;
    math::Fixed m_fAcceleration;  // kept for behaviours
    math::Fixed m_fAge;           // 0 at birth, 1.0 at the end of life
    math::Fixed m_fHealth;        // below 0 kills the particle
    math::Fixed m_fAgeingRate;    // 1 / lifetime in seconds
    std::int32_t m_iFlags;
    BehaviorFunc m_apBehaviors[kMaxBehaviors];
    std::int16_t m_iBehaviorCount;
    std::uint8_t m_uiBirthAlpha;
    // The emitter that gave birth to it; null once that emitter is gone.
    ParticleEmitter* m_pEmitter;
    // From the emitter, 1/64 pixel (follow behaviour).
    std::int16_t m_aOffset[3];

    bool IsAlive() const { return (m_iFlags & kAlive) != 0; }
};

constexpr unsigned kVertexSize = 16;
static_assert(sizeof(std::int16_t) * 4 + 4 + sizeof(math::Fixed) == kVertexSize,
              "a particle begins with its 16-byte vertex");

// The stock behaviours; each ignores dt.
namespace behaviors {
// alpha = alpha at birth - floor(age x alpha at birth).
void BehFadeOverLifetime(Particle* particle, math::Fixed dt);
// point size = base size + the whole part of (age x base size): twice the base at the end.
void BehScaleUpOverLifetime(Particle* particle, math::Fixed dt);
// position = the emitter's position in 1/64 pixel + the particle's offset.
void BehFollowEmitter(Particle* particle, math::Fixed dt);
}  // namespace behaviors

}  // namespace pfx
