#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>

namespace arena {

/// One entry of the spell panel's button map: a letter button and the letter it shows now.
struct SpellButtonLetter {
    Ref<Transform> button;
    std::string letter;

    static void Describe(TypeInfo<SpellButtonLetter> &t);
};

}  // namespace arena
