#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BodySync.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactReporter.h"
#include "platform/physics/Joint.h"
#include "platform/physics/LayerCollisionFilter.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace arena {

namespace {

// O(1) removal from a list whose members remember their place in it (`index`).
template <class T>
void SwapRemove(std::vector<T *> &list, T &item, int T::*index) {
    // The last entry takes the freed place and learns its new index, so the list does not keep its
    // order: removing b from {a, b, c} leaves {a, c} with c at 1. The item's own index is cleared
    // last because the item may itself be the last entry. An item that is not in the list is left
    // alone.
    const int i = item.*index;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != &item) return;
    list[static_cast<size_t>(i)] = list.back();
    list[static_cast<size_t>(i)]->*index = i;
    list.pop_back();
    item.*index = -1;
}

// Keeps the order of the rest, which m_writeOrder needs, and does nothing when the item is absent,
// which DetachCollider relies on.
template <class T>
void Erase(std::vector<T *> &list, const T *item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Compares exactly, because it is there to notice changes; with a tolerance, small steps could add
// up unseen.
bool Same(const Vector3 &a, const Vector3 &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A root has depth 0, its child 1, and so on.
int Depth(const Transform &t) {
    int d = 0;
    for (const Transform *a = t.parent(); a; a = a->parent()) ++d;
    return d;
}

// A pure shift, used to go between an object's pose and the pose of its centre of mass.
btTransform Offset(const Vector3 &v) { return btTransform(btQuaternion::getIdentity(), BulletMath::ToBt(v)); }

// Bullet scales velocity by (1 - damping)^dt, so this choice makes it decay by e^(-drag * dt). A
// drag of 1 becomes a damping of about 0.632, which leaves about 37% of the speed after one
// second.
float DragToDamping(float drag) { return drag > 0.0f ? 1.0f - std::exp(-drag) : 0.0f; }

}  // namespace

// ---- the world ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene &scene)
    : m_scene(scene),
      m_config(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_config.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_config.get())),
      m_reporter(std::make_unique<ContactReporter>(*m_dispatcher)),
      m_queries(std::make_unique<PhysicsQueries>(*this)),
      m_layerFilter(std::make_unique<LayerCollisionFilter>()) {
    m_world->setGravity(BulletMath::ToBt(m_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered lets go of the world; the Bullet side goes with it.
    for (Joint *j : m_joints) {
        TearDownJoint(*j);
        j->m_world = nullptr;
        j->m_worldIndex = -1;
    }
    for (RigidBody *b : m_bodies) {
        if (b->m_body) DestroyBody(*b);
        b->m_world = nullptr;
        b->m_worldIndex = -1;
        b->m_colliders.clear();
        b->m_children.clear();
        b->m_triggers.clear();
    }
    for (Collider *c : m_colliders) {
        RemoveStaticObject(*c);
        BuryShape(c->m_shape);
        c->m_shape = nullptr;
        c->m_shapeBuilt = false;
        c->m_body = nullptr;
        c->m_world = nullptr;
        c->m_worldIndex = -1;
    }
    while (!m_spareBodies.empty()) DropSpare(*m_spareBodies.back());
    while (!m_spareColliders.empty()) DropSpare(*m_spareColliders.back());
    m_reporting = false;
    EmptyGraveyard();
    for (btCollisionShape *s : m_deadShapes) BodyBuilder::DestroyShape(s);
    m_deadShapes.clear();
    m_world.reset();
}

// Makes the world on first use and hands it to the scene, which owns it from then on.
PhysicsWorld &PhysicsWorld::Of(Scene &scene) {
    if (PhysicsWorld *w = scene.GetSystem<PhysicsWorld>()) return *w;
    return scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
}

void PhysicsWorld::SetGravity(const Vector3 &g) {
    m_gravity = g;
    m_world->setGravity(BulletMath::ToBt(g));
    // Bodies ignore the world's gravity (see CreateBody) and carry their own, so each one that
    // wants it is told. m_writeOrder lists just the bodies that have a Bullet side; others take
    // m_gravity when they are built.
    for (RigidBody *b : m_writeOrder)
        if (b->useGravity) b->m_body->setGravity(BulletMath::ToBt(g));
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !m_layerFilter->Meets(a, b); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    LayerMask meets{0};
    for (int other = 0; other < 32; ++other)
        if (other == b ? !ignore : m_layerFilter->Meets(a, other)) meets.value |= 1u << other;
    SetLayerCollisionMask(a, meets);
}

void PhysicsWorld::SetLayerCollisionMask(int layer, LayerMask meets) {
    if (layer < 0 || layer > 31) return;
    bool changed = false;
    for (int other = 0; other < 32; ++other) {
        const bool meet = meets.Contains(other);
        if (m_layerFilter->Meets(layer, other) == meet) continue;
        m_layerFilter->Ignore(layer, other, !meet);
        changed = true;
    }
    if (!changed) return;
    m_world->getPairCache()->setOverlapFilterCallback(m_layerFilter->Filters() ? m_layerFilter.get() : nullptr);
    // Pairs already found were let in by the old rule: every proxy is found again under the new one.
    btCollisionObjectArray &objects = m_world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getBroadphaseHandle()) m_world->refreshBroadphaseProxy(objects[i]);
}

// ---- registration ---------------------------------------------------------------------------------

void PhysicsWorld::Register(RigidBody &b) {
    if (b.m_world == this) return;
    b.m_world = this;
    b.m_worldIndex = static_cast<int>(m_bodies.size());
    m_bodies.push_back(&b);
    // An id is given once and kept when the body leaves and registers again.
    if (!b.m_id) b.m_id = m_nextId++;
    b.m_shapeDirty = true;
    // Colliders below this object may have belonged to a body further up or to none, so they look
    // for their owner again.
    MarkSubtreeColliders(b.gameObject());
    m_dirty = true;
}

void PhysicsWorld::Unregister(RigidBody &b, bool keep) {
    if (b.m_world != this) return;
    for (Joint *j : m_joints)
        if (j->m_builtOwn == &b || j->m_builtConnected == &b) TearDownJoint(*j);
    for (Collider *c : b.m_colliders) {
        c->m_body = nullptr;
        c->m_needsAssign = true;
    }
    for (Collider *c : b.m_triggers) {
        RemoveStaticObject(*c);
        c->m_body = nullptr;
        c->m_needsAssign = true;
    }
    b.m_colliders.clear();
    b.m_children.clear();
    b.m_triggers.clear();
    if (b.m_body && keep && !b.m_spare) {
        btRigidBody *rb = b.m_body;
        DestroyBody(b);
        // Taken back from the graveyard: it only leaves the Bullet world and waits to be switched on.
        m_deadObjects.pop_back();
        m_leaving.push_back(rb);
        b.m_spare = rb;
        b.m_spareWorld = this;
        m_spareBodies.push_back(&b);
    } else if (b.m_body) {
        DestroyBody(b);
    }
    SwapRemove(m_bodies, b, &RigidBody::m_worldIndex);
    b.m_world = nullptr;
    m_dirty = true;
}

void PhysicsWorld::Register(Collider &c) {
    if (c.m_world == this) return;
    if (c.m_spareWorld == this) {
        // Its shape was kept; the next flush uses it again unless the collider changed meanwhile.
        Erase(m_spareColliders, &c);
        c.m_spareWorld = nullptr;
    } else if (c.m_spareWorld) {
        c.m_spareWorld->DropSpare(c);
    }
    c.m_world = this;
    c.m_worldIndex = static_cast<int>(m_colliders.size());
    m_colliders.push_back(&c);
    if (!c.m_id) c.m_id = m_nextId++;
    c.m_needsAssign = true;
    m_dirty = true;
}

void PhysicsWorld::Unregister(Collider &c, bool keep) {
    if (c.m_world != this) return;
    DetachCollider(c);
    if (keep && c.m_shape) {
        c.m_spareWorld = this;
        m_spareColliders.push_back(&c);
    } else {
        BuryShape(c.m_shape);
        c.m_shape = nullptr;
        c.m_shapeBuilt = false;
    }
    c.m_needsAssign = false;
    SwapRemove(m_colliders, c, &Collider::m_worldIndex);
    c.m_world = nullptr;
    m_dirty = true;
}

void PhysicsWorld::DropSpare(RigidBody &b) {
    if (b.m_spareWorld != this) return;
    BuryObject(b.m_spare);
    b.m_spare = nullptr;
    b.m_spareWorld = nullptr;
    Erase(m_spareBodies, &b);
}

void PhysicsWorld::DropSpare(Collider &c) {
    if (c.m_spareWorld != this) return;
    BuryShape(c.m_shape);
    c.m_shape = nullptr;
    c.m_shapeBuilt = false;
    c.m_spareWorld = nullptr;
    Erase(m_spareColliders, &c);
}

void PhysicsWorld::Register(Joint &j) {
    if (j.m_world == this) return;
    j.m_world = this;
    j.m_worldIndex = static_cast<int>(m_joints.size());
    m_joints.push_back(&j);
    m_dirty = true;
}

void PhysicsWorld::Unregister(Joint &j) {
    if (j.m_world != this) return;
    TearDownJoint(j);
    SwapRemove(m_joints, j, &Joint::m_worldIndex);
    j.m_world = nullptr;
}

void PhysicsWorld::OnObjectDestroyed(Scene &, SceneObject &object) {
    // OnDisable/OnDestroy normally did this already; nothing of a freed object may stay behind.
    for (const auto &comp : object.components()) {
        if (auto *b = dynamic_cast<RigidBody *>(comp.get()); b && b->m_world == this) Unregister(*b);
        else if (auto *c = dynamic_cast<Collider *>(comp.get()); c && c->m_world == this) Unregister(*c);
        else if (auto *j = dynamic_cast<Joint *>(comp.get()); j && j->m_world == this) Unregister(*j);
        if (auto *b = dynamic_cast<RigidBody *>(comp.get()); b && b->m_spareWorld == this) DropSpare(*b);
        else if (auto *c = dynamic_cast<Collider *>(comp.get()); c && c->m_spareWorld == this) DropSpare(*c);
    }
    std::erase_if(m_broken, [&](const Joint *j) { return &j->gameObject() == &object; });
}

void PhysicsWorld::MarkSubtreeColliders(SceneObject &root) {
    // Walked in place: a pooled object switched on makes no list of its colliders.
    for (const auto &comp : root.components())
        if (auto *c = dynamic_cast<Collider *>(comp.get()); c && c->m_world == this)
            c->m_needsAssign = true;
    for (Transform *child : root.transform().children()) MarkSubtreeColliders(child->gameObject());
    m_dirty = true;
}

// ---- the Bullet side ------------------------------------------------------------------------------

void PhysicsWorld::BuryShape(btCollisionShape *shape) {
    // Accepts null, so callers can pass a shape that was not built.
    if (shape) m_deadShapes.push_back(shape);
}

void PhysicsWorld::BuryObject(btCollisionObject *object) {
    if (!object) return;
    object->setUserPointer(nullptr);  // queries and reports skip it until it is gone
    m_deadObjects.push_back(object);
    // Marks the world dirty so that the next Flush gets round to the deletion.
    m_dirty = true;
}

void PhysicsWorld::BuryConstraint(btTypedConstraint *constraint) {
    if (!constraint) return;
    m_deadConstraints.push_back(constraint);
    m_dirty = true;
}

void PhysicsWorld::EmptyGraveyard() {
    // Constraints before the bodies they hold; shapes only once nothing uses them (end of Flush).
    for (btTypedConstraint *c : m_deadConstraints) {
        m_world->removeConstraint(c);
        delete c;
    }
    m_deadConstraints.clear();
    // Before the dead: a kept body destroyed since it was switched off is in both lists.
    for (btCollisionObject *o : m_leaving)
        if (o->getBroadphaseHandle()) m_world->removeCollisionObject(o);
    m_leaving.clear();
    for (btCollisionObject *o : m_deadObjects) {
        if (o->getBroadphaseHandle()) m_world->removeCollisionObject(o);
        delete o;
    }
    m_deadObjects.clear();
}

void PhysicsWorld::Flush() {
    // During callbacks nothing is rebuilt or freed, and queries made from them see the world as
    // the step left it.
    if (m_reporting || !m_dirty) return;
    EmptyGraveyard();
    for (RigidBody *b : m_bodies)
        if (!b->m_body) CreateBody(*b);
    // Runs before the rebuilds, since assigning a collider marks its new and its old owner dirty.
    for (Collider *c : m_colliders)
        if (c->m_needsAssign) AssignCollider(*c);
    for (RigidBody *b : m_bodies)
        if (b->m_shapeDirty) RebuildBody(*b);
    // Comes after the rebuilds, which tear down joints when a centre of mass has shifted; those
    // are made again in the same pass.
    for (Joint *j : m_joints)
        if (!j->m_constraint && !j->m_broken) BuildJoint(*j);
    // The work above buried more objects, and they must go before the shapes they may still use.
    EmptyGraveyard();
    for (btCollisionShape *s : m_deadShapes) BodyBuilder::DestroyShape(s);
    m_deadShapes.clear();
    if (m_writeOrderDirty) SortWriteOrder();
    // Reset last, because the stages above set it again themselves.
    m_dirty = false;
}

void PhysicsWorld::SortWriteOrder() {
    for (RigidBody *b : m_writeOrder) b->m_depth = Depth(b->transform());
    // Stable insertion in place: the list is sorted but for the few bodies added since, and
    // std::stable_sort takes a buffer from the heap on every call.
    for (size_t i = 1; i < m_writeOrder.size(); ++i) {
        RigidBody *b = m_writeOrder[i];
        size_t j = i;
        for (; j > 0 && m_writeOrder[j - 1]->m_depth > b->m_depth; --j) m_writeOrder[j] = m_writeOrder[j - 1];
        m_writeOrder[j] = b;
    }
    m_writeOrderDirty = false;
}

void PhysicsWorld::CreateBody(RigidBody &b) {
    const Transform &t = b.transform();
    btRigidBody::btRigidBodyConstructionInfo info(b.SimulatedMass(), nullptr, &BodyBuilder::PlaceholderShape());
    btRigidBody *rb = nullptr;
    if (b.m_spare && b.m_spareWorld == this) {
        // The body kept while switched off (out of the world since the graveyard ran), made as new in place.
        rb = b.m_spare;
        b.m_spare = nullptr;
        b.m_spareWorld = nullptr;
        Erase(m_spareBodies, &b);
        rb->~btRigidBody();
        new (rb) btRigidBody(info);
    } else {
        if (b.m_spareWorld) b.m_spareWorld->DropSpare(b);
        rb = new btRigidBody(info);
    }
    rb->setUserPointer(&b);
    rb->setUserIndex(kBodyObject);
    rb->setUserIndex2(static_cast<int>(b.m_id));
    rb->setUserIndex3(b.gameObject().layer);  // the layer filter reads it
    const btTransform pose = BulletMath::ToBt(t.position(), t.rotation());
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    rb->setLinearVelocity(BulletMath::ToBt(b.m_velocity));
    rb->setAngularVelocity(BulletMath::ToBt(b.m_angularVelocity));
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.m_body = rb;
    b.m_comOffset = Vector3::zero;
    b.m_soundPosition = t.position();
    b.m_soundRotation = t.rotation();
    b.m_shapeDirty = true;
    b.m_watch.Capture(t, nullptr);
    b.m_stepChange = TransformWatch::kNone;
    m_writeOrder.push_back(&b);
    m_writeOrderDirty = true;
}

void PhysicsWorld::DestroyBody(RigidBody &b) {
    // Saved before the body goes, so that its motion survives until CreateBody makes a new one.
    b.m_velocity = BulletMath::FromBt(b.m_body->getLinearVelocity());
    b.m_angularVelocity = BulletMath::FromBt(b.m_body->getAngularVelocity());
    BuryObject(b.m_body);
    BuryShape(b.m_compound);
    b.m_body = nullptr;
    b.m_compound = nullptr;
    Erase(m_writeOrder, &b);
}

void PhysicsWorld::RebuildBody(RigidBody &b) {
    btRigidBody &rb = *b.m_body;
    // The body leaves the world while shape, flags and filter change, and is added again below. On
    // the first build it is not in the world yet.
    if (rb.getBroadphaseHandle()) m_world->removeRigidBody(&rb);
    // The object's pose as simulated (a newer pose from code is taken by the next step's sync).
    const btTransform objectPose = rb.getWorldTransform() * Offset(-b.m_comOffset);
    const Vector3 oldCom = b.m_comOffset;
    for (Collider *c : b.m_colliders) BodyBuilder::EnsureShape(*this, *c, true);
    btCollisionShape *compound = BodyBuilder::Build(b);
    BuryShape(b.m_compound);
    b.m_compound = compound;

    // m_comOffset holds the new offset by now. An unrotated body at x=6 with offset 1 has its
    // object at 5; with a new offset of 2 the body moves to 7 and the object stays at 5.
    const btTransform pose = objectPose * Offset(b.m_comOffset);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    b.m_soundPosition = BulletMath::FromBt(pose.getOrigin());
    b.m_soundRotation = BulletMath::FromBt(pose.getRotation());

    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    if (b.freezeRotation) rb.setAngularVelocity(btVector3(0, 0, 0));
    if (b.isKinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    // A Bullet body has one friction and one bounciness, so the first collider decides for the
    // whole body. BeforeStep keeps to the same rule.
    const Collider *first = b.m_children.empty() ? nullptr : b.m_children.front();
    rb.setFriction(first ? first->friction : 0.6f);
    rb.setRestitution(first ? first->bounciness : 0.0f);
    b.m_appliedMass = b.mass;
    b.m_appliedKinematic = b.isKinematic;
    b.m_appliedFreeze = b.freezeRotation;
    b.m_appliedDrag = -1.0f;  // the rest goes in through ApplyBodySettings
    b.m_appliedAngularDrag = -1.0f;
    // The opposite of the wanted value makes sure ApplyBodySettings sees a difference and sets it.
    b.m_appliedGravity = !b.useGravity;
    b.m_appliedAllowSleep = !b.allowSleep;

    // Bullet's own grouping: moving bodies meet everything, kinematic ones skip the static world.
    // A body without colliders meets nothing (it only exists for its joints).
    int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
    if (b.isKinematic) {
        group = btBroadphaseProxy::KinematicFilter;
        mask = btBroadphaseProxy::AllFilter ^ (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
    }
    if (b.m_children.empty()) group = mask = 0;
    m_world->addRigidBody(&rb, group, mask);
    // Mass, kinematic and freeze were noted as applied above; otherwise this call would mark the
    // body for yet another rebuild and return early.
    ApplyBodySettings(b);
    rb.activate(true);
    b.m_shapeDirty = false;
    // Constraint frames are measured from the centre of mass, so a shifted one makes them wrong.
    // BuildJoint makes the joints again from their stored object frames, which keeps the rest
    // pose.
    if (!Same(oldCom, b.m_comOffset))
        for (Joint *j : m_joints)
            if (j->m_builtOwn == &b || j->m_builtConnected == &b) TearDownJoint(*j);
}

void PhysicsWorld::ApplyBodySettings(RigidBody &b) {
    btRigidBody &rb = *b.m_body;
    // Fields code may write at any time: one the solver cannot take goes back to its last sound value.
    auto refuse = [&](const char *field, float &value, float sound) {
        Log::ErrorOnce("physics|refused|" + b.DescribeForLog() + "|" + field,
                       b.DescribeForLog() + ": " + field + " " + std::to_string(value) + " refused; kept " +
                           std::to_string(sound));
        value = sound;
    };
    if (!PhysicsLimits::IsSoundMass(b.mass)) refuse("mass", b.mass, PhysicsLimits::IsSoundMass(b.m_appliedMass) ? b.m_appliedMass : 1.0f);
    auto soundDrag = [](float d) { return std::isfinite(d) && d >= 0.0f && d <= static_cast<float>(PhysicsLimits::kDrag.max); };
    if (!soundDrag(b.drag)) refuse("drag", b.drag, soundDrag(b.m_appliedDrag) ? b.m_appliedDrag : 0.0f);
    if (!soundDrag(b.angularDrag))
        refuse("angularDrag", b.angularDrag, soundDrag(b.m_appliedAngularDrag) ? b.m_appliedAngularDrag : 0.05f);
    if (b.mass != b.m_appliedMass || b.isKinematic != b.m_appliedKinematic || b.freezeRotation != b.m_appliedFreeze) {
        b.m_shapeDirty = true;  // mass, inertia and grouping are set when the body is built
        m_dirty = true;
        return;
    }
    if (b.drag != b.m_appliedDrag || b.angularDrag != b.m_appliedAngularDrag) {
        rb.setDamping(DragToDamping(b.drag), DragToDamping(b.angularDrag));
        b.m_appliedDrag = b.drag;
        b.m_appliedAngularDrag = b.angularDrag;
    }
    if (b.useGravity != b.m_appliedGravity) {
        rb.setGravity(b.useGravity ? BulletMath::ToBt(m_gravity) : btVector3(0, 0, 0));
        b.m_appliedGravity = b.useGravity;
        rb.activate();
    }
    if (b.allowSleep != b.m_appliedAllowSleep) {
        if (b.isKinematic || !b.allowSleep) rb.forceActivationState(DISABLE_DEACTIVATION);
        else if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        b.m_appliedAllowSleep = b.allowSleep;
    }
}

// ---- colliders ------------------------------------------------------------------------------------

void PhysicsWorld::AssignCollider(Collider &c) {
    // The owner is the nearest registered body, on the collider's own object or above it. Bodies
    // that are not registered are passed over. The break leaves just the inner loop; the outer one
    // ends because owner is set.
    RigidBody *owner = nullptr;
    for (const Transform *t = &c.transform(); t && !owner; t = t->parent())
        for (const auto &comp : t->gameObject().components())
            if (auto *b = dynamic_cast<RigidBody *>(comp.get()); b && b->m_world == this) {
                owner = b;
                break;
            }
    DetachCollider(c);
    BodyBuilder::EnsureShape(*this, c, owner != nullptr);
    c.m_body = owner;
    // A solid collider becomes part of the body's compound, which must then be rebuilt. A trigger
    // gets its own Bullet object even on a body, so it stays out of the compound.
    if (owner && !c.isTrigger) {
        owner->m_colliders.push_back(&c);
        owner->m_shapeDirty = true;
    } else if (owner) {
        owner->m_triggers.push_back(&c);
        MakeStaticObject(c);
    } else {
        MakeStaticObject(c);
    }
    // Must use the same end point as the comparison in BeforeStep: the owner's transform, or null
    // for a collider without a body.
    c.m_watch.Capture(c.transform(), owner ? &owner->transform() : nullptr);
    c.m_builtTrigger = c.isTrigger;
    c.m_builtCenter = c.center;
    c.m_builtFriction = c.friction;
    c.m_builtBounciness = c.bounciness;
    c.m_needsAssign = false;
}

void PhysicsWorld::DetachCollider(Collider &c) {
    if (RigidBody *b = c.m_body) {
        // Both lists are tried, because isTrigger may have changed since the collider was
        // assigned.
        Erase(b->m_colliders, &c);
        Erase(b->m_triggers, &c);
        b->m_shapeDirty = true;
        m_dirty = true;
        c.m_body = nullptr;
    }
    RemoveStaticObject(c);
    c.m_watch.Clear();
    c.m_childIndex = -1;
}

void PhysicsWorld::MakeStaticObject(Collider &c) {
    if (!c.m_shape) return;
    auto *o = new btCollisionObject();
    o->setCollisionShape(c.m_shape);
    Vector3 p;
    Quaternion r;
    BodyBuilder::ShapeWorldPose(c, p, r);
    if (!PhysicsLimits::IsSoundPosition(p) || !BulletMath::IsFinite(r)) {
        // Bullet's broad phase cannot hold it; the collider stays out of the world until placed soundly.
        Log::ErrorOnce("physics|refused|" + c.DescribeForLog() + "|pose",
                       c.DescribeForLog() + ": placed outside the world (or at a pose that is not a number); left out of the physics world");
        delete o;
        return;
    }
    if (c.m_body) {
        // A trigger riding on a body keeps its place in the body's frame.
        const Transform &bt = c.m_body->transform();
        const Quaternion inv = Quaternion::Inverse(bt.rotation());
        c.m_relativePosition = inv * (p - bt.position());
        c.m_relativeRotation = (inv * r).normalized();
    }
    o->setWorldTransform(BulletMath::ToBt(p, r));
    o->setFriction(c.friction);
    o->setRestitution(c.bounciness);
    o->setUserPointer(&c);
    o->setUserIndex(kColliderObject);
    o->setUserIndex2(static_cast<int>(c.m_id));
    o->setUserIndex3(c.gameObject().layer);
    if (c.isTrigger) {
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        m_world->addCollisionObject(o, btBroadphaseProxy::SensorTrigger, 0);  // pairs with nothing; queries find it
    } else {
        // Counted as asleep, as Bullet does with its own static bodies: a pair in which neither side is
        // awake is not tested, so a body asleep on the ground costs nothing. A plain collision object
        // would stay awake for ever and keep every sleeper's contact with it under test.
        o->setActivationState(ISLAND_SLEEPING);
        m_world->addCollisionObject(o, btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    c.m_object = o;
    m_statics.push_back(&c);
}

void PhysicsWorld::RemoveStaticObject(Collider &c) {
    if (!c.m_object) return;
    Erase(m_statics, &c);
    BuryObject(c.m_object);
    c.m_object = nullptr;
}

void PhysicsWorld::SyncStaticCollider(Collider &c) {
    if (!c.m_object) return;
    Vector3 p;
    Quaternion r;
    BodyBuilder::ShapeWorldPose(c, p, r);
    if (!PhysicsLimits::IsSoundPosition(p) || !BulletMath::IsFinite(r)) {
        Log::ErrorOnce("physics|refused|" + c.DescribeForLog() + "|pose",
                       c.DescribeForLog() + ": moved outside the world (or to a pose that is not a number); the collider stays where it was");
        return;
    }
    c.m_object->setWorldTransform(BulletMath::ToBt(p, r));
    m_world->updateSingleAabb(c.m_object);
}

// ---- joints ---------------------------------------------------------------------------------------

void PhysicsWorld::TearDownJoint(Joint &j) {
    // The stored frames and m_hadConnectedBody are left as they are, so a joint built again
    // returns to its first rest pose and remembers whether it held a body.
    if (!j.m_constraint) return;
    BuryConstraint(j.m_constraint);
    j.m_constraint = nullptr;
    j.m_builtOwn = nullptr;
    j.m_builtConnected = nullptr;
}

void PhysicsWorld::BuildJoint(Joint &j) {
    RigidBody *own = nullptr;
    for (const auto &comp : j.gameObject().components())
        if (auto *b = dynamic_cast<RigidBody *>(comp.get()); b && b->m_world == this && b->m_body) {
            own = b;
            break;
        }
    if (!own) {
        Log::WarningOnce(j.DescribeForLog() + "|nobody",
                         j.DescribeForLog() + ": there is no RigidBody on its object; the joint holds nothing");
        return;
    }
    RigidBody *connected = j.connectedBody.Get();
    // Registering that body marks the world dirty, so a later Flush tries again.
    if (connected && (connected->m_world != this || !connected->m_body)) return;  // waits for it
    if (!connected && j.m_hadConnectedBody) return;  // its body has gone: it does not grab the world instead
    if (connected == own) {
        Log::WarningOnce(j.DescribeForLog() + "|self", j.DescribeForLog() + ": connectedBody is its own body; ignored");
        return;
    }
    // Frames are kept over rebuilds against the same body. Taking them anew would turn a stretched
    // or sagging joint into the new rest pose.
    if (!j.m_framesKnown || j.m_framesConnected != connected) {
        // The rest pose is how the two sides stand now.
        const Transform &ot = own->transform();
        const Quaternion ownRot = ot.rotation();
        const Vector3 anchor = ot.TransformPoint(j.LocalAnchor());
        const Quaternion axes = ownRot * j.LocalAxes();
        // Starts from the anchor in world space and takes out just position and rotation, so the
        // stored distance is in world units.
        j.m_ownFramePosition = Quaternion::Inverse(ownRot) * (anchor - ot.position());
        j.m_ownFrameRotation = j.LocalAxes();
        Vector3 other = anchor;
        if (!j.AutomaticConnectedAnchor())
            other = connected ? connected->transform().TransformPoint(j.ConnectedAnchor()) : j.ConnectedAnchor();
        if (connected) {
            const Transform &ct = connected->transform();
            const Quaternion inv = Quaternion::Inverse(ct.rotation());
            j.m_connectedFramePosition = inv * (other - ct.position());
            j.m_connectedFrameRotation = (inv * axes).normalized();
        } else {
            j.m_connectedFramePosition = other;
            j.m_connectedFrameRotation = axes;
        }
        j.m_framesConnected = connected;
        j.m_framesKnown = true;
    }
    // Bullet places a body at its centre of mass, so the offset is subtracted: a frame at x=2 with
    // the centre at x=0.5 becomes 1.5.
    const btTransform inOwn = BulletMath::ToBt(j.m_ownFramePosition - own->m_comOffset, j.m_ownFrameRotation);
    const btTransform inConnected =
        BulletMath::ToBt(connected ? j.m_connectedFramePosition - connected->m_comOffset : j.m_connectedFramePosition,
                         j.m_connectedFrameRotation);
    // Bullet's shared fixed body stands in for the world, and its frame is then world space.
    btRigidBody &a = connected ? *connected->m_body : btTypedConstraint::getFixedBody();
    btTypedConstraint *c = j.CreateConstraint(a, *own->m_body, inConnected, inOwn);
    *j.m_feedback = btJointFeedback();
    // Bullet reports the forces it applied just to constraints that have a feedback struct, and
    // the break check depends on them.
    c->setJointFeedback(j.m_feedback.get());
    // The new constraint knows none of the settings, so the record of what was last applied is
    // dropped before ApplySettings runs.
    j.ResetAppliedSettings();
    j.ApplySettings(*c);
    // Bullet's flag asks whether to disable collisions between the two bodies, hence the negation.
    m_world->addConstraint(c, !j.enableCollision);
    j.m_constraint = c;
    j.m_builtOwn = own;
    j.m_builtConnected = connected;
    j.m_hadConnectedBody = connected != nullptr;
    // Sleeping bodies would not feel the new joint.
    own->m_body->activate(true);
    if (connected) connected->m_body->activate(true);
}

void PhysicsWorld::CheckJointBreaks() {
    for (Joint *j : m_joints) {
        // With both limits infinite the joint cannot break, so it is not measured.
        if (!j->m_constraint || (std::isinf(j->breakForce) && std::isinf(j->breakTorque))) continue;
        Vector3 force, torque;
        j->Measure(force, torque);
        const float f = force.magnitude(), t = torque.magnitude();
        if (f > j->breakForce || t > j->breakTorque) {
            // Keeps Flush from building the joint again before it is destroyed.
            j->m_broken = true;
            // With a breakForce of 500, a force of 620 is reported as 620. When both limits are
            // passed the force is the one reported.
            j->m_breakMeasure = f > j->breakForce ? f : t;
            TearDownJoint(*j);
            // The constraint goes now, but the message waits for OnAfterFixedStep, so no handler
            // runs in the middle of the step.
            m_broken.push_back(j);
        }
    }
}

// ---- the step -------------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(Scene &, float dt) {
    BeforeStep();
    m_world->stepSimulation(dt, 0);  // exactly one internal step of dt
    AfterStep();
}

void PhysicsWorld::BeforeStep() {
    Flush();
    // Settings and scale first: they may need bodies built again before anything moves.
    for (RigidBody *b : m_writeOrder) {
        ApplyBodySettings(*b);
        const unsigned change = b->m_watch.Compare(b->transform(), nullptr);
        b->m_stepChange = change;  // nothing moves a body's transform until its sync reads this
        if (change & TransformWatch::kScale) {
            b->m_shapeDirty = true;
            m_dirty = true;
        }
        if (change & TransformWatch::kHierarchy) m_writeOrderDirty = true;
    }
    for (Collider *c : m_colliders) {
        if (c->m_needsAssign) continue;
        if (c->isTrigger != c->m_builtTrigger) {
            c->m_needsAssign = true;
            m_dirty = true;
            continue;
        }
        const Transform *stop = c->m_body ? &c->m_body->transform() : nullptr;
        const unsigned change = c->m_watch.Compare(c->transform(), stop);
        if (change & TransformWatch::kHierarchy) {
            c->m_needsAssign = true;
            m_dirty = true;
            continue;
        }
        if (c->friction != c->m_builtFriction || c->bounciness != c->m_builtBounciness) {
            c->m_builtFriction = c->friction;
            c->m_builtBounciness = c->bounciness;
            if (c->m_object) {
                c->m_object->setFriction(c->friction);
                c->m_object->setRestitution(c->bounciness);
            } else if (c->m_body && c->m_body->m_body && !c->m_body->m_children.empty() &&
                       c->m_body->m_children.front() == c) {
                c->m_body->m_body->setFriction(c->friction);
                c->m_body->m_body->setRestitution(c->bounciness);
            }
        }
        const bool reshaped = c->ShapeFieldsChanged() || (change & TransformWatch::kScale) || !Same(c->center, c->m_builtCenter);
        if (!reshaped && !(change & TransformWatch::kPose)) continue;
        c->m_builtCenter = c->center;
        if (c->m_body && c->isTrigger) {
            c->m_needsAssign = true;  // a trigger on a body is placed again
            m_dirty = true;
            continue;
        }
        if (c->m_body) {
            c->m_body->m_shapeDirty = true;
            m_dirty = true;
        } else if (reshaped) {
            c->m_needsAssign = true;
            m_dirty = true;
            continue;
        } else {
            SyncStaticCollider(*c);
        }
        c->m_watch.Capture(c->transform(), stop);
    }
    for (Joint *j : m_joints) {
        // Pointed at another body by code: made again against that one.
        if (j->m_constraint && j->connectedBody.Get() != j->m_builtConnected) {
            TearDownJoint(*j);
            j->m_hadConnectedBody = false;
        }
    }
    Flush();

    for (RigidBody *b : m_writeOrder) BodySync::BeforeStep(*b);
    for (Joint *j : m_joints)
        if (j->m_constraint) j->ApplySettings(*j->m_constraint);
}

void PhysicsWorld::AfterStep() {
    for (RigidBody *b : m_writeOrder) BodySync::AfterStep(*b, *m_world);
    CheckJointBreaks();
    // Contacts are just gathered here; OnAfterFixedStep hands them out.
    m_reporter->Collect();
}

void PhysicsWorld::OnAfterFixedStep(Scene &scene) {
    // Handlers may destroy or disable things; what they discard is buried and stays allocated
    // until the Flush at the end.
    m_reporting = true;
    m_reporter->Deliver(scene);
    for (size_t i = 0; i < m_broken.size(); ++i) {
        Joint *j = m_broken[i];
        SceneObject &o = j->gameObject();
        // An object already on its way out gets no message.
        if (o.destroyPending()) continue;
        o.SendMessage("OnJointBreak", j->m_breakMeasure);
        scene.Destroy(*j);
    }
    m_broken.clear();
    m_reporting = false;
    // Catches up on what the handlers changed, now that the flag is down.
    Flush();
}

// ---- queries and figures --------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray &ray, RaycastHit &hit, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    // Pending registrations and removals are applied first, so a collider enabled just now can be
    // hit. Moved objects are another matter: their new poses are taken over in BeforeStep.
    Flush();
    return m_queries->Raycast(ray, hit, maxDistance, mask, triggers);
}

void PhysicsWorld::RaycastAll(const Ray &ray, float maxDistance, LayerMask mask, std::vector<RaycastHit> &out,
                              QueryTriggers triggers) {
    Flush();
    m_queries->RaycastAll(ray, maxDistance, mask, out, triggers);
}

void PhysicsWorld::SphereCastAll(const Ray &ray, float radius, float maxDistance, LayerMask mask,
                                 std::vector<RaycastHit> &out, QueryTriggers triggers) {
    Flush();
    m_queries->SphereCastAll(ray, radius, maxDistance, mask, out, triggers);
}

void PhysicsWorld::OverlapSphere(const Vector3 &centre, float radius, LayerMask mask, std::vector<Collider *> &out,
                                 QueryTriggers triggers) {
    Flush();
    m_queries->OverlapSphere(centre, radius, mask, out, triggers);
}

// Counts bodies that have a Bullet side, so one registered since the last Flush is not in it yet.
int PhysicsWorld::bodyCount() const { return static_cast<int>(m_writeOrder.size()); }
// Includes triggers, also those riding on bodies, as they have Bullet objects of their own.
int PhysicsWorld::staticCount() const { return static_cast<int>(m_statics.size()); }

int PhysicsWorld::jointCount() const {
    int n = 0;
    // Joints that are broken or still waiting for a body have no constraint and do not count.
    for (const Joint *j : m_joints) n += j->m_constraint ? 1 : 0;
    return n;
}

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    // Kinematic bodies are kept from sleeping and would count as awake all the time, so they are
    // left out.
    for (const RigidBody *b : m_writeOrder) n += (!b->isKinematic && b->m_body->isActive()) ? 1 : 0;
    return n;
}

int PhysicsWorld::contactPointCount() const { return m_reporter->ContactPointCount(); }

}  // namespace arena
