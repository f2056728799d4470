#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/data/FieldTraits.h"

namespace arena {

/// A clip field is written as a sound name, `"hits/thud"` (see SoundLibrary), or null for none.
/// A missing or broken sound is a data fault at the field; a recipe's own faults point into the recipe.
template <>
struct FieldTraits<AudioClipHandle> {
    static const char *Kind() { return "sound"; }
    static void Load(AudioClipHandle &v, const nlohmann::json &j, LoadContext &ctx);
    static void Copy(AudioClipHandle &d, const AudioClipHandle &s, CopyContext &) { d = s; }
    static void Dump(const AudioClipHandle &v, nlohmann::json &out);
};

}  // namespace arena
