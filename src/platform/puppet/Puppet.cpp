#include "platform/puppet/Puppet.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/puppet/MuscleMath.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/puppet/PuppetSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace arena {

namespace {

constexpr float kStep = PhysicsWorld::kStep;
constexpr float kTargetJump = 25.0f;      // m/s: a target moving faster than this was moved, not animated
constexpr float kFloorLift = 0.2f;        // m above the model's feet a body through the floor is put back
constexpr float kPointSlack = 0.05f;      // m beyond a body's reach a hit point still counts as on it

// False for NaN as well as infinity. Drive uses it to drop a bad result, Hit to replace a bad
// vector with zero.
bool Finite(const Vector3 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Puppet::Describe(TypeInfo<Puppet> &t) {
    t.Field("muscles", &Puppet::muscles)
        .Field("targetRoot", &Puppet::targetRoot)
        .Field("mode", &Puppet::mode)
        .Field("state", &Puppet::state)
        .Field("pinWeight", &Puppet::pinWeight)
        .Field("muscleWeight", &Puppet::muscleWeight)
        .Field("pinStrength", &Puppet::pinStrength)
        .Field("pinDamping", &Puppet::pinDamping)
        .Field("gravitySupport", &Puppet::gravitySupport)
        .Field("muscleGain", &Puppet::muscleGain)
        .Field("maxMuscleSpeed", &Puppet::maxMuscleSpeed)
        .Field("deadMuscleWeight", &Puppet::deadMuscleWeight)
        .Field("maxHitVelocity", &Puppet::maxHitVelocity)
        .Field("maxHitSpin", &Puppet::maxHitSpin)
        .Field("jointSlack", &Puppet::jointSlack)
        .Field("floorResetDepth", &Puppet::floorResetDepth)
        .Field("angularLimits", &Puppet::angularLimits)
        .Field("updateJointAnchors", &Puppet::updateJointAnchors)
        .Method("Kill", &Puppet::Kill)
        .Method("Resurrect", &Puppet::Resurrect)
        .Check([](const Puppet &p, ValidateContext &ctx) {
            if (p.muscles.empty()) ctx.Fault("muscles", "a puppet needs at least one muscle (the hips first)");
            if (!p.targetRoot.Get()) ctx.Fault("targetRoot", "needs the animated model whose bones the muscles follow");
            // Muscle 0 is the root and needs no joint. Each later muscle must hang from an earlier
            // one: hips, spine, head passes, but a head listed before the spine it connects to is
            // reported, because Rebuild looks for parents at lower indices only.
            for (size_t i = 0; i < p.muscles.size(); ++i) {
                const Muscle &m = p.muscles[i];
                const std::string where = "muscle " + std::to_string(i) + " (" + m.name + ")";
                if (!m.rigidbody.Get()) ctx.Fault("muscles", where + " has no rigidbody");
                if (!m.target.Get()) ctx.Fault("muscles", where + " has no target bone");
                if (i == 0 || !m.joint.Get()) {
                    if (i > 0) ctx.Fault("muscles", where + " has no joint to its parent muscle");
                    continue;
                }
                const RigidBody *connected = m.joint->connectedBody.Get();
                bool found = false;
                for (size_t j = 0; j < i && !found; ++j) found = connected && p.muscles[j].rigidbody.Get() == connected;
                if (!found) ctx.Fault("muscles", where + ": its joint must connect to a muscle listed before it");
                if (m.joint->gameObject().GetComponent<RigidBody>() != m.rigidbody.Get())
                    ctx.Fault("muscles", where + ": its joint must sit on its rigidbody's object");
            }
            // The negated comparison also catches NaN, which a plain `<= 0` would let through.
            if (!(p.pinStrength > 0.0f)) ctx.Fault("pinStrength", "must be more than 0");
            if (!(p.muscleGain >= 0.0f)) ctx.Fault("muscleGain", "must be 0 or more");
            if (!(p.jointSlack >= 0.0f)) ctx.Fault("jointSlack", "must be 0 or more");
        });
}

// ---- life cycle -------------------------------------------------------------------------------------

void Puppet::OnCreate() {
    PuppetSystem::Of(scene());
    if (!muscles.empty()) Rebuild();
}

void Puppet::OnEnable() {
    PuppetSystem::Of(scene()).Add(*this);
    m_registered = true;
}

// The flag pairs one Remove with one Add, since OnDestroy comes through here as well, even after
// an earlier disable.
void Puppet::OnDisable() {
    if (m_registered) PuppetSystem::Of(scene()).Remove(*this);
    m_registered = false;
}

void Puppet::OnDestroy() { OnDisable(); }

void Puppet::AddBehaviour(PuppetBehaviour &b) {
    std::erase_if(m_behaviours, [](const Ref<PuppetBehaviour> &r) { return !r; });
    if (std::find(m_behaviours.begin(), m_behaviours.end(), &b) == m_behaviours.end()) m_behaviours.emplace_back(b);
}

void Puppet::RemoveBehaviour(PuppetBehaviour &b) {
    std::erase_if(m_behaviours, [&b](const Ref<PuppetBehaviour> &r) { return !r || r == &b; });
}

std::vector<PuppetBehaviour *> Puppet::behaviours() const {
    std::vector<PuppetBehaviour *> out;
    for (const Ref<PuppetBehaviour> &r : m_behaviours)
        if (PuppetBehaviour *b = r.Get()) out.push_back(b);
    return out;
}

bool Puppet::EnsureReady() {
    if (CheckParts()) return true;
    Rebuild();
    return m_ready;
}

bool Puppet::CheckParts() {
    if (!m_ready || m_runtime.size() != muscles.size()) return false;
    for (size_t i = 0; i < m_runtime.size(); ++i) {
        Runtime &r = m_runtime[i];
        if (r.lost) continue;
        const bool parentLost = r.parent >= 0 && m_runtime[static_cast<size_t>(r.parent)].lost;  // parents come first
        if (r.body && r.bodyTransform && r.bone && (!r.hasJoint || r.joint) && !parentLost) continue;
        r.lost = true;
        Log::WarningOnce(DescribeForLog() + "|lost|" + muscles[i].name,
                         DescribeForLog() + ": muscle " + muscles[i].name +
                             (parentLost ? " hangs from a muscle that is gone" : " lost its body, bone or joint") +
                             "; it is no longer driven");
    }
    if (m_runtime[0].lost) {
        // Without the hips there is nothing to hang the rest on: the puppet waits for a new muscle list.
        m_ready = false;
        m_bonesMapped = false;
        return false;
    }
    return true;
}

bool Puppet::IsMuscleDriven(int index) const {
    if (!m_ready || index < 0 || index >= static_cast<int>(m_runtime.size())) return false;
    const Runtime &r = m_runtime[static_cast<size_t>(index)];
    return !r.lost && r.body && r.bone;
}

void Puppet::Rebuild() {
    m_ready = false;
    m_runtime.assign(muscles.size(), Runtime{});
    if (muscles.empty()) return;
    for (size_t i = 0; i < muscles.size(); ++i) {
        const Muscle &m = muscles[i];
        Runtime &r = m_runtime[i];
        r.body = m.rigidbody.Get();
        r.bone = m.target.Get();
        if (!r.body || !r.bone) {
            Log::WarningOnce(DescribeForLog() + "|muscle" + std::to_string(i),
                             DescribeForLog() + ": muscle " + m.name + " needs a rigidbody and a target bone; the puppet waits");
            m_runtime.clear();
            return;
        }
        r.bodyTransform = r.body->transform();
        r.joint = m.joint.Get();
        r.hasJoint = r.joint.Get() != nullptr;
        if (r.hasJoint) {
            const RigidBody *connected = r.joint->connectedBody.Get();
            for (size_t j = 0; j < i; ++j)
                if (muscles[j].rigidbody.Get() == connected) r.parent = static_cast<int>(j);
            r.anchor = r.joint->anchor;
            r.limitX = r.joint->angularXMotion;
            r.limitY = r.joint->angularYMotion;
            r.limitZ = r.joint->angularZMotion;
        }
        r.mass = std::max(r.body->mass, 1e-3f);
        // The shape gives the centre and the inertia the hit caps work with (muscles are unscaled).
        SceneObject &o = r.body->gameObject();
        if (const auto *box = o.GetComponent<BoxCollider>()) {
            r.localCom = box->center;
            r.inverseInertia = MuscleMath::InverseInertiaBox(r.mass, box->size);
            r.reach = 0.5f * box->size.magnitude();
        } else if (const auto *capsule = o.GetComponent<CapsuleCollider>()) {
            r.localCom = capsule->center;
            r.inverseInertia = MuscleMath::InverseInertiaCapsule(r.mass, capsule->radius, capsule->height, capsule->direction);
            r.reach = std::max(0.5f * capsule->height, capsule->radius);
        } else if (const auto *sphere = o.GetComponent<SphereCollider>()) {
            r.localCom = sphere->center;
            r.inverseInertia = MuscleMath::InverseInertiaSphere(r.mass, sphere->radius);
            r.reach = sphere->radius;
        } else {
            r.inverseInertia = MuscleMath::InverseInertiaSphere(r.mass, 0.1f);
        }
        const Quaternion bodyRotation = r.bodyTransform->rotation();
        const Quaternion inverse = Quaternion::Inverse(bodyRotation);
        r.boneRotationInBody = (inverse * r.bone->rotation()).normalized();
        r.bonePositionInBody = inverse * (r.bone->position() - r.bodyTransform->position());
        r.boneLocalPosition = r.bone->localPosition();
        r.boneLocalRotation = r.bone->localRotation();
    }
    for (Runtime &r : m_runtime) {
        if (r.parent < 0) continue;
        const Transform &p = *m_runtime[static_cast<size_t>(r.parent)].bodyTransform;
        const Vector3 pivot = r.bodyTransform->position() + r.bodyTransform->rotation() * r.anchor;
        r.anchorInParent = Quaternion::Inverse(p.rotation()) * (pivot - p.position());
    }
    for (size_t i = 0; i < muscles.size(); ++i) {
        SceneObject &o = m_runtime[i].body->gameObject();
        MuscleHitRelay *relay = o.GetComponent<MuscleHitRelay>();
        if (!relay) relay = &o.AddComponent<MuscleHitRelay>();
        relay->puppet = this;
        relay->index = static_cast<int>(i);
    }
    m_carrier = targetRoot.Get() ? targetRoot->gameObject().GetComponent<RigidBody>() : nullptr;
    IgnoreCarrierCollisions();
    m_ready = true;
    ReadTargets(0.0f, false);
    // What the bodies and joints are now; the first step brings them to what the fields ask.
    m_appliedMode = m_runtime[0].body->isKinematic ? Mode::Kinematic : Mode::Active;
    m_appliedLimits = true;
}

void Puppet::IgnoreCarrierCollisions() {
    // The carrier stands where the body stands; a free joint per muscle is what keeps the two from colliding.
    if (!m_carrier) return;
    SceneObject &model = m_carrier->gameObject();
    const std::vector<ConfigurableJoint *> existing = model.GetComponents<ConfigurableJoint>();
    for (const Runtime &r : m_runtime) {
        bool present = false;
        for (const ConfigurableJoint *j : existing) present = present || j->connectedBody.Get() == r.body.Get();
        if (present) continue;
        ConfigurableJoint &j = model.AddComponent<ConfigurableJoint>();
        j.connectedBody = r.body;
        j.enableCollision = false;
    }
}

// ---- the frame ------------------------------------------------------------------------------------

void Puppet::FixedUpdate() {
    // The mode goes first because Drive skips kinematic bodies, and the anchors are refreshed
    // before the step so that ProjectJoints works with the current ones afterwards.
    if (!EnsureReady()) return;
    ApplyMode();
    ApplyAngularLimits();
    if (updateJointAnchors) RefreshJointAnchors();
    if (mode == Mode::Active) Drive();
}

void Puppet::AfterPhysicsStep() {
    if (!CheckParts()) return;
    if (m_teleportedKinematic) {
        for (Runtime &r : m_runtime)
            if (!r.lost) r.body->isKinematic = true;
        m_teleportedKinematic = false;
    }
    if (mode == Mode::Active && m_appliedMode == Mode::Active) {
        ProjectJoints();
        CatchFallenThrough();
        MapToBones();
    }
    for (size_t i = 0; i < m_behaviours.size(); ++i)
        if (PuppetBehaviour *b = m_behaviours[i].Get()) b->AfterPhysicsStep(kStep);
}

void Puppet::RestoreAnimatedPose() {
    if (!m_bonesMapped || !CheckParts()) return;
    for (const Runtime &r : m_runtime) {
        if (r.lost) continue;
        r.bone->SetLocalPosition(r.boneLocalPosition);
        r.bone->SetLocalRotation(r.boneLocalRotation);
    }
    m_bonesMapped = false;
}

void Puppet::AfterAnimation(float dt) {
    if (!EnsureReady()) return;
    ApplyMode();
    ReadTargets(dt, true);
    // Kinematic bodies follow the bones. In active mode it is the reverse: the fresh animation now
    // lives on in the targets, and the bones go back to showing the bodies.
    if (m_appliedMode == Mode::Kinematic) PlaceOnTargets();
    else MapToBones();
}

void Puppet::ReadTargets(float dt, bool measureVelocity) {
    ++m_targetReads;
    for (Runtime &r : m_runtime) {
        if (r.lost) continue;
        const Quaternion boneRotation = r.bone->rotation();
        const Vector3 bonePosition = r.bone->position();
        r.boneLocalPosition = r.bone->localPosition();
        r.boneLocalRotation = r.bone->localRotation();
        const Quaternion q = (boneRotation * Quaternion::Inverse(r.boneRotationInBody)).normalized();
        const Vector3 p = bonePosition - q * r.bonePositionInBody;
        const Vector3 com = p + q * r.localCom;
        Vector3 v;
        if (measureVelocity && !r.targetJumped && dt > 0.0f) {
            v = (com - r.targetCom) / dt;
            if (v.sqrMagnitude() > kTargetJump * kTargetJump) v = Vector3::zero;
        }
        r.targetJumped = false;
        r.targetPosition = p;
        r.targetRotation = q;
        r.targetCom = com;
        r.targetVelocity = v;
        r.targetLocalRotation =
            r.parent >= 0 ? (Quaternion::Inverse(m_runtime[static_cast<size_t>(r.parent)].targetRotation) * q).normalized() : q;
    }
}

void Puppet::Drive() {
    const float h = kStep;
    const bool dead = state == PuppetState::Dead;
    const Vector3 support = PhysicsWorld::Of(scene()).gravity() * (-Mathf::Clamp01(gravitySupport) * h);
    for (size_t i = 0; i < m_runtime.size(); ++i) {
        Runtime &r = m_runtime[i];
        if (r.lost) continue;
        RigidBody &body = *r.body;
        if (body.isKinematic) continue;
        Vector3 v = body.velocity();
        Vector3 w = body.angularVelocity();
        const Vector3 position = r.bodyTransform->position();
        const Quaternion rotation = r.bodyTransform->rotation();
        const Vector3 com = position + rotation * r.localCom;
        const float pin = dead ? 0.0f : EffectivePinWeight(static_cast<int>(i));
        const float muscle = EffectiveMuscleWeight(static_cast<int>(i));
        if (pin > 0.0f) {
            v += MuscleMath::PinAcceleration(r.targetCom - com, v - r.targetVelocity, pin, pinStrength, pinDamping, h) * h;
            if (body.useGravity) v += support * pin;
        }
        if (r.parent >= 0 && muscle > 0.0f) {
            const Runtime &p = m_runtime[static_cast<size_t>(r.parent)];
            const Quaternion desired = p.bodyTransform->rotation() * r.targetLocalRotation;
            Vector3 turn = MuscleMath::RotationError(rotation, desired) * muscleGain;
            turn = Vector3::ClampMagnitude(turn, maxMuscleSpeed);
            const Vector3 parentSpin = p.body->angularVelocity();  // already driven: parents go first
            const Vector3 dw = (parentSpin + turn - w) * muscle;
            w += dw;
        }
        if (Finite(v) && Finite(w)) {
            body.SetVelocity(v);
            body.SetAngularVelocity(w);
        }
    }
}

void Puppet::ProjectJoints() {
    for (Runtime &r : m_runtime) {
        if (r.parent < 0 || r.lost) continue;
        const Transform &p = *m_runtime[static_cast<size_t>(r.parent)].bodyTransform;
        const Vector3 parentPivot = p.position() + p.rotation() * r.anchorInParent;
        const Vector3 position = r.bodyTransform->position();
        const Vector3 gap = parentPivot - (position + r.bodyTransform->rotation() * r.anchor);
        const float d = gap.magnitude();
        if (d > jointSlack && std::isfinite(d)) r.bodyTransform->SetPosition(position + gap * (1.0f - jointSlack / d));
    }
}

void Puppet::CatchFallenThrough() {
    const Transform *model = targetRoot.Get();
    if (!model) return;
    const float floor = model->position().y;
    float lowest = std::numeric_limits<float>::infinity();
    for (const Runtime &r : m_runtime)
        if (!r.lost) lowest = std::min(lowest, BodyCom(r).y);
    if (!(lowest < floor - floorResetDepth)) return;
    const Vector3 lift(0.0f, floor + kFloorLift - lowest, 0.0f);
    for (Runtime &r : m_runtime) {
        if (r.lost) continue;
        r.bodyTransform->SetPosition(r.bodyTransform->position() + lift);
        r.body->SetVelocity(Vector3::zero);
        r.body->SetAngularVelocity(Vector3::zero);
    }
    Log::WarningOnce(DescribeForLog() + "|floor", DescribeForLog() +
                                                      ": a body went through the floor; the ragdoll was lifted back over it");
}

void Puppet::MapToBones() {
    for (size_t i = 0; i < m_runtime.size(); ++i) {
        const Runtime &r = m_runtime[i];
        if (r.lost) continue;
        const Quaternion q = r.bodyTransform->rotation();
        const Quaternion boneRotation = (q * r.boneRotationInBody).normalized();
        if (i == 0 || muscles[i].props.mapPosition)
            r.bone->SetPositionAndRotation(r.bodyTransform->position() + q * r.bonePositionInBody, boneRotation);
        else
            r.bone->SetRotation(boneRotation);
    }
    m_bonesMapped = true;
}

void Puppet::PlaceOnTargets() {
    for (const Runtime &r : m_runtime)
        if (!r.lost) r.bodyTransform->SetPositionAndRotation(r.targetPosition, r.targetRotation);
}

void Puppet::ApplyMode() {
    if (mode == m_appliedMode) return;
    const bool kinematic = mode == Mode::Kinematic;
    for (Runtime &r : m_runtime)
        if (!r.lost) r.body->isKinematic = kinematic;
    m_teleportedKinematic = false;
    m_appliedMode = mode;
    if (kinematic) {
        RestoreAnimatedPose();
        PlaceOnTargets();
    }
}

void Puppet::ApplyAngularLimits() {
    if (angularLimits == m_appliedLimits) return;
    for (Runtime &r : m_runtime) {
        if (r.lost || !r.joint) continue;
        r.joint->angularXMotion = angularLimits ? r.limitX : JointMotion::Free;
        r.joint->angularYMotion = angularLimits ? r.limitY : JointMotion::Free;
        r.joint->angularZMotion = angularLimits ? r.limitZ : JointMotion::Free;
    }
    m_appliedLimits = angularLimits;
}

void Puppet::RefreshJointAnchors() {
    for (Runtime &r : m_runtime) {
        if (r.parent < 0 || r.lost) continue;
        const Runtime &p = m_runtime[static_cast<size_t>(r.parent)];
        const Vector3 pivot = r.targetPosition + r.targetRotation * r.anchor;
        r.anchorInParent = Quaternion::Inverse(p.targetRotation) * (pivot - p.targetPosition);
        if (ConfigurableJoint *joint = r.joint.Get()) {
            joint->autoConfigureConnectedAnchor = false;
            joint->connectedAnchor = r.anchorInParent;  // takes effect whenever the joint is made again
        }
    }
}

// ---- operations -----------------------------------------------------------------------------------

void Puppet::Teleport(const Vector3 &position, const Quaternion &rotation, bool moveToTarget) {
    if (!EnsureReady()) return;
    Transform *model = targetRoot.Get();
    const Vector3 from = model ? model->position() : m_runtime[0].bodyTransform->position();
    const Quaternion fromRotation = model ? model->rotation() : Quaternion::identity;
    const Quaternion turn = (rotation.normalized() * Quaternion::Inverse(fromRotation)).normalized();
    auto moved = [&](const Vector3 &p) { return position + turn * (p - from); };
    for (Runtime &r : m_runtime) {
        if (r.lost) continue;
        const Vector3 v = r.body->velocity();
        const Vector3 w = r.body->angularVelocity();
        r.bodyTransform->SetPositionAndRotation(moved(r.bodyTransform->position()),
                                                (turn * r.bodyTransform->rotation()).normalized());
        if (r.body->isKinematic) {
            // A kinematic body sweeps to a new pose (and pushes what lies between); for one step it jumps instead.
            r.body->isKinematic = false;
            m_teleportedKinematic = true;
        } else {
            r.body->SetVelocity(turn * v);
            r.body->SetAngularVelocity(turn * w);
        }
        r.targetPosition = moved(r.targetPosition);
        r.targetRotation = (turn * r.targetRotation).normalized();
        r.targetCom = moved(r.targetCom);
        r.targetVelocity = turn * r.targetVelocity;
        r.targetJumped = true;
    }
    if (moveToTarget && model) {
        RestoreAnimatedPose();
        model->SetPositionAndRotation(position, rotation.normalized());
        if (RigidBody *carrier = m_carrier.Get()) carrier->SetVelocity(turn * carrier->velocity());
    }
    if (m_appliedMode == Mode::Active) MapToBones();
}

void Puppet::MoveTargetRoot(const Vector3 &position, const Quaternion &rotation) {
    Transform *model = targetRoot.Get();
    if (!model) return;
    RestoreAnimatedPose();
    model->SetPositionAndRotation(position, rotation.normalized());
    if (RigidBody *carrier = m_carrier.Get()) {
        carrier->SetVelocity(Vector3::zero);
        carrier->SetAngularVelocity(Vector3::zero);
    }
    for (Runtime &r : m_runtime) r.targetJumped = true;
}

void Puppet::Hit(int index, float unpin, const Vector3 &force, const Vector3 &position) {
    if (!EnsureReady()) return;
    if (index < 0 || index >= muscleCount()) {
        Log::WarningOnce(DescribeForLog() + "|hitindex", DescribeForLog() + ": a hit on muscle " + std::to_string(index) +
                                                              ", which it does not have, was ignored");
        return;
    }
    const MuscleHit hit{index, std::isfinite(unpin) ? unpin : 0.0f, Finite(force) ? force : Vector3::zero,
                        Finite(position) ? position : Vector3::zero};
    const Runtime &r = m_runtime[static_cast<size_t>(index)];
    if (m_appliedMode == Mode::Active && !r.lost && !r.body->isKinematic) ApplyImpulse(index, hit.force, hit.position);
    for (size_t i = 0; i < m_behaviours.size(); ++i)
        if (PuppetBehaviour *b = m_behaviours[i].Get()) b->OnMuscleHit(hit);
}

// Gives the struck body as much of the impulse as its speed cap allows and hands the rest to its
// parent, and so on up to the root. What the root cannot take is dropped.
void Puppet::ApplyImpulse(int index, Vector3 impulse, const Vector3 &position) {
    bool struck = true;
    for (int i = index; i >= 0 && impulse.sqrMagnitude() > 1e-12f; i = m_runtime[static_cast<size_t>(i)].parent) {
        Runtime &r = m_runtime[static_cast<size_t>(i)];
        // A body already flying the hit's way takes less, so hits in quick succession do not stack up.
        const float magnitude = impulse.magnitude();
        const float along = Vector3::Dot(r.body->velocity(), impulse / magnitude);
        // With a cap of 5 m/s and a mass of 2, a resting body takes 10 N·s; of a 15 N·s hit, 5 go
        // on to the parent. Already moving at 3 m/s along the hit, it takes 4. Moving against it
        // earns no extra.
        const float capacity = std::clamp(maxHitVelocity - along, 0.0f, maxHitVelocity) * r.mass;
        const Vector3 part = magnitude > capacity ? impulse * (capacity / magnitude) : impulse;
        r.body->AddForce(part, ForceMode::Impulse);
        const Vector3 lever = position - BodyCom(r);
        // Only the struck body is spun, and only if the point lies near enough to be on it; a
        // distant point would make a huge lever.
        if (struck && lever.magnitude() <= r.reach + kPointSlack) {
            Vector3 spin = Vector3::Cross(lever, part);
            const Vector3 dw = MuscleMath::SpinChange(r.bodyTransform->rotation(), r.inverseInertia, spin);
            const float turn = dw.magnitude();
            // Scales the torque, not the body's spin: a change of 20 rad/s under a cap of 10
            // halves it. Spin the body already has is not counted.
            if (turn > maxHitSpin) spin *= maxHitSpin / turn;
            r.body->AddTorque(spin, ForceMode::Impulse);
        }
        impulse -= part;
        struck = false;
    }
}

void Puppet::OnMuscleCollision(int index, const Collision &collision) {
    if (!EnsureReady() || index < 0 || index >= muscleCount()) return;
    if (IsOwnBody(collision.rigidbody)) return;
    float puppetMass = 0.0f;
    for (const Runtime &r : m_runtime)
        if (!r.lost) puppetMass += r.mass;
    // An impact moves the whole pinned body, so it is weighed against the puppet's mass, not the muscle's.
    const RigidBody *other = collision.rigidbody;
    const bool movable = other && !other->isKinematic;
    const float reduced = movable ? other->mass * puppetMass / (other->mass + puppetMass) : puppetMass;
    MuscleCollision c;
    c.muscleIndex = index;
    c.collision = &collision;
    c.other = collision.gameObject;
    c.otherBody = collision.rigidbody;
    c.relativeVelocity = collision.relativeVelocity;
    c.impulse = collision.relativeVelocity.magnitude() * reduced;
    for (size_t i = 0; i < m_behaviours.size(); ++i)
        if (PuppetBehaviour *b = m_behaviours[i].Get()) b->OnMuscleCollision(c);
}

// ---- what it is doing -----------------------------------------------------------------------------

int Puppet::FindMuscle(std::string_view name) const {
    // The first match wins when names repeat.
    for (size_t i = 0; i < muscles.size(); ++i)
        if (muscles[i].name == name) return static_cast<int>(i);
    return -1;
}

int Puppet::ParentOf(int index) const {
    if (index < 0 || index >= static_cast<int>(m_runtime.size())) return -1;
    return m_runtime[static_cast<size_t>(index)].parent;
}

Vector3 Puppet::BodyCom(const Runtime &r) const {
    return r.bodyTransform->position() + r.bodyTransform->rotation() * r.localCom;
}

Vector3 Puppet::CenterOfMass(int index) const {
    if (index < 0 || index >= static_cast<int>(m_runtime.size())) return Vector3::zero;
    const Runtime &r = m_runtime[static_cast<size_t>(index)];
    return r.bodyTransform ? BodyCom(r) : r.targetCom;  // a body that is gone stays where its bone wants it
}

Vector3 Puppet::TargetCenterOfMass(int index) const {
    if (index < 0 || index >= static_cast<int>(m_runtime.size())) return Vector3::zero;
    return m_runtime[static_cast<size_t>(index)].targetCom;
}

float Puppet::TargetDistance(int index) const {
    // An invalid index gives zero for both points and so a distance of 0, which looks the same as
    // a muscle exactly on its target.
    return Vector3::Distance(CenterOfMass(index), TargetCenterOfMass(index));
}

float Puppet::EffectivePinWeight(int index) const {
    if (index < 0 || index >= muscleCount() || state == PuppetState::Dead) return 0.0f;
    const Muscle &m = muscles[static_cast<size_t>(index)];
    // Three factors multiply: the puppet's weight, the designer's share and the muscle's current
    // weight. 1 × 0.8 × 0.5 gives 0.4, and a zero in one of them releases the pin.
    return Mathf::Clamp01(pinWeight * m.props.pinWeight * m.pinWeight);
}

float Puppet::EffectiveMuscleWeight(int index) const {
    if (index < 0 || index >= muscleCount()) return 0.0f;
    // Death replaces the product with one flat weight for all muscles, so a dead body can keep
    // some stiffness while its pin is gone.
    if (state == PuppetState::Dead) return Mathf::Clamp01(deadMuscleWeight);
    const Muscle &m = muscles[static_cast<size_t>(index)];
    return Mathf::Clamp01(muscleWeight * m.props.muscleWeight * m.muscleWeight);
}

float Puppet::MeanPinWeight() const {
    if (muscles.empty()) return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < muscleCount(); ++i) sum += EffectivePinWeight(i);
    return sum / static_cast<float>(muscles.size());
}

float Puppet::MaxSpeed() const {
    float fastest = 0.0f;
    for (const Runtime &r : m_runtime)
        if (const RigidBody *body = r.lost ? nullptr : r.body.Get()) fastest = std::max(fastest, body->velocity().magnitude());
    return fastest;
}

Vector3 Puppet::Velocity() const {
    Vector3 momentum;
    float mass = 0.0f;
    for (const Runtime &r : m_runtime) {
        const RigidBody *body = r.lost ? nullptr : r.body.Get();
        if (!body) continue;
        momentum += body->velocity() * r.mass;
        mass += r.mass;
    }
    return mass > 0.0f ? momentum / mass : Vector3::zero;
}

bool Puppet::IsOwnBody(const RigidBody *body) const {
    if (!body) return false;
    if (body == m_carrier.Get()) return true;
    for (const Runtime &r : m_runtime)
        if (r.body.Get() == body) return true;
    return false;
}

ARENA_DESCRIBED(Puppet)

}  // namespace arena
