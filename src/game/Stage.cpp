#include "game/Stage.h"

#include "platform/audio/AudioClipField.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void Stage::Describe(TypeInfo<Stage> &t) {
    t.Field("stage_name", &Stage::stage_name)
        .Field("bonus_coins", &Stage::bonus_coins)
        .Field("dummy_health", &Stage::dummy_health)
        .Field("dmgSound", &Stage::dmgSound)
        .Field("reactions", &Stage::reactions);
}

ARENA_DESCRIBED(Stage)

}  // namespace arena
