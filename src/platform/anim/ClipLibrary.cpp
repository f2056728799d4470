#include "platform/anim/ClipLibrary.h"

#include "platform/data/DataFiles.h"
#include "platform/data/LoadContext.h"
#include "platform/data/TemplateLibrary.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace arena {

namespace {

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<const AnimationClip>> clips;  // by absolute file path
};

Cache &TheCache() {
    static Cache cache;
    return cache;
}

enum class ReadResult { Ok, Missing, Broken };

// Faults name files the way scene faults do: relative to the folder that holds data/.
std::string RelativeName(const std::filesystem::path &file, const std::filesystem::path &assets) {
    return DataFiles::NameOf(file, assets);
}

ReadResult Read(const std::filesystem::path &assets, const std::filesystem::path &file, const std::string &name,
                LoadFaults &faults, AnimationClipHandle &out) {
    std::error_code ec;
    const std::string key = std::filesystem::absolute(file, ec).lexically_normal().string();
    Cache &cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.clips.find(key);
        if (it != cache.clips.end())
            if ((out = it->second.lock())) return ReadResult::Ok;
    }
    const std::string rel = RelativeName(file, assets);
    std::string text, why;
    switch (DataFiles::Read(file, text, why)) {
        case DataFiles::Status::Ok: break;
        case DataFiles::Status::Missing: return ReadResult::Missing;
        case DataFiles::Status::Unreadable:
            faults.push_back({rel, 0, 0, "", "", "", "cannot read the clip: " + why});
            return ReadResult::Broken;
    }
    JsonDocument doc;
    std::string error;
    TextPosition at;
    if (!doc.Parse(text, error, at)) {
        faults.push_back({rel, at.line, at.column, "", "", "", error});
        return ReadResult::Broken;
    }
    std::shared_ptr<AnimationClip> clip = AnimationClip::FromJson(doc, name, rel, faults);
    if (!clip) return ReadResult::Broken;
    std::lock_guard lock(cache.mutex);
    // Another thread may have read it meanwhile: keep one shared copy.
    if (auto existing = cache.clips[key].lock()) {
        out = existing;
    } else {
        cache.clips[key] = clip;
        out = std::move(clip);
    }
    return ReadResult::Ok;
}

}  // namespace

std::filesystem::path ClipLibrary::FileFor(const std::filesystem::path &assets, const std::string &name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return {};
    const std::filesystem::path rel(name);
    if (rel.has_root_path()) return {};
    // Walking the parts catches "a/../b" and also a trailing slash: "dummy/" ends in an empty
    // part.
    for (const auto &part : rel)
        if (part == ".." || part == "." || part.empty()) return {};
    // Appending to the string keeps dots in a name: "hit.v2" gives anim/hit.v2.json, where
    // replace_extension would drop ".v2".
    return assets / "anim" / (name + ".json");
}

AnimationClipHandle ClipLibrary::Load(const std::filesystem::path &assets, const std::string &name, LoadFaults &faults) {
    const std::filesystem::path file = FileFor(assets, name);
    if (file.empty()) {
        faults.push_back({"anim", 0, 0, "", "", "", "\"" + name + "\" is not a clip name (folder/name, inside data/anim)"});
        return nullptr;
    }
    AnimationClipHandle clip;
    // Only Missing needs a fault here; Read has already added those of a broken file.
    if (Read(assets, file, name, faults, clip) == ReadResult::Missing)
        faults.push_back({RelativeName(file, assets), 0, 0, "", "", "", "clip \"" + name + "\" not found"});
    return clip;
}

AnimationClipHandle ClipLibrary::Load(const std::string &name, LoadContext &ctx) {
    if (!ctx.templates) {
        ctx.Fault("clip \"" + name + "\" cannot be loaded here (no data folder)");
        return nullptr;
    }
    const std::filesystem::path &assets = ctx.templates->assets();
    const std::filesystem::path file = FileFor(assets, name);
    if (file.empty()) {
        ctx.Fault("\"" + name + "\" is not a clip name (folder/name, inside data/anim)");
        return nullptr;
    }
    // Kept apart from the shared list so that repeats can be filtered out below.
    LoadFaults inside;
    AnimationClipHandle clip;
    switch (Read(assets, file, name, inside, clip)) {
        case ReadResult::Ok: return clip;
        case ReadResult::Missing:
            ctx.Fault("clip \"" + name + "\" not found (no " + RelativeName(file, assets) + ")");
            return nullptr;
        case ReadResult::Broken: break;
    }
    // The file's own faults are reported once per load, however many fields name it.
    LoadFaults &all = ctx.templates->faults();
    for (LoadFault &f : inside) {
        // The text is taken before f is moved from; a fault pushed here is compared with the later
        // ones too.
        const std::string text = f.ToString();
        if (std::none_of(all.begin(), all.end(), [&](const LoadFault &g) { return g.ToString() == text; }))
            all.push_back(std::move(f));
    }
    ctx.Fault("clip \"" + name + "\" has faults (" + RelativeName(file, assets) + ")");
    return nullptr;
}

LoadFaults ClipLibrary::ValidateAll(const std::filesystem::path &assets) {
    LoadFaults faults;
    std::vector<std::string> names;
    const std::filesystem::path root = assets / "anim";
    for (const std::filesystem::path &file : DataFiles::List(root, ".json")) {
        std::filesystem::path rel = file.lexically_relative(root);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    for (const std::string &name : names) Load(assets, name, faults);
    return faults;
}

}  // namespace arena
