/*
 * Maps Texture2D images to GL textures and uploads pixels only when the image's version or size
 * differs from the stored one. The handle overload of Get removes a stale entry, lets the raw
 * pointer overload find or create the texture, then marks the entry as held so that Sweep can free
 * it later. Images that cannot be uploaded share one white texture, which has no entry in the map.
 */
#include "render/GpuTextureCache.h"

#include "render/GlApi.h"

namespace arena {

GpuTextureCache::~GpuTextureCache() { Clear(); }

void GpuTextureCache::Clear() {
    if (!gl::DeleteTextures) return;
    for (auto &[key, e] : m_entries) gl::DeleteTextures(1, &e.texture);
    m_entries.clear();
    if (m_white) gl::DeleteTextures(1, &m_white);
    // Zeroed so that the next white() makes a new texture instead of returning the deleted name.
    m_white = 0;
}

unsigned GpuTextureCache::white() {
    if (m_white) return m_white;
    const std::uint8_t px[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &m_white);
    gl::BindTexture(GL_TEXTURE_2D, m_white);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter needs mipmaps, and this texture has a single level.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return m_white;
}

void GpuTextureCache::Upload(const Texture2D &image, Entry &e) {
    gl::BindTexture(GL_TEXTURE_2D, e.texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Texture2D rows go bottom to top, as GL's do: no flip.
    if (e.width != image.width() || e.height != image.height()) {
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       image.pixels().data());
        e.width = image.width();
        e.height = image.height();
    } else {
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                          image.pixels().data());
    }
    // The minifying filter set in Get reads the smaller levels, so they must be rebuilt after
    // every change to the pixels.
    gl::GenerateMipmap(GL_TEXTURE_2D);
    e.version = image.version();
    ++m_uploads;
}

unsigned GpuTextureCache::Get(const TextureHandle &texture) {
    if (!texture) return white();
    // An image at the address of one that is gone is a new image, whatever its version says.
    if (auto it = m_entries.find(texture.get()); it != m_entries.end() && it->second.held && it->second.owner.lock() != texture) {
        gl::DeleteTextures(1, &it->second.texture);
        m_entries.erase(it);
    }
    const unsigned id = Get(texture.get());
    // The white texture belongs to no image. Without this check the line below would create an
    // empty entry for an unusable one.
    if (id != m_white) {
        Entry &e = m_entries[texture.get()];
        e.owner = texture;
        e.held = true;
    }
    return id;
}

unsigned GpuTextureCache::Get(const Texture2D *image) {
    // GL would read width x height x 4 bytes, so a shorter pixel array is refused: a 2 x 2 image
    // needs 16. The casts make the product in size_t, where large sizes do not overflow an int.
    if (!image || image->width() <= 0 || image->height() <= 0 ||
        image->pixels().size() < static_cast<size_t>(image->width()) * static_cast<size_t>(image->height()) * 4)
        return white();
    auto it = m_entries.find(image);
    if (it == m_entries.end()) {
        Entry &e = m_entries[image];
        gl::GenTextures(1, &e.texture);
        gl::BindTexture(GL_TEXTURE_2D, e.texture);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        Upload(*image, e);
        return e.texture;
    }
    Entry &e = it->second;
    // Several changes between two calls cost one upload, as only the latest version is compared.
    if (e.version != image->version() || e.width != image->width() || e.height != image->height()) Upload(*image, e);
    return e.texture;
}

void GpuTextureCache::Sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Only images held by handles can be known to be gone; raw ones belong to their owner's lifetime.
        if (it->second.held && it->second.owner.expired()) {
            gl::DeleteTextures(1, &it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace arena
