#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;
struct btJointFeedback;

namespace arena {

class PhysicsWorld;
class RigidBody;
template <class T>
class TypeInfo;

/// Holds the body on its object to another body (or to the world). The constraint exists while both
/// bodies are simulated; its rest pose is the bodies' poses when it was first made. A joint whose
/// force (or torque about the anchor) exceeds its break limit is removed after the step: its object hears
/// SendMessage("OnJointBreak", float force) once (the force or torque that broke it) and the component is
/// destroyed. A joint whose connected body goes away lets go and does not grab the world instead
/// (disable and enable it to hold it to the world).
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Ref<RigidBody> connectedBody;          // empty: held to the world
    float breakForce = Mathf::Infinity;    // N
    float breakTorque = Mathf::Infinity;   // N·m
    bool enableCollision = false;          // whether the two bodies still collide with each other

    /// What the joint did to its own body in the last step (world space): N, and N·m about the anchor.
    /// Zero while the joint is not simulated.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;
    bool broken() const { return m_broken; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<Joint> &t);

protected:
    /// The anchor in the own object's local space, and the joint axes relative to the own object.
    virtual Vector3 LocalAnchor() const { return Vector3::zero; }
    virtual Quaternion LocalAxes() const { return Quaternion::identity; }
    /// Where the connected side's anchor is: local to the connected body's object (world space when
    /// there is none); `automatic` = where the own anchor is when the joint is made.
    virtual bool AutomaticConnectedAnchor() const { return true; }
    virtual Vector3 ConnectedAnchor() const { return Vector3::zero; }

    /// The Bullet constraint between `connected` (Bullet's body A) and `own` (body B), with the joint
    /// frame given in each body's centre-of-mass frame.
    virtual btTypedConstraint *CreateConstraint(btRigidBody &connected, btRigidBody &own, const btTransform &inConnected,
                                                const btTransform &inOwn) = 0;
    /// Brings limits, motors and drive targets up to date before a step (they may change any time).
    virtual void ApplySettings(btTypedConstraint &) {}
    /// Forgets what ApplySettings last gave a constraint, so a new one gets everything.
    virtual void ResetAppliedSettings() {}

    btTypedConstraint *constraint() const { return m_constraint; }

private:
    friend class PhysicsWorld;

    /// The force and the torque about the anchor the solver applied to the own body in the last step.
    void Measure(Vector3 &force, Vector3 &torque) const;

    PhysicsWorld *m_world = nullptr;
    btTypedConstraint *m_constraint = nullptr;    // owned by the world
    std::unique_ptr<btJointFeedback> m_feedback;  // what the solver applied in the last step
    RigidBody *m_builtOwn = nullptr;              // the bodies the constraint joins
    RigidBody *m_builtConnected = nullptr;
    // The joint frame in each side's object frame (unscaled), fixed when the joint is first made.
    Vector3 m_ownFramePosition;
    Quaternion m_ownFrameRotation;
    Vector3 m_connectedFramePosition;
    Quaternion m_connectedFrameRotation;
    RigidBody *m_framesConnected = nullptr;       // the connected body the frames were taken against
    bool m_framesKnown = false;
    bool m_hadConnectedBody = false;              // made against a body that has since gone: stays apart
    bool m_broken = false;
    float m_breakMeasure = 0.0f;
    int m_worldIndex = -1;
};

}  // namespace arena
