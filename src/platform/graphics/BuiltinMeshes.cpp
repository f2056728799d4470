/*
 * Turns a builtin mesh name into a mesh that its users share. Get drops the optional prefix,
 * matches the rest against Kinds and passes Shared the full name with a builder. Shared looks in a
 * cache of weak pointers and builds only when no live mesh is stored under that key.
 */
#include "platform/graphics/BuiltinMeshes.h"

#include "platform/graphics/ProceduralMeshes.h"

#include <map>
#include <memory>
#include <mutex>

namespace arena {

namespace {

constexpr std::string_view kPrefix = "builtin/";

Mesh BuildDefault(std::string_view kind) {
    if (kind == "box") return ProceduralMeshes::Box();
    if (kind == "sphere") return ProceduralMeshes::Sphere();
    if (kind == "capsule") return ProceduralMeshes::Capsule();
    if (kind == "cylinder") return ProceduralMeshes::Cylinder();
    if (kind == "plane") return ProceduralMeshes::Plane();
    return ProceduralMeshes::Quad();
}

}  // namespace

std::span<const std::string_view> BuiltinMeshes::Kinds() {
    static const std::string_view kinds[] = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};
    return kinds;
}

MeshHandle BuiltinMeshes::Get(std::string_view name) {
    if (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
    for (std::string_view kind : Kinds())
        if (kind == name) return Shared(std::string(kPrefix) + std::string(kind), [kind] { return BuildDefault(kind); });
    return nullptr;
}

MeshHandle BuiltinMeshes::Shared(const std::string &key, const std::function<Mesh()> &build) {
    static std::mutex mutex;
    // Weak: a shape nobody uses any more is not kept alive for the rest of the run.
    static std::map<std::string, std::weak_ptr<const Mesh>, std::less<>> cache;
    // Held through build(), so two threads asking for the same key cannot both build it. The
    // builder must not call Shared itself: std::mutex is not recursive.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end())
        if (MeshHandle alive = it->second.lock()) return alive;
    auto mesh = std::make_shared<Mesh>(build());
    // Overwrites the name set by the shape builder, because a mesh field is written back from this
    // name.
    mesh->name = key;
    cache[key] = mesh;
    return mesh;
}

}  // namespace arena
