#pragma once

#include "platform/data/TypeInfoFwd.h"

#include <span>

namespace arena {

/// The body part a muscle belongs to; game code uses it to tell limbs from the trunk.
enum class MuscleGroup { Hips = 0, Spine = 1, Head = 2, Arm = 3, Hand = 4, Leg = 5, Foot = 6 };

inline std::span<const EnumEntry> EnumEntries(MuscleGroup *) {
    static const EnumEntry e[] = {{"Hips", 0}, {"Spine", 1}, {"Head", 2}, {"Arm", 3},
                                  {"Hand", 4}, {"Leg", 5},   {"Foot", 6}};
    return e;
}

/// What a designer sets per muscle: its group and its share of the puppet's pin and muscle strength.
struct MuscleProps {
    MuscleGroup group = MuscleGroup::Hips;
    float pinWeight = 1.0f;     // 0..1: share of the pin that pulls the body to its bone
    float muscleWeight = 1.0f;  // 0..1: share of the joint drive that turns it to the bone's rotation
    bool mapPosition = false;   // also write the body's position onto the bone (the root always does)

    static void Describe(TypeInfo<MuscleProps> &t);
};

}  // namespace arena
