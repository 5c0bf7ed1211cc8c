// Particle emitters: the count of births, their placement by shape, and the common start of a
// particle; random values come from the C library's generator, so a seed repeats a run.
#include "pfx/ParticleEmitter.h"

#include "base/Debug.h"
#include "math/Matrix4.h"
#include "math/Trig.h"
#include "pfx/ParticleSystem.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pfx {

namespace {

constexpr math::Fixed kTwoPiForAngles = math::Fixed::FromRaw(411774);
constexpr math::Fixed kSphereAngle = math::Fixed::FromRaw(0x647AE);  // 6.28
// A sphere emitter starts at this value, so CountBirths emits on its first update. After a birth,
// Update resets the time to 0, and the next burst waits until m_fLifetimeMin has passed.
constexpr math::Fixed kLargestTime = math::Fixed::FromRaw(0x7FFFFFFF);
// A ring starts with this much accumulated time, so its first CountBirths gives about rate × 1000
// births. For example, rate 5 gives about 5000, which Update then clamps to the pool size.
constexpr math::Fixed kCircularStart = 1000;
constexpr math::Fixed kTwoThirds = math::Fixed::FromRaw(0xA8F6);  // 0.66
constexpr math::Fixed kOneThird = math::Fixed::FromRaw(0x547B);   // 0.33
// After Explode, FireworksColor raises any colour channel below this to it.
constexpr math::Fixed kExplodedFloor = 96;
// 1 / t does not fit 16.16 for t of 2/65536 or less.
constexpr std::int32_t kShortestLifetime = 2;
// A rate this small gives nothing and starts the collection again.
constexpr std::int32_t kSmallestRate = 7;
// 1/255 and 1/2: a channel over 510.
constexpr math::Fixed kOver255 = math::Fixed::FromRaw(257);
constexpr math::Fixed kHalf = math::Fixed::FromRaw(0x8000);

// Bits of m_uiWarned: Warn prints each kind once per emitter.
enum eWarning : unsigned {
    kWarnPool = 0x1,
    kWarnLifetime = 0x2,
};

// [min, max): min + (rand() & 0xFFFF) x (max - min).
math::Fixed RandomFixed(math::Fixed const min, math::Fixed const max) {
    // The masked rand() value, taken as a raw 16.16 fraction, steps through [0, 1) by 1/65536. A
    // reversed range also works and falls between the two bounds. For example, min 2, max 4 and a
    // fraction of 0.5 give 3.
    return min + math::Fixed::FromRaw(std::rand() & 0xFFFF) * (max - min);
}

// max itself is never drawn. Equal bounds return min, which keeps the modulo away from 0.
std::uint8_t RandomByte(std::uint8_t const min, std::uint8_t const max) {
    if (min == max) {
        return min;
    }
    return static_cast<std::uint8_t>(min + std::rand() % (max - min));
}

// Pixels to 1/64 pixel, as the particles store positions.
std::int16_t SubPixels(math::Fixed const value) {
    // Positions are stored in 16 bits of 1/64 pixel, so only about ±511 pixels fit. For example,
    // 1.5 pixels gives 96.
    return static_cast<std::int16_t>((value * Particle::kSubPixels).ToInt());
}

void StoreOffset(std::int16_t out[3], math::Vec3D const& value) {
    out[0] = SubPixels(value.x);
    out[1] = SubPixels(value.y);
    out[2] = SubPixels(value.z);
}

// A position or velocity: x, y, z and the spare 0.
void StoreVector(std::int16_t out[4], math::Vec3D const& value) {
    StoreOffset(out, value);
    out[3] = 0;
}

// A colour channel of u x high + (1 - u) x low, kept within a byte.
std::uint8_t Blend(math::Fixed const u, std::uint8_t const high, std::uint8_t const low) {
    // For example, u 0.5, high 200 and low 100 give 150. A u outside [0, 1] could leave the byte
    // range, hence the clamp to 0..255.
    int const value = (u * math::Fixed(high) + (math::Fixed(1) - u) * math::Fixed(low)).ToInt();
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// The sine and cosine in floating point, each to the nearest 16.16 value.
void SinCosFloat(math::Fixed const angle, math::Fixed& sine, math::Fixed& cosine) {
    // The ring and sphere shapes take their sine and cosine through float, unlike the spiral,
    // which uses math::Sin and math::Cos.
    float const radians = angle.ToFloat();
    sine = math::Fixed(std::sin(radians));
    cosine = math::Fixed(std::cos(radians));
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleSystem* const system) : m_pSystem(system) {}

void ParticleEmitter::SetRateRange(math::Fixed const min, math::Fixed const max) {
    m_fRateMin = min;
    m_fRateMax = max;
}

void ParticleEmitter::SetLifetimeRange(math::Fixed const min, math::Fixed const max) {
    m_fLifetimeMin = min;
    m_fLifetimeMax = max;
}

void ParticleEmitter::SetSizeRange(math::Fixed const min, math::Fixed const max) {
    m_fSizeMin = min;
    m_fSizeMax = max;
}

void ParticleEmitter::SetAcceleration(math::Fixed const min, math::Fixed const max) {
    m_fAccelerationMin = min;
    m_fAccelerationMax = max;
}

void ParticleEmitter::SetAlphaRange(std::uint8_t const min, std::uint8_t const max) {
    m_uiAlphaMin = min;
    m_uiAlphaMax = max;
}

void ParticleEmitter::SetColorRange(Color3b const min, Color3b const max) {
    m_colorMin = min;
    m_colorMax = max;
}

void ParticleEmitter::SetProgressionColor(Color3b const color) {
    m_targetColor = color;
}

void ParticleEmitter::SetVelocityRange(math::Vec3D const& min, math::Vec3D const& max) {
    m_vVelocityMin = min;
    m_vVelocityMax = max;
}

void ParticleEmitter::SetEmissionRange(math::Fixed const x, math::Fixed const y,
                                       math::Fixed const z) {
    m_aEmissionRange[0] = x;
    m_aEmissionRange[1] = y;
    m_aEmissionRange[2] = z;
}

// The angle range spans the whole circle, and the emission time starts at its largest so that the
// first update emits a burst.
void ParticleEmitter::SetSphericalEmission(math::Fixed const radius) {
    m_iShape = kShapeSphere;
    m_fAngleMin = 0;
    m_fAngleMax = kSphereAngle;
    m_fRadius = radius;
    m_fEmissionTime = kLargestTime;
}

// The ring's radius begins at radiusStart, and Place moves it toward radiusEnd as the emitter's
// remaining life runs down.
void ParticleEmitter::SetCircularEmission(math::Fixed const radiusStart,
                                          math::Fixed const radiusEnd, math::Fixed const angleMin,
                                          math::Fixed const angleMax) {
    m_iShape = kShapeRing;
    m_fRadius = radiusStart;
    m_fRadiusStart = radiusStart;
    m_fRadiusEnd = radiusEnd;
    m_fAngleMin = angleMin;
    m_fAngleMax = angleMax;
    m_fEmissionTime = kCircularStart;
}

// m_iBurst -1 means no burst is pending without stopping the emitter, since Update stops only at
// 0. The rocket climbs and trails until the delay runs out, and then Explode turns it into a shell
// burst.
void ParticleEmitter::SetFireworks(math::Fixed const count, math::Fixed const delay,
                                   math::Fixed const radius, math::Fixed const size,
                                   math::Fixed const lifetime) {
    m_fFireworksCount = count;
    m_fFireworksDelay = delay;
    m_fFireworksRadius = radius;
    m_fFireworksSize = size;
    m_fFireworksLifetime = lifetime;
    m_bFireworks = true;
    m_iBurst = -1;
    m_fRadius = -1;
    m_bShell = false;
    AddBehavior(&behaviors::BehFadeOverLifetime);
    m_colorMax = {255, 255, 255};
}

// Duplicates and any behaviour beyond kMaxBehaviors are dropped without notice.
void ParticleEmitter::AddBehavior(BehaviorFunc const behavior) {
    if (HasBehavior(behavior) || m_iBehaviorCount >= Particle::kMaxBehaviors) {
        return;
    }
    m_apBehaviors[m_iBehaviorCount++] = behavior;
}

// Compacts the kept behaviours in their order and nulls the tail, so every copy of this behaviour
// is removed.
void ParticleEmitter::RemoveBehavior(BehaviorFunc const behavior) {
    int kept = 0;
    for (int i = 0; i < m_iBehaviorCount && i < Particle::kMaxBehaviors; ++i) {
        if (m_apBehaviors[i] != behavior) {
            m_apBehaviors[kept++] = m_apBehaviors[i];
        }
    }
    for (int i = kept; i < Particle::kMaxBehaviors; ++i) {
        m_apBehaviors[i] = nullptr;
    }
    m_iBehaviorCount = kept;
}

bool ParticleEmitter::HasBehavior(BehaviorFunc const behavior) const {
    for (int i = 0; i < m_iBehaviorCount && i < Particle::kMaxBehaviors; ++i) {
        if (m_apBehaviors[i] == behavior) {
            return true;
        }
    }
    return false;
}

void ParticleEmitter::Warn(unsigned const kind, char const* const text) {
    if ((m_uiWarned & kind) == 0) {
        m_uiWarned |= kind;
        DebugPrintf("%s", text);
    }
}

// With no total life, 1 is returned, so a ring keeps its start radius and fireworks colour stays
// in its last third. For example, 3 s left of 4 gives 0.75.
math::Fixed ParticleEmitter::LifeFraction() const {
    if (m_fTotalLife == 0) {
        return 1;
    }
    return m_fRemainingLife / m_fTotalLife;
}

// A sphere waits until its emission time reaches m_fLifetimeMin and then births rate × 1 at once.
// Other shapes birth the rate times the time accumulated since the last birth. That time keeps
// growing across updates that give nothing, because only a birth in Update resets it.
int ParticleEmitter::CountBirths(math::Fixed const dt) {
    if (m_iShape == kShapeSphere) {
        if (m_fEmissionTime < m_fLifetimeMin) {
            m_fEmissionTime += dt;
            return 0;
        }
        return RandomFixed(m_fRateMin, m_fRateMax).ToInt();
    }
    m_fEmissionTime += dt;
    math::Fixed const rate = RandomFixed(m_fRateMin, m_fRateMax);
    // A rate this small also discards the accumulated time, so births start from 0 again.
    if (rate.Raw() <= kSmallestRate) {
        m_fEmissionTime = 0;
        return 0;
    }
    // The reciprocal of 2/65536 s or less does not fit 16.16; so little time gives nothing.
    if (m_fEmissionTime.Raw() <= 2) {
        return 0;
    }
    // Computed as rate / (1 / t), which equals rate × t. For example, rate 30 and t 0.1 give 1 / t
    // = 10, so 3 births.
    return (rate / (math::Fixed(1) / m_fEmissionTime)).ToInt();
}

// Called from Update after CountBirths and before the burst check, so the shell's m_iBurst
// particles are born in this same update. The y velocity bounds are given in reversed order, and
// RandomFixed draws between them all the same.
void ParticleEmitter::Explode() {
    m_iBurst = m_fFireworksCount.ToInt();
    m_bFireworksColor = true;
    m_fColorFloor = kExplodedFloor;
    AddBehavior(&behaviors::BehScaleUpOverLifetime);
    m_fRadius = m_fFireworksRadius;
    m_bShell = true;
    m_vVelocityMin = {0, math::Fixed::FromRaw(-3277), 0};
    m_vVelocityMax = {0, math::Fixed::FromRaw(-6554), 0};
    m_fLifetimeMin = m_fFireworksLifetime;
    m_fLifetimeMax = m_fFireworksLifetime;
    m_fSizeMin = m_fFireworksSize;
    m_fSizeMax = m_fFireworksSize;
    m_bFireworks = false;
}

// A negative remaining life means the emitter never ends. Once the life reaches 0, every later
// update subtracts, goes negative, is set back to 0 and returns here, so the emitter stays spent.
void ParticleEmitter::Update(math::Fixed const dt) {
    if (m_fRemainingLife >= 0) {
        m_fRemainingLife -= dt * m_fTimeScale;
        if (m_fRemainingLife < 0) {
            m_fRemainingLife = 0;
            return;
        }
    }
    // A burst count of 0 stops all emission.
    if (m_iBurst == 0) {
        return;
    }
    int count = CountBirths(dt);
    if (m_bFireworks) {
        m_fFireworksDelay -= dt;
        if (m_fFireworksDelay <= 0) {
            Explode();
        }
    }
    // A pending burst replaces the rate's count, once only.
    if (m_iBurst > 0) {
        count = m_iBurst;
        m_iBurst = 0;
    }
    if (count <= 0) {
        return;
    }
    // Births are capped at one pool's worth, so slots taken in this update are not reused within
    // it.
    if (count > m_pSystem->m_iParticleCount) {
        Warn(kWarnPool,
             "ParticleEmitter: more births in one update than the pool holds; "
             "one pool's worth born\n");
        count = m_pSystem->m_iParticleCount;
        if (count <= 0) {
            return;
        }
    }
    math::Fixed angleStep;
    math::Fixed radiusStep;
    // The angle swept in this update is split evenly among the births. For example, a sweep from 0
    // to 1 with 4 births gives a step of 0.25, and Place puts them at 0.25, 0.5, 0.75 and 1.
    if (m_bSpiral) {
        m_fPreviousAngle = m_fAngle;
        m_fAngle += m_fAngularSpeed * dt * m_fTimeScale;
        m_fElapsed += dt * m_fTimeScale;
        angleStep = (m_fAngle - m_fPreviousAngle) / math::Fixed(count);
        radiusStep = m_fRadiusStepBase + m_fRadiusStepGrowth * m_fElapsed;
        // The angle and elapsed time have already advanced when this returns, so the spiral keeps
        // turning while no particles are born.
        if (m_bStopAtHeight && m_vCentre.y <= m_fStopHeight) {
            return;
        }
    }
    for (int k = 0; k < count; ++k) {
        Particle& particle = *m_pSystem->TakeSlot();
        particle.m_pEmitter = this;
        // Reset at each birth, so the next CountBirths measures from this update.
        m_fEmissionTime = 0;
        Place(particle, k, count, dt, angleStep, radiusStep);
        Start(particle, dt);
    }
}

void ParticleEmitter::Place(Particle& particle, int const index, int const count,
                            math::Fixed const dt, math::Fixed const angleStep,
                            math::Fixed const radiusStep) {
    if (m_bSpiral) {
        // A held spiral births at the emitter's own position and leaves the spiral's radius and
        // centre untouched.
        if (m_bHold) {
            StoreVector(particle.m_aPosition, m_vPosition);
            StoreVector(particle.m_aBirthPosition, m_vPosition);
            return;
        }
        math::Fixed const angle = m_fPreviousAngle + angleStep * math::Fixed(index + 1);
        math::Fixed const sine = math::Sin(angle);
        math::Fixed const cosine = math::Cos(angle);
        math::Fixed const a = m_aDirection[0];
        math::Fixed const b = m_aDirection[1];
        // The direction (a, b) rotated by the birth's angle.
        math::Fixed const turnedX = a * cosine - b * sine;
        math::Fixed const turnedY = a * sine + b * cosine;
        // Applied once per birth. Mode 0 grows the radius, mode 1 shrinks it down to
        // m_fMinimumRadius, mode 2 keeps it, and any other mode sets it to 0. For example, 4
        // births with a step of 0.5 grow the radius by 2 in one update.
        switch (m_iRadiusMode) {
            case 0:
                m_fSpiralRadius += radiusStep;
                break;
            case 1:
                m_fSpiralRadius -= radiusStep;
                if (m_fSpiralRadius < m_fMinimumRadius) {
                    m_fSpiralRadius = m_fMinimumRadius;
                }
                break;
            case 2:
                break;
            default:
                m_fSpiralRadius = 0;
                break;
        }
        m_vCentre += m_vCentreVelocity * (dt * m_fTimeScale);
        if (m_bFollow) {
            // Where following the emitter puts it at the next update.
            math::Vec3D const offset(m_fSpiralRadius * turnedX, 0, m_fSpiralRadius * turnedY);
            StoreOffset(particle.m_aOffset, offset);
            StoreVector(particle.m_aPosition, m_vPosition + offset);
        } else {
            // Without following, the particle lies on a horizontal circle in x and z around the
            // centre, at the centre's height.
            m_vLastPosition = {m_vCentre.x + m_fSpiralRadius * turnedX, m_vCentre.y,
                               m_vCentre.z + m_fSpiralRadius * turnedY};
            StoreVector(particle.m_aPosition, m_vLastPosition);
        }
        StoreVector(particle.m_aVelocity, math::Vec3D::ZERO);
        return;
    }

    math::Vec3D velocity = math::Vec3D::ZERO;
    switch (m_iShape) {
        case kShapeBox: {
            // A point at distance m_fRadius along y, turned by random X and Z rotations, lands on
            // a sphere's surface around the emitter. The birth position is that point.
            if (m_bShell) {
                math::Fixed const a = RandomFixed(0, kTwoPiForAngles);
                math::Fixed const b = RandomFixed(0, kTwoPiForAngles);
                math::Matrix4 const turn =
                    math::Matrix4::RotateZMatrix(b) * math::Matrix4::RotateXMatrix(a);
                math::Vec3D const position =
                    m_vPosition + turn.TransformPoint(math::Vec3D(0, m_fRadius, 0));
                StoreVector(particle.m_aPosition, position);
                StoreVector(particle.m_aBirthPosition, position);
            } else {
                // A uniform point in a box of the emission ranges centred on the emitter, while
                // the birth position records the emitter's position.
                math::Vec3D offset;
                math::Fixed* const axes[] = {&offset.x, &offset.y, &offset.z};
                for (int axis = 0; axis < 3; ++axis) {
                    math::Fixed const half = m_aEmissionRange[axis] / 2;
                    *axes[axis] = RandomFixed(-half, half);
                }
                StoreVector(particle.m_aPosition, m_vPosition + offset);
                StoreVector(particle.m_aBirthPosition, m_vPosition);
            }
            // During the rocket phase each birth moves the emitter by m_vVelocityMax and leaves
            // the particle's velocity at zero.
            if (m_bFireworks) {
                // The rocket moves and leaves its trail.
                m_vPosition += m_vVelocityMax;
            } else {
                velocity = {RandomFixed(m_vVelocityMin.x, m_vVelocityMax.x),
                            RandomFixed(m_vVelocityMin.y, m_vVelocityMax.y),
                            RandomFixed(m_vVelocityMin.z, m_vVelocityMax.z)};
            }
            break;
        }
        case kShapeRing: {
            math::Fixed sine;
            math::Fixed cosine;
            SinCosFloat(RandomFixed(m_fAngleMin, m_fAngleMax), sine, cosine);
            // Angle 0 points along +y. The radius is updated only after this offset is taken, so
            // this birth uses the previous radius.
            math::Vec3D const offset(-m_fRadius * sine, m_fRadius * cosine, 0);
            if (m_bFollow) {
                StoreOffset(particle.m_aOffset, offset);
            }
            // For example, start 10, end 40 and f 0.75 give 17.5.
            math::Fixed const f = LifeFraction();
            m_fRadius = m_fRadiusStart * f + m_fRadiusEnd * (math::Fixed(1) - f);
            StoreVector(particle.m_aPosition, m_vPosition + offset);
            StoreVector(particle.m_aBirthPosition, m_vPosition);
            math::Vec3D const unit = offset.Unit();
            // Each axis of the unit direction is scaled by its own random speed, so the velocity
            // points outward only when the three speeds match.
            velocity = unit * math::Vec3D(RandomFixed(m_vVelocityMin.x, m_vVelocityMax.x),
                                          RandomFixed(m_vVelocityMin.y, m_vVelocityMax.y),
                                          RandomFixed(m_vVelocityMin.z, m_vVelocityMax.z));
            break;
        }
        case kShapeSphere: {
            math::Fixed sine;
            math::Fixed cosine;
            // Index spreads the births evenly over the angle range. For example, 4 births give 0,
            // A/4, A/2 and 3A/4 for a range A. The offset is kept only when following, and the
            // particle itself starts at the emitter.
            SinCosFloat(math::Fixed(index) * (m_fAngleMax / math::Fixed(count)), sine, cosine);
            if (m_bFollow) {
                StoreOffset(particle.m_aOffset,
                            math::Vec3D(-m_fRadius * sine, m_fRadius * cosine, 0));
            }
            StoreVector(particle.m_aPosition, m_vPosition);
            StoreVector(particle.m_aBirthPosition, m_vPosition);
            velocity = {RandomFixed(m_vVelocityMin.x, m_vVelocityMax.x),
                        RandomFixed(m_vVelocityMin.y, m_vVelocityMax.y),
                        RandomFixed(m_vVelocityMin.z, m_vVelocityMax.z)};
            break;
        }
        default:
            StoreVector(particle.m_aPosition, m_vPosition);
            StoreVector(particle.m_aBirthPosition, m_vPosition);
            break;
    }
    StoreVector(particle.m_aVelocity, velocity);
}

// Starts from the minimum colour and blends a single channel, picked by the third of life left:
// red above 2/3, green above 1/3, otherwise blue. For example, f 0.83 gives u of about 0.5 for
// red. The floor is applied afterwards.
void ParticleEmitter::FireworksColor(Particle& particle) const {
    math::Fixed const f = LifeFraction();
    std::uint8_t* const color = particle.m_aColor;
    color[0] = m_colorMin.r;
    color[1] = m_colorMin.g;
    color[2] = m_colorMin.b;
    if (f > kTwoThirds) {
        color[0] = Blend((f - kTwoThirds) / kOneThird, m_colorMax.r, m_colorMin.r);
    } else if (f > kOneThird) {
        color[1] = Blend((f - kOneThird) / kOneThird, m_colorMax.g, m_colorMin.g);
    } else {
        color[2] = Blend(f / kOneThird, m_colorMax.b, m_colorMin.b);
    }
    int const floor = m_fColorFloor.ToInt();
    for (int channel = 0; channel < 3; ++channel) {
        if (color[channel] < floor) {
            color[channel] = static_cast<std::uint8_t>(floor > 255 ? 255 : floor);
        }
    }
}

// Red is on with half chance. Green needs q of at least 0.5 plus half of red's share, and blue
// needs r of at least half of the red and green shares together. When red and green are both off,
// blue's threshold is 0, so blue is on, and the colour is never all zero unless the toggled values
// are.
void ParticleEmitter::ToggledColor(Particle& particle) const {
    math::Fixed const p = RandomFixed(0, 2);
    math::Fixed const q = RandomFixed(0, 2);
    math::Fixed const r = RandomFixed(0, 2);
    std::uint8_t* const color = particle.m_aColor;
    color[0] = p >= 1 ? m_aToggledValues[0] : 0;
    math::Fixed const red = math::Fixed(color[0]) * kOver255 * kHalf;
    color[1] = q >= kHalf + red ? m_aToggledValues[1] : 0;
    math::Fixed const green = math::Fixed(color[1]) * kOver255 * kHalf;
    color[2] = r >= red + green ? m_aToggledValues[2] : 0;
}

void ParticleEmitter::Start(Particle& particle, math::Fixed const dt) {
    particle.m_fHealth = 1;
    particle.m_fBaseSize = RandomFixed(m_fSizeMin, m_fSizeMax);
    particle.m_fPointSize = particle.m_fBaseSize;
    // Red is drawn before the colour mode is chosen: fireworks and toggled colour overwrite it,
    // and grey copies it to green and blue.
    particle.m_aColor[0] = RandomByte(m_colorMin.r, m_colorMax.r);
    if (m_bFireworksColor) {
        FireworksColor(particle);
    } else if (m_bGrey) {
        particle.m_aColor[1] = particle.m_aColor[0];
        particle.m_aColor[2] = particle.m_aColor[0];
    } else if (m_bToggledColor) {
        ToggledColor(particle);
    } else {
        particle.m_aColor[1] = RandomByte(m_colorMin.g, m_colorMax.g);
        particle.m_aColor[2] = RandomByte(m_colorMin.b, m_colorMax.b);
    }
    std::uint8_t const alpha = RandomByte(m_uiAlphaMin, m_uiAlphaMax);
    particle.m_aColor[3] = alpha;
    particle.m_uiBirthAlpha = alpha;
    particle.m_aTargetColor[0] = m_targetColor.r;
    particle.m_aTargetColor[1] = m_targetColor.g;
    particle.m_aTargetColor[2] = m_targetColor.b;
    particle.m_aTargetColor[3] = alpha;
    particle.m_fAcceleration = RandomFixed(m_fAccelerationMin, m_fAccelerationMax);
    particle.m_fAge = 0;
    math::Fixed const lifetime = RandomFixed(m_fLifetimeMin, m_fLifetimeMax);
    if (lifetime.Raw() > kShortestLifetime) {
        particle.m_fAgeingRate = math::Fixed(1) / lifetime;
    } else {
        // 1 / lifetime would not fit, or would age it backwards and keep it for ever: it is
        // born spent and dies at its first update.
        Warn(kWarnLifetime,
             "ParticleEmitter: a lifetime of 0 or less; particles live one "
             "update\n");
        particle.m_fAgeingRate = 0;
        particle.m_fHealth = -1;
    }
    // Copies the emitter's behaviours into the particle, counting afresh from 0.
    int const behaviors = m_iBehaviorCount;
    particle.m_iBehaviorCount = 0;
    for (int i = 0; i < behaviors; ++i) {
        if (i >= Particle::kMaxBehaviors) {
            std::printf("EROR AddBehavior : Too many behaviours\n");
            continue;
        }
        particle.m_apBehaviors[particle.m_iBehaviorCount++] = m_apBehaviors[i];
    }
    // The particle is marked alive only after every field is set, and the birth callback runs
    // last, so it sees a whole particle and may change it.
    particle.m_iFlags |= Particle::kAlive;
    // The birth velocity is whatever Place stored in m_aVelocity for this birth.
    for (int axis = 0; axis < 4; ++axis) {
        particle.m_aBirthVelocity[axis] = particle.m_aVelocity[axis];
    }
    if (m_pBirthCallback != nullptr) {
        m_pBirthCallback(&particle, this, dt);
    }
}

}  // namespace pfx
