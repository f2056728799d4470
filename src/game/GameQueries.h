#pragma once

namespace arena {

/// What the game controller and the grab controller answer for the pieces that must not depend on
/// them: whether the game is in play (timers stand still outside it) and whether grab mode is on (item
/// gestures stand still, and the dummy takes damage while held). Each controller installs its answer;
/// without one every scene counts as in play and nobody is grabbing, so the dummy's pieces also run in
/// scenes and tests that have neither controller.
class GameQueries {
public:
    using Query = bool (*)();  // a plain function: asked every frame and on every gesture, never allocates

    /// True when no play query is installed or the installed one says the game is in play.
    static bool IsPlaying();
    /// False when no grab query is installed, else what the installed one says.
    static bool IsGrabEnabled();
    /// Install an answer (nullptr removes it); each returns the previous one.
    static Query SetPlayQuery(Query query);
    static Query SetGrabQuery(Query query);

private:
    static inline Query s_play = nullptr;
    static inline Query s_grab = nullptr;
};

}  // namespace arena
