#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Color.h"

namespace arena {

template <class T>
class TypeInfo;

/// A spray nozzle: while enabled it casts a ray along its object's +z every frame and paints the first
/// Paintable it hits there. A spray can turns it on while the button is held.
/// What the ray hits may be a collider standing in for a painted surface it has no renderer of its own
/// for (a ragdoll's bone, a floor's thin trigger): without a Paintable on the hit object, the first
/// Paintable below the hit object's root takes the paint.
class PaintBrush : public Component {
public:
    float radius = 0.05f;                           // m on the surface
    Color color = Color::red;                       // alpha is how much of the colour one frame lays down
    LayerMask layerMask = LayerMask::DefaultRaycastLayers();
    float maxDistance = 0.5f;                       // m the spray reaches
    bool hitTriggers = false;                       // triggers stop the spray too (surfaces marked by one)

    static void Describe(TypeInfo<PaintBrush> &t);

    /// Paints once along the nozzle now; true when a Paintable was hit.
    bool Spray();

    void Update() override;
};

}  // namespace arena
