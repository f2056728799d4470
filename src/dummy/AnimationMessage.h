#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>

namespace arena {

class SceneObject;

/// Passes the animation events of its object's clips on to another object as the message
/// "AnimationMessage": the animated model sits inside the dummy's template, the behaviours that act on
/// its throws and rages sit outside it.
class AnimationMessage : public Component {
public:
    Ref<SceneObject> targetObject;  // receives the relayed messages; no handler there is required

    /// Sends "AnimationMessage" with `param` to `targetObject`.
    void Msg(const std::string &param);
    /// Points the relay at another receiver: a stand-alone rage takes the model's events for itself
    /// while it plays, so the reactions do not act on the same throws.
    void SetTarget(SceneObject *target);

    static void Describe(TypeInfo<AnimationMessage> &t);
};

}  // namespace arena
