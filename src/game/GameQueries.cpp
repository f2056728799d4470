#include "game/GameQueries.h"

namespace arena {

bool GameQueries::IsPlaying() { return s_play == nullptr || s_play(); }

bool GameQueries::IsGrabEnabled() { return s_grab != nullptr && s_grab(); }

GameQueries::Query GameQueries::SetPlayQuery(Query query) {
    const Query previous = s_play;
    s_play = query;
    return previous;
}

GameQueries::Query GameQueries::SetGrabQuery(Query query) {
    const Query previous = s_grab;
    s_grab = query;
    return previous;
}

}  // namespace arena
