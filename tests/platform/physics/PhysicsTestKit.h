#pragma once

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestScene.h"

#include <string>

namespace arena::physics_test {

/// A static box whose top face is at y = `top`, 40 m across.
inline SceneObject &Ground(TestScene &s, float top = 0.0f, int layer = 0) {
    SceneObject &o = s.Create("Ground");
    o.layer = layer;
    o.transform().SetPosition({0.0f, top - 0.5f, 0.0f});
    o.AddComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
    return o;
}

/// A dynamic ball; the collider is added before the body, as scene files usually list them the other way.
inline RigidBody &Ball(TestScene &s, const Vector3 &at, float radius = 0.5f, float mass = 1.0f,
                       const std::string &name = "Ball") {
    SceneObject &o = s.Create(name);
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().radius = radius;
    RigidBody &b = o.AddComponent<RigidBody>();
    b.mass = mass;
    return b;
}

/// A dynamic box of edge `size`.
inline RigidBody &Crate(TestScene &s, const Vector3 &at, float size = 1.0f, float mass = 1.0f,
                        const std::string &name = "Crate") {
    SceneObject &o = s.Create(name);
    o.transform().SetPosition(at);
    RigidBody &b = o.AddComponent<RigidBody>();
    b.mass = mass;
    o.AddComponent<BoxCollider>().size = {size, size, size};
    return b;
}

inline PhysicsWorld &World(TestScene &s) { return PhysicsWorld::Of(s.scene()); }

}  // namespace arena::physics_test
