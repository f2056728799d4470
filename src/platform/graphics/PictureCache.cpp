#include "platform/graphics/PictureCache.h"

#include "platform/core/Log.h"
#include "platform/graphics/TextureLibrary.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace arena {

namespace {

// "items/firearms/shotgun" -> "items_firearms_shotgun": one flat folder, no name can leave it.
std::string FileStem(const std::string &name) {
    std::string s;
    for (unsigned char c : name) s += (c == '/' || c == '\\' || c == '.' || c < 32) ? '_' : static_cast<char>(c);
    return s.empty() ? "_" : s;
}

std::string Hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

PictureCache::PictureCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path PictureCache::FileFor(const std::string &name, std::uint64_t key) const {
    return m_folder / (FileStem(name) + "-" + Hex(key) + ".png");
}

TextureHandle PictureCache::Get(const std::string &name, std::uint64_t key, int size,
                                const std::function<TextureHandle()> &make) {
    const std::filesystem::path file = FileFor(name, key);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::string error;
        TextureHandle stored = TextureLibrary::LoadFile(file, error);
        if (stored && stored->width() == size && stored->height() == size) {
            ++m_read;
            return stored;
        }
        Log::Warning("pictures: " + file.string() + " is damaged (" + (stored ? "wrong size" : error) + "); drawing it again");
    }
    ++m_made;
    TextureHandle made = make();
    if (made) Store(name, key, *made);
    return made;
}

void PictureCache::Store(const std::string &name, std::uint64_t key, const Texture2D &texture) {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    const std::filesystem::path file = FileFor(name, key);
    std::string error;
    if (!WritePng(file, texture, error)) {
        if (!m_reportedWriteFailure) Log::Warning("pictures: cannot keep pictures in " + m_folder.string() + ": " + error);
        m_reportedWriteFailure = true;
        return;
    }
    // Pictures of the same name under older keys are of data that has changed since.
    const std::string prefix = FileStem(name) + "-";
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string other = it->path().filename().string();
        if (other.size() == prefix.size() + 20 && other.compare(0, prefix.size(), prefix) == 0 && it->path() != file &&
            it->path().extension() == ".png")
            std::filesystem::remove(it->path(), ec);
    }
}

bool PictureCache::WritePng(const std::filesystem::path &file, const Texture2D &texture, std::string &error) {
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0) {
        error = "empty picture";
        return false;
    }
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(texture.pixels().data() + static_cast<size_t>(h - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
    std::filesystem::path temp = file;
    temp += ".tmp";
    if (!stbi_write_png(temp.string().c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + temp.string();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot rename " + temp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace arena
