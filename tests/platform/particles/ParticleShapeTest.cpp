// Where particles start and which way they fly: cone, sphere, and a (masked) mesh surface.
#include "platform/particles/ParticleTestKit.h"

#include "platform/math/Mathf.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace arena {
namespace {

// Emits many particles at once and checks where they start and which way they head, before any
// frame moves them. Cone, sphere and mesh surface each get limits that no particle may cross, plus
// checks that the sample as a whole fills the permitted area. The second kind depends on chance,
// so its tolerances are wide enough for random scatter. ShapeOnly prepares the systems, and
// SurfaceSystem adds the mesh source. The last test covers sources and masks that leave nowhere to
// emit from.
constexpr int kMany = 400;

// The order matters, since the later lines override StillParticles. With a speed of 1 the velocity
// is a unit vector, which lets the tests compare it directly with a direction, and with
// playOnAwake off the particles come from explicit emission.
void ShapeOnly(ParticleSystem &p) {
    StillParticles(p);
    p.playOnAwake = false;
    p.startSpeed = 1.0f;
}

struct ConeCase {
    const char *name;
    float angle;
    float radius;
    // Whether starting points spread over the base disc or sit together at the tip.
    bool fromBase;
};

class ConeDirections : public ::testing::TestWithParam<ConeCase> {};

TEST_P(ConeDirections, StayWithinTheAngleOfTheObjectsForwardAndUseAllOfIt) {
    const ConeCase c = GetParam();
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [&](ParticleSystem &p) {
        ShapeOnly(p);
        p.shape.type = ParticleShapeType::Cone;
        p.shape.angle = c.angle;
        p.shape.radius = c.radius;
        p.shape.emitFromBase = c.fromBase;
    });
    // Turned so its +z is world +x: a cone that ignored the object would fail every check below.
    Transform &t = ps.transform();
    t.SetPositionAndRotation({0, 2, 0}, Quaternion::Euler(0, 90, 0));
    ps.Emit(kMany);
    ASSERT_EQ(ps.particleCount(), kMany);
    float widest = 0.0f, farthest = 0.0f;
    for (const Particle &p : ps.particles()) {
        // The angle in degrees between the flight direction and world +x, which is the turned
        // object's forward.
        const float lean = Vector3::Angle(Vector3::right, p.velocity);
        EXPECT_LE(lean, c.angle + 0.05f);
        widest = std::max(widest, lean);
        const Vector3 offset = p.position - t.position();
        EXPECT_NEAR(offset.x, 0.0f, 1e-4f) << "starts on the base plane";
        const float out = offset.magnitude();
        EXPECT_LE(out, c.radius + 1e-4f);
        farthest = std::max(farthest, out);
        // The radius check also keeps the division below from dividing by zero in PointCone. In
        // WideFromBase, a start 0.25 out on the 0.5 base must lean 60 * 0.25 / 0.5 = 30 degrees.
        if (c.fromBase && c.radius > 0.0f) {
            // The farther out on the base, the more it leans, and outward.
            EXPECT_NEAR(lean, c.angle * out / c.radius, 0.05f);
            // Close to the axis the sideways part is too small to have a dependable direction, so
            // the outward check is left out there.
            if (out > 0.01f && lean > 0.5f) {
                // Removing the forward part leaves the sideways motion; a positive dot product
                // means it points away from the axis.
                EXPECT_GT(Vector3::Dot(Vector3::ProjectOnPlane(p.velocity, Vector3::right), offset), 0.0f);
            }
        }
    }
    // The limits above would also hold if each particle flew straight ahead, so at least one must
    // come within a tenth of the full angle.
    EXPECT_GT(widest, c.angle * 0.9f);
    EXPECT_NEAR(farthest, c.fromBase ? c.radius : 0.0f, c.radius * 0.1f + 1e-4f);
}

// PointCone emits from a base without any width, so its directions must fill the 45 degrees
// without help from the starting place.
INSTANTIATE_TEST_SUITE_P(Particles, ConeDirections,
                         ::testing::Values(ConeCase{"NarrowFromBase", 10.0f, 1.0f, true},
                                           ConeCase{"WideFromBase", 60.0f, 0.5f, true},
                                           ConeCase{"FromApex", 30.0f, 1.0f, false},
                                           ConeCase{"PointCone", 45.0f, 0.0f, true},
                                           ConeCase{"Flat", 90.0f, 0.0f, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ParticleShape, ConeWithoutAngleShootsStraightAlongForward) {
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [](ParticleSystem &p) {
        ShapeOnly(p);
        p.shape.angle = 0.0f;
        // The wide base spreads the starting points, so the parallel flight has to come from the
        // zero angle.
        p.shape.radius = 2.0f;
    });
    ps.Emit(50);
    for (const Particle &p : ps.particles()) EXPECT_EQ(p.velocity, Vector3::forward);
}

struct SphereCase {
    const char *name;
    bool shell;
    float radius;
};

class SphereEmission : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereEmission, StartsOnOrInsideTheRadiusFlyingOutward) {
    const SphereCase c = GetParam();
    TestScene world;
    ParticleSystem &ps = MakeSystem(world, [&](ParticleSystem &p) {
        ShapeOnly(p);
        p.shape.type = ParticleShapeType::Sphere;
        p.shape.radius = c.radius;
        p.shape.emitFromShell = c.shell;
    });
    const Vector3 centre(3, 1, -2);
    ps.transform().SetPosition(centre);
    ps.Emit(kMany);
    int innerHalf = 0;
    Vector3 sum;
    for (const Particle &p : ps.particles()) {
        const Vector3 offset = p.position - centre;
        const float r = offset.magnitude();
        if (c.shell) {
            EXPECT_NEAR(r, c.radius, 1e-4f);
        } else {
            EXPECT_LE(r, c.radius + 1e-4f);
        }
        if (r < c.radius * 0.5f) ++innerHalf;
        // At the centre itself there is no outward direction to compare with.
        if (r > 1e-3f) {
            EXPECT_EQ(p.velocity, offset.normalized());
        }
        sum += p.velocity;
    }
    // A uniform volume has an eighth of its points inside half the radius; a shell none.
    if (c.shell) {
        EXPECT_EQ(innerHalf, 0);
    } else {
        // An eighth of 400 is 50, with 25 allowed either way, nearly four times the expected
        // random spread of about 6.6.
        EXPECT_NEAR(innerHalf, kMany / 8, kMany / 16);
    }
    // The mean of 400 random unit vectors is typically about 0.05 long, so 0.15 leaves room for
    // chance but catches a lopsided spread.
    EXPECT_LT((sum / static_cast<float>(kMany)).magnitude(), 0.15f) << "directions spread all around";
}

INSTANTIATE_TEST_SUITE_P(Particles, SphereEmission,
                         ::testing::Values(SphereCase{"Shell", true, 2.0f}, SphereCase{"Volume", false, 2.0f},
                                           SphereCase{"SmallShell", true, 0.25f}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- mesh surface ---------------------------------------------------------------------------------

ParticleSystem &SurfaceSystem(TestScene &world, const SurfaceSource *source, SimulationSpace space = SimulationSpace::World) {
    ParticleSystem &ps = MakeSystem(world, [&](ParticleSystem &p) {
        ShapeOnly(p);
        p.simulationSpace = space;
        p.shape.type = ParticleShapeType::MeshSurface;
    });
    // The system keeps using the caller's object: a later Offset on the surface shows up in what
    // is emitted. The surface must therefore stay alive while the system emits.
    ps.SetSurfaceSource(source);
    return ps;
}

struct MaskCase {
    const char *name;
    MaskChannel channel;
    Color on, off;  // left half, right half
};

class SurfaceMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(SurfaceMask, EmitsOnlyWhereTheMaskChannelIsOn) {
    const MaskCase c = GetParam();
    auto mask = std::make_shared<Texture2D>(16, 16, c.off);
    // Columns 0 to 7 of 16 are switched on, which is the half of the quad with negative x.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) mask->SetPixel(x, y, c.on);
    TestScene world;
    TestSurface quad(TestSurface::Quad());
    ParticleSystem &ps = SurfaceSystem(world, &quad);
    ps.shape.maskChannel = c.channel;
    ps.SetSurfaceMask(mask);
    // If eight tries each miss half the time, a particle is lost once in 256, or one or two out of
    // 400. The check below allows 20.
    ps.Emit(kMany);
    // Half the surface is on, so a point is turned away half the time; eight tries nearly always find one.
    EXPECT_GE(ps.particleCount(), kMany * 95 / 100);
    // Each starts at or beyond the opposite end of its range, so the coverage checks pass only if
    // particles really reach both edges of the lit half.
    float left = 0.0f, right = -1.0f, nearZ = 0.0f, farZ = 0.0f;
    for (const Particle &p : ps.particles()) {
        EXPECT_LE(p.position.x, 0.0f + 1e-4f);
        EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
        EXPECT_EQ(p.velocity, Vector3::up) << "along the triangle's front";
        left = std::min(left, p.position.x);
        right = std::max(right, p.position.x);
        nearZ = std::min(nearZ, p.position.z);
        farZ = std::max(farZ, p.position.z);
    }
    EXPECT_LT(left, -0.45f);
    EXPECT_GT(right, -0.05f);
    EXPECT_LT(nearZ, -0.45f);
    EXPECT_GT(farZ, 0.45f);
}

INSTANTIATE_TEST_SUITE_P(Particles, SurfaceMask,
                         ::testing::Values(MaskCase{"Red", MaskChannel::Red, Color::red, Color::black},
                                           // Red everywhere: only alpha may decide.
                                           MaskCase{"Alpha", MaskChannel::Alpha, Color(1, 1, 1, 1), Color(1, 0, 0, 0)}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ParticleShape, SurfaceWithoutMaskCoversTheWholeQuadEvenly) {
    TestScene world;
    TestSurface quad(TestSurface::Quad());
    ParticleSystem &ps = SurfaceSystem(world, &quad);
    ps.Emit(kMany);
    ASSERT_EQ(ps.particleCount(), kMany);
    int quadrant[4] = {};
    for (const Particle &p : ps.particles()) {
        EXPECT_LE(std::fabs(p.position.x), 0.5f + 1e-4f);
        EXPECT_LE(std::fabs(p.position.z), 0.5f + 1e-4f);
        // Positive x adds 1 and positive z adds 2, which numbers the four quadrants 0 to 3.
        ++quadrant[(p.position.x > 0 ? 1 : 0) + (p.position.z > 0 ? 2 : 0)];
    }
    // 100 are expected in each quadrant, with 40 allowed either way.
    for (int q : quadrant) EXPECT_NEAR(q, kMany / 4, kMany / 10);
}

TEST(ParticleShape, LargerTrianglesEmitInProportionToTheirArea) {
    Mesh m;
    // A right triangle of area 0.5 at x = 0..1, and one of area 1.5 at x = 10..13.
    m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {10, 0, 0}, {10, 0, 1}, {13, 0, 0}};
    // The areas are 0.5 and 1.5, so the small triangle should get 0.5 / 2 = 0.25 of the particles.
    // Picking triangles evenly would give 0.5, far outside the tolerance of 0.03.
    m.triangles = {0, 1, 2, 3, 4, 5};
    TestScene world;
    TestSurface surface(m);
    ParticleSystem &ps = SurfaceSystem(world, &surface);
    // The share below is divided by 4000, so the pool must have room for that many.
    ps.Emit(4000);
    const auto small = std::count_if(ps.particles().begin(), ps.particles().end(),
                                     [](const Particle &p) { return p.position.x < 5.0f; });
    EXPECT_NEAR(static_cast<double>(small) / 4000.0, 0.25, 0.03);
}

TEST(ParticleShape, SurfaceEmissionFollowsTheMovingMeshIntoLocalSpace) {
    TestScene world;
    TestSurface quad(TestSurface::Quad());
    ParticleSystem &ps = SurfaceSystem(world, &quad, SimulationSpace::Local);
    ps.transform().SetPosition({10, 0, 0});
    // Moved after the source was handed over, so emission has to read the mesh's current place. In
    // the object's space the quad's centre is (10, 3, 0) - (10, 0, 0) = (0, 3, 0).
    quad.Offset({10, 3, 0});  // the mesh moved with its skeleton; the system's object sits at (10, 0, 0)
    ps.Emit(50);
    for (const Particle &p : ps.particles()) {
        EXPECT_LE(std::fabs(p.position.x), 0.5f + 1e-4f) << "stored relative to the system's object";
        EXPECT_NEAR(p.position.y, 3.0f, 1e-4f);
    }
}

TEST(ParticleShape, NothingToEmitFromEmitsNothing) {
    struct Case {
        const char *name;
        bool source;
        bool withUv;
        bool maskAllOff;
    };
    for (const Case c : {Case{"no source", false, true, false}, Case{"mask without uv", true, false, false},
                         Case{"mask all off", true, true, true}}) {
        SCOPED_TRACE(c.name);
        // Created afresh for each case and before the world, so it counts that case's messages
        // alone.
        LogCapture log;
        TestScene world;
        Mesh m = TestSurface::Quad();
        if (!c.withUv) m.uv.clear();
        TestSurface quad(m);
        ParticleSystem &ps = SurfaceSystem(world, c.source ? &quad : nullptr);
        // Both cases that have a source get a black mask; the case without one gets none, so only
        // the missing source can stop it.
        if (!c.withUv || c.maskAllOff) ps.SetSurfaceMask(std::make_shared<Texture2D>(4, 4, Color::black));
        ps.rateOverTime = 30;
        ps.Play();
        // Emission is asked for both ways, by the rate while playing and by a direct call, and
        // neither may produce a particle.
        ps.Emit(20);
        world.RunSeconds(0.5f);
        EXPECT_EQ(ps.particleCount(), 0);
        if (!c.source) {
            // One message in total, although emission is attempted by Emit and again over half a
            // second of frames: the warning must not repeat.
            EXPECT_EQ(log.CountContaining({"Fx", "MeshSurface", "surface source"}), 1);
        }
    }
}

}  // namespace
}  // namespace arena
