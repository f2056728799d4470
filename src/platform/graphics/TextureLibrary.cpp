#include "platform/graphics/TextureLibrary.h"

#include "platform/data/DataFiles.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_FILE_OPEN_WARNING
#include <stb/stb_image.h>

namespace arena {

namespace {

struct Entry {
    std::weak_ptr<Texture2D> texture;
    std::string name;
};

std::mutex &Mutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, Entry> &Cache() {
    static std::map<std::string, Entry> cache;  // by file path
    return cache;
}

}  // namespace

TextureHandle TextureLibrary::LoadFile(const std::filesystem::path &file, std::string &error) {
    std::string bytes, why;
    if (DataFiles::Read(file, bytes, why) != DataFiles::Status::Ok) {
        error = "cannot read texture " + file.string() + ": " + (why.empty() ? "no such file" : why);
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc *data = stbi_load_from_memory(reinterpret_cast<const stbi_uc *>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read texture " + file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h);
    // PNG rows go top to bottom; a texture's first row is its bottom.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(texture->pixels().data() + static_cast<size_t>(h - 1 - y) * row, data + static_cast<size_t>(y) * row, row);
    stbi_image_free(data);
    texture->MarkChanged();
    return texture;
}

TextureHandle TextureLibrary::Load(const std::filesystem::path &assets, const std::string &name, std::string &error) {
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        error = "texture name \"" + name + "\" must be a path inside data/textures, like \"dummy/skin\"";
        return nullptr;
    }
    const std::filesystem::path file = assets / "textures" / (name + ".png");
    const std::string key = file.lexically_normal().string();
    std::lock_guard lock(Mutex());
    if (auto it = Cache().find(key); it != Cache().end())
        if (TextureHandle alive = it->second.texture.lock()) return alive;
    std::string why;
    switch (DataFiles::Probe(file, why)) {
        case DataFiles::Status::Ok: break;
        case DataFiles::Status::Missing:
            error = "no texture \"" + name + "\" (expected " + file.string() + ")";
            return nullptr;
        case DataFiles::Status::Unreadable:
            error = "cannot read texture \"" + name + "\" (" + file.string() + "): " + why;
            return nullptr;
    }
    TextureHandle texture = LoadFile(file, error);
    if (texture) Cache()[key] = Entry{texture, name};
    return texture;
}

std::string TextureLibrary::NameOf(const Texture2D *texture) {
    if (!texture) return {};
    std::lock_guard lock(Mutex());
    // An expired entry locks to null and cannot match, as a null texture has already returned
    // above.
    for (const auto &[key, entry] : Cache())
        if (entry.texture.lock().get() == texture) return entry.name;
    return {};
}

}  // namespace arena
