#pragma once

#include "platform/data/EnumEntry.h"

namespace arena {

/// What a header needs to declare `static void Describe(TypeInfo<T> &t);` and its enums' names.
/// The builder itself, and the JSON reader it brings, belong in the source that describes the type
/// (platform/data/TypeInfo.h).
template <class T>
class TypeInfo;
class ValidateContext;

}  // namespace arena
