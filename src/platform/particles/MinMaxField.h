#pragma once

#include "platform/data/FieldTraits.h"
#include "platform/particles/MinMax.h"

namespace arena {

template <>
struct FieldTraits<MinMax> {
    static const char *Kind() { return "number or [min, max]"; }
    static void Load(MinMax &v, const nlohmann::json &j, LoadContext &ctx) {
        if (j.is_number()) {
            v = MinMax(j.get<float>());
            return;
        }
        if (j.is_object() && j.size() == 2 && j.contains("min") && j.contains("max") && j["min"].is_number() &&
            j["max"].is_number()) {
            v = MinMax(j["min"].get<float>(), j["max"].get<float>());
            return;
        }
        if (!j.is_array() || j.size() != 2) return ctx.Fault("expected a number or a range [min, max]");
        float f[2] = {};
        if (detail::ReadFloats(j, ctx, f, 2, 2)) v = MinMax(f[0], f[1]);
    }
    static void Copy(MinMax &d, const MinMax &s, CopyContext &) { d = s; }
    static void Dump(const MinMax &v, nlohmann::json &out) {
        if (v.constant()) out = v.min;
        else out = {v.min, v.max};
    }
};

}  // namespace arena
