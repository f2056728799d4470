#include "platform/data/SceneLoader.h"

#include "platform/core/Scene.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/DataFiles.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/JsonIncludes.h"
#include "platform/data/LoadContext.h"
#include "platform/data/TemplateLibrary.h"

namespace arena {

SceneLoader::SceneLoader(std::filesystem::path assets) : m_assets(std::move(assets)) {}

// When the scene already has a library, it is returned as it is and assets plays no part.
TemplateLibrary &SceneLoader::LibraryOf(Scene &scene, const std::filesystem::path &assets) {
    if (TemplateLibrary *lib = scene.GetSystem<TemplateLibrary>()) return *lib;
    return scene.AddSystem(std::make_unique<TemplateLibrary>(scene, assets));
}

bool SceneLoader::Load(Scene &scene, const std::string &name, LoadFaults &faults, Start start) {
    // The name becomes part of a path, so separators and ".." are refused to keep the lookup in
    // the scene folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        faults.push_back({"scene/" + name + ".json", 0, 0, "", "", "", "\"" + name + "\" is not a scene name"});
        return false;
    }
    return LoadFile(scene, m_assets / "scene" / (name + ".json"), faults, start);
}

bool SceneLoader::LoadFile(Scene &scene, const std::filesystem::path &file, LoadFaults &faults, Start start) {
    const size_t faultsBefore = faults.size();
    const std::string relFile = DataFiles::NameOf(file, m_assets);
    std::string text, why;
    switch (DataFiles::Read(file, text, why)) {
        case DataFiles::Status::Ok: break;
        case DataFiles::Status::Missing:
            faults.push_back({relFile, 0, 0, "", "", "", "no such scene file"});
            return false;
        case DataFiles::Status::Unreadable:
            faults.push_back({relFile, 0, 0, "", "", "", "cannot read the scene file: " + why});
            return false;
    }

    JsonDocument doc;
    std::string error;
    TextPosition at;
    if (!doc.Parse(text, error, at)) {
        faults.push_back({relFile, at.line, at.column, "", "", "", error});
        return false;
    }
    if (!ExpandIncludes(doc, m_assets, relFile, faults)) return false;
    TemplateLibrary &library = LibraryOf(scene, m_assets);
    LoadContext ctx(scene, &library, relFile, doc, faults);
    const nlohmann::json &root = doc.root();
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
        ctx.Fault("a scene file is { \"objects\": [ ... ] }");
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == "objects" || it.key() == "description") continue;
        LoadContext::Scope s(ctx, it.key(), false);
        if (IsSharedTable(it.key())) CheckSharedTable(it.value(), ctx);
        else ctx.Fault("unknown key \"" + it.key() + "\" in a scene file");
    }
    {
        LoadContext::Scope s(ctx, "objects", false);
        const nlohmann::json &objects = root["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            LoadContext::Scope e(ctx, i);
            if (SceneObject *o = LoadObjectTree(objects[i], nullptr, false, ctx, library)) ctx.fileRoots.push_back(o);
        }
    }
    ctx.ResolveDeferred(true);
    library.ResolveSceneReferences();
    library.RefreshLoadTimeCopies();
    faults.insert(faults.end(), library.faults().begin(), library.faults().end());
    library.faults().clear();

    for (SceneObject *r : ctx.fileRoots) RunChecksBelow(*r, library, faults);
    library.RunChecks(faults);

    if (HasErrors(faults, faultsBefore)) return false;
    if (start == Start::Yes) SceneBuilder(scene).MakeLive(ctx.fileRoots);
    return true;
}

}  // namespace arena
