#pragma once

#include "platform/geometry/Texture2D.h"
#include "platform/math/Vector4.h"
#include "platform/ui/UiRect.h"

#include <string>
#include <string_view>

namespace arena {

/// A picture for an Image: a texture (shared, loaded once per name) and the part of it to show.
/// Scene data names it "ui/coin" (data/sprites/ui/coin.png), "builtin/rounded" for a made-up one, or
/// { "texture": "ui/atlas", "rect": [x, y, w, h], "border": [l, b, r, t] } for part of a sheet.
struct Sprite {
    std::string name;       // as written in data; empty: no sprite (a plain coloured rect)
    TextureHandle texture;  // null for no sprite
    UiRect rect;            // px inside the texture, origin bottom left
    Vector4 border;         // px kept unstretched at the left, bottom, right, top (nine-slice); zero stretches all

    explicit operator bool() const { return texture != nullptr; }
    Vector2 size() const { return rect.size(); }  // px
    /// `rect` in texture coordinates 0..1.
    UiRect uvRect() const;

    /// The whole of `texture`.
    static Sprite FromTexture(std::string name, TextureHandle texture);
    /// "builtin/white", "builtin/rounded", "builtin/circle", "builtin/ring"; an empty sprite for other names.
    static Sprite Builtin(std::string_view name);
};

}  // namespace arena
