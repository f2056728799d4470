/*
 * Only files a request with SceneLoading; the running scene still stands when LoadScence returns.
 */
#include "game/ReturnHome.h"

#include "game/SceneLoading.h"

namespace arena {

void ReturnHome::LoadScence() { SceneLoading::Request(0); }

void ReturnHome::Describe(TypeInfo<ReturnHome> &t) { t.Method("LoadScence", &ReturnHome::LoadScence); }

}  // namespace arena
