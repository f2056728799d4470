#pragma once

#include <span>

namespace arena {

/// One enum value's scene-data name. An enum gets names by an overload found by lookup:
///   inline std::span<const EnumEntry> EnumEntries(GameState *) { static const EnumEntry e[] = {...}; return e; }
/// A header declaring an enum needs only this; the reader of scene data (TypeInfo.h) stays in sources.
struct EnumEntry {
    const char *name;
    int value;
};

}  // namespace arena
