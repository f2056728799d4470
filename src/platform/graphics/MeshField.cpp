#include "platform/graphics/MeshField.h"

#include "platform/data/TypeInfo.h"
#include "platform/graphics/BuiltinMeshes.h"
#include "platform/graphics/ProceduralMeshes.h"

#include <string>
#include <vector>

namespace arena {

namespace {

// Parameters missing from the data keep the values set here.
struct Params {
    Vector3 size = Vector3::one;
    // Tells a written size from the initial one, because a plane without a size is 10 x 10 while
    // `size` starts at 1.
    bool sizeGiven = false;
    float radius = 0.5f;
    float height = 2.0f;
    int segments = 24;
    int rings = 0;  // 0: the shape's own default
    int subdivisions = 10;
    ProceduralMeshes::Axis axis = ProceduralMeshes::Axis::Y;
    std::vector<Vector3> points;
};

// One list serves three uses: null marks an unknown kind, Allowed searches it for keys, and the
// fault message prints it. Keep the ", " between names exact, as Allowed relies on it.
const char *AllowedFor(std::string_view kind) {
    if (kind == "box") return "size";
    if (kind == "sphere") return "radius, segments, rings";
    if (kind == "capsule") return "radius, height, direction, segments, rings";
    if (kind == "cylinder") return "radius, height, segments";
    if (kind == "plane") return "size, subdivisions";
    if (kind == "quad") return "size";
    if (kind == "hull") return "points";
    return nullptr;
}

// The separators around list and key stop parts of names from matching: ", radius, segments,
// rings," holds ", rings," but not ", ring,". The kind must be a known one, since a null list
// cannot be appended to a string.
bool Allowed(std::string_view kind, std::string_view key) {
    const std::string list = std::string(", ") + AllowedFor(kind) + ",";
    return list.find(", " + std::string(key) + ",") != std::string::npos;
}

// The comma operator reports the fault and then yields false as the return value; `out` stays
// untouched on failure.
bool ReadPositive(const nlohmann::json &j, LoadContext &ctx, float &out) {
    if (!j.is_number() || j.get<float>() <= 0.0f) return ctx.Fault("expected a number above 0"), false;
    out = j.get<float>();
    return true;
}

bool ReadCount(const nlohmann::json &j, LoadContext &ctx, int minimum, int &out) {
    if (!j.is_number_integer() || j.get<int>() < minimum || j.get<int>() > 256)
        return ctx.Fault("expected a whole number from " + std::to_string(minimum) + " to 256"), false;
    out = j.get<int>();
    return true;
}

// A size: one number for every axis, or `dims` numbers.
bool ReadSize(const nlohmann::json &j, LoadContext &ctx, int dims, Vector3 &out) {
    // A list of two numbers leaves the third at 1; a single number fills all three.
    float f[3] = {1, 1, 1};
    if (j.is_number()) {
        f[0] = f[1] = f[2] = j.get<float>();
    } else if (!detail::ReadFloats(j, ctx, f, static_cast<size_t>(dims), static_cast<size_t>(dims))) {
        return false;
    }
    for (int i = 0; i < dims; ++i)
        if (f[i] <= 0.0f) return ctx.Fault("sizes must be above 0"), false;
    out = Vector3(f[0], f[1], f[2]);
    return true;
}

// Expects a key that passed Allowed: whatever matches none of the names tested here is read as
// `points`.
bool ReadParam(std::string_view kind, const std::string &key, const nlohmann::json &j, LoadContext &ctx, Params &p) {
    // The assignment is also the return value, so sizeGiven is true only after a successful read.
    if (key == "size") return p.sizeGiven = ReadSize(j, ctx, kind == "box" ? 3 : 2, p.size);
    if (key == "radius") return ReadPositive(j, ctx, p.radius);
    if (key == "height") return ReadPositive(j, ctx, p.height);
    if (key == "segments") return ReadCount(j, ctx, 3, p.segments);
    if (key == "rings") return ReadCount(j, ctx, kind == "capsule" ? 1 : 2, p.rings);
    if (key == "subdivisions") return ReadCount(j, ctx, 1, p.subdivisions);
    if (key == "direction") {
        const std::string d = j.is_string() ? j.get<std::string>() : "";
        if (d == "x") p.axis = ProceduralMeshes::Axis::X;
        else if (d == "y") p.axis = ProceduralMeshes::Axis::Y;
        else if (d == "z") p.axis = ProceduralMeshes::Axis::Z;
        else return ctx.Fault("expected \"x\", \"y\" or \"z\""), false;
        return true;
    }
    // points
    if (!j.is_array()) return ctx.Fault("expected a list of points [[x, y, z], ...]"), false;
    // A bad point does not end the loop, so one load goes through the whole list.
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope s(ctx, i);
        float f[3] = {};
        if (detail::ReadFloats(j[i], ctx, f, 3, 3)) p.points.emplace_back(f[0], f[1], f[2]);
        else ok = false;
    }
    return ok;
}

// Rings of 0 become 16 for a sphere and 8 for each capsule cap. For a plane, size.y is the extent
// along z.
Mesh Build(std::string_view kind, const Params &p) {
    if (kind == "box") return ProceduralMeshes::Box(p.size);
    if (kind == "sphere") return ProceduralMeshes::Sphere(p.radius, p.segments, p.rings > 0 ? p.rings : 16);
    if (kind == "capsule") return ProceduralMeshes::Capsule(p.radius, p.height, p.axis, p.segments, p.rings > 0 ? p.rings : 8);
    if (kind == "cylinder") return ProceduralMeshes::Cylinder(p.radius, p.height, p.segments);
    if (kind == "plane") return ProceduralMeshes::Plane(p.sizeGiven ? Vector2(p.size.x, p.size.y) : Vector2(10, 10), p.subdivisions);
    if (kind == "quad") return ProceduralMeshes::Quad(p.sizeGiven ? Vector2(p.size.x, p.size.y) : Vector2(1, 1));
    return ProceduralMeshes::ConvexHull(p.points);
}

std::string KindList() {
    std::string out;
    for (std::string_view k : BuiltinMeshes::Kinds()) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

}  // namespace

void FieldTraits<MeshHandle>::Load(MeshHandle &v, const nlohmann::json &j, LoadContext &ctx) {
    v = nullptr;
    if (j.is_null()) return;
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        v = BuiltinMeshes::Get(name);
        // Get also takes a bare kind, but data must spell out the prefix: "box" finds a mesh and
        // is still faulted.
        if (!v || !name.starts_with("builtin/"))
            ctx.Fault("no mesh \"" + name + "\"; the builtins are builtin/" + KindList() + " (each as \"builtin/<kind>\")");
        return;
    }
    if (!j.is_object() || !j.contains("builtin") || !j["builtin"].is_string())
        return ctx.Fault("expected \"builtin/box\" or { \"builtin\": \"capsule\", \"radius\": 0.1, ... }");
    const std::string kind = j["builtin"].get<std::string>();
    if (!AllowedFor(kind)) {
        LoadContext::Scope s(ctx, "builtin", true);
        return ctx.Fault("no builtin mesh \"" + kind + "\"; expected one of " + KindList() + ", hull");
    }
    Params p;
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "builtin") continue;
        LoadContext::Scope s(ctx, it.key(), true);
        if (!Allowed(kind, it.key())) {
            ctx.Fault("a " + kind + " has no parameter \"" + it.key() + "\"; it takes " + AllowedFor(kind));
            ok = false;
            continue;
        }
        // ReadParam stands first so that it runs even when an earlier parameter failed; with `ok`
        // in front, && would skip it.
        ok = ReadParam(kind, it.key(), it.value(), ctx, p) && ok;
    }
    if (!ok) return;
    // Built ahead of the cache lookup, so that points without volume are faulted here and never
    // stored. The builder then moves this mesh out instead of computing the hull again.
    Mesh hull;
    if (kind == "hull") {
        hull = ProceduralMeshes::ConvexHull(p.points);
        if (hull.triangles.empty())
            return ctx.Fault("a hull needs at least four points that do not all lie in one plane");
    }
    // The parameters as written (keys sorted) name the shape, so equal shapes share one mesh.
    v = BuiltinMeshes::Shared(j.dump(), [&] { return kind == "hull" ? std::move(hull) : Build(kind, p); });
}

// A leading '{' marks a name that Load made from an object, such as
// {"builtin":"capsule","radius":0.1}. The last argument turns off exceptions: text that does not
// parse gives a discarded value.
void FieldTraits<MeshHandle>::Dump(const MeshHandle &v, nlohmann::json &out) {
    if (!v) out = nullptr;
    else if (!v->name.empty() && v->name.front() == '{') out = nlohmann::json::parse(v->name, nullptr, false);
    else out = v->name;
}

}  // namespace arena
