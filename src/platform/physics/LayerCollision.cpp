#include "platform/physics/LayerCollision.h"

#include "platform/data/TypeInfo.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {

void LayerCollision::OnEnable() { Apply(collidesWith); }

void LayerCollision::OnDisable() { Apply(LayerMask::Everything()); }

void LayerCollision::Apply(LayerMask meets) {
    if (layer < 0 || layer > 31) return;
    PhysicsWorld::Of(scene()).SetLayerCollisionMask(layer, meets);
}

void LayerCollision::Describe(TypeInfo<LayerCollision> &t) {
    t.Field("layer", &LayerCollision::layer)
        .Field("collidesWith", &LayerCollision::collidesWith)
        .Check([](const LayerCollision &c, ValidateContext &ctx) {
            if (c.layer < 0 || c.layer > 31) ctx.Fault("layer", "must be a layer from 0 to 31");
        });
}

ARENA_DESCRIBED(LayerCollision)

}  // namespace arena
