#pragma once

#include "platform/data/FieldTraits.h"
#include "platform/geometry/Texture2D.h"

namespace arena {

/// A texture field names a PNG in data/textures without the extension ("dummy/skin"), or null for none.
/// A missing or unreadable file is a data fault at the field.
template <>
struct FieldTraits<TextureHandle> {
    static const char *Kind() { return "texture"; }
    static void Load(TextureHandle &v, const nlohmann::json &j, LoadContext &ctx);
    static void Copy(TextureHandle &d, const TextureHandle &s, CopyContext &) { d = s; }
    static void Dump(const TextureHandle &v, nlohmann::json &out);
};

}  // namespace arena
