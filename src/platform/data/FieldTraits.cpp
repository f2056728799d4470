#include "platform/data/FieldTraits.h"

#include "platform/core/SceneObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Suggest.h"
#include "platform/data/TypeInfo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace arena::detail {

namespace {

void LoadOwnFields(void *self, const TypeDescriptor &type, const nlohmann::json &value, LoadContext &ctx,
                   bool allowBase) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (allowBase && it.key() == "base") continue;
        LoadContext::Scope s(ctx, it.key(), true);
        const FieldInfo *f = type.FindField(it.key());
        if (!f) {
            ctx.Fault("unknown field " + it.key() + " of " + type.name + type.SuggestField(it.key()));
            continue;
        }
        f->load(self, it.value(), ctx);
    }
}

// Fills `self` from the definition `name` in the file's shared table of its type.
void LoadShared(void *self, const TypeDescriptor &type, const std::string &name, LoadContext &ctx) {
    const std::string &table = type.sharedTable;
    const nlohmann::json &root = ctx.doc.root();
    const nlohmann::json *defs = root.is_object() && root.contains(table) && root[table].is_object() ? &root[table] : nullptr;
    if (!defs || !defs->contains(name)) {
        NameSuggester hint(name);
        if (defs)
            for (auto it = defs->begin(); it != defs->end(); ++it) hint.Consider(it.key());
        return ctx.Fault("no " + type.name + " \"" + name + "\" in the \"" + table + "\" at the top of this file" + hint.Hint());
    }
    const nlohmann::json &def = (*defs)[name];
    if (!def.is_object()) return;  // the table's own check reports it
    // The definition's faults point at it, and only its first reader reports them.
    const std::string defPointer = JsonPointerAppend(JsonPointerAppend("", table), name);
    LoadContext::Place saved = ctx.Here();
    ctx.pointer = defPointer;
    ctx.objectPath.clear();
    ctx.component.clear();
    ctx.field = table + "." + name;
    const bool first = ctx.sharedRead.insert(defPointer).second;
    const size_t mark = ctx.FaultMark();
    LoadOwnFields(self, type, def, ctx, false);
    if (!first) ctx.DropFaultsFrom(mark);
    ctx.pointer = saved.pointer;
    ctx.objectPath = saved.objectPath;
    ctx.component = saved.component;
    ctx.field = saved.field;
}

}  // namespace

void LoadFieldsOf(void *self, const TypeDescriptor &type, const nlohmann::json &value, LoadContext &ctx) {
    const bool shared = !type.sharedTable.empty();
    if (shared && value.is_string()) return LoadShared(self, type, value.get<std::string>(), ctx);
    if (!value.is_object())
        return ctx.Fault("expected an object { ... } for " + type.name +
                         (shared ? " or the name of one in the file's \"" + type.sharedTable + "\"" : ""));
    if (shared && value.contains("base")) {
        LoadContext::Scope s(ctx, "base", false);
        if (value["base"].is_string()) LoadShared(self, type, value["base"].get<std::string>(), ctx);
        else ctx.Fault("\"base\" names one of the file's \"" + type.sharedTable + "\" that the others here change");
    }
    LoadOwnFields(self, type, value, ctx, shared);
}

bool ReadFloats(const nlohmann::json &value, LoadContext &ctx, float *out, size_t minCount, size_t maxCount) {
    const std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " or " + std::to_string(maxCount);
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        ctx.Fault("expected a list of " + want + " numbers");
        return false;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            LoadContext::Scope s(ctx, i);
            ctx.Fault("expected a number");
            return false;
        }
        if (!FitsFloat(value[i].get<double>())) {
            LoadContext::Scope s(ctx, i);
            ctx.Fault("the number is too large for the engine (over 3.4e38)");
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

namespace {

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

bool CheckRange(const nlohmann::json &value, const FieldRange &range, LoadContext &ctx) {
    // The first number out of range, searched through lists (vectors, lists of numbers).
    const nlohmann::json *bad = nullptr;
    std::vector<const nlohmann::json *> pending{&value};
    while (!pending.empty() && !bad) {
        const nlohmann::json *j = pending.back();
        pending.pop_back();
        if (j->is_number()) {
            const double v = j->get<double>();
            if (!(v >= range.min && v <= range.max)) bad = j;
        } else if (j->is_array()) {
            for (auto it = j->rbegin(); it != j->rend(); ++it) pending.push_back(&*it);
        }
    }
    if (!bad) return true;  // a value of the wrong kind is for the field's own reader to report
    // Reported on the field as a whole, as the type's own checks report a vector.
    ctx.Fault(Number(bad->get<double>()) + " is out of range; " + (value.is_array() ? "each number takes " : "the field takes ") +
              Number(range.min) + " .. " + Number(range.max));
    return false;
}

bool ReadInt(const nlohmann::json &value, int &out) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)) return false;
        out = static_cast<int>(value.get<std::uint64_t>());
        return true;
    }
    if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v < kMin || v > kMax) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!(d >= static_cast<double>(kMin) && d <= static_cast<double>(kMax)) || std::floor(d) != d) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// A component is shown as its object's path, a colon and its type name. Null fails both casts and
// gives "?".
std::string RefPathForDump(const Object *target) {
    if (auto *o = dynamic_cast<const SceneObject *>(target)) return o->path();
    if (auto *c = dynamic_cast<const Component *>(target)) return c->gameObject().path() + ":" + c->typeName();
    return "?";
}

// A rejected value leaves `path` as the caller passed it, so callers start with an empty one and
// can tell failure by it. A bad extra key is a fault, but the path is kept.
void LoadRefJson(const nlohmann::json &value, LoadContext &ctx, std::string &path, std::string &component) {
    if (value.is_string()) {
        path = value.get<std::string>();
        return;
    }
    // contains() must come first: reading a missing key through a const json reference is
    // undefined.
    if (value.is_object() && value.contains("ref") && value["ref"].is_string()) {
        path = value["ref"].get<std::string>();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == "ref") continue;
            LoadContext::Scope s(ctx, it.key(), false);
            if (it.key() != "component") ctx.Fault("unknown key \"" + it.key() + "\" in a reference");
            else if (!it.value().is_string()) ctx.Fault("expected a component type name");
            else component = it.value().get<std::string>();
        }
        return;
    }
    ctx.Fault("expected a reference { \"ref\": \"path/to/object\" } or null");
}

Component *FindComponentForRef(SceneObject &object, const std::string &componentName, const TypeDescriptor &wanted,
                               LoadContext &ctx, const LoadContext::Place &place, const std::string &path) {
    if (!componentName.empty()) {
        if (!ComponentRegistry::Find(componentName) && componentName != "Transform") {
            ctx.FaultAt(place, "unknown component type \"" + componentName + "\"" + DidYouMean(ComponentRegistry::Suggest(componentName)));
            return nullptr;
        }
        Component *c = object.GetComponentByTypeName(componentName);
        if (!c) {
            ctx.FaultAt(place, "no " + componentName + " on \"" + path + "\"");
            return nullptr;
        }
        if (!wanted.isInstance || !wanted.isInstance(*c)) {
            ctx.FaultAt(place, componentName + " on \"" + path + "\" is not a " + wanted.name);
            return nullptr;
        }
        return c;
    }
    for (const auto &c : object.components())
        if (wanted.isInstance && wanted.isInstance(*c)) return c.get();
    ctx.FaultAt(place, "no " + wanted.name + " on \"" + path + "\"");
    return nullptr;
}

static bool JsonToValue(const nlohmann::json &j, Value &out) {
    auto isFloat = [](const nlohmann::json &e) { return e.is_number() && FitsFloat(e.get<double>()); };
    int whole = 0;
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) {
        // Never wrapped round: 4294967296 must not arrive as stage 0.
        if (!ReadInt(j, whole)) return false;
        out = whole;
    } else if (j.is_number()) {
        if (!isFloat(j)) return false;
        out = j.get<float>();
    } else if (j.is_string()) out = j.get<std::string>();
    else if (j.is_array() && j.size() == 3 && isFloat(j[0]) && isFloat(j[1]) && isFloat(j[2]))
        out = Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    else return false;
    return true;
}

void LoadBindings(std::vector<EventBinding> &bindings, const nlohmann::json &value, LoadContext &ctx) {
    bindings.clear();
    if (value.is_null()) return;
    if (!value.is_array()) return ctx.Fault("expected a list of bindings [ { \"target\", \"component\", \"method\" } ]");
    bindings.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        LoadContext::Scope s(ctx, i);
        const nlohmann::json &b = value[i];
        if (!b.is_object()) {
            ctx.Fault("expected a binding { \"target\", \"component\", \"method\" }");
            continue;
        }
        EventBinding &out = bindings[i];
        bool ok = true;
        std::string argRef;
        for (auto it = b.begin(); it != b.end(); ++it) {
            LoadContext::Scope k(ctx, it.key(), false);
            const std::string &key = it.key();
            if (key == "target" || key == "component" || key == "method") {
                if (!it.value().is_string()) {
                    ctx.Fault("expected a text");
                    ok = false;
                    continue;
                }
                const std::string v = it.value().get<std::string>();
                (key == "target" ? out.targetPath : key == "component" ? out.component : out.method) = v;
            } else if (key == "arg") {
                out.hasArg = true;
                const nlohmann::json &a = it.value();
                if (a.is_string() && a.get<std::string>() == "self") {
                    // The object whose component holds this event: the button passes itself, a task its own object.
                    out.arg = Ref<SceneObject>(ctx.object);
                    if (!ctx.object) {
                        ctx.Fault("\"self\" stands for the object holding the event, and there is none here");
                        ok = false;
                    }
                } else if (a.is_object() && a.size() == 1 && a.contains("ref") && a["ref"].is_string() &&
                    !a["ref"].get<std::string>().empty()) {
                    // An object as the argument (a reaction's own task); resolved with the target below.
                    argRef = a["ref"].get<std::string>();
                    out.arg = Ref<SceneObject>();
                } else if (!JsonToValue(a, out.arg)) {
                    ctx.Fault("expected a number (whole ones within 32 bits), text, true/false, [x, y, z], \"self\" or { \"ref\": \"path/to/object\" }");
                    ok = false;
                }
            } else {
                ctx.Fault("unknown key \"" + key + "\" in a binding");
                ok = false;
            }
        }
        if (out.targetPath.empty() || out.component.empty() || out.method.empty()) {
            ctx.Fault("a binding needs \"target\", \"component\" and \"method\"");
            continue;
        }
        if (!ok) continue;
        const TypeDescriptor *type = ComponentRegistry::Find(out.component);
        if (!type) {
            ctx.Fault("unknown component type \"" + out.component + "\"" + DidYouMean(ComponentRegistry::Suggest(out.component)));
            continue;
        }
        const MethodInfo *m = type->FindMethod(out.method);
        if (!m) {
            NameSuggester hint(out.method);
            for (const MethodInfo &known : type->methods) hint.Consider(known.name);
            ctx.Fault(out.component + " has no method \"" + out.method + "\" that bindings can call" + hint.Hint());
            continue;
        }
        if (out.hasArg && m->paramKinds.size() != 1)
            ctx.Fault(out.component + "." + out.method + " takes " + std::to_string(m->paramKinds.size()) + " argument(s), the binding gives 1");
        const LoadContext::Place place = ctx.Here();
        EventBinding *slot = &out;
        ctx.Defer(out.targetPath.front() == '/' || (!argRef.empty() && argRef.front() == '/'),
                  [slot, place, argRef](LoadContext &c) {
            SceneObject *target = c.ResolvePath(slot->targetPath);
            if (!target) return c.FaultAt(place, "no object at \"" + slot->targetPath + "\"" + c.SuggestPath(slot->targetPath));
            if (!target->GetComponentByTypeName(slot->component))
                return c.FaultAt(place, "no " + slot->component + " on \"" + slot->targetPath + "\"");
            slot->target = target;
            if (argRef.empty()) return;
            SceneObject *arg = c.ResolvePath(argRef);
            if (!arg) return c.FaultAt(place, "the argument names no object at \"" + argRef + "\"" + c.SuggestPath(argRef));
            slot->arg = Ref<SceneObject>(arg);
        });
    }
}

void CopyBindings(std::vector<EventBinding> &dst, const std::vector<EventBinding> &src, CopyContext &ctx) {
    // Plain assignment brings over the names and simple arguments, but leaves object references at
    // the source's objects; the loop then passes each one through ctx.Map.
    dst = src;
    for (EventBinding &b : dst) {
        b.target = ctx.Map(b.target.Get());
        // An object argument inside the copied tree points at the copy's own object.
        if (auto *ref = std::get_if<Ref<SceneObject>>(&b.arg)) *ref = ctx.Map(ref->Get());
    }
}

}  // namespace arena::detail
