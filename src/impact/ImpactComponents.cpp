/*
 * Hands the impact component types to the component registry, one call for each type, all from a
 * single function. The calls take nothing from one another and no component objects are created
 * here.
 */
#include "impact/ImpactComponents.h"

#include "impact/ActivateRigidbodies.h"
#include "impact/AddTorque.h"
#include "impact/Arrow.h"
#include "impact/AttackObject.h"
#include "impact/CenterOfMassControl.h"
#include "impact/ClosestColliderPoint.h"
#include "impact/CollisionEffect.h"
#include "impact/CollisionMessage.h"
#include "impact/CollisionMessageOrigin.h"
#include "impact/CollisionUnpin.h"
#include "impact/DeactivateOnCollision.h"
#include "impact/DestroyEmpty.h"
#include "impact/DisableMeshTimer.h"
#include "impact/DisableTimer.h"
#include "impact/JointBreakControl.h"
#include "impact/LockOnSensorMotion.h"
#include "impact/ObjectRaycast.h"
#include "impact/ObjectReference.h"
#include "impact/RigidbodyHit.h"
#include "impact/SelfThrowRigidbody.h"
#include "impact/Spinner.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

// A new impact component needs both its include above and a line here to be registered with the
// others.
void RegisterImpactComponents() {
    ComponentRegistry::Register<CollisionEffect>();
    ComponentRegistry::Register<RigidbodyHit>();
    ComponentRegistry::Register<ObjectRaycast>();
    ComponentRegistry::Register<CollisionMessage>();
    // Registered apart from CollisionMessage although both send the same message name, because
    // they are distinct types with different arguments.
    ComponentRegistry::Register<CollisionMessageOrigin>();
    ComponentRegistry::Register<CollisionUnpin>();
    ComponentRegistry::Register<DeactivateOnCollision>();
    ComponentRegistry::Register<JointBreakControl>();
    ComponentRegistry::Register<CenterOfMassControl>();
    ComponentRegistry::Register<ActivateRigidbodies>();
    ComponentRegistry::Register<AddTorque>();
    ComponentRegistry::Register<SelfThrowRigidbody>();
    ComponentRegistry::Register<ClosestColliderPoint>();
    ComponentRegistry::Register<DestroyEmpty>();
    ComponentRegistry::Register<DisableTimer>();
    // Its Describe gives DisableMesh as a method and as a message; the names there are strings, so
    // renaming the C++ function does not change them.
    ComponentRegistry::Register<DisableMeshTimer>();
    ComponentRegistry::Register<ObjectReference>();
    ComponentRegistry::Register<Spinner>();
    ComponentRegistry::Register<Arrow>();
    ComponentRegistry::Register<AttackObject>();
    ComponentRegistry::Register<LockOnSensorMotion>();
}

}  // namespace arena
