/*
 * Answers the grab question through one shared function pointer, with false when it is unset.
 */
#include "interaction/GrabFlagQuery.h"

namespace arena {

bool GrabFlagQuery::IsGrabEnabled() { return m_query != nullptr && m_query(); }

GrabFlagQuery::Query GrabFlagQuery::SetQuery(Query query) {
    const Query previous = m_query;
    m_query = query;
    return previous;
}

}  // namespace arena
