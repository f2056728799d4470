#include "platform/data/TypeDescriptor.h"

#include "platform/data/LoadContext.h"
#include "platform/data/Suggest.h"

#include <nlohmann/json.hpp>

#include <set>

namespace arena {

const FieldInfo *TypeDescriptor::FindField(std::string_view n) const {
    for (const FieldInfo &f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

std::string TypeDescriptor::SuggestField(std::string_view n, std::initializer_list<std::string_view> extra) const {
    NameSuggester s(n);
    for (const FieldInfo &f : fields) s.Consider(f.name);
    for (std::string_view e : extra) s.Consider(e);
    return s.Hint();
}

namespace {
std::set<std::string, std::less<>> &SharedTables() {
    static std::set<std::string, std::less<>> tables;
    return tables;
}
}  // namespace

void AddSharedTable(const std::string &table) { SharedTables().insert(table); }

bool IsSharedTable(std::string_view table) { return SharedTables().count(table) > 0; }

void CheckSharedTable(const nlohmann::json &value, LoadContext &ctx) {
    if (!value.is_object()) return ctx.Fault("expected { \"name\": { ... }, ... }: definitions by name");
    for (auto it = value.begin(); it != value.end(); ++it)
        if (!it.value().is_object()) {
            LoadContext::Scope s(ctx, it.key(), false);
            ctx.Fault("expected an object { ... }: the definition of \"" + it.key() + "\"");
        }
}

const MessageInfo *TypeDescriptor::FindMessage(std::string_view n) const {
    for (const MessageInfo &m : messages)
        if (m.name == n) return &m;
    return nullptr;
}

const MethodInfo *TypeDescriptor::FindMethod(std::string_view n) const {
    for (const MethodInfo &m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

}  // namespace arena
