#include "platform/core/Value.h"

#include "platform/core/SceneObject.h"

#include <cmath>
#include <cxxabi.h>
#include <memory>

namespace arena {

std::string DemangledTypeName(const std::type_info &type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. A nonzero status
    // falls back to the raw type name.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                 std::free);
    std::string s = status == 0 && name ? name.get() : type.name();
    // Our own types read better without the namespace.
    for (const char *prefix : {"arena::platform::", "arena::"}) {
        // The longer prefix goes first: erasing "arena::" first would leave "platform::Foo" from
        // "arena::platform::Foo". Repeating the search also strips names inside template
        // arguments.
        const std::string p = prefix;
        for (size_t at = s.find(p); at != std::string::npos; at = s.find(p)) s.erase(at, p.size());
    }
    return s;
}

std::string DescribeValue(const Value &v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string &s) const { return "\"" + s + "\""; }
        std::string operator()(const Vector3 &p) const {
            return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
        }
        std::string operator()(const Ref<SceneObject> &r) const { return r ? r->path() : "an empty reference"; }
    };
    return std::visit(Visitor{}, v);
}

bool ConvertValue(const Value &in, bool &out) {
    if (auto *b = std::get_if<bool>(&in)) return out = *b, true;
    // Among ints just 0 and 1 pass as a bool; 2 is refused rather than taken as true.
    if (auto *i = std::get_if<int>(&in); i && (*i == 0 || *i == 1)) return out = *i != 0, true;
    return false;
}

bool ConvertValue(const Value &in, int &out) {
    if (auto *i = std::get_if<int>(&in)) return out = *i, true;
    // Whole floats within 32 bits only: converting 3e9 or infinity to int is undefined.
    if (auto *f = std::get_if<float>(&in); f && std::floor(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f)
        return out = static_cast<int>(*f), true;
    if (auto *b = std::get_if<bool>(&in)) return out = *b ? 1 : 0, true;
    return false;
}

bool ConvertValue(const Value &in, float &out) {
    if (auto *f = std::get_if<float>(&in)) return out = *f, true;
    if (auto *i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
    return false;
}

bool ConvertValue(const Value &in, std::string &out) {
    if (auto *s = std::get_if<std::string>(&in)) return out = *s, true;
    return false;
}

bool ConvertValue(const Value &in, Vector3 &out) {
    if (auto *v = std::get_if<Vector3>(&in)) return out = *v, true;
    return false;
}

bool ConvertValue(const Value &in, Ref<SceneObject> &out) {
    if (auto *r = std::get_if<Ref<SceneObject>>(&in)) return out = *r, true;
    // An absent value counts as a null reference, so this is a success and not a mismatch.
    if (std::holds_alternative<std::monostate>(in)) return out = nullptr, true;
    return false;
}

bool ConvertValue(const Value &in, SceneObject *&out) {
    Ref<SceneObject> r;
    if (!ConvertValue(in, r)) return false;
    out = r.Get();
    return true;
}

// A null pointer still yields the Ref alternative, not monostate.
Value ToValue(SceneObject *v) { return Ref<SceneObject>(v); }

}  // namespace arena
