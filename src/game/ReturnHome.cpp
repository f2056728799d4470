#include "game/ReturnHome.h"

#include "game/SceneLoading.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void ReturnHome::LoadScence() { SceneLoading::Request(0); }

void ReturnHome::Describe(TypeInfo<ReturnHome> &t) { t.Method("LoadScence", &ReturnHome::LoadScence); }

ARENA_DESCRIBED(ReturnHome)

}  // namespace arena
