#pragma once

#include "platform/core/LayerMask.h"
#include "platform/core/SceneSystem.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btTypedConstraint;

namespace arena {

class Collider;
class ContactReporter;
class LayerCollisionFilter;
class Joint;
class PhysicsQueries;
class RigidBody;
class Scene;
class SceneObject;

/// A scene's physics: one Bullet world stepped at a fixed 0.02 s (one internal step, no substeps),
/// gravity (0, -9.81, 0). Created on first use by the first body, collider or query (`Of`).
/// - Before each step, kinematic bodies take their transform's pose and dynamic bodies moved by code
///   are put where their transform is; after it, dynamic bodies write their pose into their transform.
/// - After the step (OnAfterFixedStep) new contacts are reported and broken joints are announced.
/// - Bodies, colliders and joints may come and go at any time, also from inside a collision report:
///   Bullet-side changes wait until the reports are through and are applied before the next step or query.
/// - Queries skip layer 2 and triggers unless asked, and do not allocate when `out` has capacity. They see
///   the world as the last step left it, plus colliders added or removed since (a collider moved by code
///   is seen at its new place from the next step on).
class PhysicsWorld : public SceneSystem {
public:
    static constexpr float kStep = 0.02f;        // s
    static constexpr float kMaxSpeed = 1000.0f;  // m/s; faster bodies are stopped as runaways

    explicit PhysicsWorld(Scene &scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld &) = delete;
    PhysicsWorld &operator=(const PhysicsWorld &) = delete;

    /// The scene's world, added on first use.
    static PhysicsWorld &Of(Scene &scene);

    Vector3 gravity() const { return m_gravity; }
    void SetGravity(const Vector3 &g);

    /// Layers a and b stop meeting (or meet again): bodies and static colliders on them pass through
    /// each other without contacts or reports. Queries still see both. Every pair meets by default.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// Sets at once which layers `layer` meets.
    void SetLayerCollisionMask(int layer, LayerMask meets);

    // Queries.
    /// The nearest hit along the ray within maxDistance.
    bool Raycast(const Ray &ray, RaycastHit &hit, float maxDistance = Mathf::Infinity,
                 LayerMask mask = LayerMask::DefaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider the ray meets, unsorted (in the order Bullet finds them); `out` is cleared first.
    void RaycastAll(const Ray &ray, float maxDistance, LayerMask mask, std::vector<RaycastHit> &out,
                    QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider a sphere swept along the ray meets. Colliders the sphere already overlaps at the
    /// start come first, with distance 0, point (0, 0, 0) and the normal against the sweep.
    void SphereCastAll(const Ray &ray, float radius, float maxDistance, LayerMask mask, std::vector<RaycastHit> &out,
                       QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider touching or inside the sphere, each once; `out` is cleared first.
    void OverlapSphere(const Vector3 &centre, float radius, LayerMask mask, std::vector<Collider *> &out,
                       QueryTriggers triggers = QueryTriggers::Ignore);

    // What the world holds (checks, benchmarks, debug views).
    int bodyCount() const;          // rigid bodies being simulated
    int staticCount() const;        // static colliders and triggers with their own collision object
    int jointCount() const;         // constraints being simulated
    int awakeBodyCount() const;     // dynamic bodies not asleep
    int contactPointCount() const;  // points in all contact manifolds after the last step

    void OnFixedStep(Scene &scene, float dt) override;
    void OnAfterFixedStep(Scene &scene) override;
    void OnObjectDestroyed(Scene &scene, SceneObject &object) override;

private:
    friend class RigidBody;
    friend class Collider;
    friend class Joint;
    friend class BodyBuilder;
    friend class PhysicsQueries;
    friend class ContactReporter;

    // What a Bullet collision object's user pointer is, by its user index.
    static constexpr int kBodyObject = 1;      // a RigidBody
    static constexpr int kColliderObject = 2;  // a Collider with its own object (static, trigger)

    void Register(RigidBody &body);
    /// `keep`: switched off, not destroyed; the Bullet body waits, out of the world, to be taken again.
    void Unregister(RigidBody &body, bool keep = false);
    void Register(Collider &collider);
    /// `keep`: switched off, not destroyed; the shape waits to be taken again.
    void Unregister(Collider &collider, bool keep = false);
    /// Frees what a switched-off body or collider kept (it is being destroyed).
    void DropSpare(RigidBody &body);
    void DropSpare(Collider &collider);
    void Register(Joint &joint);
    void Unregister(Joint &joint);

    /// Applies every waiting change to the Bullet world (no-op while reports are being delivered).
    void Flush();
    void AssignCollider(Collider &c);
    void DetachCollider(Collider &c);
    /// Gives a static collider (or a trigger, also one riding on a body) its own collision object.
    void MakeStaticObject(Collider &c);
    void RemoveStaticObject(Collider &c);
    void CreateBody(RigidBody &b);
    void DestroyBody(RigidBody &b);
    void RebuildBody(RigidBody &b);
    void BuildJoint(Joint &j);
    void TearDownJoint(Joint &j);
    void MarkSubtreeColliders(SceneObject &root);
    void BuryShape(btCollisionShape *shape);
    void BuryObject(btCollisionObject *object);
    void BuryConstraint(btTypedConstraint *constraint);
    void EmptyGraveyard();

    void BeforeStep();
    void AfterStep();
    void SyncStaticCollider(Collider &c);
    void ApplyBodySettings(RigidBody &b);
    void CheckJointBreaks();
    void SortWriteOrder();

    Scene &m_scene;
    Vector3 m_gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<ContactReporter> m_reporter;
    std::unique_ptr<PhysicsQueries> m_queries;
    std::unique_ptr<LayerCollisionFilter> m_layerFilter;

    std::vector<RigidBody *> m_bodies;     // registered (simulated once flushed)
    std::vector<Collider *> m_colliders;   // registered
    std::vector<Joint *> m_joints;         // registered
    std::vector<RigidBody *> m_writeOrder; // simulated bodies, parents before children
    std::vector<Collider *> m_statics;     // colliders with their own collision object
    std::vector<Joint *> m_broken;         // broken in the last step, announced after it
    // Bullet-side objects waiting for removal (constraints first, then objects, then shapes).
    std::vector<btTypedConstraint *> m_deadConstraints;
    std::vector<btCollisionObject *> m_deadObjects;
    std::vector<btCollisionShape *> m_deadShapes;
    std::vector<btCollisionObject *> m_leaving;  // kept bodies still to be taken out of the Bullet world
    std::vector<RigidBody *> m_spareBodies;      // switched off, keeping their Bullet body
    std::vector<Collider *> m_spareColliders;    // switched off, keeping their shape
    bool m_dirty = false;                  // something waits for Flush
    bool m_writeOrderDirty = false;
    bool m_reporting = false;              // collision reports are being delivered
    std::uint32_t m_nextId = 1;
};

}  // namespace arena
