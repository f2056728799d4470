/*
 * Builds Sprites from textures or built-in names and converts their pixel rect to texture
 * coordinates.
 */
#include "platform/ui/Sprite.h"

#include "platform/ui/BuiltinSprites.h"

namespace arena {

UiRect Sprite::uvRect() const {
    // Avoids dividing by zero. In a 256 px wide texture, x 64 and width 32 give 0.25 and 0.125.
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Sprite Sprite::FromTexture(std::string name, TextureHandle texture) {
    Sprite s;
    s.name = std::move(name);
    // The size must be read before the handle is moved away below.
    if (texture)
        s.rect = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s.texture = std::move(texture);
    return s;
}

Sprite Sprite::Builtin(std::string_view name) {
    Sprite s;
    BuiltinSprites::Find(name, s);
    return s;
}

}  // namespace arena
