#pragma once

#include "platform/data/TypeInfoFwd.h"
#include "platform/geometry/Texture2D.h"
#include "platform/geometry/Texture2D.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace arena {

/// How a surface looks: a colour (times the texture, if any), light of its own, and how it takes light.
/// Each renderer holds its own copy, so code may retint one object without touching the others;
/// the texture itself is shared until someone takes a copy of it. A file may name its materials once at
/// its top, `"materials": { "steel": { ... } }`, and write `"material": "steel"` or
/// `{ "base": "steel", "smoothness": 0.6 }` where one is used.
struct Material {
    Color color = Color::white;    // alpha below 1 shows only with `transparent`
    TextureHandle texture;         // null: the colour alone
    Vector2 tiling{1.0f, 1.0f};    // texture repeats across the uv range
    Color emission = Color::black; // added after lighting; glows in the dark and through fog a little
    bool unlit = false;            // colour as it is, no light or shadow
    bool transparent = false;      // blended, drawn after opaque objects, back to front
    float smoothness = 0.3f;       // 0 matte .. 1 glossy highlight

    static void Describe(TypeInfo<Material> &t);
};

}  // namespace arena
