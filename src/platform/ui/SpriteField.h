#pragma once

#include "platform/data/FieldTraits.h"
#include "platform/ui/Sprite.h"

namespace arena {

/// A sprite field: "ui/coin", "builtin/rounded", null for none, or
/// { "texture": "ui/atlas", "rect": [x, y, w, h], "border": [l, b, r, t] } (px; rect and border optional).
/// A name that leaves data/sprites, a missing or broken image, or a rect outside the image is a data fault.
template <>
struct FieldTraits<Sprite> {
    static const char *Kind() { return "sprite"; }
    static void Load(Sprite &v, const nlohmann::json &j, LoadContext &ctx);
    static void Copy(Sprite &d, const Sprite &s, CopyContext &) { d = s; }
    static void Dump(const Sprite &v, nlohmann::json &out);
};

}  // namespace arena
