#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace arena {

class Scene;

/// The characters the UI font must hold beyond the common Chinese set: every non-ASCII character of the
/// texts in the scene data (scenes, templates, any JSON under data/) and of the scene's Text labels,
/// so item names and labels like "阶段 3" or "获取" never show as boxes.
class FontGlyphs {
public:
    /// Adds the non-ASCII characters of every JSON string under `assets`, once each, to `glyphs` (UTF-8).
    static void AddFromData(const std::filesystem::path &assets, std::string &glyphs);
    /// The same for the text of every Text in the scene, active or not.
    static void AddFromScene(const Scene &scene, std::string &glyphs);
    /// Adds the characters of `utf8` that `glyphs` lacks; returns how many were new.
    static int Add(std::string_view utf8, std::string &glyphs);
    /// The next code point of UTF-8 text at `i` (advancing it); U+FFFD for broken bytes.
    static unsigned NextCodepoint(std::string_view utf8, size_t &i);
};

}  // namespace arena
