#include "platform/physics/PhysicsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/LayerCollision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace arena {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<RigidBody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<MeshCollider>();
    ComponentRegistry::Register<FixedJoint>();
    ComponentRegistry::Register<HingeJoint>();
    ComponentRegistry::Register<ConfigurableJoint>();
    ComponentRegistry::Register<LayerCollision>();
}

}  // namespace arena
