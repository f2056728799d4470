#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"

namespace arena {

template <class T>
class TypeInfo;

/// Scene data's say in the layer matrix: while enabled, bodies and colliders on `layer` meet only
/// those on the layers of `collidesWith` (an invisible fence that stops the dummy but lets thrown
/// items through, say). Disabled, the layer meets everything again.
class LayerCollision : public Component {
public:
    int layer = 0;
    LayerMask collidesWith = LayerMask::Everything();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<LayerCollision> &t);

private:
    void Apply(LayerMask meets);
};

}  // namespace arena
