/*
 * Makes the graphics component types known to ComponentRegistry with one Register call per type,
 * so a further type that scene data should be able to name needs its own call here.
 */
#include "platform/graphics/GraphicsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/StripRenderer.h"

namespace arena {

void RegisterGraphicsComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<RenderSettings>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SkinnedMeshRenderer>();
    ComponentRegistry::Register<StripRenderer>();
}

}  // namespace arena
