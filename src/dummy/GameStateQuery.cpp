/*
 * Keeps one replaceable function pointer and treats its absence as the game being in play.
 */
#include "dummy/GameStateQuery.h"

namespace arena {

bool GameStateQuery::IsPlaying() { return m_query == nullptr || m_query(); }

GameStateQuery::PlayQuery GameStateQuery::SetPlayQuery(PlayQuery query) {
    const PlayQuery previous = m_query;
    m_query = query;
    return previous;
}

}  // namespace arena
