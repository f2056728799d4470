#pragma once

#include "platform/geometry/Texture2D.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace arena {

/// Pictures kept as PNG files in one folder (`<name>-<key>.png`), so a later start reads back what an
/// earlier one drew instead of drawing it again. The key says what a picture was made from: a picture
/// whose inputs changed gets a new key, and the file of the old key is removed when the new one is written.
/// - A file that is missing, unreadable, damaged or of another size than asked is made again and replaced.
/// - Failing to write only costs the next start the drawing; it is logged once per folder.
class PictureCache {
public:
    explicit PictureCache(std::filesystem::path folder);  // created on the first write

    /// The picture stored as `name` under `key`, `size` px square, or else what `make` returns, stored
    /// for next time. `make` may return null (nothing to draw): nothing is stored then.
    TextureHandle Get(const std::string &name, std::uint64_t key, int size, const std::function<TextureHandle()> &make);

    /// The file `name` under `key` is kept in.
    std::filesystem::path FileFor(const std::string &name, std::uint64_t key) const;
    const std::filesystem::path &folder() const { return m_folder; }
    int made() const { return m_made; }  // pictures `make` was asked for
    int read() const { return m_read; }  // pictures read back from files

    /// Writes `texture` as a PNG (top row first, as image files go) by way of a temporary file, so a
    /// reader never sees half a picture; false with `error` on failure.
    static bool WritePng(const std::filesystem::path &file, const Texture2D &texture, std::string &error);

private:
    void Store(const std::string &name, std::uint64_t key, const Texture2D &texture);

    std::filesystem::path m_folder;
    int m_made = 0, m_read = 0;
    bool m_reportedWriteFailure = false;
};

}  // namespace arena
