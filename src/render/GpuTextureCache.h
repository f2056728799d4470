#pragma once

#include "platform/geometry/Texture2D.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace arena {

/// GL textures for Texture2D images: uploaded on first use and again whenever the image's version
/// moves on (painting), freed once the image is gone. Needs the GL context current.
class GpuTextureCache {
public:
    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache &) = delete;
    GpuTextureCache &operator=(const GpuTextureCache &) = delete;

    /// The GL texture name for `texture` (the plain white one for null or empty images).
    unsigned Get(const TextureHandle &texture);
    /// For an image without a handle: its owner must keep it alive as long as it is drawn.
    unsigned Get(const Texture2D *texture);
    unsigned white();
    /// Uploads done so far, for tests and the debug overlay.
    long long uploadCount() const { return m_uploads; }
    void Sweep();
    void Clear();

private:
    struct Entry {
        std::weak_ptr<Texture2D> owner;
        bool held = false;  // known through a handle, so its end can be seen; raw images live as their owner says
        unsigned texture = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
    };
    void Upload(const Texture2D &image, Entry &e);

    std::unordered_map<const Texture2D *, Entry> m_entries;
    unsigned m_white = 0;
    long long m_uploads = 0;
};

}  // namespace arena
