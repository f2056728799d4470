#include "dummy/AnimationMessage.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void AnimationMessage::Msg(const std::string &param) {
    SceneObject *target = targetObject.Get();
    // A relay aimed at its own object would hear its own message again.
    if (target && target != &gameObject()) target->SendMessage("AnimationMessage", param);
}

void AnimationMessage::SetTarget(SceneObject *target) { targetObject = target; }

void AnimationMessage::Describe(TypeInfo<AnimationMessage> &t) {
    t.Field("targetObject", &AnimationMessage::targetObject)
        .Message("Msg", &AnimationMessage::Msg)
        // The game's clips name their events "AnimationMessage" (what the receivers hear in the end).
        .Message("AnimationMessage", &AnimationMessage::Msg)
        .Method("Msg", &AnimationMessage::Msg)
        .Method("SetTarget", &AnimationMessage::SetTarget)
        .Check([](const AnimationMessage &self, ValidateContext &ctx) {
            // A template's own copy cannot see the scene objects its "/..." references name.
            if (self.gameObject().isPrototype()) return;
            if (!self.targetObject)
                ctx.Fault("targetObject", "the relay needs the object that acts on the animation's events "
                                          "(the one with CharacterReaction for the dummy)");
            else if (self.targetObject.Get() == &self.gameObject())
                ctx.Fault("targetObject", "the relay would send the events back to itself; name another object");
        });
}

ARENA_DESCRIBED(AnimationMessage)

}  // namespace arena
