// The scenario-building code of shared/bench/bare_bullet/bare_bullet.cpp (our own reference program),
// kept step for step so the timings compare: only names follow this tree's style, and the parts the
// benchmark does not mirror (sprung jelly, plane ground, substeps) are left out.
#include "BareBulletScenario.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace arena {

namespace {

constexpr btScalar kDt = btScalar(0.02);
constexpr btScalar kPi = btScalar(3.14159265358979);

// splitmix64, so another program (the benchmark's mirror) can draw the same numbers.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    btScalar Uni() { return btScalar(double(Next() >> 40) * (1.0 / 16777216.0)); }
    btScalar Range(btScalar a, btScalar b) { return a + (b - a) * Uni(); }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    btVector3 Unit() {
        for (;;) {
            btVector3 v(Range(-1, 1), Range(-1, 1), Range(-1, 1));
            btScalar l2 = v.length2();
            if (l2 > btScalar(1e-4) && l2 <= 1) return v / btSqrt(l2);
        }
    }
};

enum : int {
    kGroupStatic = 1,
    kGroupRagdoll = 2,
    kGroupStick = 4,
    kGroupItem = 8,
    kMaskAll = -1,
    kMaskRagdoll = kGroupStatic | kGroupRagdoll | kGroupItem,  // the ragdoll ignores its sticks
    kMaskStick = kGroupStatic | kGroupItem,                    // sticks ignore the ragdoll and each other
};

struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btMotionState>> motionStates;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;

    World() { dyn.setGravity(btVector3(0, btScalar(-9.81), 0)); }
    World(const World &) = delete;
    World &operator=(const World &) = delete;
    ~World() {
        for (auto &c : constraints) dyn.removeConstraint(c.get());
        for (auto &b : bodies) dyn.removeRigidBody(b.get());
    }

    template <class S>
    S *Shape(std::unique_ptr<S> s) {
        S *raw = s.get();
        shapes.push_back(std::move(s));
        return raw;
    }

    btRigidBody *Body(btCollisionShape *s, btScalar mass, const btTransform &tr, int group, int mask) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        auto ms = std::make_unique<btDefaultMotionState>(tr);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, ms.get(), s, inertia);
        auto b = std::make_unique<btRigidBody>(ci);
        btRigidBody *raw = b.get();
        dyn.addRigidBody(raw, group, mask);
        motionStates.push_back(std::move(ms));
        bodies.push_back(std::move(b));
        return raw;
    }

    template <class C>
    C *Constraint(std::unique_ptr<C> c) {
        C *raw = c.get();
        dyn.addConstraint(raw, true);
        constraints.push_back(std::move(c));
        return raw;
    }
};

std::unique_ptr<btBoxShape> MakeBox(const btVector3 &half) {
    auto b = std::make_unique<btBoxShape>(half);
    btScalar m = std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.25));
    b->setMargin(m);
    return b;
}

btTransform At(const btVector3 &p, const btQuaternion &q = btQuaternion::getIdentity()) { return btTransform(q, p); }

btTransform JointFrame(const btVector3 &pivot, const btVector3 &x, const btVector3 &z) {
    btVector3 y = z.cross(x);
    btMatrix3x3 m(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(m, pivot);
}

enum Part {
    kHips, kSpine, kHead,
    kUpperArmL, kLowerArmL, kUpperArmR, kLowerArmR,
    kUpperLegL, kLowerLegL, kUpperLegR, kLowerLegR,
    kFootL, kFootR,
    kPartCount
};

struct PartDef {
    bool capsule;
    btVector3 size;  // capsule: (radius, cylinder height, 0); box: half extents
    btVector3 pos;
    btScalar mass;
    btScalar radius;   // surface distance from the long axis, where sticks go in
    btScalar halfLen;  // half length along the long axis (z for the feet, y for the rest)
};

const PartDef kParts[kPartCount] = {
    {false, {0.16f, 0.08f, 0.10f}, {0.00f, 1.00f, 0.00f}, 10.0f, 0.10f, 0.08f},
    {false, {0.17f, 0.20f, 0.10f}, {0.00f, 1.30f, 0.00f}, 15.0f, 0.10f, 0.20f},
    {true, {0.10f, 0.06f, 0.00f}, {0.00f, 1.67f, 0.00f}, 5.0f, 0.10f, 0.13f},
    {true, {0.05f, 0.20f, 0.00f}, {-0.25f, 1.30f, 0.00f}, 2.5f, 0.05f, 0.15f},
    {true, {0.045f, 0.19f, 0.00f}, {-0.25f, 0.99f, 0.00f}, 1.5f, 0.045f, 0.14f},
    {true, {0.05f, 0.20f, 0.00f}, {0.25f, 1.30f, 0.00f}, 2.5f, 0.05f, 0.15f},
    {true, {0.045f, 0.19f, 0.00f}, {0.25f, 0.99f, 0.00f}, 1.5f, 0.045f, 0.14f},
    {true, {0.07f, 0.28f, 0.00f}, {-0.10f, 0.72f, 0.00f}, 8.0f, 0.07f, 0.21f},
    {true, {0.06f, 0.30f, 0.00f}, {-0.10f, 0.29f, 0.00f}, 4.0f, 0.06f, 0.21f},
    {true, {0.07f, 0.28f, 0.00f}, {0.10f, 0.72f, 0.00f}, 8.0f, 0.07f, 0.21f},
    {true, {0.06f, 0.30f, 0.00f}, {0.10f, 0.29f, 0.00f}, 4.0f, 0.06f, 0.21f},
    {false, {0.05f, 0.035f, 0.12f}, {-0.10f, 0.036f, 0.04f}, 1.5f, 0.035f, 0.10f},
    {false, {0.05f, 0.035f, 0.12f}, {0.10f, 0.036f, 0.04f}, 1.5f, 0.035f, 0.10f},
};

enum class JointKind { Cone, Hinge };

struct JointDef {
    Part parent, child;
    JointKind kind;
    btVector3 pivot;
    btVector3 twist;
    btVector3 hinge;
    btScalar lo, hi;
    btScalar maxTorque;
};

const btVector3 kUp(0, 1, 0), kDown(0, -1, 0), kLat(1, 0, 0), kLatNeg(-1, 0, 0);

const JointDef kJoints[] = {
    {kHips, kSpine, JointKind::Cone, {0.00f, 1.09f, 0.0f}, kUp, kLat, 0.4f, 0.6f, 300},
    {kSpine, kHead, JointKind::Cone, {0.00f, 1.52f, 0.0f}, kUp, kLat, 0.6f, 0.6f, 50},
    {kSpine, kUpperArmL, JointKind::Cone, {-0.25f, 1.45f, 0.0f}, kDown, kLat, 0.6f, 1.2f, 80},
    {kUpperArmL, kLowerArmL, JointKind::Hinge, {-0.25f, 1.14f, 0.0f}, kDown, kLatNeg, -0.1f, 2.4f, 50},
    {kSpine, kUpperArmR, JointKind::Cone, {0.25f, 1.45f, 0.0f}, kDown, kLat, 0.6f, 1.2f, 80},
    {kUpperArmR, kLowerArmR, JointKind::Hinge, {0.25f, 1.14f, 0.0f}, kDown, kLatNeg, -0.1f, 2.4f, 50},
    {kHips, kUpperLegL, JointKind::Cone, {-0.10f, 0.94f, 0.0f}, kDown, kLat, 0.3f, 0.8f, 300},
    {kUpperLegL, kLowerLegL, JointKind::Hinge, {-0.10f, 0.505f, 0.0f}, kDown, kLat, -0.1f, 2.4f, 300},
    {kHips, kUpperLegR, JointKind::Cone, {0.10f, 0.94f, 0.0f}, kDown, kLat, 0.3f, 0.8f, 300},
    {kUpperLegR, kLowerLegR, JointKind::Hinge, {0.10f, 0.505f, 0.0f}, kDown, kLat, -0.1f, 2.4f, 300},
    {kLowerLegL, kFootL, JointKind::Hinge, {-0.10f, 0.075f, 0.0f}, kDown, kLat, -0.6f, 0.6f, 200},
    {kLowerLegR, kFootR, JointKind::Hinge, {0.10f, 0.075f, 0.0f}, kDown, kLat, -0.6f, 0.6f, 200},
};
constexpr int kJointCount = int(sizeof(kJoints) / sizeof(kJoints[0]));

void PoseTarget(int j, btScalar t, btScalar &bend, btScalar &twist) {
    const btScalar w = 2 * kPi * btScalar(0.5);
    bend = 0;
    twist = 0;
    switch (j) {
        case 0: twist = btScalar(0.15) * btSin(btScalar(0.6) * w * t); break;
        case 1: twist = btScalar(0.3) * btSin(btScalar(0.4) * w * t); break;
        case 2: bend = btScalar(0.35) * btSin(w * t); break;
        case 4: bend = -btScalar(0.35) * btSin(w * t); break;
        case 3: case 5: bend = btScalar(0.4) + btScalar(0.3) * btSin(w * t); break;
        case 6: bend = btScalar(0.08) * btSin(w * t); break;
        case 8: bend = -btScalar(0.08) * btSin(w * t); break;
        case 7: case 9: bend = btScalar(0.1) + btScalar(0.05) * btSin(w * t); break;
        default: break;
    }
}

struct Ragdoll {
    btRigidBody *part[kPartCount] = {};
    btTypedConstraint *joint[kJointCount] = {};
    bool sixdof = false;
    bool hingesAsHinges = false;  // with sixdof: only the cone joints become 6-DoF

    // Whether joint j is built and driven as a 6-DoF servo.
    bool SixDof(int j) const { return sixdof && !(hingesAsHinges && kJoints[j].kind == JointKind::Hinge); }

    void Build(World &w, bool useSixdof, bool keepHinges) {
        sixdof = useSixdof;
        hingesAsHinges = keepHinges;
        for (int i = 0; i < kPartCount; ++i) {
            const PartDef &d = kParts[i];
            btCollisionShape *s;
            if (d.capsule) s = w.Shape(std::make_unique<btCapsuleShape>(d.size.x(), d.size.y()));
            else s = w.Shape(MakeBox(d.size));
            btRigidBody *b = w.Body(s, d.mass, At(d.pos), kGroupRagdoll, kMaskRagdoll);
            b->setDamping(btScalar(0.05), btScalar(0.85));
            b->setFriction(btScalar(0.8));
            b->setActivationState(DISABLE_DEACTIVATION);
            part[i] = b;
        }
        for (int j = 0; j < kJointCount; ++j) {
            const JointDef &d = kJoints[j];
            btRigidBody *a = part[d.parent];
            btRigidBody *b = part[d.child];
            btTransform fw = JointFrame(d.pivot, d.twist, d.hinge);
            btTransform fa = a->getWorldTransform().inverse() * fw;
            btTransform fb = b->getWorldTransform().inverse() * fw;
            const btScalar maxImpulse = d.maxTorque * kDt;
            if (SixDof(j)) {
                auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, fa, fb, RO_XYZ);
                c->setLinearLowerLimit(btVector3(0, 0, 0));
                c->setLinearUpperLimit(btVector3(0, 0, 0));
                if (d.kind == JointKind::Hinge) {
                    c->setAngularLowerLimit(btVector3(0, 0, d.lo));
                    c->setAngularUpperLimit(btVector3(0, 0, d.hi));
                } else {
                    c->setAngularLowerLimit(btVector3(-d.lo, -d.hi, -d.hi));
                    c->setAngularUpperLimit(btVector3(d.lo, d.hi, d.hi));
                }
                for (int ax = 3; ax < 6; ++ax) {
                    if (d.kind == JointKind::Hinge && ax != 5) continue;
                    c->enableMotor(ax, true);
                    c->setServo(ax, true);
                    c->setServoTarget(ax, 0);
                    c->setTargetVelocity(ax, btScalar(6.0));
                    c->setMaxMotorForce(ax, d.maxTorque);
                }
                joint[j] = w.Constraint(std::move(c));
            } else if (d.kind == JointKind::Hinge) {
                auto c = std::make_unique<btHingeConstraint>(*a, *b, fa, fb, false);
                c->setLimit(d.lo, d.hi);
                c->enableAngularMotor(true, 0, maxImpulse);
                joint[j] = w.Constraint(std::move(c));
            } else {
                auto c = std::make_unique<btConeTwistConstraint>(*a, *b, fa, fb);
                c->setLimit(d.hi, d.hi, d.lo);
                c->enableMotor(true);
                c->setMaxMotorImpulse(maxImpulse);
                c->setMotorTargetInConstraintSpace(btQuaternion::getIdentity());
                joint[j] = w.Constraint(std::move(c));
            }
        }
    }

    void Drive(btScalar t) {
        for (int j = 0; j < kJointCount; ++j) {
            btScalar bend, twist;
            PoseTarget(j, t, bend, twist);
            if (SixDof(j)) {
                auto *c = static_cast<btGeneric6DofSpring2Constraint *>(joint[j]);
                if (kJoints[j].kind == JointKind::Hinge) {
                    c->setServoTarget(5, bend);
                } else {
                    c->setServoTarget(3, twist);
                    c->setServoTarget(5, bend);
                }
            } else if (kJoints[j].kind == JointKind::Hinge) {
                static_cast<btHingeConstraint *>(joint[j])->setMotorTarget(bend, btScalar(0.1));
            } else {
                btQuaternion q = btQuaternion(btVector3(0, 0, 1), bend) * btQuaternion(btVector3(1, 0, 0), twist);
                static_cast<btConeTwistConstraint *>(joint[j])->setMotorTargetInConstraintSpace(q);
            }
        }
        const btScalar kMaxDw = btScalar(0.2);
        btRigidBody *hips = part[kHips];
        btQuaternion q = hips->getOrientation().inverse();
        if (q.w() < 0) q = -q;
        btVector3 axis(q.x(), q.y(), q.z());
        btScalar s = axis.length();
        btVector3 err(0, 0, 0);
        if (s > btScalar(1e-6)) err = axis * (2 * btAtan2(s, q.w()) / s);
        btVector3 dw = err * btScalar(4.0) - hips->getAngularVelocity();
        dw.setY(0);
        dw *= btScalar(0.5);
        if (dw.length() > kMaxDw) dw *= kMaxDw / dw.length();
        btVector3 pivot = (part[kFootL]->getCenterOfMassPosition() + part[kFootR]->getCenterOfMassPosition()) * btScalar(0.5);
        for (btRigidBody *b : part) {
            b->setAngularVelocity(b->getAngularVelocity() + dw);
            b->setLinearVelocity(b->getLinearVelocity() + dw.cross(b->getCenterOfMassPosition() - pivot));
        }
    }

    btScalar HeadHeight() const { return part[kHead]->getCenterOfMassPosition().y(); }
};

void AddGround(World &w) {
    btCollisionShape *s = w.Shape(std::make_unique<btBoxShape>(btVector3(50, 1, 50)));
    btRigidBody *g = w.Body(s, 0, At(btVector3(0, -1, 0)), kGroupStatic, kMaskAll);
    g->setFriction(btScalar(1.0));
}

// 100 thin boxes (half 0.01 x 0.01 x 0.08, 0.1 kg) stuck half way into random parts by fixed
// constraints, pointing outwards and never downwards; they meet only the ground and items.
void AddSticks(World &w, const Ragdoll &ragdoll, int count, std::uint64_t seed) {
    Rng rng(seed);
    btCollisionShape *s = w.Shape(MakeBox(btVector3(btScalar(0.01), btScalar(0.01), btScalar(0.08))));
    for (int i = 0; i < count; ++i) {
        const int p = rng.Below(kPartCount);
        const PartDef &d = kParts[p];
        const btScalar phi = rng.Range(0, 2 * kPi);
        btVector3 dir(btCos(phi), rng.Range(0, btScalar(0.6)), btSin(phi));
        dir.normalize();
        const btScalar along = rng.Range(btScalar(-0.7), btScalar(0.7)) * d.halfLen;
        const btVector3 alongV = (p == kFootL || p == kFootR) ? btVector3(0, 0, along) : btVector3(0, along, 0);
        const btVector3 pos = d.pos + alongV + dir * (d.radius + btScalar(0.04));
        const btQuaternion q = shortestArcQuat(btVector3(0, 0, 1), dir);
        btRigidBody *stick = w.Body(s, btScalar(0.1), At(pos, q), kGroupStick, kMaskStick);
        btRigidBody *host = ragdoll.part[p];
        const btTransform fa = host->getWorldTransform().inverse() * stick->getWorldTransform();
        w.Constraint(std::make_unique<btFixedConstraint>(*host, *stick, fa, btTransform::getIdentity()));
    }
}

void AddJellyGrid(World &w, const btVector3 &centre, const btVector3 &velocity, std::uint64_t seed) {
    const int nx = 8, ny = 4, nz = 3;
    const btScalar gap = btScalar(0.5);
    Rng rng(seed);
    btCollisionShape *s = w.Shape(MakeBox(btVector3(btScalar(0.2), btScalar(0.2), btScalar(0.2))));
    btVector3 corner = centre - btVector3(nx * gap, ny * gap, nz * gap) * btScalar(0.5);
    btScalar z = corner.z();
    for (int k = 0; k < nz; ++k, z += gap + rng.Range(btScalar(-0.1), btScalar(0.1))) {
        btScalar y = corner.y();
        for (int j = 0; j < ny; ++j, y += gap + rng.Range(btScalar(-0.1), btScalar(0.1))) {
            btScalar x = corner.x();
            for (int i = 0; i < nx; ++i, x += gap + rng.Range(btScalar(-0.1), btScalar(0.1))) {
                btRigidBody *b = w.Body(s, btScalar(0.5), At(btVector3(x, y, z)), kGroupItem, kMaskAll);
                b->setLinearVelocity(velocity);
            }
        }
    }
}

void AddRocks(World &w, std::uint64_t seed) {
    Rng rng(seed);
    btConvexHullShape *hulls[8];
    for (auto &h : hulls) {
        auto s = std::make_unique<btConvexHullShape>();
        btScalar r = rng.Range(btScalar(0.12), btScalar(0.18));
        btVector3 stretch(1, rng.Range(btScalar(0.6), btScalar(0.9)), rng.Range(btScalar(0.8), btScalar(1.0)));
        for (int i = 0; i < 20; ++i) {
            btVector3 p = rng.Unit() * (r * rng.Range(btScalar(0.7), btScalar(1.0)));
            s->addPoint(p * stretch, false);
        }
        s->recalcLocalAabb();
        s->optimizeConvexHull();
        h = w.Shape(std::move(s));
    }
    const btVector3 setCentre[4] = {{0.0f, 2.6f, 0.0f}, {0.15f, 3.6f, 0.1f}, {-0.15f, 4.6f, -0.1f}, {0.0f, 5.6f, 0.15f}};
    for (int set = 0; set < 4; ++set)
        for (int k = 0; k < 8; ++k) {
            btVector3 off(btScalar((k & 1) ? 0.225 : -0.225), btScalar((k & 2) ? 0.225 : -0.225),
                          btScalar((k & 4) ? 0.225 : -0.225));
            btQuaternion q(rng.Range(0, 2 * kPi), rng.Range(0, 2 * kPi), rng.Range(0, 2 * kPi));
            btRigidBody *b = w.Body(hulls[k], btScalar(3.0), At(setCentre[set] + off, q), kGroupItem, kMaskAll);
            b->setFriction(btScalar(0.7));
        }
}

// Thrown blocks: launched from the camera's side toward the dummy in a spread, most bounce off it or
// past it and settle on the ground around it.
void AddThrownBlocks(World &w, std::uint32_t seed) {
    Rng rng(seed);
    btCollisionShape *box = w.Shape(std::make_unique<btBoxShape>(btVector3(btScalar(0.15), btScalar(0.15), btScalar(0.15))));
    for (int i = 0; i < 20; ++i) {
        const btVector3 from(rng.Range(btScalar(-0.6), btScalar(0.6)), rng.Range(btScalar(1.2), btScalar(1.8)), btScalar(-3.0));
        const btVector3 aim(rng.Range(btScalar(-0.5), btScalar(0.5)), rng.Range(btScalar(0.6), btScalar(1.4)), 0);
        btRigidBody *b = w.Body(box, btScalar(0.8), At(from), kGroupItem, kMaskAll);
        b->setLinearVelocity((aim - from).normalized() * btScalar(19.0));
        b->setFriction(btScalar(0.6));
    }
}

void AddSleepingBlocks(World &w) {
    btCollisionShape *box = w.Shape(std::make_unique<btBoxShape>(btVector3(btScalar(0.15), btScalar(0.15), btScalar(0.15))));
    for (int i = 0; i < BareBulletScenario::kSleeperColumns; ++i)
        for (int k = 0; k < BareBulletScenario::kSleeperRows; ++k) {
            const btVector3 at(btScalar(-6.0 + 0.6 * i), btScalar(0.15), btScalar(1.5 + 0.6 * k));
            btRigidBody *b = w.Body(box, btScalar(0.8), At(at), kGroupItem, kMaskAll);
            b->setFriction(btScalar(0.6));
        }
}

// The crowd: blocks (0.3 m, 0.8 kg) on the ground in a square grid 0.6 m apart beside the ragdoll;
// every kCrowdAwakeEvery-th one may never sleep and is dropped from 0.2 m, the rest are set down and
// fall asleep after Bullet's 2 s.
void AddCrowd(World &w, int blocks) {
    btCollisionShape *box = w.Shape(std::make_unique<btBoxShape>(btVector3(btScalar(0.15), btScalar(0.15), btScalar(0.15))));
    const int columns = BareBulletScenario::CrowdColumns(blocks);
    for (int n = 0; n < blocks; ++n) {
        const bool awake = n % BareBulletScenario::kCrowdAwakeEvery == 0;
        const btVector3 at(btScalar(-0.3 * columns + 0.6 * (n % columns)), btScalar(awake ? 0.35 : 0.15),
                           btScalar(1.5 + 0.6 * (n / columns)));
        btRigidBody *b = w.Body(box, btScalar(0.8), At(at), kGroupItem, kMaskAll);
        b->setFriction(btScalar(0.6));
        if (awake) b->setActivationState(DISABLE_DEACTIVATION);
    }
}

}  // namespace

struct BareBulletScenario::State {
    World world;
    Ragdoll ragdoll;
    struct Segment {
        btVector3 from, to;
    };
    std::vector<Segment> rays;
    std::vector<Segment> sweeps;
    btSphereShape sweepSphere{btScalar(0.1)};
    long rayHits = 0, sweepHits = 0;
    btScalar t = 0;
};

BareBulletScenario::BareBulletScenario(Kind kind, Joints joints, int crowdBodies) : m_state(std::make_unique<State>()) {
    State &s = *m_state;
    AddGround(s.world);
    s.ragdoll.Build(s.world, joints != Joints::Mixed, joints == Joints::ConesAsSixDof);
    // The reference's order of creation: sticks, jelly, rocks.
    if (kind == Kind::Sticks || kind == Kind::Heavy) AddSticks(s.world, s.ragdoll, kStickCount, 1001);
    if (kind == Kind::Jelly || kind == Kind::Heavy) {
        AddJellyGrid(s.world, btVector3(0, btScalar(2.0), btScalar(-3.0)), btVector3(0, 1, 8), 11);
        AddJellyGrid(s.world, btVector3(btScalar(0.5), btScalar(2.4), btScalar(-5.5)), btVector3(0, 1, 8), 12);
    }
    if (kind == Kind::Rocks || kind == Kind::Heavy) AddRocks(s.world, 2002);
    if (kind == Kind::Crowd) AddCrowd(s.world, std::max(0, crowdBodies - kPartCount));
    if (kind == Kind::Items) AddThrownBlocks(s.world, 4004);
    if (kind == Kind::Sleepers) AddSleepingBlocks(s.world);
    if (kind == Kind::Raycasts) {
        Rng rng(3003);
        for (int i = 0; i < 1000; ++i) {
            btVector3 from(rng.Range(-1, 1), rng.Range(0, 2), rng.Range(-1, 1));
            s.rays.push_back({from, from + rng.Unit() * btScalar(0.3)});
        }
        for (int i = 0; i < 10; ++i) {
            btVector3 from(rng.Range(btScalar(-0.4), btScalar(0.4)), 3, rng.Range(btScalar(-0.4), btScalar(0.4)));
            btVector3 to(rng.Range(btScalar(-0.4), btScalar(0.4)), btScalar(-0.2), rng.Range(btScalar(-0.4), btScalar(0.4)));
            s.sweeps.push_back({from, to});
        }
    }
}

BareBulletScenario::~BareBulletScenario() = default;

void BareBulletScenario::Step() {
    State &s = *m_state;
    s.ragdoll.Drive(s.t);
    s.world.dyn.stepSimulation(kDt, 1, kDt);
    for (const auto &r : s.rays) {
        btCollisionWorld::ClosestRayResultCallback cb(r.from, r.to);
        s.world.dyn.rayTest(r.from, r.to, cb);
        if (cb.hasHit()) ++s.rayHits;
    }
    for (const auto &w : s.sweeps) {
        btCollisionWorld::ClosestConvexResultCallback cb(w.from, w.to);
        s.world.dyn.convexSweepTest(&s.sweepSphere, At(w.from), At(w.to), cb);
        if (cb.hasHit()) ++s.sweepHits;
    }
    s.t += kDt;
}

int BareBulletScenario::bodyCount() const { return m_state->world.dyn.getNumCollisionObjects(); }
int BareBulletScenario::constraintCount() const { return m_state->world.dyn.getNumConstraints(); }

int BareBulletScenario::contactPointCount() const {
    int n = 0;
    btDispatcher *d = const_cast<btDiscreteDynamicsWorld &>(m_state->world.dyn).getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) n += d->getManifoldByIndexInternal(i)->getNumContacts();
    return n;
}

int BareBulletScenario::awakeBodyCount() const {
    int n = 0;
    const btDiscreteDynamicsWorld &w = m_state->world.dyn;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        const btCollisionObject *o = w.getCollisionObjectArray()[i];
        if (!o->isStaticObject() && o->isActive()) ++n;
    }
    return n;
}

float BareBulletScenario::headHeight() const { return m_state->ragdoll.HeadHeight(); }
long BareBulletScenario::rayHits() const { return m_state->rayHits; }
long BareBulletScenario::sweepHits() const { return m_state->sweepHits; }

}  // namespace arena
