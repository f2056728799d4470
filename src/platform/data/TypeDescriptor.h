#pragma once

#include "platform/core/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace arena {

class Component;
class Object;
class LoadContext;
class ValidateContext;

/// Maps the objects of a copied tree to their copies, so references inside the copy point inside it.
struct CopyContext {
    std::unordered_map<const Object *, Object *> remap;
    template <class T>
    T *Map(T *original) const {
        if (!original) return nullptr;
        auto it = remap.find(original);
        return it == remap.end() ? original : static_cast<T *>(it->second);
    }
};

/// The numbers a field accepts, both ends included. A vector or list field holds every one of its
/// numbers to it. Scene data outside it is a load fault and the field keeps its default.
struct FieldRange {
    double min;
    double max;
};

/// One described field: how scene data sets it, how a copy takes it, how the state dump shows it.
struct FieldInfo {
    std::string name;
    std::string kind;  // "float", "ref", "array of int", ... for messages
    std::optional<FieldRange> range;
    bool unused = false;  // read for old data's sake; setting it is a warning
    std::function<void(void *self, const nlohmann::json &value, LoadContext &ctx)> load;
    std::function<void(void *self, const void *original, CopyContext &ctx)> copy;
    std::function<void(const void *self, nlohmann::json &out)> dump;
};

/// A named message handler (SendMessage/BroadcastMessage); `arg` is null for a handler without argument.
struct MessageInfo {
    std::string name;
    const std::type_info *arg = nullptr;
    std::function<void(Component &self, const void *arg)> call;
};

/// A method scene bindings and scripts may call with loosely typed arguments.
struct MethodInfo {
    std::string name;
    std::vector<std::string> paramKinds;
    /// Returns false and fills `error` when the arguments do not fit.
    std::function<bool(Component &self, std::span<const Value> args, std::string &error)> call;
};

enum : unsigned char { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4, kAllFrameHooks = 7 };

/// Everything the engine knows about one component or record type, built once from its Describe.
struct TypeDescriptor {
    std::string name;
    std::vector<FieldInfo> fields;
    /// A record that files may define once by name in a table at their root ("materials") and then
    /// name instead of spelling out: "steel", or { "base": "steel", "smoothness": 0.6 }. Empty: not shared.
    std::string sharedTable;
    std::vector<MessageInfo> messages;
    std::vector<MethodInfo> methods;
    /// Scene-fault checks on a loaded instance (a missing reference the type cannot work without, ...).
    std::vector<std::function<void(const void *self, ValidateContext &ctx)>> checks;
    std::function<std::unique_ptr<Component>()> create;         // components only
    std::function<bool(const Component &)> isInstance;           // dynamic type test
    /// Which of the per-frame hooks (kHookUpdate, kHookLateUpdate, kHookFixedUpdate) the type has its own
    /// body for, so the scene's passes skip components that would only run the empty default.
    unsigned char frameHooks = kAllFrameHooks;

    const FieldInfo *FindField(std::string_view n) const;
    /// " — did you mean magSize?" for a field name that is not one of these (nor of `extra`), or empty.
    std::string SuggestField(std::string_view n, std::initializer_list<std::string_view> extra = {}) const;
    const MessageInfo *FindMessage(std::string_view n) const;
    const MethodInfo *FindMethod(std::string_view n) const;
};

/// The root tables of shared definitions some record type reads ("materials"), for the file readers.
void AddSharedTable(const std::string &table);
bool IsSharedTable(std::string_view table);
/// Faults a shared table that is not { "name": { ... }, ... } (`value` is the table, the context at it).
void CheckSharedTable(const nlohmann::json &value, LoadContext &ctx);

}  // namespace arena
