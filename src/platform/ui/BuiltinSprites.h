#pragma once

#include <string>
#include <string_view>

namespace arena {

struct Sprite;

/// Sprites drawn in code, so menus look finished without image files: "builtin/white" (a plain
/// square), "builtin/rounded" (a rounded square, nine-sliced so corners keep their radius),
/// "builtin/circle" (a disc) and "builtin/ring" (a circle outline, e.g. a stick's base).
/// Each is made once per process and shared; edges are anti-aliased.
class BuiltinSprites {
public:
    static constexpr std::string_view kPrefix = "builtin/";

    static bool IsBuiltinName(std::string_view name) { return name.starts_with(kPrefix); }
    /// Fills `out` and returns true for a known name.
    static bool Find(std::string_view name, Sprite &out);
    /// "builtin/circle, builtin/ring, ..." for messages.
    static std::string Names();
};

}  // namespace arena
