#pragma once

#include "platform/core/Component.h"
#include "platform/data/FieldTraits.h"
#include "platform/data/TypeDescriptor.h"
#include "platform/data/ValidateContext.h"

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace arena {

/// The builder a type's static `Describe(TypeInfo<T>&)` fills in: its fields (scene data, copies,
/// the dump), its message handlers, the methods bindings and scripts may call, and its scene-fault checks.
template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDescriptor &d) : m_d(d) {}

    /// A designer-set field. `member` may belong to a base class of T.
    template <class V, class C>
        requires std::is_base_of_v<C, T>
    TypeInfo &Field(std::string name, V C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<V>::Kind();
        f.load = [member](void *self, const nlohmann::json &j, LoadContext &ctx) {
            FieldTraits<V>::Load(static_cast<T *>(self)->*member, j, ctx);
        };
        f.copy = [member](void *self, const void *original, CopyContext &ctx) {
            FieldTraits<V>::Copy(static_cast<T *>(self)->*member, static_cast<const T *>(original)->*member, ctx);
        };
        f.dump = [member](const void *self, nlohmann::json &out) {
            FieldTraits<V>::Dump(static_cast<const T *>(self)->*member, out);
        };
        m_d.fields.push_back(std::move(f));
        return *this;
    }

    /// A numeric field (or a vector or list of numbers) whose scene-data values must lie in `range`:
    /// what the engine can work with, so a typing slip (a mass of 1e30) is a load fault, not a world of NaN.
    template <class V, class C>
        requires std::is_base_of_v<C, T>
    TypeInfo &Field(std::string name, V C::*member, FieldRange range) {
        Field(std::move(name), member);
        FieldInfo &f = m_d.fields.back();
        f.range = range;
        f.load = [member, range](void *self, const nlohmann::json &j, LoadContext &ctx) {
            if (detail::CheckRange(j, range, ctx)) FieldTraits<V>::Load(static_cast<T *>(self)->*member, j, ctx);
        };
        return *this;
    }

    /// Marks the field just described as one the game reads for old data's sake but never uses: data
    /// that sets it still loads, with a warning saying so (`why`: what would have used it).
    TypeInfo &Unused(std::string why) {
        FieldInfo &f = m_d.fields.back();
        f.unused = true;
        f.load = [load = std::move(f.load), why = std::move(why)](void *self, const nlohmann::json &j, LoadContext &ctx) {
            load(self, j, ctx);
            ctx.Warn("nothing in the game reads this field (" + why + "); leave it out");
        };
        return *this;
    }

    /// Lets a file define values of this record once, by name, in the table `table` at its root.
    TypeInfo &Shared(std::string table) {
        AddSharedTable(table);
        m_d.sharedTable = std::move(table);
        return *this;
    }

    /// A message handler without argument or with one (Finger, std::string, SceneObject*, const Collision&, ...).
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeInfo &Message(std::string name, void (C::*fn)()) {
        m_d.messages.push_back({std::move(name), nullptr, [fn](Component &self, const void *) {
                                    (static_cast<T &>(self).*fn)();
                                }});
        return *this;
    }
    template <class C, class A>
        requires std::is_base_of_v<C, T>
    TypeInfo &Message(std::string name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        m_d.messages.push_back({std::move(name), &typeid(Arg), [fn](Component &self, const void *arg) {
                                    (static_cast<T &>(self).*fn)(*static_cast<const Arg *>(arg));
                                }});
        return *this;
    }

    /// A method event bindings and script `call` steps can reach; arguments convert from Values.
    template <class C, class R, class... A>
        requires std::is_base_of_v<C, T>
    TypeInfo &Method(std::string name, R (C::*fn)(A...)) {
        MethodInfo m;
        m.name = std::move(name);
        m.paramKinds = {DemangledTypeName(typeid(std::remove_cvref_t<A>))...};
        m.call = [fn](Component &self, std::span<const Value> args, std::string &error) {
            return CallWith(static_cast<T &>(self), fn, args, error, std::index_sequence_for<A...>{});
        };
        m_d.methods.push_back(std::move(m));
        return *this;
    }

    /// Takes over the description of a base class (its fields, messages, methods and checks).
    template <class B>
        requires std::is_base_of_v<B, T>
    TypeInfo &Base() {
        const TypeDescriptor &b = TypeOf<B>();
        m_d.fields.insert(m_d.fields.end(), b.fields.begin(), b.fields.end());
        m_d.messages.insert(m_d.messages.end(), b.messages.begin(), b.messages.end());
        m_d.methods.insert(m_d.methods.end(), b.methods.begin(), b.methods.end());
        m_d.checks.insert(m_d.checks.end(), b.checks.begin(), b.checks.end());
        return *this;
    }

    /// A scene fault this type cannot work with, checked when a scene or template loads.
    TypeInfo &Check(std::function<void(const T &, ValidateContext &)> check) {
        m_d.checks.push_back([check](const void *self, ValidateContext &ctx) { check(*static_cast<const T *>(self), ctx); });
        return *this;
    }

private:
    template <class C, class R, class... A, size_t... I>
    static bool CallWith(T &self, R (C::*fn)(A...), std::span<const Value> args, std::string &error,
                         std::index_sequence<I...>) {
        if (args.size() < sizeof...(A)) {
            error = "expects " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
            return false;
        }
        std::tuple<std::remove_cvref_t<A>...> converted;
        bool ok = true;
        ((ok = ok && Convert(args[I], std::get<I>(converted), I, error)), ...);
        if (!ok) return false;
        (self.*fn)(std::get<I>(converted)...);
        return true;
    }
    template <class P>
    static bool Convert(const Value &v, P &out, size_t index, std::string &error) {
        if (ConvertValue(v, out)) return true;
        error = "argument " + std::to_string(index + 1) + " should be " + DemangledTypeName(typeid(P)) + ", got " +
                DescribeValue(v);
        return false;
    }

    TypeDescriptor &m_d;
};

namespace detail {
// A hook T inherits straight from Component names Component's member; one T (or a base between) declares
// names its own. A hook T hides from view counts as its own.
template <class T>
constexpr bool OwnUpdate() {
    if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else return true;
}
template <class T>
constexpr bool OwnLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else return true;
}
template <class T>
constexpr bool OwnFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; }) return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    else return true;
}
template <class T>
constexpr unsigned char FrameHooksOf() {
    return static_cast<unsigned char>((OwnUpdate<T>() ? kHookUpdate : 0) | (OwnLateUpdate<T>() ? kHookLateUpdate : 0) |
                                      (OwnFixedUpdate<T>() ? kHookFixedUpdate : 0));
}

template <class T>
TypeDescriptor BuildDescriptor() {
    TypeDescriptor d;
    // Scene data names types without their namespace ("CollisionEffect").
    d.name = DemangledTypeName(typeid(T));
    if (d.name.find('<') == std::string::npos)
        if (const size_t colons = d.name.rfind("::"); colons != std::string::npos) d.name.erase(0, colons + 2);
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            d.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (std::is_same_v<T, Component>) d.isInstance = [](const Component &) { return true; };
        else d.isInstance = [](const Component &c) { return dynamic_cast<const T *>(&c) != nullptr; };
        d.frameHooks = FrameHooksOf<T>();
    }
    if constexpr (requires(TypeInfo<T> &t) { T::Describe(t); }) {
        TypeInfo<T> t(d);
        T::Describe(t);
    }
    return d;
}
}  // namespace detail

/// The description of T, built on first use from T::Describe (types without one have no fields).
template <class T>
const TypeDescriptor &TypeOf() {
    static const TypeDescriptor d = detail::BuildDescriptor<T>();
    return d;
}

/// Emits T's description in the one source that describes T, so code that only uses T (adds it,
/// finds it) needs the type's header and not this one.
#define ARENA_DESCRIBED(T) template const ::arena::TypeDescriptor &::arena::TypeOf<T>();

}  // namespace arena
