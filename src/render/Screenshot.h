#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace arena {

/// Reads back what was drawn (the back buffer, before Swap) and saves it as a PNG.
class Screenshot {
public:
    /// RGBA, rows bottom to top as GL gives them; `rgba` is resized to width x height x 4.
    static void ReadPixels(int width, int height, std::vector<std::uint8_t> &rgba);
    /// Reads the frame and writes it top row first, as image files go; false with `error` on failure.
    static bool SavePng(const std::string &path, int width, int height, std::string &error);
    /// Writes RGBA pixels that go bottom to top as a PNG.
    static bool WritePng(const std::string &path, int width, int height, const std::vector<std::uint8_t> &rgba,
                         std::string &error);
};

}  // namespace arena
