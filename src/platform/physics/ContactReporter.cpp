/*
 * Compares the pairs touching after this step with those of the step before and reports the new
 * ones to both sides. Collect filters and sorts Bullet's manifolds by pair key, walks them
 * alongside the previous sorted keys, and has AddReport copy contacts and velocities out of
 * Bullet's data. Deliver then calls the handlers from those copies, so it needs no manifold. A
 * pair that stays in contact is reported once; after a step apart it counts as new again.
 */
#include "platform/physics/ContactReporter.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace arena {

namespace {

// Points closer than this count as touching. Bullet keeps points a little apart in its manifolds
// too; a resting body sits well inside this, one that bounced off leaves it.
constexpr float kTouchDistance = 0.01f;

// Made unsigned so that widening to 64 bits cannot spread a sign bit into the other half of the
// pair key.
std::uint32_t IdOf(const btCollisionObject *o) { return static_cast<std::uint32_t>(o->getUserIndex2()); }

}  // namespace

ContactReporter::ContactReporter(btCollisionDispatcher &dispatcher) : m_dispatcher(dispatcher) {
    // Room for a busy arena (a few hundred touching pairs) from the start, so the buffers do not
    // grow step by step while a pile builds up.
    m_touching.reserve(512);
    m_previous.reserve(512);
    m_current.reserve(512);
    m_reports.reserve(128);
    m_contacts.reserve(1024);
    m_flipped.reserve(64);
}

// Finds the collider behind one contact. For a body, childIndex picks the child; an index out of
// range, such as Bullet's -1 for a shape without parts, falls back to the first. Returns false
// when there is no owner or no child.
bool ContactReporter::Resolve(const btCollisionObject *o, int childIndex, Side &out) {
    void *p = o->getUserPointer();
    if (!p) return false;
    if (o->getUserIndex() == PhysicsWorld::kBodyObject) {
        auto *b = static_cast<RigidBody *>(p);
        if (b->m_children.empty()) return false;
        out.body = b;
        out.collider = childIndex >= 0 && childIndex < static_cast<int>(b->m_children.size())
                           ? b->m_children[static_cast<size_t>(childIndex)]
                           : b->m_children.front();
        return true;
    }
    out.collider = static_cast<Collider *>(p);
    out.body = out.collider->m_body;
    return true;
}

// Reads through the pointer, so the collider must still exist in memory, even if it is already
// waiting to be destroyed.
bool ContactReporter::Alive(const Collider *c) {
    return c->m_world && c->gameObject().activeInHierarchy() && !c->gameObject().destroyPending();
}

void ContactReporter::Collect() {
    m_touching.clear();
    m_reports.clear();
    m_contacts.clear();
    const int n = m_dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold *m = m_dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= kTouchDistance;
        if (!touching) continue;
        const btCollisionObject *o0 = m->getBody0(), *o1 = m->getBody1();
        if (!o0->getUserPointer() || !o1->getUserPointer()) continue;
        const std::uint64_t a = IdOf(o0), b = IdOf(o1);
        // The lower id goes in the upper half, so ids 7 and 3 give the same key in either order,
        // and sorting brings manifolds of one pair together.
        m_touching.push_back({a < b ? (a << 32 | b) : (b << 32 | a), m});
    }
    std::sort(m_touching.begin(), m_touching.end(), [](const Touch &x, const Touch &y) { return x.key < y.key; });

    m_current.clear();
    size_t prev = 0;
    for (size_t i = 0; i < m_touching.size();) {
        const std::uint64_t key = m_touching[i].key;
        size_t end = i + 1;
        while (end < m_touching.size() && m_touching[end].key == key) ++end;  // several manifolds of one pair
        m_current.push_back(key);
        while (prev < m_previous.size() && m_previous[prev] < key) ++prev;
        // Both lists are sorted, so prev only moves forward. With 5 and 9 in m_previous and 5, 7
        // and 9 touching now, only 7 gets a report.
        if (prev == m_previous.size() || m_previous[prev] != key) AddReport(i, end);
        i = end;
    }
    m_previous.swap(m_current);
}

// Gathers the touching points of all manifolds in [begin, end) into one report. The first such
// point decides which colliders are named, even if other children of a body touch too.
void ContactReporter::AddReport(size_t begin, size_t end) {
    // Side a is the object with the lower id, whichever way round each manifold holds the pair.
    const std::uint32_t idA = static_cast<std::uint32_t>(m_touching[begin].key >> 32);
    Report r;
    r.first = static_cast<std::uint32_t>(m_contacts.size());
    bool resolved = false;
    for (size_t t = begin; t < end; ++t) {
        const btPersistentManifold *m = m_touching[t].manifold;
        const bool swapped = IdOf(m->getBody0()) != idA;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint &pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            if (!resolved) {
                if (!Resolve(swapped ? m->getBody1() : m->getBody0(), swapped ? pt.m_index1 : pt.m_index0, r.a) ||
                    !Resolve(swapped ? m->getBody0() : m->getBody1(), swapped ? pt.m_index0 : pt.m_index1, r.b)) {
                    // Drops the whole pair. Its key is already in m_current, so it is not tried
                    // again while the contact lasts.
                    m_contacts.resize(r.first);
                    return;
                }
                resolved = true;
            }
            // Bullet's normal lies on body 1 and points at body 0.
            const btVector3 normal = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            m_contacts.push_back({BulletMath::FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                  BulletMath::FromBt(normal)});
        }
    }
    if (!resolved) return;
    r.count = static_cast<std::uint32_t>(m_contacts.size()) - r.first;
    // The velocity saved at the start of the step is used because the solver has already changed
    // the current one. Without a body the side counts as at rest.
    r.velocityA = r.a.body ? r.a.body->m_stepStartVelocity : Vector3::zero;
    r.velocityB = r.b.body ? r.b.body->m_stepStartVelocity : Vector3::zero;
    m_reports.push_back(r);
}

void ContactReporter::Deliver(Scene &scene) {
    for (size_t i = 0; i < m_reports.size(); ++i) {
        const Report r = m_reports[i];
        const std::span<const ContactPoint> forA(m_contacts.data() + r.first, r.count);
        if (Alive(r.a.collider)) DeliverSide(scene, r.a, r.b, r.velocityB - r.velocityA, forA);
        // Tested after side a's handlers have run, since they may have disabled or destroyed side
        // b.
        if (!Alive(r.b.collider)) continue;
        m_flipped.resize(r.count);
        for (std::uint32_t k = 0; k < r.count; ++k)
            m_flipped[k] = {m_contacts[r.first + k].point, -m_contacts[r.first + k].normal};
        DeliverSide(scene, r.b, r.a, r.velocityA - r.velocityB, m_flipped);
    }
    // A second Deliver without a new Collect therefore sends nothing.
    m_reports.clear();
}

void ContactReporter::DeliverSide(Scene &scene, const Side &self, const Side &other, const Vector3 &relativeVelocity,
                                  std::span<const ContactPoint> contacts) {
    Collision c;
    c.collider = other.collider;
    c.rigidbody = other.body;
    c.gameObject = other.body ? &other.body->gameObject() : &other.collider->gameObject();
    c.transform = &c.gameObject->transform();
    c.relativeVelocity = relativeVelocity;
    c.contacts = contacts;
    SceneObject &own = self.collider->gameObject();
    SendTo(scene, own, c);
    // Skipped when the collider sits on the body's own object, which would otherwise hear the same
    // contact twice.
    if (self.body && &self.body->gameObject() != &own) SendTo(scene, self.body->gameObject(), c);
}

void ContactReporter::SendTo(Scene &scene, SceneObject &object, const Collision &collision) {
    // By index: a handler may add components to the object.
    for (size_t i = 1; i < object.components().size(); ++i) {
        Component &c = *object.components()[i];
        // Checked just before each call, so a component disabled by an earlier handler stays
        // silent.
        if (c.isActiveAndEnabled()) scene.Guard(c, "OnCollision", [&] { c.OnCollision(collision); });
    }
}

// Counts every point Bullet holds, including those too far apart to count as touching in Collect.
int ContactReporter::ContactPointCount() const {
    int total = 0;
    for (int i = 0; i < m_dispatcher.getNumManifolds(); ++i)
        total += m_dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    return total;
}

}  // namespace arena
