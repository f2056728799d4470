#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>

namespace arena {

/// A marker carrying a text that other code looks objects up by.
class ObjectReference : public Component {
public:
    std::string reference = "ObjectReference";

    static void Describe(TypeInfo<ObjectReference> &t);
};

}  // namespace arena
