#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <string>
#include <variant>

namespace arena {

class SceneObject;

/// A loosely typed argument: what scene bindings, scripts and `call` steps pass to registered methods.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vector3, Ref<SceneObject>>;

std::string DescribeValue(const Value &v);

/// Conversions a method argument accepts: numbers convert between int and float, bool from 0/1.
bool ConvertValue(const Value &in, bool &out);
bool ConvertValue(const Value &in, int &out);
bool ConvertValue(const Value &in, float &out);
bool ConvertValue(const Value &in, std::string &out);
bool ConvertValue(const Value &in, Vector3 &out);
bool ConvertValue(const Value &in, Ref<SceneObject> &out);
bool ConvertValue(const Value &in, SceneObject *&out);
template <class E>
    requires std::is_enum_v<E>
bool ConvertValue(const Value &in, E &out) {
    int i = 0;
    if (!ConvertValue(in, i)) return false;
    // An enum with scene-data names takes only the values it names; any other would read past its tables.
    if constexpr (requires(E *e) { EnumEntries(e); }) {
        bool named = false;
        for (const auto &entry : EnumEntries(static_cast<E *>(nullptr))) named |= entry.value == i;
        if (!named) return false;
    }
    out = static_cast<E>(i);
    return true;
}

inline Value ToValue(bool v) { return v; }
inline Value ToValue(int v) { return v; }
inline Value ToValue(float v) { return v; }
inline Value ToValue(const std::string &v) { return v; }
inline Value ToValue(const Vector3 &v) { return v; }
Value ToValue(SceneObject *v);
template <class E>
    requires std::is_enum_v<E>
Value ToValue(E v) { return static_cast<int>(v); }

}  // namespace arena
