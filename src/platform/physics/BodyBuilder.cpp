#include "platform/physics/BodyBuilder.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace arena {

namespace {

// A lone collider this close to the centre of mass and this close to unrotated is used as it is:
// Bullet's compound pass costs a good part of the narrow phase for nothing then.
constexpr float kDirectOffset = 1e-6f;
constexpr float kDirectDot = 1.0f - 1e-7f;

// Compounds with more children than this get Bullet's bounding-volume tree over them.
constexpr size_t kChildrenForTree = 8;

// Inertia of a body without colliders: a solid 0.5 m ball's.
constexpr float kPlaceholderInertia = 0.4f * 0.25f;

}  // namespace

void BodyBuilder::EnsureShape(PhysicsWorld &world, Collider &c, bool forDynamicBody) {
    const Vector3 scale = c.transform().lossyScale();
    if (!c.ShapeOutdated(scale, forDynamicBody)) return;
    // Resized where it can be: a growing blast makes no new shape each frame.
    if (c.m_shape && c.m_shapeBuilt && c.m_builtForDynamic == forDynamicBody && c.ResizeShape(*c.m_shape, scale)) {
        c.MarkBuilt(scale, forDynamicBody);
        return;
    }
    world.BuryShape(c.m_shape);
    c.m_shape = c.CreateShape(scale, forDynamicBody);
    c.MarkBuilt(scale, forDynamicBody);
}

void BodyBuilder::ShapeWorldPose(const Collider &c, Vector3 &position, Quaternion &rotation) {
    const Transform &t = c.transform();
    position = t.TransformPoint(c.center);
    rotation = t.rotation();
}

btCollisionShape *BodyBuilder::Build(RigidBody &body) {
    btRigidBody &rb = *body.m_body;
    const Transform &bt = body.transform();
    const Vector3 bodyPos = bt.position();
    const Quaternion invBodyRot = Quaternion::Inverse(bt.rotation());

    // Children in the body's frame (unrotated by the body, unscaled: world units).
    body.m_children.clear();
    float totalVolume = 0.0f;
    Vector3 weighted;
    for (Collider *c : body.m_colliders) {
        c->m_childIndex = -1;
        if (!c->m_shape) continue;
        Vector3 p;
        Quaternion r;
        ShapeWorldPose(*c, p, r);
        c->m_relativePosition = invBodyRot * (p - bodyPos);
        c->m_relativeRotation = (invBodyRot * r).normalized();
        const float v = std::max(c->Volume(c->m_builtScale), 1e-9f);
        totalVolume += v;
        weighted += c->m_relativePosition * v;
        body.m_children.push_back(c);
    }

    if (body.m_hasCustomCom) body.m_comOffset = Vector3::Scale(body.m_customCom, bt.lossyScale());
    else body.m_comOffset = totalVolume > 0.0f ? weighted / totalVolume : Vector3::zero;

    const float mass = body.SimulatedMass();
    btCollisionShape *compound = nullptr;
    btCollisionShape *shape = &PlaceholderShape();
    btVector3 inertia(0, 0, 0);

    if (body.m_children.size() == 1 &&
        (body.m_children[0]->m_relativePosition - body.m_comOffset).sqrMagnitude() < kDirectOffset * kDirectOffset &&
        std::fabs(Quaternion::Dot(body.m_children[0]->m_relativeRotation, Quaternion::identity)) > kDirectDot) {
        shape = body.m_children[0]->m_shape;
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    } else if (!body.m_children.empty()) {
        // Few children are faster tried one by one than through a tree, and Bullet's ray test walks a
        // compound's tree with a stack it allocates on every query.
        const bool tree = body.m_children.size() > kChildrenForTree;
        auto *cs = new btCompoundShape(tree, static_cast<int>(body.m_children.size()));
        for (size_t i = 0; i < body.m_children.size(); ++i) {
            Collider &c = *body.m_children[i];
            c.m_childIndex = static_cast<int>(i);
            const Vector3 d = c.m_relativePosition - body.m_comOffset;
            cs->addChildShape(BulletMath::ToBt(d, c.m_relativeRotation), c.m_shape);
            if (mass <= 0.0f) continue;
            // Each child's own inertia turned into the body's axes (diagonal kept), plus its offset.
            const float m = mass * std::max(c.Volume(c.m_builtScale), 1e-9f) / totalVolume;
            btVector3 local(0, 0, 0);
            c.m_shape->calculateLocalInertia(m, local);
            const btMatrix3x3 rot(BulletMath::ToBt(c.m_relativeRotation));
            const float dd = d.sqrMagnitude();
            for (int k = 0; k < 3; ++k) {
                float ik = 0.0f;
                for (int j = 0; j < 3; ++j) ik += rot[k][j] * rot[k][j] * local[j];
                inertia[k] += ik + m * (dd - d[k] * d[k]);
            }
        }
        compound = cs;
        shape = cs;
    } else if (mass > 0.0f) {
        inertia.setValue(mass * kPlaceholderInertia, mass * kPlaceholderInertia, mass * kPlaceholderInertia);
    }

    rb.setCollisionShape(shape);
    rb.setMassProps(mass, inertia);
    rb.updateInertiaTensor();
    return compound;
}

btCollisionShape &BodyBuilder::PlaceholderShape() {
    static btSphereShape shape(0.5f);
    return shape;
}

void BodyBuilder::DestroyShape(btCollisionShape *shape) {
    if (!shape || shape == &PlaceholderShape()) return;
    btStridingMeshInterface *triangles = nullptr;
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        triangles = static_cast<btBvhTriangleMeshShape *>(shape)->getMeshInterface();
    delete shape;
    delete triangles;
}

}  // namespace arena
