/*
 * Makes four effect component types known to ComponentRegistry; this has to happen before loading
 * data that names them, since ReadComponent faults a type that Find does not return.
 */
#include "platform/effects/EffectsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/effects/LightningBolt.h"
#include "platform/effects/PaintBrush.h"
#include "platform/effects/Paintable.h"
#include "platform/effects/VertexMotionSensor.h"

namespace arena {

void RegisterEffectsComponents() {
    ComponentRegistry::Register<LightningBolt>();
    ComponentRegistry::Register<Paintable>();
    ComponentRegistry::Register<PaintBrush>();
    ComponentRegistry::Register<VertexMotionSensor>();
}

}  // namespace arena
