#pragma once

#include "platform/core/LayerMask.h"
#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btTransform;
class btVector3;

namespace arena {

class Collider;
class PhysicsWorld;

/// Ray casts, sphere sweeps and sphere overlaps against a physics world's Bullet side, filtered by
/// layer and trigger flag per collider (one body may carry colliders on several layers).
/// Nothing is allocated once the scratch buffers and `out` have grown to what the queries need.
class PhysicsQueries {
public:
    explicit PhysicsQueries(PhysicsWorld &world);
    ~PhysicsQueries();

    bool Raycast(const Ray &ray, RaycastHit &hit, float maxDistance, LayerMask mask, QueryTriggers triggers);
    void RaycastAll(const Ray &ray, float maxDistance, LayerMask mask, std::vector<RaycastHit> &out, QueryTriggers triggers);
    void SphereCastAll(const Ray &ray, float radius, float maxDistance, LayerMask mask, std::vector<RaycastHit> &out,
                       QueryTriggers triggers);
    void OverlapSphere(const Vector3 &centre, float radius, LayerMask mask, std::vector<Collider *> &out,
                       QueryTriggers triggers);

private:
    struct Scratch;
    struct RayClosest;
    struct RayAll;
    struct SweepAll;
    struct Candidates;

    /// How far along the ray a query needs to look: maxDistance clipped to where the ray leaves the
    /// bounds of everything in the world (so long rays keep their precision); < 0 when it misses all.
    float Reach(const Ray &ray, float maxDistance, float inflate) const;
    /// Calls `found` once for each collider the sphere touches.
    template <class Fn>
    void ForEachOverlap(const Vector3 &centre, float radius, LayerMask mask, QueryTriggers triggers, Fn &&found);
    static bool SphereTouches(const btVector3 &centre, float radius, const btCollisionShape &shape, const btTransform &pose);

    static Collider *ColliderOf(const btCollisionObject *object, int childIndex);
    static bool Accept(const Collider *c, LayerMask mask, QueryTriggers triggers);
    static bool MayHit(const btCollisionObject *object, LayerMask mask, QueryTriggers triggers);
    static RaycastHit MakeHit(Collider &c, const Vector3 &point, const Vector3 &normal, float distance);

    PhysicsWorld &m_world;
    std::unique_ptr<Scratch> m_scratch;
};

}  // namespace arena
