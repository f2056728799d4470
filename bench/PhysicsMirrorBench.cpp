// The bare-Bullet reference scenarios (shared/bench/bare_bullet: ragdoll, sticks, jelly, rocks, heavy,
// raycasts) rebuilt
// through the engine's physics layer (Scene, RigidBody, colliders, joints, queries) and stepped in the same
// run as the bare worlds, step by step in turn. Counters: µs per 0.02 s step (median) of ours and of bare
// Bullet (the reference's cone-twist ragdoll, its all-6-DoF variant, and one with the joint kinds our
// components make), the ratios, and what each scene holds (contacts, awake bodies, head height, hit
// rates), so a mirror that lost its situation (a fallen ragdoll, missing contacts) stops with an error
// instead of a flattering figure. The benchmark's own time column is ours per step (manual time).
// PhysicsScaling/N holds N dynamic bodies (the ragdoll and blocks, a quarter of the blocks awake) against
// the same bodies in bare Bullet, to show how the layer's cost grows with the number of bodies.
#include "AllocCounter.h"
#include "FrameTimes.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/geometry/Mesh.h"
#include "BareBulletScenario.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/LayerCollision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr int kWarmupSteps = 25;   // as the reference program
constexpr int kTimedSteps = 500;   // 10 s of simulated time
constexpr int kBlockSteps = 25;    // steps one world takes in a row (0.5 s simulated, a few ms)
constexpr double kGoalRatio = 1.2;
constexpr double kLimitRatio = 1.5;
constexpr float kDt = 0.02f;
constexpr float kPi = 3.14159265358979f;
// The reference's collision groups as layers: items stay on the default layer and meet everything.
constexpr int kGroundLayer = 11, kRagdollLayer = 8, kStickLayer = 9, kItemLayer = 0;

// ---- the reference scenario tables (shared/bench/bare_bullet/bare_bullet.cpp) ----------------------

// splitmix64 with the reference's seeds, so every jitter, rock and ray is the same.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Uni() { return float(double(Next() >> 40) * (1.0 / 16777216.0)); }
    float Range(float a, float b) { return a + (b - a) * Uni(); }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    Vector3 Unit() {
        for (;;) {
            Vector3 v(Range(-1, 1), Range(-1, 1), Range(-1, 1));
            const float l2 = v.sqrMagnitude();
            if (l2 > 1e-4f && l2 <= 1) return v / std::sqrt(l2);
        }
    }
};

// Bullet's btQuaternion(yaw about y, pitch about x, roll about z).
Quaternion YawPitchRoll(float yaw, float pitch, float roll) {
    const float cy = std::cos(yaw * 0.5f), sy = std::sin(yaw * 0.5f);
    const float cp = std::cos(pitch * 0.5f), sp = std::sin(pitch * 0.5f);
    const float cr = std::cos(roll * 0.5f), sr = std::sin(roll * 0.5f);
    // Components are in x, y, z, w order. With yaw alone, cp and cr are 1 and sp and sr are 0,
    // which leaves (0, sy, 0, cy), a turn about y.
    return {cr * sp * cy + sr * cp * sy, cr * cp * sy - sr * sp * cy, sr * cp * cy - cr * sp * sy,
            cr * cp * cy + sr * sp * sy};
}

// Bullet's shortestArcQuat(from, to) for unit vectors that are not opposite, to the same rounding.
Quaternion ShortestArc(const Vector3 &from, const Vector3 &to) {
    const Vector3 c = Vector3::Cross(from, to);
    const float s = std::sqrt((1.0f + Vector3::Dot(from, to)) * 2.0f);
    const float rs = 1.0f / s;
    return {c.x * rs, c.y * rs, c.z * rs, s * 0.5f};
}

// These values index both kParts and MirrorRagdoll::part, so the rows of kParts must stay in this
// order.
enum Part { kHips, kSpine, kHead, kUpperArmL, kLowerArmL, kUpperArmR, kLowerArmR,
            kUpperLegL, kLowerLegL, kUpperLegR, kLowerLegR, kFootL, kFootR, kPartCount };

struct PartDef {
    const char *name;
    bool capsule;
    Vector3 size;  // capsule: (radius, cylinder height, 0); box: half extents
    Vector3 pos;
    float mass;
    float radius;   // surface distance from the long axis, where sticks go in
    float halfLen;  // half length along the long axis (z for the feet, y for the rest)
};

const PartDef kParts[kPartCount] = {
    {"hips", false, {0.16f, 0.08f, 0.10f}, {0.00f, 1.00f, 0.00f}, 10.0f, 0.10f, 0.08f},
    {"spine", false, {0.17f, 0.20f, 0.10f}, {0.00f, 1.30f, 0.00f}, 15.0f, 0.10f, 0.20f},
    {"head", true, {0.10f, 0.06f, 0.00f}, {0.00f, 1.67f, 0.00f}, 5.0f, 0.10f, 0.13f},
    {"upperarm_l", true, {0.05f, 0.20f, 0.00f}, {-0.25f, 1.30f, 0.00f}, 2.5f, 0.05f, 0.15f},
    {"lowerarm_l", true, {0.045f, 0.19f, 0.00f}, {-0.25f, 0.99f, 0.00f}, 1.5f, 0.045f, 0.14f},
    {"upperarm_r", true, {0.05f, 0.20f, 0.00f}, {0.25f, 1.30f, 0.00f}, 2.5f, 0.05f, 0.15f},
    {"lowerarm_r", true, {0.045f, 0.19f, 0.00f}, {0.25f, 0.99f, 0.00f}, 1.5f, 0.045f, 0.14f},
    {"upperleg_l", true, {0.07f, 0.28f, 0.00f}, {-0.10f, 0.72f, 0.00f}, 8.0f, 0.07f, 0.21f},
    {"lowerleg_l", true, {0.06f, 0.30f, 0.00f}, {-0.10f, 0.29f, 0.00f}, 4.0f, 0.06f, 0.21f},
    {"upperleg_r", true, {0.07f, 0.28f, 0.00f}, {0.10f, 0.72f, 0.00f}, 8.0f, 0.07f, 0.21f},
    {"lowerleg_r", true, {0.06f, 0.30f, 0.00f}, {0.10f, 0.29f, 0.00f}, 4.0f, 0.06f, 0.21f},
    {"foot_l", false, {0.05f, 0.035f, 0.12f}, {-0.10f, 0.036f, 0.04f}, 1.5f, 0.035f, 0.10f},
    {"foot_r", false, {0.05f, 0.035f, 0.12f}, {0.10f, 0.036f, 0.04f}, 1.5f, 0.035f, 0.10f},
};

enum class JointKind { Cone, Hinge };

struct JointDef {
    Part parent, child;
    JointKind kind;
    Vector3 pivot;  // world, standing pose
    Vector3 twist;  // frame x (along the child bone)
    Vector3 hinge;  // frame z (hinge axis, swing axis of the pose)
    // For a cone both values are half angles: the spine's 0.4 and 0.6 allow a twist of about 23
    // degrees and a swing of about 34 degrees to either side.
    float lo, hi;   // hinge limits (rad); cone: twist span lo, swing span hi
    float maxTorque;
};

const Vector3 kUp(0, 1, 0), kDown(0, -1, 0), kLat(1, 0, 0), kLatNeg(-1, 0, 0);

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

// The slow idle animation the muscles follow (radians).
void PoseTarget(int j, float t, float &bend, float &twist) {
    // Half a cycle per second, or pi rad/s: sin(w * t) repeats every 2 s, and the spine's factor
    // of 0.6 stretches that to about 3.3 s.
    const float w = 2 * kPi * 0.5f;
    bend = 0;
    twist = 0;
    // j is the row in kJoints. Cones use bend and twist, while hinges read bend only.
    switch (j) {
        case 0: twist = 0.15f * std::sin(0.6f * w * t); break;
        case 1: twist = 0.3f * std::sin(0.4f * w * t); break;
        case 2: bend = 0.35f * std::sin(w * t); break;
        // The opposite sign of case 2 makes the arms swing in turn: at t = 0.5 one is at 0.35 and
        // the other at -0.35.
        case 4: bend = -0.35f * std::sin(w * t); break;
        // The elbows move between 0.1 and 0.7 rad, well inside their limits.
        case 3: case 5: bend = 0.4f + 0.3f * std::sin(w * t); break;
        case 6: bend = 0.08f * std::sin(w * t); break;
        case 8: bend = -0.08f * std::sin(w * t); break;
        case 7: case 9: bend = 0.1f + 0.05f * std::sin(w * t); break;
        // Rows 10 and 11, the ankles, keep a target of 0, so their motors hold the feet as in the
        // standing pose.
        default: break;
    }
}

// Bullet's damping d keeps (1 - d) of the velocity per second; our drag keeps e^(-drag).
float DragOf(float bulletDamping) { return -std::log(1.0f - bulletDamping); }

// ---- the mirror, through the engine ------------------------------------------------------------------

/// The ragdoll as game code builds and drives it: parts under one root, cone joints as configurable
/// joints with angular drives (muscle strength = the reference motor's torque), hinges with motors.
/// Muscles and balance run in FixedUpdate, before each step, as the reference's drive does.
class MirrorRagdoll : public Component {
public:
    // Pointers to components that live on scene objects. Build fills both arrays, and FixedUpdate
    // uses every entry without a check, so Build must run before the first tick.
    RigidBody *part[kPartCount] = {};
    Joint *joint[kJointCount] = {};
    float t = 0.0f;

    void Build(Scene &scene) {
        Transform &root = transform();
        for (int i = 0; i < kPartCount; ++i) {
            const PartDef &d = kParts[i];
            SceneObject &o = scene.CreateObject(d.name, &root);
            o.layer = kRagdollLayer;
            o.transform().SetLocalPosition(d.pos);
            Collider *c;
            if (d.capsule) {
                auto &cap = o.AddComponent<CapsuleCollider>();
                cap.radius = d.size.x;
                cap.height = d.size.y + 2.0f * d.size.x;  // ours is the whole length, caps included
                cap.direction = 1;
                c = &cap;
            } else {
                auto &box = o.AddComponent<BoxCollider>();
                box.size = d.size * 2.0f;
                c = &box;
            }
            c->friction = 0.8f;
            RigidBody &b = o.AddComponent<RigidBody>();
            b.mass = d.mass;
            b.drag = DragOf(0.05f);
            b.angularDrag = DragOf(0.85f);
            b.allowSleep = false;  // an active ragdoll never sleeps
            part[i] = &b;
        }
        for (int j = 0; j < kJointCount; ++j) {
            const JointDef &d = kJoints[j];
            SceneObject &child = part[d.child]->gameObject();
            const Vector3 anchor = d.pivot - kParts[d.child].pos;
            if (d.kind == JointKind::Hinge) {
                auto &h = child.AddComponent<HingeJoint>();
                h.connectedBody = part[d.parent];
                h.anchor = anchor;
                h.axis = d.hinge;
                h.useLimits = true;
                h.minLimit = d.lo * Mathf::Rad2Deg;
                h.maxLimit = d.hi * Mathf::Rad2Deg;
                h.useMotor = true;
                h.motorForce = d.maxTorque;
                joint[j] = &h;
            } else {
                auto &c = child.AddComponent<ConfigurableJoint>();
                c.connectedBody = part[d.parent];
                c.anchor = anchor;
                c.axis = d.twist;
                c.secondaryAxis = Vector3::Cross(d.hinge, d.twist);
                c.xMotion = c.yMotion = c.zMotion = JointMotion::Locked;
                c.angularXMotion = c.angularYMotion = c.angularZMotion = JointMotion::Limited;
                c.lowAngularXLimit = -d.lo * Mathf::Rad2Deg;
                c.highAngularXLimit = d.lo * Mathf::Rad2Deg;
                c.angularYLimit = c.angularZLimit = d.hi * Mathf::Rad2Deg;
                // A stiff muscle capped at the reference motor's torque, as its impulse-capped motor is.
                c.angularDriveSpring = d.maxTorque * 40.0f;
                c.angularDriveDamper = d.maxTorque * 2.0f;
                c.angularDriveMaxForce = d.maxTorque;
                joint[j] = &c;
            }
        }
    }

    // Sets the muscle targets for the current pose time, then adds the balancing velocities, and
    // only then advances the clock, so the first step uses t = 0.
    void FixedUpdate() override {
        for (int j = 0; j < kJointCount; ++j) {
            float bend, twist;
            PoseTarget(j, t, bend, twist);
            if (kJoints[j].kind == JointKind::Hinge) {
                // The cast is valid because Build adds a HingeJoint for exactly the rows of this
                // kind and a ConfigurableJoint for the others.
                auto *h = static_cast<HingeJoint *>(joint[j]);
                // Recomputed each step, this asks for a fifth of the remaining error per 0.02 s.
                // With a target of 23 degrees and the joint at 20, the speed is 30 degrees per
                // second.
                h->motorTargetVelocity = (bend * Mathf::Rad2Deg - h->angle()) / 0.1f;  // closes the error in 0.1 s
            } else {
                // The target is in the joint's frame as Build laid it out: x is the twist axis and
                // z the bend axis. The right-hand factor applies first, so the twist happens
                // before the bend.
                static_cast<ConfigurableJoint *>(joint[j])->targetRotation =
                    Quaternion::AngleAxis(bend * Mathf::Rad2Deg, Vector3::forward) *
                    Quaternion::AngleAxis(twist * Mathf::Rad2Deg, Vector3::right);
            }
        }
        // Balance: turn the whole ragdoll about the point between its feet so the hips' tilt closes in
        // about 0.25 s, at most 0.2 rad/s per step.
        const float kMaxDw = 0.2f;
        // The hips stand unrotated in the reference pose, so the inverse of their rotation is the
        // turn that brings them back upright.
        Quaternion q = Quaternion::Inverse(part[kHips]->transform().rotation());
        // q and -q are the same rotation; a non-negative w selects the shorter way round.
        // Otherwise a small tilt could be corrected by nearly a full turn.
        if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
        const Vector3 axis(q.x, q.y, q.z);
        const float s = axis.magnitude();
        Vector3 err;
        // s is the sine of half the angle, so this scales the axis to the full angle in radians. A
        // tilt of 0.2 gives s = 0.0998 and w = 0.995, hence a length of 0.2. Near zero there is no
        // axis to normalise, so the division is skipped.
        if (s > 1e-6f) err = axis * (2 * std::atan2(s, q.w) / s);
        // The wanted speed less the present one. With the hips at rest and 0.2 rad off, this is
        // 0.8 rad/s; halving makes it 0.4, and the cap brings it down to 0.2.
        Vector3 dw = err * 4.0f - part[kHips]->angularVelocity();
        // Only tilt is corrected; turning about the vertical is left to the physics.
        dw.y = 0;
        dw *= 0.5f;
        if (dw.magnitude() > kMaxDw) dw *= kMaxDw / dw.magnitude();
        const Vector3 pivot = (part[kFootL]->worldCenterOfMass() + part[kFootR]->worldCenterOfMass()) * 0.5f;
        // Each part gets the same change of spin plus the matching velocity about the pivot, as if
        // the ragdoll were one rigid body. Changing the spin alone would make the parts pull
        // against their joints.
        for (RigidBody *b : part) {
            b->SetAngularVelocity(b->angularVelocity() + dw);
            b->SetVelocity(b->velocity() + Vector3::Cross(dw, b->worldCenterOfMass() - pivot));
        }
        t += kDt;
    }

    float HeadHeight() const { return part[kHead]->worldCenterOfMass().y; }
};

// The layer is set before the body is added: the world reads it when it makes the body.
SceneObject &Body(Scene &scene, const std::string &name, const Vector3 &at, const Quaternion &rot, float mass,
                  int layer = kItemLayer) {
    SceneObject &o = scene.CreateObject(name);
    o.layer = layer;
    o.transform().SetPosition(at);
    o.transform().SetRotation(rot);
    RigidBody &b = o.AddComponent<RigidBody>();
    b.mass = mass;
    b.angularDrag = 0.0f;  // Bullet's bodies start undamped
    return o;
}

void AddJellyGrid(Scene &scene, const Vector3 &centre, const Vector3 &velocity, std::uint64_t seed, int &count) {
    // 96 boxes per grid. Spacing is 0.5 with a jitter of up to 0.1 either way, so boxes 0.4 wide
    // start between just touching and 0.2 apart.
    const int nx = 8, ny = 4, nz = 3;
    const float gap = 0.5f;
    Rng rng(seed);
    const Vector3 corner = centre - Vector3(nx * gap, ny * gap, nz * gap) * 0.5f;
    float z = corner.z;
    // The jitter is drawn in the loop headers, after each box, row and layer, the last ones
    // included. Moving it into the bodies would change the order of the draws and so the layout.
    for (int k = 0; k < nz; ++k, z += gap + rng.Range(-0.1f, 0.1f)) {
        float y = corner.y;
        for (int j = 0; j < ny; ++j, y += gap + rng.Range(-0.1f, 0.1f)) {
            float x = corner.x;
            for (int i = 0; i < nx; ++i, x += gap + rng.Range(-0.1f, 0.1f)) {
                // count runs on across calls, so the second grid's names continue at Jelly96.
                SceneObject &o = Body(scene, "Jelly" + std::to_string(count++), {x, y, z}, Quaternion::identity, 0.5f);
                auto &box = o.AddComponent<BoxCollider>();
                box.size = {0.4f, 0.4f, 0.4f};
                box.friction = 0.5f;  // Bullet's default
                o.GetComponent<RigidBody>()->SetVelocity(velocity);
            }
        }
    }
}

// The sticks meet only the ground and items, said once for their layer as scene data says it.
void AddSticks(Scene &scene, const MirrorRagdoll &ragdoll) {
    // Filled in while switched off, as a loaded scene's is: the rule takes effect when it is enabled.
    SceneObject &holder = scene.CreateObject("StickLayer");
    holder.SetActive(false);
    auto &rule = holder.AddComponent<LayerCollision>();
    rule.layer = kStickLayer;
    rule.collidesWith = {LayerMask::Of(kGroundLayer).value | LayerMask::Of(kItemLayer).value};
    holder.SetActive(true);
    Rng rng(1001);
    for (int i = 0; i < BareBulletScenario::kStickCount; ++i) {
        const int p = rng.Below(kPartCount);
        const PartDef &d = kParts[p];
        const float phi = rng.Range(0, 2 * kPi);
        Vector3 dir(std::cos(phi), rng.Range(0, 0.6f), std::sin(phi));
        dir = dir / dir.magnitude();
        const float along = rng.Range(-0.7f, 0.7f) * d.halfLen;
        const Vector3 alongV = (p == kFootL || p == kFootR) ? Vector3(0, 0, along) : Vector3(0, along, 0);
        const Vector3 at = d.pos + alongV + dir * (d.radius + 0.04f);
        SceneObject &o = Body(scene, "Stick" + std::to_string(i), at, ShortestArc(Vector3::forward, dir), 0.1f, kStickLayer);
        auto &box = o.AddComponent<BoxCollider>();
        box.size = {0.02f, 0.02f, 0.16f};
        box.friction = 0.5f;  // Bullet's default
        o.AddComponent<FixedJoint>().connectedBody = ragdoll.part[p];
    }
}

void AddCrowd(Scene &scene, int blocks) {
    const int columns = BareBulletScenario::CrowdColumns(blocks);
    for (int n = 0; n < blocks; ++n) {
        const bool awake = n % BareBulletScenario::kCrowdAwakeEvery == 0;
        const Vector3 at(-0.3f * float(columns) + 0.6f * float(n % columns), awake ? 0.35f : 0.15f,
                         1.5f + 0.6f * float(n / columns));
        SceneObject &o = Body(scene, "Block" + std::to_string(n), at, Quaternion::identity, 0.8f);
        auto &box = o.AddComponent<BoxCollider>();
        box.size = {0.3f, 0.3f, 0.3f};
        box.friction = 0.6f;
        o.GetComponent<RigidBody>()->allowSleep = !awake;
    }
}

void AddSleepingBlocks(Scene &scene) {
    int n = 0;
    for (int i = 0; i < BareBulletScenario::kSleeperColumns; ++i)
        for (int k = 0; k < BareBulletScenario::kSleeperRows; ++k) {
            SceneObject &o = Body(scene, "Sleeper" + std::to_string(n++), {-6.0f + 0.6f * i, 0.15f, 1.5f + 0.6f * k},
                                  Quaternion::identity, 0.8f);
            auto &box = o.AddComponent<BoxCollider>();
            box.size = {0.3f, 0.3f, 0.3f};
            box.friction = 0.6f;
        }
}

void AddRocks(Scene &scene) {
    Rng rng(2002);
    // Eight shapes serve all 32 rocks: rock k of every set uses hull k, and the shared handle
    // keeps its mesh alive.
    MeshHandle hulls[8];
    for (auto &h : hulls) {
        auto mesh = std::make_shared<Mesh>();
        const float r = rng.Range(0.12f, 0.18f);
        const Vector3 stretch(1, rng.Range(0.6f, 0.9f), rng.Range(0.8f, 1.0f));
        // Only points are stored, with no triangles. None lies further than r, at most 0.18, from
        // the centre, because the stretch never exceeds 1.
        for (int i = 0; i < 20; ++i) {
            const Vector3 p = rng.Unit() * (r * rng.Range(0.7f, 1.0f));
            mesh->vertices.push_back(Vector3::Scale(p, stretch));
        }
        h = mesh;
    }
    // The sets are stacked about 1 m apart, the lowest already above the head, so they reach the
    // ragdoll one after another.
    const Vector3 setCentre[4] = {{0.0f, 2.6f, 0.0f}, {0.15f, 3.6f, 0.1f}, {-0.15f, 4.6f, -0.1f}, {0.0f, 5.6f, 0.15f}};
    for (int set = 0; set < 4; ++set)
        for (int k = 0; k < 8; ++k) {
            // The bits of k select a corner of a cube: k = 5 is binary 101 and gives (+, -, +).
            // Corners are 0.45 apart and a rock is at most 0.36 across, so no two overlap at the
            // start, however they are turned.
            const Vector3 off((k & 1) ? 0.225f : -0.225f, (k & 2) ? 0.225f : -0.225f, (k & 4) ? 0.225f : -0.225f);
            const Quaternion q = YawPitchRoll(rng.Range(0, 2 * kPi), rng.Range(0, 2 * kPi), rng.Range(0, 2 * kPi));
            SceneObject &o = Body(scene, "Rock" + std::to_string(set * 8 + k), setCentre[set] + off, q, 3.0f);
            auto &c = o.AddComponent<MeshCollider>();
            c.mesh = hulls[k];
            c.friction = 0.7f;
        }
}

struct Segment {
    Vector3 from, to;
};

/// One scenario in both worlds.
struct Mirror {
    Scene scene;
    // Points into scene, which owns the component.
    MirrorRagdoll *ragdoll = nullptr;
    std::vector<Segment> rays, sweeps;
    std::vector<RaycastHit> sweepHits;
    // Running totals from the first step on, warm-up included; PhysicsMirror subtracts what it
    // read before the timed loop. A sweep counts once, however many things it hits.
    long rayHitCount = 0, sweepHitCount = 0;

    explicit Mirror(BareBulletScenario::Kind kind, int crowdBodies = 0) {
        using Kind = BareBulletScenario::Kind;
        SceneObject &ground = scene.CreateObject("Ground");
        ground.layer = kGroundLayer;
        ground.transform().SetPosition({0.0f, -1.0f, 0.0f});
        auto &g = ground.AddComponent<BoxCollider>();
        g.size = {100.0f, 2.0f, 100.0f};
        g.friction = 1.0f;
        ragdoll = &scene.CreateObject("Ragdoll").AddComponent<MirrorRagdoll>();
        ragdoll->Build(scene);
        int jelly = 0;
        if (kind == Kind::Sticks || kind == Kind::Heavy) AddSticks(scene, *ragdoll);
        if (kind == Kind::Jelly || kind == Kind::Heavy) {
            AddJellyGrid(scene, {0.0f, 2.0f, -3.0f}, {0.0f, 1.0f, 8.0f}, 11, jelly);
            AddJellyGrid(scene, {0.5f, 2.4f, -5.5f}, {0.0f, 1.0f, 8.0f}, 12, jelly);
        }
        if (kind == Kind::Rocks || kind == Kind::Heavy) AddRocks(scene);
        if (kind == Kind::Crowd) AddCrowd(scene, std::max(0, crowdBodies - kPartCount));
        if (kind == BareBulletScenario::Kind::Sleepers) AddSleepingBlocks(scene);
        if (kind == BareBulletScenario::Kind::Raycasts) {
            Rng rng(3003);
            for (int i = 0; i < 1000; ++i) {
                const Vector3 from(rng.Range(-1, 1), rng.Range(0, 2), rng.Range(-1, 1));
                rays.push_back({from, from + rng.Unit() * 0.3f});
            }
            for (int i = 0; i < 10; ++i) {
                const Vector3 from(rng.Range(-0.4f, 0.4f), 3, rng.Range(-0.4f, 0.4f));
                const Vector3 to(rng.Range(-0.4f, 0.4f), -0.2f, rng.Range(-0.4f, 0.4f));
                sweeps.push_back({from, to});
            }
            sweepHits.reserve(64);
        }
    }

    void Step() {
        scene.Tick(Scene::kFixedStep);  // exactly one fixed step: FixedUpdate (muscles), then physics
        PhysicsWorld &world = PhysicsWorld::Of(scene);
        RaycastHit hit;
        // The queries come after the tick, so they meet the poses the step has just produced, and
        // their cost is part of our time.
        for (const Segment &r : rays) {
            const Vector3 d = r.to - r.from;
            // The length limits the ray to its segment; a body beyond the 0.3 is no hit.
            if (world.Raycast(Ray(r.from, d), hit, d.magnitude())) ++rayHitCount;
        }
        for (const Segment &s : sweeps) {
            const Vector3 d = s.to - s.from;
            world.SphereCastAll(Ray(s.from, d), 0.1f, d.magnitude(), LayerMask::DefaultRaycastLayers(), sweepHits);
            if (!sweepHits.empty()) ++sweepHitCount;
        }
    }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

/// Steps `ours` and the bare worlds in turn (the joint variants only when given), times each step, puts the
/// figures on the benchmark and stops with an error when the two scenes do not hold the same situation.
void RunMirror(benchmark::State &state, BareBulletScenario::Kind kind, Mirror &ours, BareBulletScenario &bare,
               BareBulletScenario *bare6, BareBulletScenario *like, int warmupSteps) {
    using clock = std::chrono::steady_clock;
    for (int i = 0; i < warmupSteps; ++i) ours.Step();
    for (BareBulletScenario *w : {&bare, bare6, like})
        for (int i = 0; w && i < warmupSteps; ++i) w->Step();
    PhysicsWorld &world = PhysicsWorld::Of(ours.scene);
    std::vector<double> oursUs, bareUs, bare6Us, likeUs;
    for (auto *v : {&oursUs, &bareUs, &bare6Us, &likeUs}) v->reserve(kTimedSteps);
    long oursContacts = 0, bareContacts = 0, oursAwake = 0, bareAwake = 0;
    const long raysBefore = ours.rayHitCount, sweepsBefore = ours.sweepHitCount;
    const long bareRaysBefore = bare.rayHits(), bareSweepsBefore = bare.sweepHits();
    std::uint64_t allocations = 0;

    // Each world takes kBlockSteps steps in a row before the next one has its turn. Stepped in turn one step
    // each, the four worlds' data no longer fit the core's cache together and every step began cold: the
    // bare worlds then ran 5-12 % slower than the stand-alone reference program, ours alike.
    const auto bareBlock = [&](int steps) {
        for (BareBulletScenario *w : {&bare, bare6, like}) {
            if (!w) continue;
            std::vector<double> &us = w == &bare ? bareUs : w == bare6 ? bare6Us : likeUs;
            for (int k = 0; k < steps; ++k) {
                const auto t0 = clock::now();
                w->Step();
                us.push_back(Seconds(t0, clock::now()) * 1e6);
                if (w != &bare) continue;
                bareContacts += bare.contactPointCount();
                bareAwake += bare.awakeBodyCount();
            }
        }
    };
    int inBlock = 0;
    for (auto _ : state) {
        AllocCounter allocs;
        const auto t0 = clock::now();
        ours.Step();
        const auto t1 = clock::now();
        allocations += allocs.Allocations();
        state.SetIterationTime(Seconds(t0, t1));
        oursUs.push_back(Seconds(t0, t1) * 1e6);
        oursContacts += world.contactPointCount();
        oursAwake += world.awakeBodyCount();
        if (++inBlock == kBlockSteps) {
            bareBlock(inBlock);
            inBlock = 0;
        }
    }
    if (inBlock > 0) bareBlock(inBlock);
    const double steps = static_cast<double>(state.iterations());
    const double ours_us = MedianOf(oursUs), bare_us = MedianOf(bareUs), bare6_us = MedianOf(bare6Us), like_us = MedianOf(likeUs);
    // ratio: against the reference as it is (cone-twist joints); ratio_like: against bare Bullet with the
    // joint kinds the mirror's components make (6-DoF cones, hinges), i.e. the layer's own overhead.
    state.counters["ours_us"] = ours_us;
    state.counters["bare_us"] = bare_us;
    state.counters["ratio"] = ours_us / bare_us;
    if (like) {
        state.counters["bare_like_us"] = like_us;
        state.counters["ratio_like"] = ours_us / like_us;
    }
    if (bare6) {
        state.counters["bare_6dof_us"] = bare6_us;
        state.counters["ratio_6dof"] = ours_us / bare6_us;
    }
    state.counters["goal_ratio"] = kGoalRatio;
    state.counters["limit_ratio"] = kLimitRatio;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.counters["bodies"] = world.bodyCount() + world.staticCount();
    state.counters["bare_bodies"] = bare.bodyCount();
    state.counters["joints"] = world.jointCount();
    state.counters["bare_joints"] = bare.constraintCount();
    const double contacts = static_cast<double>(oursContacts) / steps, bContacts = static_cast<double>(bareContacts) / steps;
    const double awake = static_cast<double>(oursAwake) / steps, bAwake = static_cast<double>(bareAwake) / steps;
    state.counters["contacts"] = contacts;
    state.counters["bare_contacts"] = bContacts;
    state.counters["awake"] = awake;
    state.counters["bare_awake"] = bAwake;
    state.counters["head_y"] = ours.ragdoll->HeadHeight();
    state.counters["bare_head_y"] = bare.headHeight();
    if (kind == BareBulletScenario::Kind::Raycasts) {
        state.counters["ray_hit_pct"] = 100.0 * static_cast<double>(ours.rayHitCount - raysBefore) / (steps * 1000.0);
        state.counters["bare_ray_hit_pct"] = 100.0 * static_cast<double>(bare.rayHits() - bareRaysBefore) / (steps * 1000.0);
        state.counters["sweep_hit_pct"] = 100.0 * static_cast<double>(ours.sweepHitCount - sweepsBefore) / (steps * 10.0);
        state.counters["bare_sweep_hit_pct"] =
            100.0 * static_cast<double>(bare.sweepHits() - bareSweepsBefore) / (steps * 10.0);
    }

    // The same situation or no figure: the ragdoll stands, the same bodies touch and stay awake.
    std::string wrong;
    if (world.bodyCount() + world.staticCount() != bare.bodyCount()) wrong += " body count differs;";
    if (world.jointCount() != bare.constraintCount()) wrong += " joint count differs;";
    if ((kind == BareBulletScenario::Kind::Sticks || kind == BareBulletScenario::Kind::Heavy) &&
        (!world.GetIgnoreLayerCollision(kStickLayer, kRagdollLayer) || !world.GetIgnoreLayerCollision(kStickLayer, kStickLayer) ||
         world.GetIgnoreLayerCollision(kStickLayer, kGroundLayer) || world.GetIgnoreLayerCollision(kStickLayer, kItemLayer)))
        wrong += " the sticks' layer does not meet just the ground and items;";
    if (std::fabs(ours.ragdoll->HeadHeight() - bare.headHeight()) > 0.1f) wrong += " the ragdoll does not stand as in bare Bullet;";
    const auto both = [](double a, double b) { return " (ours " + std::to_string(a) + ", bare " + std::to_string(b) + ");"; };
    if (std::fabs(contacts - bContacts) > 0.25 * bContacts + 2.0) wrong += " contact points differ" + both(contacts, bContacts);
    if (std::fabs(awake - bAwake) > 0.1 * bAwake + 1.0) wrong += " awake bodies differ" + both(awake, bAwake);
    if (!wrong.empty()) state.SkipWithError(("the mirror does not hold the reference's situation:" + wrong).c_str());
}

void PhysicsMirror(benchmark::State &state, BareBulletScenario::Kind kind) {
    Mirror ours(kind);
    BareBulletScenario bare(kind, BareBulletScenario::Joints::Mixed);
    BareBulletScenario bare6(kind, BareBulletScenario::Joints::SixDof);
    BareBulletScenario like(kind, BareBulletScenario::Joints::ConesAsSixDof);
    RunMirror(state, kind, ours, bare, &bare6, &like, kWarmupSteps);
}

// 3 s first, so the blocks that may sleep are asleep for the whole timed run (Bullet waits 2 s).
constexpr int kScalingWarmupSteps = 150;

void PhysicsScaling(benchmark::State &state) {
    const int bodies = static_cast<int>(state.range(0));
    Mirror ours(BareBulletScenario::Kind::Crowd, bodies);
    BareBulletScenario bare(BareBulletScenario::Kind::Crowd, BareBulletScenario::Joints::Mixed, bodies);
    RunMirror(state, BareBulletScenario::Kind::Crowd, ours, bare, nullptr, nullptr, kScalingWarmupSteps);
    PhysicsWorld &world = PhysicsWorld::Of(ours.scene);
    if (world.bodyCount() != bodies) state.SkipWithError("the crowd does not hold the bodies asked for");
}

BENCHMARK_CAPTURE(PhysicsMirror, ragdoll, BareBulletScenario::Kind::Ragdoll)
    ->Iterations(kTimedSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PhysicsMirror, jelly, BareBulletScenario::Kind::Jelly)
    ->Iterations(kTimedSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PhysicsMirror, rocks, BareBulletScenario::Kind::Rocks)
    ->Iterations(kTimedSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PhysicsMirror, raycasts, BareBulletScenario::Kind::Raycasts)
    ->Iterations(kTimedSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PhysicsMirror, sleepers, BareBulletScenario::Kind::Sleepers)
    ->Iterations(kTimedSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PhysicsMirror, sticks, BareBulletScenario::Kind::Sticks)
    ->Iterations(kTimedSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PhysicsMirror, heavy, BareBulletScenario::Kind::Heavy)
    ->Iterations(kTimedSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsScaling)->Arg(100)->Arg(500)->Arg(2000)
    ->Iterations(kTimedSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace arena
