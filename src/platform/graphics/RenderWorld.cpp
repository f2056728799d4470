/*
 * Looks up a scene's RenderWorld among its systems; Of adds one on first use, while Find may
 * return null.
 */
#include "platform/graphics/RenderWorld.h"

#include "platform/core/Scene.h"

#include <memory>

namespace arena {

RenderWorld &RenderWorld::Of(Scene &scene) {
    if (RenderWorld *w = scene.GetSystem<RenderWorld>()) return *w;
    return scene.AddSystem(std::make_unique<RenderWorld>());
}

RenderWorld *RenderWorld::Find(Scene &scene) { return scene.GetSystem<RenderWorld>(); }

}  // namespace arena
