#pragma once

#include "platform/geometry/Texture2D.h"

#include <filesystem>
#include <string>

namespace arena {

/// PNG textures of the data folder (`data/textures/<name>.png`), decoded once and shared while in use.
/// A shared texture is the same pixels for every material that names it: code that draws into one
/// (paint) takes its own copy first (MeshRenderer::UniqueTexture).
class TextureLibrary {
public:
    /// The texture named `name` ("dummy/skin"); null with `error` saying why when missing or unreadable.
    static TextureHandle Load(const std::filesystem::path &assets, const std::string &name, std::string &error);
    /// Decodes any PNG file, rows bottom to top as Texture2D keeps them; not shared.
    static TextureHandle LoadFile(const std::filesystem::path &file, std::string &error);
    /// The name a texture was loaded by; "" for one made by code.
    static std::string NameOf(const Texture2D *texture);
};

}  // namespace arena
