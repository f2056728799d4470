#include "render/Screenshot.h"

#include "render/GlApi.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace arena {

void Screenshot::ReadPixels(int width, int height, std::vector<std::uint8_t> &rgba) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    GLint framebuffer = 0;
    gl::GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    if (framebuffer == 0) gl::ReadBuffer(GL_BACK);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool Screenshot::WritePng(const std::string &path, int width, int height, const std::vector<std::uint8_t> &rgba,
                          std::string &error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no pixels to write";
        return false;
    }
    // The writer's flip flag is this file's own (the writer is compiled in here, static).
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool Screenshot::SavePng(const std::string &path, int width, int height, std::string &error) {
    std::vector<std::uint8_t> rgba;
    ReadPixels(width, height, rgba);
    // The alpha channel of the frame is whatever blending left there; a picture is opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return WritePng(path, width, height, rgba, error);
}

}  // namespace arena
