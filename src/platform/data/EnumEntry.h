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

/// The scene-data name of `value` ("" when the enum names it not).
template <class E>
const char *EnumName(E value) {
    for (const EnumEntry &e : EnumEntries(static_cast<E *>(nullptr)))
        if (e.value == static_cast<int>(value)) return e.name;
    return "";
}

}  // namespace arena
