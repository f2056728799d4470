#pragma once

#include "platform/core/Event.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumEntry.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Suggest.h"
#include "platform/data/Template.h"
#include "platform/data/TypeDescriptor.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace arena {

class Component;
class SceneObject;

// Declaring it is enough here, since the calls below depend on template parameters and are
// resolved when those are instantiated.
template <class T>
const TypeDescriptor &TypeOf();

// The pointer argument exists so that argument-dependent lookup finds the overload in the enum's
// own namespace. It is passed as null, so an overload must not dereference it. An enum without one
// still loads, but from numbers alone.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E *e) {
    { EnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

// Components are excluded even when they have a Describe, so they can't be embedded in a field as
// plain records; fields point to them through Ref.
template <class R>
concept DescribedRecord = std::is_class_v<R> && !std::is_base_of_v<Component, R> && requires { &R::Describe; };

/// How one field type is read from scene data, copied into a template copy and shown in the dump.
/// Later modules add their own value types (audio clips, curves, ...) by specialising it.
template <class V, class Enable = void>
struct FieldTraits;

namespace detail {
void LoadFieldsOf(void *self, const TypeDescriptor &type, const nlohmann::json &value, LoadContext &ctx);
bool ReadFloats(const nlohmann::json &value, LoadContext &ctx, float *out, size_t minCount, size_t maxCount);
/// Whether a number from scene data fits a float: finite, and finite still once narrowed (1e39 is not).
bool FitsFloat(double value);
/// Faults every number in `value` (a number, or lists of them) outside `range`; true when all are inside.
bool CheckRange(const nlohmann::json &value, const FieldRange &range, LoadContext &ctx);
/// Whether `value` is a whole number within 32 bits (a JSON integer of any size, or a whole float).
bool ReadInt(const nlohmann::json &value, int &out);
SceneObject *RefTarget(SceneObject *object);
std::string RefPathForDump(const Object *target);
void LoadRefJson(const nlohmann::json &value, LoadContext &ctx, std::string &path, std::string &component);
Component *FindComponentForRef(SceneObject &object, const std::string &componentName, const TypeDescriptor &wanted,
                               LoadContext &ctx, const LoadContext::Place &place, const std::string &path);
void LoadBindings(std::vector<EventBinding> &bindings, const nlohmann::json &value, LoadContext &ctx);
void CopyBindings(std::vector<EventBinding> &dst, const std::vector<EventBinding> &src, CopyContext &ctx);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static const char *Kind() { return "bool"; }
    static void Load(bool &v, const nlohmann::json &j, LoadContext &ctx) {
        // Stricter than ConvertValue: 0 and 1 are refused here.
        if (j.is_boolean()) v = j.get<bool>();
        else ctx.Fault("expected true or false");
    }
    static void Copy(bool &d, const bool &s, CopyContext &) { d = s; }
    static void Dump(const bool &v, nlohmann::json &out) { out = v; }
};

template <>
struct FieldTraits<int> {
    static const char *Kind() { return "int"; }
    static void Load(int &v, const nlohmann::json &j, LoadContext &ctx) {
        if (!detail::ReadInt(j, v)) ctx.Fault("expected a whole number within -2147483648..2147483647");
    }
    static void Copy(int &d, const int &s, CopyContext &) { d = s; }
    static void Dump(const int &v, nlohmann::json &out) { out = v; }
};

template <>
struct FieldTraits<float> {
    static const char *Kind() { return "float"; }
    static void Load(float &v, const nlohmann::json &j, LoadContext &ctx) {
        if (!j.is_number()) ctx.Fault("expected a number");
        else if (!detail::FitsFloat(j.get<double>())) ctx.Fault("the number is too large for the engine (over 3.4e38)");
        else v = j.get<float>();
    }
    static void Copy(float &d, const float &s, CopyContext &) { d = s; }
    static void Dump(const float &v, nlohmann::json &out) { out = v; }
};

template <>
struct FieldTraits<std::string> {
    static const char *Kind() { return "string"; }
    static void Load(std::string &v, const nlohmann::json &j, LoadContext &ctx) {
        // Numbers aren't turned into text: 5 is a fault where "5" is meant.
        if (j.is_string()) v = j.get<std::string>();
        else ctx.Fault("expected a text in double quotes");
    }
    static void Copy(std::string &d, const std::string &s, CopyContext &) { d = s; }
    static void Dump(const std::string &v, nlohmann::json &out) { out = v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char *Kind() { return "enum"; }
    static void Load(E &v, const nlohmann::json &j, LoadContext &ctx) {
        if (j.is_number_integer()) {
            int n = 0;
            if (!detail::ReadInt(j, n)) return ctx.Fault("expected an enum value name or number");
            if constexpr (NamedEnum<E>) {
                for (const EnumEntry &e : EnumEntries(static_cast<E *>(nullptr)))
                    if (e.value == n) return void(v = static_cast<E>(n));
                ctx.Fault("no value " + std::to_string(n) + " in " + Names());
            } else {
                v = static_cast<E>(n);
            }
            return;
        }
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                const std::string s = j.get<std::string>();
                for (const EnumEntry &e : EnumEntries(static_cast<E *>(nullptr)))
                    if (s == e.name) return void(v = static_cast<E>(e.value));
                NameSuggester hint(s);
                for (const EnumEntry &e : EnumEntries(static_cast<E *>(nullptr))) hint.Consider(e.name);
                ctx.Fault("unknown value \"" + s + "\"; expected one of " + Names() + hint.Hint());
                return;
            }
        }
        ctx.Fault("expected an enum value name or number");
    }
    static std::string Names() {
        std::string out;
        if constexpr (NamedEnum<E>) {
            for (const EnumEntry &e : EnumEntries(static_cast<E *>(nullptr))) {
                if (!out.empty()) out += ", ";
                out += e.name;
            }
        }
        return out;
    }
    static void Copy(E &d, const E &s, CopyContext &) { d = s; }
    static void Dump(const E &v, nlohmann::json &out) {
        if constexpr (NamedEnum<E>) {
            for (const EnumEntry &e : EnumEntries(static_cast<E *>(nullptr)))
                if (e.value == static_cast<int>(v)) return void(out = e.name);
        }
        out = static_cast<int>(v);
    }
};

template <>
struct FieldTraits<Vector2> {
    static const char *Kind() { return "vector2"; }
    static void Load(Vector2 &v, const nlohmann::json &j, LoadContext &ctx) {
        // Read into a local first, so a fault leaves `v` as it was. The other vector types do the
        // same.
        float f[2] = {};
        if (detail::ReadFloats(j, ctx, f, 2, 2)) v = Vector2(f[0], f[1]);
    }
    static void Copy(Vector2 &d, const Vector2 &s, CopyContext &) { d = s; }
    static void Dump(const Vector2 &v, nlohmann::json &out) { out = {v.x, v.y}; }
};

template <>
struct FieldTraits<Vector3> {
    static const char *Kind() { return "vector3"; }
    static void Load(Vector3 &v, const nlohmann::json &j, LoadContext &ctx) {
        float f[3] = {};
        if (detail::ReadFloats(j, ctx, f, 3, 3)) v = Vector3(f[0], f[1], f[2]);
    }
    static void Copy(Vector3 &d, const Vector3 &s, CopyContext &) { d = s; }
    static void Dump(const Vector3 &v, nlohmann::json &out) { out = {v.x, v.y, v.z}; }
};

template <>
struct FieldTraits<Vector4> {
    static const char *Kind() { return "vector4"; }
    static void Load(Vector4 &v, const nlohmann::json &j, LoadContext &ctx) {
        float f[4] = {};
        // All four numbers are required; there is no default for w.
        if (detail::ReadFloats(j, ctx, f, 4, 4)) v = Vector4(f[0], f[1], f[2], f[3]);
    }
    static void Copy(Vector4 &d, const Vector4 &s, CopyContext &) { d = s; }
    static void Dump(const Vector4 &v, nlohmann::json &out) { out = {v.x, v.y, v.z, v.w}; }
};

/// Written as Euler angles [x, y, z] in degrees (or a quaternion [x, y, z, w]).
template <>
struct FieldTraits<Quaternion> {
    static const char *Kind() { return "rotation"; }
    static void Load(Quaternion &v, const nlohmann::json &j, LoadContext &ctx) {
        // Euler degrees or quaternion parts; beyond this the float maths loses the angle entirely.
        if (!detail::CheckRange(j, {-1e6, 1e6}, ctx)) return;
        float f[4] = {};
        if (!detail::ReadFloats(j, ctx, f, 3, 4)) return;
        v = j.size() == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion(f[0], f[1], f[2], f[3]).normalized();
    }
    static void Copy(Quaternion &d, const Quaternion &s, CopyContext &) { d = s; }
    static void Dump(const Quaternion &v, nlohmann::json &out) {
        const Vector3 e = v.eulerAngles();
        out = {e.x, e.y, e.z};
    }
};

/// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static const char *Kind() { return "colour"; }
    static void Load(Color &v, const nlohmann::json &j, LoadContext &ctx) {
        if (j.is_string()) {
            if (!Color::FromHex(j.get<std::string>(), v)) ctx.Fault("expected a colour like \"#ff8800\"");
            return;
        }
        // The last value is the default alpha. ReadFloats overwrites just the elements present, so
        // [1, 0.5, 0] comes out opaque with alpha 1.
        float f[4] = {0, 0, 0, 1};
        if (detail::ReadFloats(j, ctx, f, 3, 4)) v = Color(f[0], f[1], f[2], f[3]);
    }
    static void Copy(Color &d, const Color &s, CopyContext &) { d = s; }
    static void Dump(const Color &v, nlohmann::json &out) { out = {v.r, v.g, v.b, v.a}; }
};

/// A list of layer numbers, e.g. [8, 11].
template <>
struct FieldTraits<LayerMask> {
    static const char *Kind() { return "layer mask"; }
    static void Load(LayerMask &v, const nlohmann::json &j, LoadContext &ctx) {
        if (!j.is_array()) return ctx.Fault("expected a list of layer numbers, e.g. [8, 11]");
        LayerMask m;
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(ctx, i);
            int layer = -1;
            if (!j[i].is_number_integer() || !detail::ReadInt(j[i], layer) || layer < 0 || layer > 31)
                ctx.Fault("expected a layer number 0..31");
            else
                m.value |= 1u << layer;
        }
        v = m;
    }
    static void Copy(LayerMask &d, const LayerMask &s, CopyContext &) { d = s; }
    static void Dump(const LayerMask &v, nlohmann::json &out) {
        out = nlohmann::json::array();
        for (int i = 0; i < 32; ++i)
            if (v.Contains(i)) out.push_back(i);
    }
};

/// `{ "ref": "A/B", "component": "Timer" }`, a bare path "A/B", or null.
template <class T>
struct FieldTraits<Ref<T>> {
    static const char *Kind() { return "reference"; }
    static void Load(Ref<T> &v, const nlohmann::json &j, LoadContext &ctx) {
        v = nullptr;
        if (j.is_null()) return;
        std::string path, componentName;
        detail::LoadRefJson(j, ctx, path, componentName);
        if (ctx.HasFaults() && path.empty()) return;
        const LoadContext::Place place = ctx.Here();
        Ref<T> *slot = &v;
        ctx.Defer(!path.empty() && path.front() == '/', [slot, path, componentName, place](LoadContext &c) {
            SceneObject *target = c.ResolvePath(path);
            if (!target) return c.FaultAt(place, "no object at \"" + path + "\"" + c.SuggestPath(path));
            if constexpr (std::is_same_v<T, SceneObject>) {
                *slot = target;
            } else {
                Component *comp =
                    detail::FindComponentForRef(*target, componentName, TypeOf<T>(), c, place, path);
                if (comp) *slot = static_cast<T *>(comp);
            }
        });
    }
    static void Copy(Ref<T> &d, const Ref<T> &s, CopyContext &ctx) { d = ctx.Map(s.Get()); }
    static void Dump(const Ref<T> &v, nlohmann::json &out) {
        if (T *t = v.Get()) out = detail::RefPathForDump(t);
        else out = nullptr;
    }
};

/// `{ "template": "items/pistol" }`, a bare name, or null.
template <>
struct FieldTraits<Template> {
    static const char *Kind() { return "template"; }
    static void Load(Template &v, const nlohmann::json &j, LoadContext &ctx) {
        // Reset first, so a null or malformed value leaves an empty template and not the previous
        // one.
        v = Template{};
        if (j.is_null()) return;
        std::string name;
        if (j.is_string()) name = j.get<std::string>();
        else if (j.is_object() && j.contains("template") && j["template"].is_string()) name = j["template"].get<std::string>();
        else return ctx.Fault("expected { \"template\": \"folder/name\" }");
        v = ctx.LoadTemplate(name);
    }
    // Needs no ctx.Map, unlike Ref: the template is a source to copy from and not an object in the
    // copied tree.
    static void Copy(Template &d, const Template &s, CopyContext &) { d = s; }
    static void Dump(const Template &v, nlohmann::json &out) { out = v.name; }
};

/// A list of bindings `{ "target": "/Managers", "component": "GameManager", "method": "StartGame", "arg": 0 }`;
/// `"arg": "self"` hands over the object that holds the event.
template <class... Args>
struct FieldTraits<Event<Args...>> {
    static const char *Kind() { return "event"; }
    static void Load(Event<Args...> &v, const nlohmann::json &j, LoadContext &ctx) {
        // The bindings don't depend on Args, so one non-template loader serves every event
        // signature. Argument counts are checked against the bound method there.
        detail::LoadBindings(v.bindings, j, ctx);
    }
    static void Copy(Event<Args...> &d, const Event<Args...> &s, CopyContext &ctx) {
        detail::CopyBindings(d.bindings, s.bindings, ctx);
    }
    // Shows how many bindings there are, not what they call.
    static void Dump(const Event<Args...> &v, nlohmann::json &out) { out = v.bindings.size(); }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    // Builds on the element's own Kind, so a nested list reads "list of list of int".
    static std::string KindName() { return std::string("list of ") + FieldTraits<V>::Kind(); }
    static const char *Kind() {
        // Static so the returned pointer stays valid after the call; there is one string for each
        // element type.
        static const std::string k = KindName();
        return k.c_str();
    }
    static void Load(std::vector<V> &v, const nlohmann::json &j, LoadContext &ctx) {
        // Checked before clearing, so a value that isn't a list leaves the old elements in place.
        // Null counts as a fault here, though an event accepts it as empty.
        if (!j.is_array()) return ctx.Fault("expected a list [ ... ]");
        v.clear();
        v.resize(j.size());  // sized once: deferred references keep pointing at the elements
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(ctx, i);
            // A fault in one element doesn't stop the rest; the bad element stays at its default,
            // so positions still match the JSON.
            FieldTraits<V>::Load(v[i], j[i], ctx);
        }
    }
    static void Copy(std::vector<V> &d, const std::vector<V> &s, CopyContext &ctx) {
        d.clear();
        d.resize(s.size());
        // Copied one by one through the element's traits, because assigning the whole vector would
        // leave nested references pointing into the source tree.
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<V>::Copy(d[i], s[i], ctx);
    }
    static void Dump(const std::vector<V> &v, nlohmann::json &out) {
        // Starts as an array, so an empty list is dumped as [] and not null.
        out = nlohmann::json::array();
        for (const V &e : v) {
            nlohmann::json x;
            FieldTraits<V>::Dump(e, x);
            out.push_back(std::move(x));
        }
    }
};

/// A plain record with its own Describe (Stage, TaskList, ...), written as a JSON object.
template <class R>
struct FieldTraits<R, std::enable_if_t<DescribedRecord<R>>> {
    // Points into the descriptor's own name, so the descriptor has to live as long as the text is
    // used.
    static const char *Kind() { return TypeOf<R>().name.c_str(); }
    static void Load(R &v, const nlohmann::json &j, LoadContext &ctx) {
        detail::LoadFieldsOf(&v, TypeOf<R>(), j, ctx);
    }
    static void Copy(R &d, const R &s, CopyContext &ctx) {
        // Copies the described fields and no others: a member left out of Describe keeps its value
        // in `d`. Each field uses its own copy function, so references inside the record are
        // mapped too.
        for (const FieldInfo &f : TypeOf<R>().fields) f.copy(&d, &s, ctx);
    }
    static void Dump(const R &v, nlohmann::json &out) {
        // Set up front so that a record without fields is dumped as {}; out[f.name] then adds a
        // key for each field.
        out = nlohmann::json::object();
        for (const FieldInfo &f : TypeOf<R>().fields) f.dump(&v, out[f.name]);
    }
};

}  // namespace arena
