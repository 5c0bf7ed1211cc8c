// Particle systems and emitters without drawing: births by rate, burst and shape, the pool in
// ring order, ageing and death, the stock behaviours, fireworks and toggled colours, and the odd
// settings (a pool too small, no pool, zero rates and lifetimes) handled without a crash.
#include "gfx/Material.h"
#include "pfx/ParticleEmitter.h"
#include "pfx/ParticleSystem.h"
#include "math/Trig.h"

#include "support/DebugCaptureGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

using math::Fixed;
using math::Vec3D;
using pfx::Particle;
using pfx::ParticleEmitter;
using pfx::ParticleSystem;
using support::Captured;

constexpr Fixed kTwentieth = Fixed::FromRaw(3277);  // 0.05 s

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { std::srand(1); }

    static std::unique_ptr<ParticleSystem> System(int const count) {
        return std::make_unique<ParticleSystem>(count, gfx::MaterialManager::CreateAutoMaterial(),
                                                gfx::State::kBlendAdditive, true);
    }
    static int Alive(ParticleSystem const& system) {
        int alive = 0;
        for (int i = 0; i < system.m_iParticleCount; ++i) {
            alive += system.m_pParticles[i].IsAlive() ? 1 : 0;
        }
        return alive;
    }

    support::DebugCaptureGuard const m_capture;
};

// Each birth resets the collected time: rate 30 at 0.05 s gives one a step (30 x 0.05 = 1.5).
TEST_F(ParticleTest, BirthsFollowTheRate) {
    struct Case {
        Fixed rate;
        Fixed dt;
        int births[3];
    };
    Case const cases[] = {
        {30, kTwentieth, {1, 1, 1}},
        {30, Fixed(0.02), {0, 1, 0}},
        {100, Fixed(0.1), {10, 10, 10}},
        {0, Fixed(0.1), {0, 0, 0}},
        {Fixed::FromRaw(7), Fixed(1), {0, 0, 0}},
        {30, 0, {0, 0, 0}},
    };
    for (Case const& c : cases) {
        auto const system = System(64);
        ParticleEmitter* const emitter = system->AddEmitter();
        emitter->SetRateRange(c.rate, c.rate);
        emitter->SetLifetimeRange(100, 100);
        int total = 0;
        for (int const births : c.births) {
            system->Update(c.dt);
            total += births;
            EXPECT_EQ(Alive(*system), total) << c.rate.ToFloat() << " at " << c.dt.ToFloat();
        }
    }
}

// Births go round the pool, overwriting the oldest slot when it is full.
TEST_F(ParticleTest, PoolIsUsedInRingOrder) {
    auto const system = System(4);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->SetLifetimeRange(100, 100);
    emitter->m_iBurst = 3;
    emitter->m_vPosition = {1, 0, 0};
    system->Update(kTwentieth);
    emitter->m_iBurst = 3;
    emitter->m_vPosition = {2, 0, 0};
    system->Update(kTwentieth);
    int const expected[] = {2, 2, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(system->m_pParticles[i].m_aPosition[0], expected[i] * 64) << i;
    }
    EXPECT_EQ(system->m_iNextSlot, 2);
    system->Update(kTwentieth);  // the burst is spent
    EXPECT_EQ(system->m_iNextSlot, 2);
}

// More births in one update than the pool holds would only overwrite each other: one pool's
// worth is born, with one debug line for the emitter.
TEST_F(ParticleTest, BirthsBeyondThePoolAreNotMade) {
    auto const system = System(8);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->SetCircularEmission(5, 10, 0, 6);  // asks for rate x 1000 at once
    emitter->m_fTotalLife = 1;
    emitter->SetLifetimeRange(100, 100);
    system->Update(kTwentieth);
    EXPECT_EQ(Alive(*system), 8);
    EXPECT_EQ(system->m_iNextSlot, 0);
    emitter->m_iBurst = 500;
    system->Update(kTwentieth);
    std::string const text = Captured();
    EXPECT_NE(text.find("more births in one update than the pool holds"), std::string::npos);
    EXPECT_EQ(text.find("pool holds"), text.rfind("pool holds"));
}

TEST_F(ParticleTest, EmptyPoolsGiveBirthToNothing) {
    for (int const count : {0, -5}) {
        auto const system = System(count);
        ParticleEmitter* const emitter = system->AddEmitter();
        emitter->m_iBurst = 10;
        system->Update(kTwentieth);
        system->Render();
        EXPECT_EQ(system->m_iParticleCount, 0);
    }
    EXPECT_NE(Captured().find("a pool of -5 particles"), std::string::npos);
}

// A particle of 0.5 s dies in the update in which its age reaches 1.0, drawn far away and clear.
TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    auto const system = System(2);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->m_iBurst = 1;
    emitter->SetLifetimeRange(0.5, 0.5);
    system->Update(0.25);
    EXPECT_EQ(system->m_pParticles[0].m_fAge, Fixed(0.5));  // born and aged in one update
    system->Update(0.25);
    Particle const& dead = system->m_pParticles[0];
    EXPECT_FALSE(dead.IsAlive());
    std::int16_t vertex[4];
    std::memcpy(vertex, system->m_pVertices, sizeof(vertex));
    EXPECT_EQ(vertex[0], -1000);
    EXPECT_EQ(vertex[1], -1000);
    EXPECT_EQ(vertex[2], -1000);
    EXPECT_EQ(system->m_pVertices[11], 0);  // alpha
}

// A lifetime of 0 or less would divide by zero or age backwards: such particles live one update.
TEST_F(ParticleTest, ZeroAndNegativeLifetimesLiveOneUpdate) {
    for (Fixed const lifetime : {Fixed(0), Fixed(-1)}) {
        auto const system = System(4);
        ParticleEmitter* const emitter = system->AddEmitter();
        emitter->SetLifetimeRange(lifetime, lifetime);
        emitter->m_iBurst = 4;
        system->Update(Fixed::FromRaw(1));
        EXPECT_EQ(Alive(*system), 0) << lifetime.ToFloat();
    }
    EXPECT_NE(Captured().find("a lifetime of 0 or less"), std::string::npos);
}

TEST_F(ParticleTest, KillAllClearsEverythingAndMakesEmittersEndless) {
    auto const system = System(16);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->m_iBurst = 10;
    emitter->m_fRemainingLife = 5;
    emitter->m_fTotalLife = 5;
    system->Update(kTwentieth);
    system->KillAll();
    EXPECT_EQ(Alive(*system), 0);
    for (unsigned i = 0; i < 16 * pfx::kVertexSize; ++i) {
        ASSERT_EQ(system->m_pVertices[i], 0) << i;
    }
    EXPECT_EQ(emitter->m_fRemainingLife, Fixed(-1));
    EXPECT_EQ(emitter->m_fTotalLife, Fixed(-1));
}

// A spherical emitter bursts rate particles at once and again once lifetime min has been
// collected; following, their offsets lie on a circle of the radius, 6.28 / 12 radians apart.
TEST_F(ParticleTest, SphericalBursts) {
    auto const system = System(64);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->SetRateRange(12, 12);
    emitter->SetLifetimeRange(1, 1.5);
    emitter->SetSphericalEmission(10);
    emitter->SetFollowTheEmitter();
    emitter->AddBehavior(&pfx::behaviors::BehFollowEmitter);
    emitter->m_vPosition = {100, 50, 0};
    system->Update(0.25);
    EXPECT_EQ(system->m_iNextSlot, 12);
    for (int k = 0; k < 12; ++k) {
        Particle const& particle = system->m_pParticles[k];
        float const angle = 6.28f / 12 * static_cast<float>(k);
        EXPECT_NEAR(particle.m_aOffset[0], -640 * std::sin(angle), 1) << k;
        EXPECT_NEAR(particle.m_aOffset[1], 640 * std::cos(angle), 1) << k;
    }
    emitter->m_vPosition = {120, 60, 0};
    system->Update(0.25);
    Particle const& first = system->m_pParticles[0];
    EXPECT_EQ(first.m_aPosition[0], 120 * 64 + first.m_aOffset[0]);
    EXPECT_EQ(first.m_aPosition[1], 60 * 64 + first.m_aOffset[1]);
    int updates = 1;
    while (system->m_iNextSlot == 12 && updates < 100) {
        system->Update(0.25);
        ++updates;
    }
    EXPECT_EQ(system->m_iNextSlot, 24);
    EXPECT_EQ(updates, 5);  // four quarters collected, then the burst
}

// A ring's particle sits at the radius the previous birth left; after each birth the radius
// moves from its start towards its end as the emitter's life runs out. At a quarter turn the
// offset is (-radius, 0).
TEST_F(ParticleTest, RingRadiusFollowsTheEmittersLife) {
    auto const system = System(16);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->SetCircularEmission(10, 30, math::kHalfPi, math::kHalfPi);
    emitter->m_fRemainingLife = 10;
    emitter->m_fTotalLife = 10;
    emitter->SetLifetimeRange(100, 100);
    emitter->m_vPosition = {100, 50, 0};
    // Remaining life after each update: 9, 5, 0.
    float const radii[] = {10, 12, 12, 20, 20, 30};
    int slot = 0;
    for (Fixed const dt : {Fixed(1), Fixed(4), Fixed(5)}) {
        emitter->m_iBurst = 2;
        system->Update(dt);
        for (int end = slot + 2; slot < end; ++slot) {
            Particle const& particle = system->m_pParticles[slot];
            EXPECT_NEAR(particle.m_aPosition[0], (100 - radii[slot]) * 64, 1) << slot;
            EXPECT_NEAR(particle.m_aPosition[1], 50 * 64, 1) << slot;
        }
    }
    EXPECT_EQ(system->m_iNextSlot, 6);
}

// Spiral births go round a centre that moves at every birth, each a step of the update's turn
// further, in the x-z plane; the radius changes at every birth by the radius mode.
TEST_F(ParticleTest, SpiralEmission) {
    struct Case {
        int mode;
        float radii[4];
    } const cases[] = {
        {0, {7, 9, 11, 13}},  // grows by the step
        {1, {3, 2, 2, 2}},    // shrinks to the minimum
        {2, {5, 5, 5, 5}},
        {3, {0, 0, 0, 0}},
    };
    for (Case const& c : cases) {
        auto const system = System(16);
        ParticleEmitter* const emitter = system->AddEmitter();
        emitter->SetLifetimeRange(100, 100);
        emitter->m_bSpiral = true;
        emitter->m_bHold = false;
        emitter->m_aDirection[0] = 1;
        emitter->m_fAngularSpeed = 2;  // one radian in the half second: a quarter per birth
        emitter->m_fRadiusStepBase = 2;
        emitter->m_fSpiralRadius = 5;
        emitter->m_fMinimumRadius = 2;
        emitter->m_iRadiusMode = c.mode;
        emitter->m_vCentreVelocity = {4, 2, 0};
        emitter->m_iBurst = 4;
        system->Update(0.5);
        ASSERT_EQ(system->m_iNextSlot, 4);
        for (int k = 0; k < 4; ++k) {
            Particle const& particle = system->m_pParticles[k];
            float const angle = 0.25f * static_cast<float>(k + 1);
            float const centreX = 2.0f * static_cast<float>(k + 1);
            float const centreY = 1.0f * static_cast<float>(k + 1);
            SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", birth " << k);
            EXPECT_NEAR(particle.m_aPosition[0], (centreX + c.radii[k] * std::cos(angle)) * 64, 2);
            EXPECT_NEAR(particle.m_aPosition[1], centreY * 64, 1);
            EXPECT_NEAR(particle.m_aPosition[2], c.radii[k] * std::sin(angle) * 64, 2);
            EXPECT_EQ(particle.m_aVelocity[0], 0);
        }
    }
}

// The radius step grows with the spiral's elapsed time; following, a particle's offset is from
// the emitter; held, it is born on the emitter; below the stop height nothing is born.
TEST_F(ParticleTest, SpiralGrowthFollowHoldAndStopHeight) {
    auto const system = System(16);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->SetLifetimeRange(100, 100);
    emitter->m_bSpiral = true;
    emitter->m_bHold = false;
    emitter->m_aDirection[1] = 1;  // starts along z
    emitter->m_iRadiusMode = 0;
    emitter->m_fRadiusStepGrowth = 4;
    emitter->SetFollowTheEmitter();
    emitter->m_vPosition = {100, 50, 0};
    emitter->m_iBurst = 1;
    system->Update(0.5);  // step 4 x 0.5
    emitter->m_iBurst = 1;
    system->Update(0.5);  // step 4 x 1.0
    // Radius 2, then 6; no turn, so both lie along z.
    EXPECT_EQ(system->m_pParticles[0].m_aOffset[2], 2 * 64);
    EXPECT_EQ(system->m_pParticles[1].m_aOffset[2], 6 * 64);
    EXPECT_EQ(system->m_pParticles[1].m_aPosition[0], 100 * 64);
    EXPECT_EQ(system->m_pParticles[1].m_aPosition[2], 6 * 64);

    emitter->m_bHold = true;
    emitter->m_iBurst = 1;
    system->Update(0.5);
    EXPECT_EQ(system->m_pParticles[2].m_aPosition[0], 100 * 64);
    EXPECT_EQ(system->m_pParticles[2].m_aPosition[1], 50 * 64);
    EXPECT_EQ(system->m_pParticles[2].m_aPosition[2], 0);

    emitter->m_bStopAtHeight = true;
    emitter->m_fStopHeight = 0;  // the centre is at y 0
    emitter->m_iBurst = 1;
    system->Update(0.5);
    EXPECT_EQ(system->m_iNextSlot, 3);
}

// The rocket climbs by the maximum velocity at every birth for a second, then explodes into
// exactly the fireworks count of sparks on a sphere about where it is then, in the colour of the
// phase of the remaining life, and falls silent.
TEST_F(ParticleTest, FireworksRocketAndExplosion) {
    auto const system = System(256);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->m_fRemainingLife = 10;
    emitter->m_fTotalLife = 10;
    emitter->SetColorRange({40, 40, 40}, {200, 200, 200});
    emitter->SetVelocityRange(Vec3D::ZERO, {0, -2, 0});
    emitter->m_vPosition = {160, 200, 0};
    emitter->SetFireworks(20, 1, 30, 4, 2);
    for (int step = 0; step < 19; ++step) {
        system->Update(kTwentieth);
    }
    int const trail = Alive(*system);
    EXPECT_EQ(trail, 19);
    EXPECT_EQ(emitter->m_vPosition.y, Fixed(200 - 2 * trail));
    system->Update(kTwentieth);
    EXPECT_EQ(system->m_iNextSlot, trail + 20);
    Vec3D const centre = emitter->m_vPosition;
    for (int i = trail; i < trail + 20; ++i) {
        Particle const& spark = system->m_pParticles[i];
        float const dx = spark.m_aPosition[0] / 64.0f - centre.x.ToFloat();
        float const dy = spark.m_aPosition[1] / 64.0f - centre.y.ToFloat();
        float const dz = spark.m_aPosition[2] / 64.0f - centre.z.ToFloat();
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 30.0f, 0.3f) << i;
        EXPECT_EQ(spark.m_fPointSize, Fixed(4));
        EXPECT_EQ(spark.m_fAgeingRate, Fixed(0.5));
        // Remaining 9/10 of the life: the red phase, the other channels at the floor of 96.
        EXPECT_GT(spark.m_aColor[0], 96);
        EXPECT_EQ(spark.m_aColor[1], 96);
        EXPECT_EQ(spark.m_aColor[2], 96);
    }
    EXPECT_TRUE(emitter->HasBehavior(&pfx::behaviors::BehScaleUpOverLifetime));
    system->Update(kTwentieth);
    system->Update(kTwentieth);
    EXPECT_EQ(system->m_iNextSlot, trail + 20);
}

// The fireworks colour at the very start of the life is the brightest red, not a wrapped byte.
TEST_F(ParticleTest, FireworksColourStaysInAByte) {
    auto const system = System(8);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->m_fRemainingLife = 10;
    emitter->m_fTotalLife = 10;
    emitter->m_bFireworksColor = true;
    emitter->SetColorRange({0, 0, 0}, {255, 255, 255});
    emitter->m_iBurst = 1;
    system->Update(0);
    EXPECT_EQ(system->m_pParticles[0].m_aColor[0], 255);
}

TEST_F(ParticleTest, ToggledColoursAreOnOrOff) {
    auto const system = System(200);
    ParticleEmitter* const emitter = system->AddEmitter();
    emitter->m_bToggledColor = true;
    emitter->m_aToggledValues[0] = 250;
    emitter->m_aToggledValues[1] = 120;
    emitter->m_aToggledValues[2] = 30;
    emitter->SetColorRange({0, 0, 0}, {255, 255, 255});
    emitter->m_iBurst = 200;
    system->Update(kTwentieth);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        std::uint8_t const* const color = system->m_pParticles[i].m_aColor;
        ASSERT_TRUE(color[0] == 0 || color[0] == 250);
        ASSERT_TRUE(color[1] == 0 || color[1] == 120);
        ASSERT_TRUE(color[2] == 0 || color[2] == 30);
        seen.insert(color[0] << 16 | color[1] << 8 | color[2]);
    }
    EXPECT_GE(seen.size(), 6u);
}

TEST_F(ParticleTest, StockBehaviours) {
    Particle particle = {};
    particle.m_uiBirthAlpha = 200;
    particle.m_fBaseSize = 8;
    particle.m_fAge = 0.75;
    pfx::behaviors::BehFadeOverLifetime(&particle, 0);
    EXPECT_EQ(particle.m_aColor[3], 50);
    pfx::behaviors::BehScaleUpOverLifetime(&particle, 0);
    EXPECT_EQ(particle.m_fPointSize, Fixed(14));
    pfx::behaviors::BehFollowEmitter(&particle, 0);  // no emitter: left where it is
    EXPECT_EQ(particle.m_aPosition[0], 0);
}

// At most six behaviours; removing one closes the gap. A removed emitter's particles stop
// following it rather than read it.
TEST_F(ParticleTest, BehavioursAndRemovedEmitters) {
    auto const system = System(4);
    ParticleEmitter* const emitter = system->AddEmitter();
    pfx::BehaviorFunc const behaviours[] = {
        &pfx::behaviors::BehFollowEmitter,
        &pfx::behaviors::BehFadeOverLifetime,
        &pfx::behaviors::BehScaleUpOverLifetime,
        [](Particle*, Fixed) {},
        [](Particle* p, Fixed) { p->m_fHealth = 1; },
        [](Particle* p, Fixed) { p->m_fHealth = 2; },
        [](Particle* p, Fixed) { p->m_fHealth = 3; },
    };
    for (pfx::BehaviorFunc const behaviour : behaviours) {
        emitter->AddBehavior(behaviour);
    }
    EXPECT_EQ(emitter->m_iBehaviorCount, 6);
    EXPECT_FALSE(emitter->HasBehavior(behaviours[6]));
    emitter->RemoveBehavior(behaviours[1]);
    EXPECT_EQ(emitter->m_iBehaviorCount, 5);
    EXPECT_EQ(emitter->m_apBehaviors[1], behaviours[2]);
    emitter->SetFollowTheEmitter();
    emitter->SetLifetimeRange(10, 10);
    emitter->m_iBurst = 2;
    system->Update(kTwentieth);
    system->RemoveEmitter(emitter);
    system->Update(kTwentieth);
    EXPECT_EQ(Alive(*system), 2);
    EXPECT_EQ(system->m_pParticles[0].m_pEmitter, nullptr);
}

}  // namespace
