// How many particles a system emits over time: rate, bursts, cycles, delay, stopping, the pool.
#include "platform/particles/ParticleTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace arena {
namespace {

// Runs particle systems for a set stretch of simulated time and compares the number of living
// particles with a count worked out by hand. The table covers rate, bursts, delay, looping and the
// pool limit, each case changing a few fields on top of StillParticles. The tests after it step
// one system through several moments, since Play, Stop, Emit and SetActive depend on what happened
// before. Run times add up within a test, so a later check is at the sum of the runs so far.
struct EmissionCase {
    const char *name;
    std::function<void(ParticleSystem &)> setup;  // on top of StillParticles
    float seconds;
    int expected;
};

class EmissionCount : public ::testing::TestWithParam<EmissionCase> {};

TEST_P(EmissionCount, MatchesRateAndBurstsOverTime) {
    const EmissionCase &c = GetParam();
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [&](ParticleSystem &p) {
        // The defaults go first so that the case can override them. They must also keep particles
        // alive for the whole run, because the expected numbers are totals emitted:
        // LoopKeepsEmitting still counts 30 after three seconds.
        StillParticles(p);
        c.setup(p);
    });
    world.RunSeconds(c.seconds);
    EXPECT_EQ(ps.particleCount(), c.expected);
    // The particle view must hold just the living ones, not the whole pool.
    EXPECT_EQ(static_cast<int>(ps.particles().size()), c.expected);
}

// With the default single cycle there is no repeat for the interval to space out.
ParticleBurst Burst(float time, int count, int cycles = 1, float interval = 0.01f) {
    return {time, count, cycles, interval};
}

// Only whole particles appear: a rate of 0.5 over 3 seconds owes 1.5 and gives 1. A burst of 5
// with 3 cycles 0.2 apart fires at 0, 0.2 and 0.4, so 0.3 seconds sees two firings, 10 particles,
// and one second sees three, 15.
INSTANTIATE_TEST_SUITE_P(
    Particles, EmissionCount,
    ::testing::Values(
        EmissionCase{"RateOneSecond", [](ParticleSystem &p) { p.rateOverTime = 10; }, 1.0f, 10},
        EmissionCase{"RateHalfSecond", [](ParticleSystem &p) { p.rateOverTime = 10; }, 0.5f, 5},
        // 7.5 a second is 0.125 a frame: only carrying the fractions over gives 15 in two seconds.
        EmissionCase{"FractionalRateAccumulates", [](ParticleSystem &p) { p.rateOverTime = 7.5f; }, 2.0f, 15},
        EmissionCase{"SlowRateOweFraction", [](ParticleSystem &p) { p.rateOverTime = 0.5f; }, 3.0f, 1},
        EmissionCase{"BurstAtStart",
                     [](ParticleSystem &p) { p.bursts = {Burst(0.0f, 30)}; }, 0.1f, 30},
        EmissionCase{"BurstNotYetDue",
                     [](ParticleSystem &p) { p.bursts = {Burst(0.5f, 20)}; }, 0.4f, 0},
        EmissionCase{"BurstDue",
                     [](ParticleSystem &p) { p.bursts = {Burst(0.5f, 20)}; }, 0.6f, 20},
        EmissionCase{"BurstCyclesPartlyDue",
                     [](ParticleSystem &p) { p.bursts = {Burst(0.0f, 5, 3, 0.2f)}; }, 0.3f, 10},
        EmissionCase{"BurstCyclesAllDue",
                     [](ParticleSystem &p) { p.bursts = {Burst(0.0f, 5, 3, 0.2f)}; }, 1.0f, 15},
        EmissionCase{"BurstRepeatsPastDurationDoNotFire",
                     [](ParticleSystem &p) {
                         p.duration = 1.0f;
                         // With looping on, a second cycle would fire at 1.5, 1.7 and 1.9 within
                         // the two-second run and give 24 instead of 12.
                         p.loop = false;
                         p.bursts = {Burst(0.5f, 4, 4, 0.2f)};  // 0.5, 0.7, 0.9; 1.1 is past the end
                     },
                     2.0f, 12},
        EmissionCase{"BurstPastDurationNeverFires",
                     [](ParticleSystem &p) {
                         p.duration = 1.0f;
                         p.loop = false;
                         // The time 1.5 lies inside the two-second run, so zero particles shows
                         // that the end of the cycle held the burst back, not the end of the test.
                         p.bursts = {Burst(1.5f, 9)};
                     },
                     2.0f, 0},
        EmissionCase{"BurstFiresEveryLoopCycle",
                     [](ParticleSystem &p) {
                         p.duration = 1.0f;
                         // Cycles begin at 0, 1 and 2 seconds, so three bursts of 10 have fired by
                         // 2.5.
                         p.bursts = {Burst(0.0f, 10)};
                     },
                     2.5f, 30},
        EmissionCase{"SeveralBurstsAndRateAddUp",
                     [](ParticleSystem &p) {
                         p.rateOverTime = 10;
                         // 10 from the rate, 5 and 7 from the bursts make 22.
                         p.bursts = {Burst(0.0f, 5), Burst(0.25f, 7)};
                     },
                     1.0f, 22},
        EmissionCase{"StartDelayHoldsBackRate",
                     [](ParticleSystem &p) {
                         p.rateOverTime = 10;
                         // Half of the second goes to the delay, which leaves 0.5 s at 10 a
                         // second, so 5.
                         p.startDelay = 0.5f;
                     },
                     1.0f, 5},
        EmissionCase{"StartDelayShiftsBursts",
                     [](ParticleSystem &p) {
                         p.startDelay = 0.5f;
                         p.bursts = {Burst(0.25f, 8)};  // due at 0.75 s of game time
                     },
                     0.7f, 0},
        EmissionCase{"StartDelayedBurstFires",
                     [](ParticleSystem &p) {
                         p.startDelay = 0.5f;
                         // Together with the case before, this brackets the due time of 0.75 s:
                         // nothing at 0.7, 8 at 0.8.
                         p.bursts = {Burst(0.25f, 8)};
                     },
                     0.8f, 8},
        EmissionCase{"NonLoopStopsEmittingAfterDuration",
                     [](ParticleSystem &p) {
                         p.rateOverTime = 10;
                         p.duration = 1.0f;
                         p.loop = false;
                     },
                     3.0f, 10},
        EmissionCase{"LoopKeepsEmitting",
                     [](ParticleSystem &p) {
                         p.rateOverTime = 10;
                         // Three cycles of 10: the wrap at each whole second may neither lose nor
                         // repeat a particle.
                         p.duration = 1.0f;
                     },
                     3.0f, 30},
        EmissionCase{"PoolCapsEmission",
                     [](ParticleSystem &p) {
                         p.maxParticles = 25;
                         p.rateOverTime = 100;
                         // The burst takes 20 of the 25 places and the rate fills the last 5;
                         // further emission is dropped.
                         p.bursts = {Burst(0.0f, 20)};
                     },
                     1.0f, 25},
        EmissionCase{"NotPlayingOnAwakeEmitsNothing",
                     [](ParticleSystem &p) {
                         // The rate is set so that the silence can only come from playOnAwake.
                         p.rateOverTime = 10;
                         p.playOnAwake = false;
                     },
                     1.0f, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Separates emitting from playing: emission ends with the one-second cycle, while playing lasts
// until the last particle has died, about 1.5 s in with lifetimes of 0.5.
TEST(ParticleEmission, NonLoopingSystemPlaysUntilItsLastParticleIsGone) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        StillParticles(p);
        p.rateOverTime = 20;
        p.duration = 1.0f;
        p.loop = false;
        p.startLifetime = 0.5f;
    });
    world.RunSeconds(0.9f);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.isEmitting());
    world.RunSeconds(0.2f);  // 1.1 s: the cycle is over, the last ones still fly
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    // Those born after about 0.6 s are still alive, roughly 8 at 20 a second.
    EXPECT_GT(ps.particleCount(), 0);
    world.RunSeconds(0.5f);  // 1.6 s
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleEmission, LoopingSystemStaysPlayingAcrossCycles) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        StillParticles(p);
        p.rateOverTime = 20;
        p.duration = 1.0f;
        p.startLifetime = 0.5f;
    });
    world.RunSeconds(3.3f);
    EXPECT_TRUE(ps.isEmitting());
    // time() is the place within the cycle, so 3.3 s wraps to 0.3. The tolerance is a little more
    // than one frame of 1/60 s.
    EXPECT_NEAR(ps.time(), 0.3f, 0.02f);
    EXPECT_NEAR(ps.particleCount(), 10, 1);  // half a second's worth alive at any time
}

TEST(ParticleEmission, StopLetsParticlesRunOutAndStopClearRemovesThem) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "Stop(true)" : "Stop()");
        TestScene world;
        ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
            StillParticles(p);
            p.rateOverTime = 10;
            p.startLifetime = 1.0f;
        });
        world.RunSeconds(0.5f);
        ASSERT_EQ(ps.particleCount(), 5);
        ps.Stop(clear);
        // An explicit Stop ends playing at once, even with 5 particles still alive, unlike a cycle
        // that runs out by itself.
        EXPECT_FALSE(ps.isPlaying());
        EXPECT_EQ(ps.particleCount(), clear ? 0 : 5);
        // Now at 0.9 s: the oldest particle, born around 0.1, is still short of its one-second
        // lifetime, so the count may neither rise nor fall.
        world.RunSeconds(0.4f);
        EXPECT_EQ(ps.particleCount(), clear ? 0 : 5) << "nothing new after Stop";
        // At 1.6 s even the particle born at 0.5 has passed its lifetime.
        world.RunSeconds(0.7f);
        EXPECT_EQ(ps.particleCount(), 0);
    }
}

TEST(ParticleEmission, PlayAfterStopStartsTheCycleOverWithItsDelayAndBursts) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        StillParticles(p);
        p.startDelay = 0.2f;
        p.bursts = {Burst(0.0f, 6)};
    });
    world.RunSeconds(0.5f);
    ASSERT_EQ(ps.particleCount(), 6);
    ps.Stop(true);
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    world.RunSeconds(0.1f);
    EXPECT_EQ(ps.particleCount(), 0) << "the start delay applies again";
    // 0.3 s after Play the 0.2 s delay is over, and the burst at cycle time 0 has fired again.
    world.RunSeconds(0.2f);
    EXPECT_EQ(ps.particleCount(), 6);
    ps.Play();  // already emitting: no restart, no second burst
    // Longer than the start delay, so a wrongful restart would have shown up as 12 particles.
    world.RunSeconds(0.5f);
    EXPECT_EQ(ps.particleCount(), 6);
}

TEST(ParticleEmission, EmitWorksWhileStoppedAndTheParticlesStillAge) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        StillParticles(p);
        p.playOnAwake = false;
        p.startLifetime = 0.5f;
        p.maxParticles = 40;
    });
    // Emit acts at once: the count is checked before any frame has run.
    ps.Emit(25);
    EXPECT_EQ(ps.particleCount(), 25);
    EXPECT_FALSE(ps.isPlaying());
    ps.Emit(25);
    EXPECT_EQ(ps.particleCount(), 40) << "the pool is full at maxParticles";
    world.RunSeconds(0.6f);
    EXPECT_EQ(ps.particleCount(), 0);
}

// At 120 a second and 0.4 s of life the system wants 48 particles, more than the 30 places, so the
// pool stays under pressure while the buffer address is watched.
TEST(ParticleEmission, PoolNeverExceedsMaxAndReusesItsBufferUntilTheFieldChanges) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        StillParticles(p);
        p.maxParticles = 30;
        p.rateOverTime = 120;
        p.startLifetime = 0.4f;
    });
    // One frame runs first so that the pool has its buffer before the address is taken.
    world.RunFrames(1);
    const Particle *buffer = ps.particles().data();
    int peak = 0;
    for (int frame = 0; frame < 120; ++frame) {
        world.RunFrames(1);
        peak = std::max(peak, ps.particleCount());
        ASSERT_LE(ps.particleCount(), 30);
        ASSERT_EQ(ps.particles().data(), buffer) << "the pool moved in frame " << frame;
    }
    EXPECT_EQ(peak, 30);

    // A new maximum takes effect in the next frame, and a smaller one also removes living
    // particles. The address is no longer compared from here on, since the buffer may be replaced.
    ps.maxParticles = 10;
    world.RunFrames(1);
    EXPECT_LE(ps.particleCount(), 10);
    ps.maxParticles = 200;
    // 0.3 s at 120 a second adds about 36 particles, none old enough to die, so the old limit of
    // 30 must be exceeded.
    world.RunSeconds(0.3f);
    EXPECT_GT(ps.particleCount(), 30) << "a larger pool lets more live at once";
    EXPECT_LE(ps.particleCount(), 200);
}

TEST(ParticleEmission, DisablingTheObjectClearsAndEnablingPlaysAgain) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        StillParticles(p);
        p.rateOverTime = 10;
    });
    world.RunSeconds(1.0f);
    ASSERT_EQ(ps.particleCount(), 10);
    ps.gameObject().SetActive(false);
    // Checked before a frame runs: disabling must clear the particles straight away.
    EXPECT_EQ(ps.particleCount(), 0);
    world.RunSeconds(1.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.gameObject().SetActive(true);
    world.RunSeconds(0.5f);
    // 5 is half a second of the rate: enabling starts afresh and does not make up for the second
    // spent disabled.
    EXPECT_EQ(ps.particleCount(), 5);
}

}  // namespace
}  // namespace arena
