#include "platform/data/ComponentRegistry.h"

#include "platform/data/Suggest.h"

#include <algorithm>
#include <map>

namespace arena {
namespace {

// Built on first use, so Add works however early it runs. The map stores bare pointers, so
// descriptors must outlive it; std::less<> lets Find search by string_view without building a
// string.
std::map<std::string, const TypeDescriptor *, std::less<>> &Types() {
    static std::map<std::string, const TypeDescriptor *, std::less<>> types;
    return types;
}

}  // namespace

void ComponentRegistry::Add(const TypeDescriptor &type) { Types()[type.name] = &type; }

const TypeDescriptor *ComponentRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeDescriptor *> ComponentRegistry::All() {
    std::vector<const TypeDescriptor *> out;
    for (const auto &[name, type] : Types()) out.push_back(type);
    return out;
}

std::string ComponentRegistry::Suggest(std::string_view name) {
    NameSuggester s(name);
    for (const auto &[candidate, type] : Types())
        if (type->create) s.Consider(candidate);
    s.Consider("Transform");
    return s.best();
}

}  // namespace arena
