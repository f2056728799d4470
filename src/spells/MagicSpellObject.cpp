#include "spells/MagicSpellObject.h"

#include "platform/anim/Animator.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void MagicSpellObject::Describe(TypeInfo<MagicSpellObject> &t) {
    t.Field("layerIndex", &MagicSpellObject::layerIndex)
        .Field("difficulty", &MagicSpellObject::difficulty)
        .Field("magicConsumption", &MagicSpellObject::magicConsumption)
        .Check([](const MagicSpellObject &self, ValidateContext &ctx) {
            if (self.difficulty < 1 || self.difficulty > kMaxDifficulty)
                ctx.Fault("difficulty", "a spell takes 1 to 5 letters (the panel has five)");
            // Written as a negated range so that NaN, which fails both comparisons, is reported
            // too; 0 and 1 themselves pass.
            if (!(self.magicConsumption >= 0.0f && self.magicConsumption <= 1.0f))
                ctx.Fault("magicConsumption", "a try costs 0 to 1 of the magic bar");
            if (self.layerIndex < 0 || self.layerIndex >= Animator::kMaxLayers)
                ctx.Fault("layerIndex", "animator layers are 0 to 4");
        });
}

ARENA_DESCRIBED(MagicSpellObject)

}  // namespace arena
