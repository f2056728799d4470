#pragma once

#include "platform/geometry/Texture2D.h"
#include "platform/ui/Sprite.h"

#include <filesystem>
#include <string>

namespace arena {

/// Sprite images by name: "ui/coin" is data/sprites/ui/coin.png, decoded once per process and shared
/// by every Image that names it; "builtin/..." names are made in code (BuiltinSprites).
class SpriteLibrary {
public:
    /// The sprite of that name, or an empty one with `error` saying why (not a name, no such file,
    /// not a readable PNG).
    static Sprite Load(const std::filesystem::path &assets, const std::string &name, std::string &error);
    /// The image file a name maps to; empty when the name could leave data/sprites.
    static std::filesystem::path FileFor(const std::filesystem::path &assets, const std::string &name);
    /// Forgets decoded images, so changed files are read again.
    static void Clear();
};

}  // namespace arena
