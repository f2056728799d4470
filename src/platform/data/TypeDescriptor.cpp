#include "platform/data/TypeDescriptor.h"

#include "platform/data/Suggest.h"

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
