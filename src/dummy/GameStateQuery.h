#pragma once

namespace arena {

/// Whether the game is in play, asked by logic that must stand still outside play (timers).
/// The game controller installs its answer; without one every scene counts as in play, so the
/// dummy's pieces also run in scenes and tests that have no game controller.
class GameStateQuery {
public:
    using PlayQuery = bool (*)();

    /// True when no query is installed or the installed one says the game is in play.
    static bool IsPlaying();
    /// Installs the game controller's answer (nullptr removes it); returns the previous one.
    static PlayQuery SetPlayQuery(PlayQuery query);

private:
    static inline PlayQuery m_query = nullptr;  // a plain function: asked every frame, never allocates
};

}  // namespace arena
