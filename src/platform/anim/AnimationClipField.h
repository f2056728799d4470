#pragma once

#include "platform/data/FieldTraits.h"
#include "platform/anim/AnimationClip.h"

namespace arena {

template <>
struct FieldTraits<AnimationClipHandle> {
    static const char *Kind() { return "animation clip"; }
    static void Load(AnimationClipHandle &v, const nlohmann::json &j, LoadContext &ctx);
    static void Copy(AnimationClipHandle &d, const AnimationClipHandle &s, CopyContext &) { d = s; }
    static void Dump(const AnimationClipHandle &v, nlohmann::json &out);
};

}  // namespace arena
