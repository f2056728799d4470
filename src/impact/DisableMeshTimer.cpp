#include "impact/DisableMeshTimer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/MeshRenderer.h"

namespace arena {

void DisableMeshTimer::Start() { mesh = gameObject().GetComponent<MeshRenderer>(); }

void DisableMeshTimer::DisableMesh(float t) {
    // A request may come before this component's first frame.
    if (!mesh) mesh = gameObject().GetComponent<MeshRenderer>();
    // A new request replaces the time left: asking for 1 s with 3 s remaining shows the mesh after
    // 1 s.
    timer = t;
    if (MeshRenderer *renderer = mesh.Get()) renderer->SetEnabled(false);
}

void DisableMeshTimer::Update() {
    // While idle the renderer is left alone, so a mesh hidden by other code is not switched back
    // on.
    if (timer <= 0.0f) return;
    timer -= Time::deltaTime;
    if (timer <= 0.0f)
        if (MeshRenderer *renderer = mesh.Get()) renderer->SetEnabled(true);
}

void DisableMeshTimer::Describe(TypeInfo<DisableMeshTimer> &t) {
    t.Field("timer", &DisableMeshTimer::timer)
        .Field("mesh", &DisableMeshTimer::mesh)
        .Method("DisableMesh", &DisableMeshTimer::DisableMesh)
        .Message("DisableMesh", &DisableMeshTimer::DisableMesh)
        .Check([](const DisableMeshTimer &self, ValidateContext &ctx) {
            if (!self.gameObject().GetComponent<MeshRenderer>())
                ctx.Fault("", "needs a MeshRenderer on its object: the mesh it hides");
        });
}

ARENA_DESCRIBED(DisableMeshTimer)

}  // namespace arena
