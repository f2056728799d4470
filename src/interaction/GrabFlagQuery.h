#pragma once

namespace arena {

/// Whether the player is dragging the dummy around in grab mode right now. While that is so, item
/// gestures stand still. The grab controller installs its answer; without one nobody is grabbing.
class GrabFlagQuery {
public:
    using Query = bool (*)();

    /// False when no query is installed, else what the installed one says.
    static bool IsGrabEnabled();
    /// Installs the grab controller's answer (nullptr removes it); returns the previous one.
    static Query SetQuery(Query query);

private:
    static inline Query m_query = nullptr;  // a plain function: asked on every gesture, never allocates
};

}  // namespace arena
