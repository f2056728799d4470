#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/TransformWatch.h"

#include <cstdint>
#include <vector>

class btRigidBody;
class btCollisionShape;

namespace arena {

class Collider;
class Joint;
class PhysicsWorld;
template <class T>
class TypeInfo;

/// How AddForce and AddTorque change a body's motion.
enum class ForceMode {
    Force,           // N, over the next step: Δv = F·0.02 / m
    Impulse,         // N·s, at once: Δv = J / m
    VelocityChange,  // m/s, at once, whatever the mass
    Acceleration,    // m/s², over the next step, whatever the mass: Δv = a·0.02
};

/// A body the physics world moves; its shape is the colliders on its object and on children without
/// a body of their own. Dynamic bodies write their pose into the transform after every step; moving the
/// transform from code teleports them. Angular quantities are in radians (per second), as physics uses them.
class RigidBody : public Component {
public:
    float mass = 1.0f;            // kg; <= 0 is a scene fault
    float drag = 0.0f;            // 1/s: velocity decays as e^(-drag·t)
    float angularDrag = 0.05f;    // 1/s: spin decays as e^(-angularDrag·t)
    bool useGravity = true;
    bool isKinematic = false;     // follows its transform and pushes others; forces do nothing
    bool freezeRotation = false;  // the solver never turns it (characters)
    bool allowSleep = true;       // false: never deactivates (active ragdolls)

    // Motion, world space.
    Vector3 velocity() const;                      // m/s
    void SetVelocity(const Vector3 &v);
    Vector3 angularVelocity() const;               // rad/s
    void SetAngularVelocity(const Vector3 &w);
    /// Velocity of the body's material at a world point (m/s).
    Vector3 GetPointVelocity(const Vector3 &worldPoint) const;

    /// Local centre of mass; automatic (the colliders' volume centroid) until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3 &local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Forces: Force and Acceleration collect until the next step, Impulse and VelocityChange act at once.
    void AddForce(const Vector3 &force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3 &localForce, ForceMode mode = ForceMode::Force);
    /// Torque in world axes (N·m for Force).
    void AddTorque(const Vector3 &torque, ForceMode mode = ForceMode::Force);
    /// Torque about the body's own axes.
    void AddRelativeTorque(const Vector3 &localTorque, ForceMode mode = ForceMode::Force);
    /// A force through a world point: also turns the body about its centre of mass. The mass-independent
    /// modes act there as the matching mass-dependent mode scaled by the mass.
    void AddForceAtPosition(const Vector3 &force, const Vector3 &worldPoint, ForceMode mode = ForceMode::Force);
    /// A push away from `centre` (lowered by `upwardsModifier` metres so bodies also lift), fading
    /// linearly to nothing at `radius` from the centre (radius 0: no fade); acts at the centre of mass.
    void AddExplosionForce(float force, const Vector3 &centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Where the body goes in the next step: kinematic bodies sweep there (pushing what is in the way),
    /// dynamic ones are put there.
    void MovePosition(const Vector3 &position);
    void MoveRotation(const Quaternion &rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<RigidBody> &t);

private:
    friend class PhysicsWorld;
    friend class BodyBuilder;
    friend class BodySync;
    friend class PhysicsQueries;
    friend class ContactReporter;
    friend class Joint;

    /// Whether `v` may reach the world as a velocity, force or point; logs the refusal once when not.
    bool Admit(const Vector3 &v, const char *what) const;
    /// Mass the solver sees: 0 for kinematic bodies; never 0 for dynamic ones (Bullet would pin them).
    float SimulatedMass() const { return isKinematic ? 0.0f : (mass > 1e-4f ? mass : 1e-4f); }

    btRigidBody *m_body = nullptr;           // created and freed by the world
    btCollisionShape *m_compound = nullptr;  // own compound (freed by the world); null when one collider is the shape
    PhysicsWorld *m_world = nullptr;         // set while registered
    // Switched off, the body keeps its Bullet body out of the world and takes it again when switched on:
    // pooled objects go off and on without building anything.
    btRigidBody *m_spare = nullptr;
    PhysicsWorld *m_spareWorld = nullptr;    // the world that keeps the spare
    std::vector<Collider *> m_colliders;     // attached solid colliders
    std::vector<Collider *> m_children;      // those with a shape, in compound child order
    std::vector<Collider *> m_triggers;      // attached triggers (each has its own collision object)
    TransformWatch m_watch;                  // the chain up to the root, as last written or read
    unsigned m_stepChange = 0;               // what m_watch found changed as the coming step began
    Vector3 m_comOffset;                     // centre of mass in the object's frame, world units
    Vector3 m_customCom;                     // local, when set
    bool m_hasCustomCom = false;
    Vector3 m_velocity;                      // kept while not simulated
    Vector3 m_angularVelocity;
    Vector3 m_force;                         // collected for the next step
    Vector3 m_torque;
    Vector3 m_acceleration;
    Vector3 m_angularAcceleration;
    Vector3 m_stepStartVelocity;             // before the last step's solver (collision reports)
    Vector3 m_soundPosition;                 // last pose (centre-of-mass frame) without NaN or runaway speed
    Quaternion m_soundRotation;
    Vector3 m_movePosition;
    Quaternion m_moveRotation;
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    // Settings as last given to the solver; compared every step so plain field writes take effect.
    float m_appliedMass = -1.0f;
    float m_appliedDrag = -1.0f;
    float m_appliedAngularDrag = -1.0f;
    bool m_appliedGravity = false;
    bool m_appliedKinematic = false;
    bool m_appliedFreeze = false;
    bool m_appliedAllowSleep = false;
    bool m_shapeDirty = true;
    int m_worldIndex = -1;
    int m_depth = 0;                         // parents above it, so parents are written back first
    std::uint32_t m_id = 0;                  // the world's id for contact pairs
};

}  // namespace arena
