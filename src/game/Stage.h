#pragma once

#include "dummy/TaskList.h"
#include "platform/audio/AudioClip.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>
#include <vector>

namespace arena {

/// One stage of the game: the dummy's health pool, the coins a win pays and the reactions it fights with.
struct Stage {
    std::string stage_name;           // designer's label; nothing reads it
    int bonus_coins = 0;              // paid on a win that is not a retry; shown on the next-stage button
    float dummy_health = 100.0f;      // the dummy's full health, and the full scale of its bar
    AudioClipHandle dmgSound;         // each time the player takes damage
    std::vector<TaskList> reactions;  // what the dummy picks from at random; must not be empty

    static void Describe(TypeInfo<Stage> &t);
};

}  // namespace arena
