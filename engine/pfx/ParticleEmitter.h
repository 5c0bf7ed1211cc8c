// Gives birth to the particles of one system: how many each update, where they start (a box
// around the emitter, a ring, a sphere shell, or a spiral about a moving centre), and their
// velocity, colour, size, lifetime and behaviours; also the fireworks programme, a rocket phase
// leaving a trail and then an explosion into a sphere coloured by the emitter's remaining life.
#pragma once

#include "math/Fixed.h"
#include "math/Vec3D.h"
#include "pfx/Particle.h"

#include <cstdint>

namespace pfx {

class ParticleSystem;

struct Color3b {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

class ParticleEmitter {
public:
    // Called after each birth.
    typedef void (*BirthCallback)(Particle* particle, ParticleEmitter* emitter, math::Fixed dt);

    enum eShape {
        kShapeBox = 0,
        kShapeRing = 1,
        kShapeSphere = 2,
    };

    explicit ParticleEmitter(ParticleSystem* system);
    ~ParticleEmitter() {}
    ParticleEmitter(ParticleEmitter const&) = delete;
    ParticleEmitter& operator=(ParticleEmitter const&) = delete;

    void SetRateRange(math::Fixed min, math::Fixed max);
    void SetLifetimeRange(math::Fixed min, math::Fixed max);
    void SetSizeRange(math::Fixed min, math::Fixed max);
    void SetAcceleration(math::Fixed min, math::Fixed max);
    void SetAlphaRange(std::uint8_t min, std::uint8_t max);
    void SetColorRange(Color3b min, Color3b max);
    void SetProgressionColor(Color3b color);
    void SetVelocityRange(math::Vec3D const& min, math::Vec3D const& max);
    void SetEmissionRange(math::Fixed x, math::Fixed y, math::Fixed z);
    void SetFollowTheEmitter() { m_bFollow = true; }
    // A burst of rate particles on a circle at once, and again every lifetime min.
    void SetSphericalEmission(math::Fixed radius);
    void SetCircularEmission(math::Fixed radiusStart, math::Fixed radiusEnd, math::Fixed angleMin,
                             math::Fixed angleMax);
    // The rocket phase for delay seconds, then count sparks on a sphere of the radius.
    void SetFireworks(math::Fixed count, math::Fixed delay, math::Fixed radius, math::Fixed size,
                      math::Fixed lifetime);
    // At most six; a further one is dropped.
    void AddBehavior(BehaviorFunc behavior);
    void RemoveBehavior(BehaviorFunc behavior);
    bool HasBehavior(BehaviorFunc behavior) const;

    // Gives birth to this update's particles in the system's pool: never more than the pool
    // holds in one update, since further ones would only overwrite this update's own.
    void Update(math::Fixed dt);

    math::Fixed m_fRateMin = 30;  // particles a second (a burst for the sphere)
    math::Fixed m_fRateMax = 30;
    math::Fixed m_fEmissionTime;  // collected since the last birth
    // The whole life, divisor of the remaining fraction; 0 counts as a fraction of 1.0.
    math::Fixed m_fTotalLife;
    ParticleSystem* m_pSystem;
    math::Vec3D m_vPosition = math::Vec3D::ZERO;  // pixels
    math::Vec3D m_vVelocityMin = math::Vec3D::ZERO;
    math::Vec3D m_vVelocityMax = math::Vec3D::ZERO;
    Color3b m_colorMin = {255, 255, 255};
    Color3b m_colorMax = {255, 255, 255};
    Color3b m_targetColor = {255, 255, 255};
    math::Fixed m_fLifetimeMin = 1;  // seconds
    math::Fixed m_fLifetimeMax = 1;
    std::uint8_t m_uiAlphaMin = 255;
    std::uint8_t m_uiAlphaMax = 255;
    math::Fixed m_fSizeMin = 8;  // pixels
    math::Fixed m_fSizeMax = 8;
    math::Fixed m_fRemainingLife = -1;  // counts down; negative is endless
    // -1 emits continuously; n > 0 gives n particles at the next update, then silence; 0 silent.
    int m_iBurst = -1;
    BehaviorFunc m_apBehaviors[Particle::kMaxBehaviors] = {};
    int m_iBehaviorCount = 0;
    math::Fixed m_aEmissionRange[3];  // box size of shape 0
    math::Fixed m_fAccelerationMin;
    math::Fixed m_fAccelerationMax;
    int m_iShape = kShapeBox;
    math::Fixed m_fRadius;
    math::Fixed m_fRadiusStart;
    math::Fixed m_fRadiusEnd;
    math::Fixed m_fAngleMin;  // radians
    math::Fixed m_fAngleMax;
    bool m_bShell = false;  // shape 0 places particles on a sphere shell of the radius
    math::Fixed m_fStopHeight;
    BirthCallback m_pBirthCallback = nullptr;
    bool m_bGrey = false;
    bool m_bToggledColor = false;
    std::uint8_t m_aToggledValues[3] = {};
    bool m_bFollow = false;
    math::Fixed m_fTimeScale = 1;  // of the life count-down and the spiral

    // The spiral: particles placed round a centre that moves, in the x-z plane.
    bool m_bSpiral = false;
    math::Fixed m_fRadiusStepBase;
    math::Fixed m_fRadiusStepGrowth;
    // Held spiral particles are born at the emitter's position.
    bool m_bHold = true;
    math::Fixed m_fElapsed;
    int m_iRadiusMode = 3;  // 0 grows by the step, 1 shrinks to the minimum, 2 stays, else 0
    math::Vec3D m_vCentreVelocity = math::Vec3D::ZERO;
    math::Vec3D m_vCentre = math::Vec3D::ZERO;
    math::Vec3D m_vLastPosition = math::Vec3D::ZERO;
    math::Fixed m_fSpiralRadius;
    math::Fixed m_fAngle;
    math::Fixed m_fPreviousAngle;
    math::Fixed m_fAngularSpeed;
    math::Fixed m_fMinimumRadius;
    math::Fixed m_aDirection[2];
    bool m_bStopAtHeight = false;

    // Fireworks.
    bool m_bFireworksColor = false;
    math::Fixed m_fColorFloor = 64;
    bool m_bFireworks = false;  // the rocket phase runs
    math::Fixed m_fFireworksCount;
    math::Fixed m_fFireworksDelay;
    math::Fixed m_fFireworksSize;
    math::Fixed m_fFireworksRadius;
    math::Fixed m_fFireworksLifetime;

private:
    // How many to give birth to now; 0 or less ends the update.
    int CountBirths(math::Fixed dt);
    void Explode();
    void Place(Particle& particle, int index, int count, math::Fixed dt, math::Fixed angleStep,
               math::Fixed radiusStep);
    void Start(Particle& particle, math::Fixed dt);
    void FireworksColor(Particle& particle) const;
    void ToggledColor(Particle& particle) const;
    // The remaining life as a fraction of the total.
    math::Fixed LifeFraction() const;
    // One debug line an emitter for each kind of odd setting.
    void Warn(unsigned kind, char const* text);

    unsigned m_uiWarned = 0;
};

}  // namespace pfx
