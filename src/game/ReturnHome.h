#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Goes back to the first scene (build index 0); the scene binds a button to it.
class ReturnHome : public Component {
public:
    void LoadScence();

    static void Describe(TypeInfo<ReturnHome> &t);
};

}  // namespace arena
