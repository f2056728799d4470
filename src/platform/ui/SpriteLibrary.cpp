#include "platform/ui/SpriteLibrary.h"

#include "platform/data/DataFiles.h"
#include "platform/ui/BuiltinSprites.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace arena {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, TextureHandle> textures;  // by file path
};

Cache &TheCache() {
    static Cache cache;
    return cache;
}

std::string Relative(const std::filesystem::path &file, const std::filesystem::path &assets) {
    return std::filesystem::path(file).lexically_relative(assets).generic_string();
}

/// Decodes a PNG into a texture with rows bottom to top, as textures keep them.
TextureHandle Decode(const std::vector<unsigned char> &bytes, std::string &error) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, which is why a row below is w * 4 bytes.
    unsigned char *pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    std::vector<std::uint8_t> &out = tex->pixels();
    const size_t row = static_cast<size_t>(w) * 4;
    // stb_image gives the top row first, so rows are copied in reverse: with h = 3, row 0 lands in
    // row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(h - 1 - y) * row, pixels + static_cast<size_t>(y) * row, row);
    stbi_image_free(pixels);
    tex->MarkChanged();
    return tex;
}

}  // namespace

std::filesystem::path SpriteLibrary::FileFor(const std::filesystem::path &assets, const std::string &name) {
    // A leading slash would make the path absolute and drop the assets folder when joined;
    // backslashes and colons are Windows separators and drive marks.
    if (name.empty() || name.front() == '/' || name.find_first_of("\\:") != std::string::npos) return {};
    // Whole parts are compared, so "a..b" passes while "ui/../x" does not; a trailing slash yields
    // an empty part and is refused too.
    for (const auto &part : std::filesystem::path(name))
        if (part == ".." || part == "." || part.empty()) return {};
    return assets / "sprites" / (name + ".png");
}

Sprite SpriteLibrary::Load(const std::filesystem::path &assets, const std::string &name, std::string &error) {
    if (BuiltinSprites::IsBuiltinName(name)) {
        Sprite s;
        if (!BuiltinSprites::Find(name, s))
            error = "no built-in sprite \"" + name + "\"; there are " + BuiltinSprites::Names();
        return s;
    }
    const std::filesystem::path file = FileFor(assets, name);
    if (file.empty()) {
        error = "\"" + name + "\" is not a sprite name (folder/name, inside data/sprites)";
        return {};
    }
    if (std::string_view(name).ends_with(".png")) {
        error = "write the sprite name without .png (\"" + name.substr(0, name.size() - 4) + "\")";
        return {};
    }
    Cache &cache = TheCache();
    const std::string key = file.lexically_normal().generic_string();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.textures.find(key); it != cache.textures.end())
            return Sprite::FromTexture(name, it->second);
    }
    std::string text, readWhy;
    switch (DataFiles::Read(file, text, readWhy)) {
        case DataFiles::Status::Ok: break;
        case DataFiles::Status::Missing:
            error = "sprite \"" + name + "\" not found (no " + Relative(file, assets) + ")";
            return {};
        case DataFiles::Status::Unreadable:
            error = "sprite \"" + name + "\": cannot read " + Relative(file, assets) + ": " + readWhy;
            return {};
    }
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    std::string why;
    TextureHandle tex = Decode(bytes, why);
    if (!tex) {
        error = "sprite \"" + name + "\": " + Relative(file, assets) + " is not a readable PNG (" + why + ")";
        return {};
    }
    std::lock_guard lock(cache.mutex);
    cache.textures.emplace(key, tex);
    return Sprite::FromTexture(name, std::move(tex));
}

void SpriteLibrary::Clear() {
    Cache &cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // Sprites still holding a texture keep it alive; the next Load of that name reads the file
    // again.
    cache.textures.clear();
}

}  // namespace arena
