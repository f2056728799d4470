#pragma once

#include "platform/data/FieldTraits.h"
#include "platform/math/Plane.h"

namespace arena {

/// A plane field: { "normal": [x, y, z], "distance": d } (the normal need not be unit length; it is
/// normalised on load, and a zero normal is a data fault).
template <>
struct FieldTraits<Plane> {
    static const char *Kind() { return "plane"; }
    static void Load(Plane &v, const nlohmann::json &j, LoadContext &ctx) {
        if (!j.is_object() || !j.contains("normal")) return ctx.Fault("expected { \"normal\": [x, y, z], \"distance\": d }");
        Vector3 normal;
        FieldTraits<Vector3>::Load(normal, j["normal"], ctx);
        float distance = 0.0f;
        if (j.contains("distance")) FieldTraits<float>::Load(distance, j["distance"], ctx);
        if (normal.sqrMagnitude() < 1e-12f) return ctx.Fault("a plane's normal must not be zero");
        v = Plane(normal, distance);
    }
    static void Copy(Plane &d, const Plane &s, CopyContext &) { d = s; }
    static void Dump(const Plane &v, nlohmann::json &out) {
        out = {{"normal", {v.normal.x, v.normal.y, v.normal.z}}, {"distance", v.distance}};
    }
};

}  // namespace arena
