/*
 * Finds described fields, messages and methods by exact, case-sensitive name in a linear scan;
 * null means no match, and of two equal names the one registered first wins.
 */
#include "platform/data/TypeDescriptor.h"

namespace arena {

const FieldInfo *TypeDescriptor::FindField(std::string_view n) const {
    for (const FieldInfo &f : fields)
        if (f.name == n) return &f;
    return nullptr;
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
