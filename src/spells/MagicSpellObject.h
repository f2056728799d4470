#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// The settings of a spell, on the root of its template: how many letters it takes, what a try costs
/// and the animator layer its animation plays on. The root object's name is the dummy's animation
/// state for the spell.
class MagicSpellObject : public Component {
public:
    static constexpr int kMaxDifficulty = 5;  // the spell panel has five letters

    int layerIndex = 0;             // animator layer of the spell's animation
    int difficulty = 3;             // letters to press, 1..5
    float magicConsumption = 0.35f; // magic per try, right or wrong, on the 0..1 scale

    static void Describe(TypeInfo<MagicSpellObject> &t);
};

}  // namespace arena
