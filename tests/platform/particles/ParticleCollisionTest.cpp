// Particles against the physics world: reports once a frame per object hit, the frame's hit points,
// bounces that keep particles out of the ground, and handlers that destroy what was hit.
#include "platform/particles/ParticleTestKit.h"

#include "platform/physics/BoxCollider.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace arena {
namespace {

// The ground gets a layer of its own so that a collision mask can pick it out or leave it out.
constexpr int kGroundLayer = 8;

/// Hears particle reports: how many came in each frame, from whom, and (through the system) what hit.
class ReportLog : public Component {
public:
    struct Report {
        long long frame;
        SceneObject *other;
        int events;  // the hits GetCollisionEvents gives during the report
    };

    ParticleSystem *system = nullptr;  // whose events to read; null: this object's own system
    // Runs last, after the report is stored, so it may throw or destroy objects without losing the
    // record.
    std::function<void(ReportLog &, SceneObject &)> react;
    std::vector<Report> reports;

    void OnParticleCollision(SceneObject &other) override {
        // Works on either side of a hit. Without an explicit system it reads the one on its own
        // object, and failing that the one on the object that reported.
        ParticleSystem *ps = system ? system : GetComponent<ParticleSystem>();
        if (!ps) ps = other.GetComponent<ParticleSystem>();
        // Events are looked up by the object that was hit. On the system's own object that is
        // other; on the struck object, other is the system's object and the hit one is this
        // component's.
        const SceneObject &hitObject = ps == GetComponent<ParticleSystem>() ? other : gameObject();
        const int n = ps ? ps->GetCollisionEvents(hitObject, events) : 0;
        // Keeps the count and not the events, because the next report reuses the buffer.
        reports.push_back({scene().frameCount(), &other, n});
        if (react) react(*this, other);
    }

    int ReportsIn(long long frame) const {
        return static_cast<int>(std::count_if(reports.begin(), reports.end(), [&](const Report &r) { return r.frame == frame; }));
    }

    std::vector<ParticleCollisionEvent> events;
};

/// A 40 x 1 x 40 static box whose top face is y = 0.
SceneObject &Ground(TestScene &world, const char *name = "Ground") {
    // The box is 1 high and centred at -0.5, so it reaches from y = -1 to y = 0.
    SceneObject &g = world.Create(name);
    g.layer = kGroundLayer;
    BoxCollider &box = g.AddComponent<BoxCollider>();
    box.center = {0, -0.5f, 0};
    box.size = {40, 1, 40};
    return g;
}

/// Still particles dropped from a ball of `radius` around (0, height, 0), ending on their first hit.
ParticleSystem &Dropper(TestScene &world, float height, float radius, int count, const char *name = "Fx") {
    // Automatic play is off and the particles come from Emit alone, so the tests know exactly how
    // many exist.
    ParticleSystem &ps = MakeSystem(
        world,
        [&](ParticleSystem &p) {
            StillParticles(p);
            p.playOnAwake = false;
            p.gravityModifier = 1.0f;
            // Size 0 gives a collision radius of 0, so hits are found at y = 0 itself and not half
            // a size above it.
            p.startSize = 0.0f;
            p.shape.type = ParticleShapeType::Sphere;
            p.shape.radius = radius;
            p.collision.enabled = true;
            // A hit costs the whole start lifetime, which is what ends the particle.
            p.collision.lifetimeLoss = 1.0f;
            p.collision.sendCollisionMessages = true;
        },
        name);
    // Placed before Emit, since the particles are born where the system stands at that moment.
    ps.transform().SetPosition({0, height, 0});
    ps.Emit(count);
    return ps;
}

TEST(ParticleCollision, ReportsOncePerFramePerObjectWithThatFramesHitPoints) {
    TestScene world;
    SceneObject &ground = Ground(world);
    ReportLog &groundLog = ground.AddComponent<ReportLog>();
    ParticleSystem &ps = Dropper(world, 2.0f, 0.5f, 200);
    // Names the system outright; the ground carries none of its own.
    groundLog.system = &ps;
    ReportLog &selfLog = ps.gameObject().AddComponent<ReportLog>();

    std::vector<ParticleCollisionEvent> after;
    int reported = 0, reportingFrames = 0;
    for (int frame = 0; frame < 120 && ps.particleCount() > 0; ++frame) {
        const int before = ps.particleCount();
        world.RunFrames(1);
        const long long now = world.scene().frameCount();
        // Nothing is emitted inside the loop, so the drop in the count is the number of particles
        // that ended during this frame.
        const int gone = before - ps.particleCount();
        // Read after the frame: the events stay until the next step.
        const int hits = ps.GetCollisionEvents(ground, after);
        ASSERT_EQ(hits, gone) << "every particle that ended hit the ground this frame";
        ASSERT_EQ(groundLog.ReportsIn(now), hits > 0 ? 1 : 0) << "once a frame, however many hit";
        ASSERT_EQ(selfLog.ReportsIn(now), hits > 0 ? 1 : 0);
        for (const ParticleCollisionEvent &e : after) {
            EXPECT_NEAR(e.intersection.y, 0.0f, 0.01f);  // the physics ray test is good to millimetres
            // They fall straight down, so none may land outside the ball's radius of 0.5.
            EXPECT_LE(std::hypot(e.intersection.x, e.intersection.z), 0.5f + 1e-3f);
            EXPECT_LT(Vector3::Angle(e.normal, Vector3::up), 0.1f);
            // Falling 1.5 m gives sqrt(2 * 9.81 * 1.5), about 5.4 m/s, which leaves room below the
            // bound of 4.
            EXPECT_LT(e.velocity.y, -4.0f);  // fell at least 1.5 m
        }
        if (hits > 0) {
            ++reportingFrames;
            EXPECT_EQ(groundLog.reports.back().other, &ps.gameObject());
            EXPECT_EQ(groundLog.reports.back().events, hits) << "the same events during the report";
            EXPECT_EQ(selfLog.reports.back().other, &ground);
            EXPECT_EQ(selfLog.reports.back().events, hits);
        }
        reported += hits;
    }
    EXPECT_EQ(reported, 200);
    // The ball spans starting heights of 1.5 to 2.5 m, which take about 0.55 and 0.71 s to fall,
    // so landings spread over roughly ten frames.
    EXPECT_GT(reportingFrames, 3) << "a ball of particles lands over several frames";
    world.RunFrames(1);
    EXPECT_EQ(ps.GetCollisionEvents(ground, after), 0) << "the next step forgets the last frame's hits";
}

TEST(ParticleCollision, WithoutMessagesNobodyHearsAndNoEventsAreKept) {
    TestScene world;
    SceneObject &ground = Ground(world);
    ReportLog &groundLog = ground.AddComponent<ReportLog>();
    ParticleSystem &ps = Dropper(world, 1.0f, 0.0f, 20);
    // Switched off after Emit but before the first frame, so it already holds for every hit.
    ps.collision.sendCollisionMessages = false;
    std::vector<ParticleCollisionEvent> events;
    int seen = 0;
    // Falling 1 m takes about 0.45 s, or 27 frames, so all landings fall well inside the 60.
    for (int i = 0; i < 60; ++i) {
        world.RunFrames(1);
        // Asked after every frame, because events last only until the next step and a single look
        // at the end would miss them.
        seen += ps.GetCollisionEvents(ground, events);
    }
    EXPECT_EQ(ps.particleCount(), 0) << "they still hit and ended";
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(groundLog.reports.empty());
}

struct BounceCase {
    const char *name;
    bool enabled;
    float bounce;
    LayerMask mask;
    // Expected to be true only when collision is on and the mask includes the ground's layer.
    bool staysAbove;
};

class GroundBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(GroundBounce, KeepsParticlesAboveTheGroundOnlyWhenTheyCollideWithIt) {
    const BounceCase c = GetParam();
    TestScene world;
    Ground(world);
    ParticleSystem &ps = MakeSystem(world, [&](ParticleSystem &p) {
        StillParticles(p);
        p.playOnAwake = false;
        // Outlasts the three simulated seconds, so a falling count can only mean that a hit cost
        // lifetime.
        p.startLifetime = 10.0f;
        p.startSpeed = MinMax(2.0f, 12.0f);
        p.startSize = 0.4f;
        p.gravityModifier = 1.0f;
        p.shape.angle = 20.0f;  // stays on the ground's 40 m for the three seconds
        p.collision.enabled = c.enabled;
        p.collision.bounce = c.bounce;
        p.collision.collidesWith = c.mask;
    });
    // Sprayed down at the ground from 1.5 m.
    ps.transform().SetPositionAndRotation({0, 1.5f, 0}, Quaternion::Euler(90, 0, 0));
    ps.Emit(150);
    // Both start beyond any reachable value, so the first particle replaces them.
    float lowest = 100.0f, highestRise = -100.0f;
    for (int frame = 0; frame < 180; ++frame) {
        world.RunFrames(1);
        for (const Particle &p : ps.particles()) {
            lowest = std::min(lowest, p.position.y);
            highestRise = std::max(highestRise, p.velocity.y);
        }
    }
    ASSERT_EQ(ps.particleCount(), 150) << "no lifetime is lost on a hit";
    if (c.staysAbove) {
        // A ray per particle: a grazing move may bring one closer than its radius, never through.
        EXPECT_GE(lowest, 0.0f);
        if (c.bounce > 0.0f) {
            EXPECT_GT(highestRise, 1.0f) << "they came back up";
        } else {
            EXPECT_LT(highestRise, 0.5f) << "no bounce: they stay down";
            for (const Particle &p : ps.particles())
                EXPECT_NEAR(p.position.y, 0.2f, 0.01f) << "resting on the surface at the collision radius (size / 2)";
        }
        // The highest a particle can get without gaining energy: 12 m/s is worth 144 / (2 * 9.81)
        // = 7.3 m on top of the 1.5 m start, about 8.8 m. A bounce above this would have added
        // speed.
        for (const Particle &p : ps.particles()) EXPECT_LT(p.position.y, 1.5f + 0.5f * 12.0f * 12.0f / 9.81f);
    } else {
        // Three seconds of free fall cover some 44 m, so passing -10 leaves no doubt that nothing
        // caught them.
        EXPECT_LT(lowest, -10.0f) << "nothing stopped them";
    }
}

// The mask ~(1u << 8) sets every bit except the ground's. Full does the opposite and allows only
// that layer, so both directions of the mask test are covered.
INSTANTIATE_TEST_SUITE_P(
    Particles, GroundBounce,
    ::testing::Values(BounceCase{"Bouncy", true, 0.6f, LayerMask::Everything(), true},
                      BounceCase{"Dead", true, 0.0f, LayerMask::Everything(), true},
                      BounceCase{"Full", true, 1.0f, LayerMask::Of(kGroundLayer), true},
                      BounceCase{"MaskWithoutGroundLayer", true, 0.6f, LayerMask{~(1u << kGroundLayer)}, false},
                      BounceCase{"CollisionOff", false, 0.6f, LayerMask::Everything(), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ParticleCollision, EachHitCostsTheGivenShareOfTheStartLifetime) {
    TestScene world;
    Ground(world);
    // Emits none yet, because the settings below must be in place before the one particle is born.
    ParticleSystem &ps = Dropper(world, 1.0f, 0.0f, 0);
    ps.startLifetime = 100.0f;
    // The share counts against the start lifetime and not what remains: 0.3 of 100 costs 30
    // seconds at every hit.
    ps.collision.lifetimeLoss = 0.3f;
    ps.collision.bounce = 0.8f;
    ps.Emit(1);
    int hitFrame = -1;
    for (int frame = 1; frame <= 60 && hitFrame < 0; ++frame) {
        world.RunFrames(1);
        // A dropped particle only moves down until it bounces, so upward velocity marks the frame
        // of the hit.
        if (ps.particles()[0].velocity.y > 0.0f) hitFrame = frame;
    }
    ASSERT_GT(hitFrame, 0) << "it bounced";
    // Ageing and the hit add up: a hit on frame 27 at 1/60 s a frame leaves 100 - 0.45 - 30 =
    // 69.55.
    EXPECT_NEAR(ps.particles()[0].remainingLifetime, 100.0f - hitFrame * TestScene::kFrame - 30.0f, 1e-3f);
    // Four hits eat more than its whole life, long before it would have run out.
    world.RunSeconds(4.0f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleCollision, LocalSpaceParticlesHitTheWorldWhereTheyAre) {
    TestScene world;
    Ground(world);
    ParticleSystem &ps = Dropper(world, 0.0f, 0.0f, 0);
    // Local positions are relative to the system, so the collision has to be worked out in world
    // space and its result brought back.
    ps.simulationSpace = SimulationSpace::Local;
    // With no lifetime lost and no bounce the particles stay where they land and can be measured
    // there.
    ps.collision.lifetimeLoss = 0.0f;
    ps.collision.bounce = 0.0f;
    ps.startSize = 0.2f;
    ps.transform().SetPositionAndRotation({3, 2, 0}, Quaternion::Euler(0, 0, 90));  // turned on its side
    ps.Emit(10);
    world.RunSeconds(1.5f);
    for (const Particle &p : ps.particles()) {
        // Stored positions are local to the turned system, so height only means something after
        // converting to world space.
        const Vector3 at = ps.transform().TransformPoint(p.position);
        EXPECT_NEAR(at.y, 0.1f, 0.01f) << "resting on the ground";
        // The system's local down points along world +x, so gravity left unconverted would push
        // the particles sideways and show up here.
        EXPECT_NEAR(at.x, 3.0f, 1e-3f);
    }
}

TEST(ParticleCollision, HandlersMayDestroyWhatWasHitAndThrowWithoutStoppingOthers) {
    // Declared before the world, so it outlives it and still captures during teardown.
    LogCapture log;
    TestScene world;
    SceneObject &ground = Ground(world);
    // Counted out here: the ground's components are gone once its destruction takes effect.
    int thrown = 0, destroyed = 0, lateHeard = 0;
    // The three listeners sit on the ground in the order thrower, destroyer, late, and the
    // expectations rely on reports reaching them in that order: the exception must not keep the
    // destroyer from its turn.
    ReportLog &thrower = ground.AddComponent<ReportLog>();
    thrower.react = [&](ReportLog &, SceneObject &) {
        ++thrown;
        throw MissingReference("a reference to Sparks is empty");
    };
    ReportLog &destroyer = ground.AddComponent<ReportLog>();
    destroyer.react = [&](ReportLog &self, SceneObject &) {
        ++destroyed;
        // Destroy only marks the object; it goes away at the end of the frame, so the rest of this
        // frame's reports still meet it.
        self.scene().Destroy(self.gameObject());
    };
    ReportLog &late = ground.AddComponent<ReportLog>();  // after the destroyer: the object is on its way out
    late.react = [&](ReportLog &, SceneObject &) { ++lateHeard; };

    // Two systems land on the same frame; the second reports after the ground was marked for destruction.
    ParticleSystem &first = Dropper(world, 1.0f, 0.0f, 5, "First");
    ParticleSystem &second = Dropper(world, 1.0f, 0.0f, 5, "Second");
    ReportLog &firstLog = first.gameObject().AddComponent<ReportLog>();
    ReportLog &secondLog = second.gameObject().AddComponent<ReportLog>();
    thrower.system = destroyer.system = late.system = &first;

    // The Ref turns false once the object is gone, whereas the plain reference ground must not be
    // used after that.
    const Ref<SceneObject> groundRef(ground);
    for (int i = 0; i < 60 && groundRef; ++i) world.RunFrames(1);
    ASSERT_FALSE(groundRef) << "destroyed at the end of the frame it was hit in";
    ASSERT_EQ(firstLog.reports.size(), 1u);
    ASSERT_EQ(secondLog.reports.size(), 1u) << "the system's own side still hears of the doomed ground";
    // Stays at 1 although two systems hit the ground, because by the second report the ground is
    // already marked and its components are passed over.
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(lateHeard, 0) << "a doomed object hears nothing more";
    // The exception ends as one log entry that names the object, the component, the handler and
    // the message.
    EXPECT_EQ(log.CountContaining({"Ground", "ReportLog", "OnParticleCollision", "Sparks"}), 1);

    // The ground is gone from the physics world too: what falls now falls through.
    first.Emit(5);
    world.RunSeconds(1.0f);
    EXPECT_EQ(first.particleCount(), 5);
    // One second of free fall from y = 1 ends near -3.9.
    EXPECT_LT(first.particles()[0].position.y, -1.0f);
}

TEST(ParticleCollision, ReportsGoOutAfterEverySystemHasMoved) {
    TestScene world;
    Ground(world);
    ParticleSystem &first = Dropper(world, 1.0f, 0.0f, 5, "First");
    ParticleSystem &second = Dropper(world, 1.0f, 0.0f, 5, "Second");
    ReportLog &firstLog = first.gameObject().AddComponent<ReportLog>();
    // Starts at a count no system can have, so a handler that never ran cannot pass for 0.
    int secondLeftDuringReport = -1;
    // If reports went out straight after each system's own step, a first system stepped before the
    // second would still see 5 particles here.
    firstLog.react = [&](ReportLog &, SceneObject &) { secondLeftDuringReport = second.particleCount(); };
    world.RunSeconds(1.0f);
    ASSERT_EQ(firstLog.reports.size(), 1u);
    EXPECT_EQ(secondLeftDuringReport, 0) << "the second system's landing was already done";
}

TEST(ParticleCollision, DisabledAndInactiveListenersHearNothing) {
    TestScene world;
    SceneObject &ground = Ground(world);
    ReportLog &off = ground.AddComponent<ReportLog>();
    // Both listeners share one object, so the only difference between them is the enabled flag.
    off.SetEnabled(false);
    ReportLog &on = ground.AddComponent<ReportLog>();
    ParticleSystem &ps = Dropper(world, 1.0f, 0.0f, 3);
    on.system = off.system = &ps;
    world.RunSeconds(1.0f);
    EXPECT_EQ(on.reports.size(), 1u);
    EXPECT_TRUE(off.reports.empty());
}

TEST(ParticleCollision, ASystemSwitchedOffAfterAHitDoesNotReportItAgain) {
    TestScene world;
    SceneObject &ground = Ground(world);
    ReportLog &log = ground.AddComponent<ReportLog>();
    ParticleSystem &ps = Dropper(world, 1.0f, 0.0f, 3);
    log.system = &ps;
    // Switches the system off in the middle of delivering its own report. Hits kept after that
    // point could be handed out again on later frames, so the test expects a single report and an
    // empty event list.
    log.react = [&](ReportLog &, SceneObject &) { ps.SetEnabled(false); };
    world.RunSeconds(1.0f);
    EXPECT_EQ(log.reports.size(), 1u);
    std::vector<ParticleCollisionEvent> events;
    EXPECT_EQ(ps.GetCollisionEvents(ground, events), 0);
}

}  // namespace
}  // namespace arena
