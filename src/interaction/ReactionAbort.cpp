#include "interaction/ReactionAbort.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescriptor.h"

namespace arena {

namespace {

constexpr const char *kPerformer = "CharacterReaction";
constexpr const char *kAbort = "AbortReaction";

}  // namespace

// Found by its registered name and method: grabs and spells work in scenes (and test builds) whose
// dummy performs no reactions, and take no dependency on how the performer is put together.
bool ReactionAbort::Abort(Scene &scene) {
    for (Component *c : scene.FindObjectsOfType<Component>()) {
        if (c->typeName() != kPerformer || !c->isActiveAndEnabled()) continue;
        const MethodInfo *abort = c->type().FindMethod(kAbort);
        if (!abort) {
            Log::WarningOnce("ReactionAbort|no method", c->DescribeForLog() + ": has no AbortReaction method to call");
            return false;
        }
        std::string error;
        if (!abort->call(*c, {}, error)) Log::WarningOnce("ReactionAbort|call", c->DescribeForLog() + ": " + error);
        return true;
    }
    return false;
}

}  // namespace arena
