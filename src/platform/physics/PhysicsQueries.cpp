/*
 * Answers ray, sphere sweep and sphere overlap questions by running Bullet's tests with callbacks
 * that turn Bullet objects back into colliders. Filtering has two stages: MayHit turns away whole
 * objects, and Accept decides per collider once the child shape is known. Casts first go through
 * Reach, which may shorten them, so a hit fraction has to be multiplied by that shorter length and
 * not by the caller's distance. Overlaps walk the broadphase trees and then test the real shapes;
 * SphereCastAll starts with such a pass. The overlap queries share one scratch buffer, so a
 * `found` callback must not start another overlap.
 */
#include "platform/physics/PhysicsQueries.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace arena {

namespace {

// Casts longer than this (and infinite ones) are cut where they leave the world's bounds, so the hit
// fraction Bullet returns keeps its precision.
constexpr float kClipBeyond = 100.0f;

// The point of triangle abc nearest to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3 &p, const btVector3 &a, const btVector3 &b, const btVector3 &c) {
    // Tries the regions around the triangle in turn: corner a, corner b, edge ab, corner c, edge
    // ac, edge bc, then the face. For a=(0,0,0), b=(2,0,0), c=(0,2,0) and p=(1,-1,0), d1=2, d2=-2,
    // d3=-2 and d4=-2 give vc=-8, so edge ab answers with a + ab * (2/4) = (1,0,0).
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here p lies over the face: va, vb and vc are in proportion to the weights of a, b and c, and
    // dividing by their sum makes them barycentric.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Receives the triangles near a sphere one at a time. The callback cannot stop Bullet's walk, so
// after the first touch it just skips the work. `centre` must be in the mesh's own frame, because
// the triangles arrive in it.
struct TriangleTouch : btTriangleCallback {
    btVector3 centre;
    float radiusSquared = 0.0f;
    bool touched = false;
    void processTriangle(btVector3 *t, int, int) override {
        if (!touched) touched = (ClosestOnTriangle(centre, t[0], t[1], t[2]) - centre).length2() <= radiusSquared;
    }
};

}  // namespace

// Kept between queries so that the tree walk and the candidate list reuse their memory. The
// contents mean something just within one ForEachOverlap call.
struct PhysicsQueries::Scratch {
    btNodeStack stack;
    std::vector<const btCollisionObject *> candidates;
};

// Collects the collision object behind each tree leaf the walk reports. Nothing is tested here;
// that waits until the walk is over.
struct PhysicsQueries::Candidates : btDbvt::ICollide {
    std::vector<const btCollisionObject *> *out = nullptr;
    void Process(const btDbvtNode *leaf) override {
        const auto *proxy = static_cast<const btBroadphaseProxy *>(leaf->data);
        out->push_back(static_cast<const btCollisionObject *>(proxy->m_clientObject));
    }
};

// Keeps the nearest accepted hit. Bullet looks no further than the fraction it gets back, so an
// accepted hit shortens the rest of the search, while a refused collider returns the old fraction
// and does not hide what lies behind it.
struct PhysicsQueries::RayClosest : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    Collider *collider = nullptr;
    btVector3 normal;

    RayClosest(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}
    // Takes the place of Bullet's own group and mask test, which would turn away triggers, as they
    // are added to the world with an empty mask.
    bool needsCollision(btBroadphaseProxy *proxy) const override {
        return MayHit(static_cast<const btCollisionObject *>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult &r, bool normalInWorldSpace) override {
        // For a compound Bullet passes the child's index in m_triangleIndex. For a static mesh the
        // same field is a triangle number, which ColliderOf ignores because the object stands for
        // a single collider.
        Collider *c = ColliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Records each accepted hit instead of the nearest one. Entries come in the order Bullet meets
// them, not by distance, and a mesh crossed at two triangles gives two entries.
struct PhysicsQueries::RayAll : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    Ray ray;
    float reach = 0.0f;
    std::vector<RaycastHit> *out = nullptr;

    RayAll(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy *proxy) const override {
        return MayHit(static_cast<const btCollisionObject *>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult &r, bool normalInWorldSpace) override {
        Collider *c = ColliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction counts along the shortened cast: 0.25 with a reach of 40 is a distance of
        // 10.
        const float d = r.m_hitFraction * reach;
        out->push_back(MakeHit(*c, ray.GetPoint(d), BulletMath::FromBt(n.normalized()), d));
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // stays 1: every hit is wanted
    }
};

struct PhysicsQueries::SweepAll : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    float reach = 0.0f;
    size_t overlaps = 0;  // the first `overlaps` entries of out were touching at the start
    std::vector<RaycastHit> *out = nullptr;

    SweepAll(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy *proxy) const override {
        return MayHit(static_cast<const btCollisionObject *>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult &r, bool normalInWorldSpace) override {
        Collider *c = ColliderOf(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        // Colliders touching at the start are already listed with distance 0; a sweep hit on one
        // of them would list it a second time.
        for (size_t i = 0; i < overlaps; ++i)
            if ((*out)[i].collider == c) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out->push_back(MakeHit(*c, BulletMath::FromBt(r.m_hitPointLocal), BulletMath::FromBt(n.normalized()),
                               r.m_hitFraction * reach));
        return m_closestHitFraction;
    }
};

// The world passes itself in from its own initialiser list, so this just stores the reference.
PhysicsQueries::PhysicsQueries(PhysicsWorld &world) : m_world(world), m_scratch(std::make_unique<Scratch>()) {}
// Defined here because unique_ptr needs the full Scratch type to delete it.
PhysicsQueries::~PhysicsQueries() = default;

// ---- filters --------------------------------------------------------------------------------------

Collider *PhysicsQueries::ColliderOf(const btCollisionObject *o, int childIndex) {
    // The user pointer is a Collider or a RigidBody and the user index says which, so the two must
    // be set together. A null pointer marks an object that is buried but not yet removed from the
    // world.
    void *p = o->getUserPointer();
    if (!p) return nullptr;
    if (o->getUserIndex() == PhysicsWorld::kColliderObject) return static_cast<Collider *>(p);
    const auto &children = static_cast<RigidBody *>(p)->m_children;
    if (children.empty()) return nullptr;
    // This relies on m_children having the order of the compound's child shapes. An index outside
    // the list, such as the -1 used when there is no shape info, gives the first child.
    return childIndex >= 0 && childIndex < static_cast<int>(children.size()) ? children[static_cast<size_t>(childIndex)]
                                                                              : children.front();
}

// Goes by m_builtTrigger and not isTrigger, so the filter agrees with the Bullet object as it was
// built until the next step takes over a changed flag.
bool PhysicsQueries::Accept(const Collider *c, LayerMask mask, QueryTriggers triggers) {
    return c && c->m_world && mask.Contains(c->gameObject().layer) &&
           (!c->m_builtTrigger || triggers == QueryTriggers::Collide);
}

// May say yes to something Accept later refuses, but must not refuse what Accept would take, since
// a refused object is not looked at again. For an object that is a single collider the answer is
// final, and ForEachOverlap depends on that.
bool PhysicsQueries::MayHit(const btCollisionObject *o, LayerMask mask, QueryTriggers triggers) {
    void *p = o->getUserPointer();
    if (!p) return false;
    if (o->getUserIndex() == PhysicsWorld::kColliderObject) return Accept(static_cast<Collider *>(p), mask, triggers);
    const auto &children = static_cast<RigidBody *>(p)->m_children;
    // Colliders of one body may sit on different layers: those are told apart hit by hit.
    return children.size() > 1 || (children.size() == 1 && Accept(children.front(), mask, triggers));
}

// A trigger riding on a body reports that body too, although its Bullet object is separate,
// because m_body is set for both kinds of collider.
RaycastHit PhysicsQueries::MakeHit(Collider &c, const Vector3 &point, const Vector3 &normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.collider = &c;
    h.rigidbody = c.m_body;
    h.transform = &c.transform();
    return h;
}

float PhysicsQueries::Reach(const Ray &ray, float maxDistance, float inflate) const {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(maxDistance > 0.0f) || ray.direction.sqrMagnitude() == 0.0f) return -1.0f;
    // Short casts (bullets, particles, feet) go as they are: Bullet's broad phase culls them faster.
    if (maxDistance <= kClipBeyond) return maxDistance;
    // The root box of a broadphase tree encloses everything in that tree, so joining the root
    // boxes gives the bounds of the world without visiting its objects.
    const btDbvtBroadphase &bp = *m_world.m_broadphase;
    bool any = false;
    btVector3 lo, hi;
    for (const btDbvt &set : bp.m_sets) {
        if (!set.m_root) continue;
        const btVector3 mi = set.m_root->volume.Mins(), ma = set.m_root->volume.Maxs();
        if (!any) {
            lo = mi;
            hi = ma;
            any = true;
        } else {
            lo.setMin(mi);
            hi.setMax(ma);
        }
    }
    if (!any) return -1.0f;
    // Slab test: t0 and t1 are where the ray enters and leaves the part of the box common to the
    // axes seen so far. Once they cross, the ray misses the box.
    float t0 = 0.0f, t1 = maxDistance;
    for (int a = 0; a < 3; ++a) {
        const float o = ray.origin[a], d = ray.direction[a];
        // A sphere can touch something while its centre is still one radius outside the bounds, so
        // sweeps grow the box by their radius.
        const float min = lo[a] - inflate, max = hi[a] + inflate;
        // Along this axis the ray hardly moves, so there is nothing to divide by: it is either
        // between the two planes for its whole length or misses.
        if (std::fabs(d) < 1e-12f) {
            if (o < min || o > max) return -1.0f;
            continue;
        }
        float ta = (min - o) / d, tb = (max - o) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t1 < t0) return -1.0f;
    }
    // The extra metre keeps a surface lying right on the edge of the bounds within the cast. An
    // infinite ray from the origin along x, in a world reaching from -50 to 50, leaves at 50 and
    // gets a reach of 51.
    return std::min(maxDistance, t1 + 1.0f);
}

// ---- rays -----------------------------------------------------------------------------------------

bool PhysicsQueries::Raycast(const Ray &ray, RaycastHit &hit, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    const float reach = Reach(ray, maxDistance, 0.0f);
    if (reach <= 0.0f) return false;
    RayClosest cb(mask, triggers);
    const btVector3 from = BulletMath::ToBt(ray.origin), to = BulletMath::ToBt(ray.GetPoint(reach));
    m_world.m_world->rayTest(from, to, cb);
    // `hit` is left untouched on a miss.
    if (!cb.collider) return false;
    const float d = cb.m_closestHitFraction * reach;
    hit = MakeHit(*cb.collider, ray.GetPoint(d), BulletMath::FromBt(cb.normal.normalized()), d);
    return true;
}

void PhysicsQueries::RaycastAll(const Ray &ray, float maxDistance, LayerMask mask, std::vector<RaycastHit> &out,
                                QueryTriggers triggers) {
    // Cleared before the early return, so a cast that misses the world gives an empty list and not
    // the previous answer.
    out.clear();
    const float reach = Reach(ray, maxDistance, 0.0f);
    if (reach <= 0.0f) return;
    RayAll cb(mask, triggers);
    cb.ray = ray;
    cb.reach = reach;
    cb.out = &out;
    m_world.m_world->rayTest(BulletMath::ToBt(ray.origin), BulletMath::ToBt(ray.GetPoint(reach)), cb);
}

// ---- spheres --------------------------------------------------------------------------------------

bool PhysicsQueries::SphereTouches(const btVector3 &centre, float radius, const btCollisionShape &shape,
                                   const btTransform &pose) {
    if (shape.isConvex()) {
        const btSphereShape sphere(radius);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        btGjkPairDetector gjk(&sphere, static_cast<const btConvexShape *>(&shape), &simplex, &depth);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA.setIdentity();
        in.m_transformA.setOrigin(centre);
        in.m_transformB = pose;
        btPointCollector result;
        gjk.getClosestPoints(in, result, nullptr);
        // m_distance is the gap between the two surfaces, negative when they overlap, so shapes
        // that just touch count as well.
        if (result.m_hasResult) return result.m_distance <= 0.0f;
        // No answer from GJK/EPA means a deep overlap here; fall back to the bounds.
        btVector3 lo, hi;
        shape.getAabb(pose, lo, hi);
        return centre.x() >= lo.x() && centre.x() <= hi.x() && centre.y() >= lo.y() && centre.y() <= hi.y() &&
               centre.z() >= lo.z() && centre.z() <= hi.z();
    }
    // A compound is neither convex nor concave to Bullet and would end here, which is why
    // ForEachOverlap passes in the child shapes one by one.
    if (!shape.isConcave()) return false;
    TriangleTouch touch;
    // The triangles are in the shape's frame, so the centre is brought there. The radius stays as
    // it is, because the pose holds just rotation and position.
    touch.centre = pose.invXform(centre);
    touch.radiusSquared = radius * radius;
    const btVector3 r(radius, radius, radius);
    static_cast<const btConcaveShape &>(shape).processAllTriangles(&touch, touch.centre - r, touch.centre + r);
    return touch.touched;
}

template <class Fn>
void PhysicsQueries::ForEachOverlap(const Vector3 &centre, float radius, LayerMask mask, QueryTriggers triggers, Fn &&found) {
    Scratch &s = *m_scratch;
    s.candidates.clear();
    Candidates collect;
    collect.out = &s.candidates;
    const btVector3 c = BulletMath::ToBt(centre);
    const btDbvtVolume volume = btDbvtVolume::FromCR(c, radius);
    // The trees compare boxes, so the candidates include objects the sphere does not really touch;
    // SphereTouches sorts those out below.
    for (const btDbvt &set : m_world.m_broadphase->m_sets) set.collideTVNoStackAlloc(set.m_root, volume, s.stack, collect);

    for (const btCollisionObject *o : s.candidates) {
        if (!MayHit(o, mask, triggers)) continue;
        if (o->getUserIndex() == PhysicsWorld::kColliderObject) {
            auto *collider = static_cast<Collider *>(o->getUserPointer());
            if (SphereTouches(c, radius, *o->getCollisionShape(), o->getWorldTransform())) found(*collider);
            continue;
        }
        const auto &body = *static_cast<const RigidBody *>(o->getUserPointer());
        const auto *compound = body.m_compound ? static_cast<const btCompoundShape *>(body.m_compound) : nullptr;
        for (size_t i = 0; i < body.m_children.size(); ++i) {
            Collider *child = body.m_children[i];
            if (!Accept(child, mask, triggers)) continue;
            // Child transforms are relative to the compound's origin. Without a compound the
            // single shape sits at the body's own pose.
            const btTransform pose = compound ? o->getWorldTransform() * compound->getChildTransform(static_cast<int>(i))
                                              : o->getWorldTransform();
            if (SphereTouches(c, radius, *child->m_shape, pose)) found(*child);
        }
    }
}

void PhysicsQueries::SphereCastAll(const Ray &ray, float radius, float maxDistance, LayerMask mask,
                                   std::vector<RaycastHit> &out, QueryTriggers triggers) {
    out.clear();
    if (!(radius > 0.0f)) return;
    // A sphere that already overlaps something has no first point of contact, so such hits report
    // a zero point, distance 0 and a normal facing back along the ray.
    const Vector3 against = -ray.direction;
    ForEachOverlap(ray.origin, radius, mask, triggers,
                   [&](Collider &c) { out.push_back(MakeHit(c, Vector3::zero, against, 0.0f)); });
    // With no distance or direction to sweep, the overlaps found above are still returned.
    const float reach = Reach(ray, maxDistance, radius);
    if (reach <= 0.0f) return;
    SweepAll cb(mask, triggers);
    cb.reach = reach;
    // Must be taken before the sweep adds to `out`, as it marks where the starting overlaps end.
    cb.overlaps = out.size();
    cb.out = &out;
    const btSphereShape sphere(radius);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(BulletMath::ToBt(ray.origin));
    to.setOrigin(BulletMath::ToBt(ray.GetPoint(reach)));
    m_world.m_world->convexSweepTest(&sphere, from, to, cb);
}

void PhysicsQueries::OverlapSphere(const Vector3 &centre, float radius, LayerMask mask, std::vector<Collider *> &out,
                                   QueryTriggers triggers) {
    out.clear();
    if (!(radius >= 0.0f)) return;
    // A radius of 0 asks about a point; it is raised a little so that the test sphere has a size.
    ForEachOverlap(centre, std::max(radius, 1e-6f), mask, triggers, [&](Collider &c) {
        if (std::find(out.begin(), out.end(), &c) == out.end()) out.push_back(&c);
    });
}

}  // namespace arena
