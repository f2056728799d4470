#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/Collision.h"

#include <cstdint>
#include <span>
#include <vector>

class btCollisionDispatcher;
class btCollisionObject;
class btPersistentManifold;

namespace arena {

class Collider;
class RigidBody;
class Scene;
class SceneObject;

/// Finds the pairs of collision objects that started touching in a step (touching now, not in the
/// step before) and tells both sides: the components on each side's collider object and on its body's
/// object hear OnCollision once each. Reuses its buffers, so a steady scene allocates nothing.
class ContactReporter {
public:
    explicit ContactReporter(btCollisionDispatcher &dispatcher);

    /// After a step: which pairs are new, and what their reports carry (velocities from before the step).
    void Collect();
    /// Delivers what Collect found. Sides that went away in the meantime are skipped.
    void Deliver(Scene &scene);
    int ContactPointCount() const;

private:
    struct Side {
        Collider *collider = nullptr;
        RigidBody *body = nullptr;
    };
    struct Touch {
        std::uint64_t key;
        const btPersistentManifold *manifold;
    };
    struct Report {
        Side a, b;
        Vector3 velocityA, velocityB;
        std::uint32_t first, count;  // in m_contacts, with side a's normals
    };

    static bool Resolve(const btCollisionObject *object, int childIndex, Side &out);
    static bool Alive(const Collider *c);
    void AddReport(size_t begin, size_t end);
    void DeliverSide(Scene &scene, const Side &self, const Side &other, const Vector3 &relativeVelocity,
                     std::span<const ContactPoint> contacts);
    static void SendTo(Scene &scene, SceneObject &object, const Collision &collision);

    btCollisionDispatcher &m_dispatcher;
    std::vector<Touch> m_touching;            // this step, sorted by pair key
    std::vector<std::uint64_t> m_previous;    // pair keys touching after the step before (sorted)
    std::vector<std::uint64_t> m_current;
    std::vector<Report> m_reports;
    std::vector<ContactPoint> m_contacts;
    std::vector<ContactPoint> m_flipped;      // the other side's view of one report
};

}  // namespace arena
