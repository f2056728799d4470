#pragma once

namespace arena {

class Scene;

/// Stops what the dummy is performing now, through the reaction performer ("CharacterReaction") of the
/// scene, when the scene has one.
class ReactionAbort {
public:
    /// Calls AbortReaction() on the first active CharacterReaction; true when there was one to call.
    static bool Abort(Scene &scene);
};

}  // namespace arena
