#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/puppet/Muscle.h"

#include <span>
#include <string_view>
#include <vector>

namespace arena {

class PuppetBehaviour;
struct Collision;

/// Whether the puppet lives: a dead puppet is limp and never gets up until it is resurrected.
enum class PuppetState { Alive = 0, Dead = 1 };

inline std::span<const EnumEntry> EnumEntries(PuppetState *) {
    static const EnumEntry e[] = {{"Alive", 0}, {"Dead", 1}};
    return e;
}

/// The active ragdoll: rigid bodies (`muscles`) that follow an animated skeleton (`targetRoot`, the
/// CharacterModel) until something knocks them loose.
///
/// Drive (one physics step of h = 0.02 s, all before the step, muscles parents first):
/// - Pin: every body's centre of mass is pulled to its bone's by an implicit PD acceleration
///   a = [kp·(e − h·v) − kd·v] / (1 + kd·h + kp·h²),  kp = ω²·w, kd = 2ζω·√w   (e = target − position,
///   v = velocity − target velocity, ω = pinStrength, ζ = pinDamping, w = pin weight), added as a velocity
///   change a·h. The kp·h² term keeps any stiffness stable at one step; √w keeps a weakened pin from bouncing.
///   The pin also carries gravitySupport × w of the body's weight, so the legs sag less under the body.
/// - Muscle: each joint's child is turned toward the bone's rotation relative to the parent body at the
///   velocity level, ω_child ← ω_child + m·(ω_parent + g·e − ω_child)   (e = rotation error as a vector,
///   g = muscleGain, m = muscle weight). The joint keeps the pivots together within the step; giving the
///   child the matching linear velocity (a turn about the pivot) was tried and limit-cycles at one step.
/// - Weights: pin w = pinWeight · props.pinWeight · muscle.pinWeight; muscle m likewise (0 pin and
///   deadMuscleWeight when dead).
/// - Hits: an impulse speeds a body up along its direction to at most maxHitVelocity (its spin changes by at
///   most maxHitSpin); what is left goes to the parent muscle, and so on up to the root, where the rest is dropped.
/// - After the step: each joint's child is moved (position only, velocity kept) so its pivot is at most
///   jointSlack from the parent's; a body sunk floorResetDepth under the model lifts the ragdoll back;
///   then the bodies' poses are written onto the bones, so the mesh and whatever hangs on a bone follow
///   the physics. Before animation the bones get their animated pose back, and after it the new pose is
///   read as the next targets (then mapped again).
/// - Kinematic mode: the bodies are kinematic and sit exactly on their bones; the bones are left alone.
class Puppet : public Component {
public:
    enum class Mode { Active = 0, Kinematic = 1 };

    std::vector<Muscle> muscles;         // parents first; muscles[0] is the root (hips)
    Ref<Transform> targetRoot;           // the animated model (CharacterModel) holding the bones
    Mode mode = Mode::Active;
    PuppetState state = PuppetState::Alive;
    float pinWeight = 1.0f;              // 0..1, overall
    float muscleWeight = 1.0f;           // 0..1, overall
    float pinStrength = 15.0f;           // ω, 1/s
    float pinDamping = 1.0f;             // ζ; 1 = critical
    float gravitySupport = 0.3f;         // 0..1: share of each body's weight its pin carries (× pin weight)
    float muscleGain = 30.0f;            // g, 1/s; ≥ 40 limit-cycles at one step
    float maxMuscleSpeed = 15.0f;        // rad/s: the fastest turn the drive asks of a joint
    float deadMuscleWeight = 0.0f;       // 0..1: what is left of the muscles when dead
    float maxHitVelocity = 15.0f;        // m/s: fastest a hit sends one body along its direction
    float maxHitSpin = 25.0f;            // rad/s: most a hit changes one body's spin
    float jointSlack = 0.02f;            // m: joints further apart than this are pulled together after a step
    float floorResetDepth = 0.5f;        // m: a body this far under the model's feet is a body through the floor
    bool angularLimits = true;           // false: joints turn freely (spell animations)
    bool updateJointAnchors = false;     // true: joint pivots follow the animated skeleton's bone offsets

    /// Moves the whole ragdoll rigidly so the model stands at `position`, `rotation` (velocities turn along,
    /// nothing is flung); with `moveToTarget` the animated model moves there too.
    void Teleport(const Vector3 &position, const Quaternion &rotation, bool moveToTarget);
    void Kill() { state = PuppetState::Dead; }
    void Resurrect() { state = PuppetState::Alive; }
    bool isAlive() const { return state == PuppetState::Alive; }

    /// A hit on muscle `index`: `force` (N·s, world) through `position` (a point away from the muscle
    /// pushes through its centre), then every behaviour hears it (and unpins by `unpin`).
    void Hit(int index, float unpin, const Vector3 &force, const Vector3 &position);
    /// A new contact of muscle `index` (from its MuscleHitRelay).
    void OnMuscleCollision(int index, const Collision &collision);

    // What the puppet is doing, for behaviours, game code and checks.
    int muscleCount() const { return static_cast<int>(muscles.size()); }
    int FindMuscle(std::string_view name) const;
    /// Index of the parent muscle, -1 for the root or an unknown index.
    int ParentOf(int index) const;
    /// The body's centre of mass and where its bone wants it (world, m).
    Vector3 CenterOfMass(int index) const;
    Vector3 TargetCenterOfMass(int index) const;
    /// Distance of a muscle from its target (m).
    float TargetDistance(int index) const;
    /// Mean of the pin weights acting now (0..1).
    float MeanPinWeight() const;
    /// Fastest body's speed (m/s).
    float MaxSpeed() const;
    /// Velocity of the whole ragdoll's centre of mass (m/s): a twitching foot hardly moves it.
    Vector3 Velocity() const;
    /// Pin and muscle weight acting on `index` now (0..1).
    float EffectivePinWeight(int index) const;
    float EffectiveMuscleWeight(int index) const;
    /// Whether `body` is one of the puppet's muscles (or the model's carrier).
    bool IsOwnBody(const RigidBody *body) const;
    /// The behaviours listening now (each leaves the list when disabled or destroyed).
    std::vector<PuppetBehaviour *> behaviours() const;
    /// Whether muscle `index` is still driven: false once its body, bone or joint (or those of a muscle
    /// it hangs from) was destroyed; such a muscle is left to the physics and its bone to the animation.
    bool IsMuscleDriven(int index) const;
    /// Looks at the muscle list again (after code changed it); happens by itself on first use.
    void Rebuild();
    /// Puts the animated model at `position`, `rotation` with its carrier at rest; the bones' new pose
    /// counts as a jump, not a motion the pins should chase.
    void MoveTargetRoot(const Vector3 &position, const Quaternion &rotation);
    /// How many times the animated pose has been read (a behaviour waits for a fresh one after moving the model).
    int targetReads() const { return m_targetReads; }

    void OnCreate() override;
    void OnDisable() override;
    void OnEnable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    static void Describe(TypeInfo<Puppet> &t);

private:
    friend class PuppetBehaviour;
    friend class PuppetSystem;  // the only caller of the steps below

    // The puppet's steps in the frame, where no component hook runs (see PuppetSystem).
    void AfterPhysicsStep();
    void RestoreAnimatedPose();
    void AfterAnimation(float dt);

    // The parts are scene objects that game code may destroy at any time (a limb torn off mid-drag):
    // handles, checked before every pass over them, never pointers.
    struct Runtime {
        Ref<RigidBody> body;
        Ref<Transform> bodyTransform;
        Ref<Transform> bone;
        Ref<ConfigurableJoint> joint;
        bool hasJoint = false;
        bool lost = false;            // a part went: no longer driven, mapped or counted
        int parent = -1;
        float mass = 1.0f;
        Vector3 localCom;             // centre of mass in the body's frame
        Vector3 inverseInertia;       // principal, body axes
        float reach = 0.1f;           // m: how far the body's surface lies from its centre, roughly
        Vector3 anchor;               // the joint pivot in the body's frame
        Vector3 anchorInParent;       // the same pivot in the parent body's frame
        Quaternion boneRotationInBody;  // the bone's pose in the body's frame
        Vector3 bonePositionInBody;
        Vector3 targetPosition;       // body pose its bone asks for (world)
        Quaternion targetRotation;
        Quaternion targetLocalRotation;  // relative to the parent body's target
        Vector3 targetCom;
        Vector3 targetVelocity;       // of targetCom, m/s
        bool targetJumped = true;     // next read starts the velocity afresh
        Vector3 boneLocalPosition;    // the bone's animated local pose, as last read
        Quaternion boneLocalRotation;
        JointMotion limitX = JointMotion::Limited, limitY = JointMotion::Limited, limitZ = JointMotion::Limited;
    };

    bool EnsureReady();
    /// Marks muscles whose parts are gone; false when the puppet cannot go on (its root went) or the
    /// muscle list changed since it was built.
    bool CheckParts();
    void ReadTargets(float dt, bool measureVelocity);
    void Drive();
    void ProjectJoints();
    void CatchFallenThrough();
    void MapToBones();
    void PlaceOnTargets();
    void ApplyMode();
    void ApplyAngularLimits();
    void RefreshJointAnchors();
    void ApplyImpulse(int index, Vector3 impulse, const Vector3 &position);
    void IgnoreCarrierCollisions();
    void AddBehaviour(PuppetBehaviour &b);
    void RemoveBehaviour(PuppetBehaviour &b);
    Vector3 BodyCom(const Runtime &r) const;

    std::vector<Runtime> m_runtime;
    std::vector<Ref<PuppetBehaviour>> m_behaviours;
    Ref<RigidBody> m_carrier;             // the model's body, which must not collide with the muscles
    Mode m_appliedMode = Mode::Active;
    bool m_appliedLimits = true;
    bool m_ready = false;
    bool m_bonesMapped = false;           // the bones hold the physical pose, not the animated one
    bool m_teleportedKinematic = false;   // muscles made dynamic for one step to jump without sweeping
    bool m_registered = false;
    int m_targetReads = 0;
};

inline std::span<const EnumEntry> EnumEntries(Puppet::Mode *) {
    static const EnumEntry e[] = {{"Active", 0}, {"Kinematic", 1}};
    return e;
}

}  // namespace arena
