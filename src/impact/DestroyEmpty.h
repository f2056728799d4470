#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Removes a holder object once the last of its children has gone (an effect group whose parts each end
/// on their own).
class DestroyEmpty : public Component {
public:
    void Update() override;

    static void Describe(TypeInfo<DestroyEmpty> &t);
};

}  // namespace arena
