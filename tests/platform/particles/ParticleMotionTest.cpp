// What happens to particles after emission: lifetime, start values, gravity, simulation space.
#include "platform/particles/ParticleTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace arena {
namespace {

// Emits particles by hand with playOnAwake off, lets frames pass and checks their age, velocity
// and place. Emit gives particles a common birth moment, so the expected values follow from the
// elapsed time alone. The tests assume steps of 1/60 s. Positions and velocities are stored in the
// system's simulation space, so the local-space tests turn them into world values before
// comparing.
class LifetimeEndsParticles : public ::testing::TestWithParam<float> {};

TEST_P(LifetimeEndsParticles, AllLiveUntilTheirLifetimeAndNoneAfter) {
    const float lifetime = GetParam();
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [&](ParticleSystem &p) {
        StillParticles(p);
        p.playOnAwake = false;
        p.startLifetime = lifetime;
    });
    ps.Emit(12);
    // Adding 0.5 rounds to the nearest whole frame: 0.25 s gives 15, 0.5 gives 30 and 2 gives 120.
    const int frames = static_cast<int>(lifetime * 60.0f + 0.5f);
    // Stops two frames early, so 2/60 s of life must be left. The three frames that follow go one
    // past the end, which leaves room for rounding in the summed time steps.
    world.RunFrames(frames - 2);
    EXPECT_EQ(ps.particleCount(), 12);
    for (const Particle &p : ps.particles()) {
        EXPECT_FLOAT_EQ(p.startLifetime, lifetime);
        EXPECT_NEAR(p.remainingLifetime, 2.0f / 60.0f, 1e-4f);
    }
    world.RunFrames(3);
    EXPECT_EQ(ps.particleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Particles, LifetimeEndsParticles, ::testing::Values(0.25f, 0.5f, 2.0f));

TEST(ParticleMotion, RandomStartValuesStayInTheirRangesAndVary) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        StillParticles(p);
        p.playOnAwake = false;
        p.startLifetime = MinMax(0.5f, 1.0f);
        p.startSpeed = MinMax(2.0f, 3.0f);
        p.startSize = MinMax(0.1f, 0.3f);
        p.startColor = Color(0.2f, 0.4f, 0.6f, 0.8f);
    });
    ps.Emit(200);
    // Both start outside the range 0.5 to 1.0 on the wrong side, so the first particle replaces
    // them.
    float lo = 10, hi = 0;
    for (const Particle &p : ps.particles()) {
        EXPECT_GE(p.startLifetime, 0.5f);
        EXPECT_LE(p.startLifetime, 1.0f);
        // Exact equality holds because no frame has run since Emit.
        EXPECT_EQ(p.remainingLifetime, p.startLifetime);
        EXPECT_GE(p.velocity.magnitude(), 2.0f - 1e-4f);
        EXPECT_LE(p.velocity.magnitude(), 3.0f + 1e-4f);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.3f);
        EXPECT_FLOAT_EQ(p.color.g, 0.4f);
        EXPECT_FLOAT_EQ(p.color.a, 0.8f);
        lo = std::min(lo, p.startLifetime);
        hi = std::max(hi, p.startLifetime);
    }
    // A fifth of the range lies below 0.6 and a fifth above 0.9, so with 200 even draws a miss at
    // either end is practically impossible.
    EXPECT_LT(lo, 0.6f);
    EXPECT_GT(hi, 0.9f);
    // Lifetimes differ, so the particles go over a stretch of time, not all at once.
    world.RunSeconds(0.75f);
    // 0.75 s is the middle of the lifetime range, so about 100 of the 200 are left; the wide
    // limits allow for chance.
    EXPECT_GT(ps.particleCount(), 40);
    EXPECT_LT(ps.particleCount(), 160);
    // 1.05 s in total, past the longest possible lifetime.
    world.RunSeconds(0.3f);
    EXPECT_EQ(ps.particleCount(), 0);
}

class GravityPulls : public ::testing::TestWithParam<float> {};

TEST_P(GravityPulls, FallsHalfGTSquaredScaledByTheModifier) {
    const float modifier = GetParam();
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [&](ParticleSystem &p) {
        StillParticles(p);
        p.playOnAwake = false;
        p.gravityModifier = modifier;
    });
    // Set before Emit, because a particle takes its starting place from the object at that moment.
    ps.gameObject().transform().SetPosition({1, 20, 2});
    ps.Emit(1);
    world.RunSeconds(1.0f);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle &p = ps.particles()[0];
    const float g = ParticleSystem::kGravity * modifier;
    // The tolerance grows with g but keeps a fixed part, so the zero modifier does not demand an
    // exact match.
    EXPECT_NEAR(p.velocity.y, -g, 1e-3f + 1e-3f * std::fabs(g));
    // Summing 60 Euler steps misses the exact curve by about g/120, or 0.008 g, which fits within
    // the 0.02 g allowed.
    EXPECT_NEAR(p.position.y, 20.0f - 0.5f * g, 0.02f * std::fabs(g) + 1e-4f);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    EXPECT_FLOAT_EQ(p.position.z, 2.0f);
}

// Zero must leave the particle where it is, and the negative modifier must make it rise.
INSTANTIATE_TEST_SUITE_P(Particles, GravityPulls, ::testing::Values(0.0f, 1.0f, 2.5f, -0.5f));

TEST(ParticleMotion, ParticlesFlyAtStartSpeedAlongTheRotatedShape) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        StillParticles(p);
        p.playOnAwake = false;
        p.startSpeed = 4.0f;
    });
    // A quarter turn about y takes +z to world +x, so the particles fly along x and cover 4 * 0.5
    // = 2 units.
    ps.gameObject().transform().SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, 90, 0));
    ps.Emit(3);
    world.RunSeconds(0.5f);
    for (const Particle &p : ps.particles()) {
        EXPECT_EQ(p.velocity, Vector3(4, 0, 0));
        EXPECT_NEAR(p.position.x, 2.0f, 1e-3f);
        EXPECT_NEAR(p.position.y, 1.0f, 1e-4f);
    }
}

struct SpaceCase {
    SimulationSpace space;
    Vector3 expectedWorld;  // of a still particle emitted at the origin, after the object moved by (5, 0, 0)
};

class SimulationSpaceFollows : public ::testing::TestWithParam<SpaceCase> {};

// The particle is emitted before the move and has no speed of its own, so a change in its world
// place can come only from the object.
TEST_P(SimulationSpaceFollows, MovingTheObjectMovesOnlyLocalParticles) {
    const SpaceCase c = GetParam();
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [&](ParticleSystem &p) {
        StillParticles(p);
        p.playOnAwake = false;
        p.simulationSpace = c.space;
    });
    ps.Emit(1);
    world.RunFrames(2);
    ps.gameObject().transform().SetPosition({5, 0, 0});
    world.RunFrames(2);
    ASSERT_EQ(ps.particleCount(), 1);
    const Vector3 stored = ps.particles()[0].position;
    // A local particle still stores (0, 0, 0) after the move, and TransformPoint makes that (5, 0,
    // 0). A world particle is already in world coordinates.
    const Vector3 inWorld = c.space == SimulationSpace::Local ? ps.transform().TransformPoint(stored) : stored;
    EXPECT_EQ(inWorld, c.expectedWorld);
}

INSTANTIATE_TEST_SUITE_P(Particles, SimulationSpaceFollows,
                         ::testing::Values(SpaceCase{SimulationSpace::World, {0, 0, 0}},
                                           SpaceCase{SimulationSpace::Local, {5, 0, 0}}));

// Local particles store velocity in the object's axes, so gravity has to be turned into those axes
// first. Skipping that would pull along local -y, which is sideways in the world here.
TEST(ParticleMotion, LocalSpaceGravityStillPullsWorldDownOnATurnedObject) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        StillParticles(p);
        p.playOnAwake = false;
        p.simulationSpace = SimulationSpace::Local;
        p.gravityModifier = 1.0f;
    });
    ps.gameObject().transform().SetRotation(Quaternion::Euler(90, 0, 0));  // local +z points world down
    ps.Emit(1);
    world.RunSeconds(0.5f);
    // TransformDirection, not TransformPoint: a velocity must not pick up the object's position.
    const Vector3 worldVelocity = ps.transform().TransformDirection(ps.particles()[0].velocity);
    EXPECT_NEAR(worldVelocity.y, -ParticleSystem::kGravity * 0.5f, 1e-3f);
    EXPECT_NEAR(worldVelocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(worldVelocity.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace arena
