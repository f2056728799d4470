#include "platform/data/Validator.h"

#include "platform/core/Scene.h"
#include "platform/data/DataFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"

#include <algorithm>
#include <set>

namespace arena {

LoadFaults ValidateAssets(const std::filesystem::path &assets) {
    LoadFaults all;
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) {
        all.push_back({assets.string(), 0, 0, "", "", "", "the assets folder does not exist"});
        return all;
    }
    SceneLoader loader(assets);
    const std::vector<std::filesystem::path> scenes = DataFiles::List(assets / "scene", ".json", false);
    if (scenes.empty()) all.push_back({"data/scene", 0, 0, "", "", "", "no scene files (*.json)"});
    for (const auto &file : scenes) {
        Scene scratch;
        loader.LoadFile(scratch, file, all, SceneLoader::Start::No);
    }

    // Templates no scene uses yet are checked on their own ("/Scene" references resolve only in a scene).
    std::vector<std::string> names;
    const std::filesystem::path root = assets / "templates";
    for (const std::filesystem::path &file : DataFiles::List(root, ".json")) {
        std::filesystem::path rel = file.lexically_relative(root);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    Scene scratch;
    TemplateLibrary &library = SceneLoader::LibraryOf(scratch, assets);
    for (const std::string &name : names) library.Get(name);
    all.insert(all.end(), library.faults().begin(), library.faults().end());
    library.RunChecks(all);

    // A template used by several files reports its faults once.
    LoadFaults unique;
    std::set<std::string> seen;
    for (LoadFault &f : all)
        if (seen.insert(f.ToString()).second) unique.push_back(std::move(f));
    return unique;
}

}  // namespace arena
