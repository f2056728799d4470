/*
 * Loads scene files and then template files without starting them, and gathers their faults in one
 * list. Each scene file gets its own scratch scene, while the templates share one scene and
 * library. Faults with equal text are dropped at the end.
 */
#include "platform/data/Validator.h"

#include "platform/core/Scene.h"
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
    std::vector<std::filesystem::path> scenes;
    for (const auto &e : std::filesystem::directory_iterator(assets / "scene", ec))
        if (e.path().extension() == ".json") scenes.push_back(e.path());
    // Directory order is unspecified; sorting keeps the report in the same order between runs. An
    // absent scene folder leaves the list empty and ends as the fault below.
    std::sort(scenes.begin(), scenes.end());
    if (scenes.empty()) all.push_back({"data/scene", 0, 0, "", "", "", "no scene files (*.json)"});
    for (const auto &file : scenes) {
        Scene scratch;
        loader.LoadFile(scratch, file, all, SceneLoader::Start::No);
    }

    // Templates no scene uses yet are checked on their own ("/Scene" references resolve only in a scene).
    std::vector<std::string> names;
    const std::filesystem::path root = assets / "templates";
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") {
            std::filesystem::path rel = it->path().lexically_relative(root);
            // Turns items/pistol.json into the template name "items/pistol", with forward slashes
            // on every platform.
            rel.replace_extension();
            names.push_back(rel.generic_string());
        }
    std::sort(names.begin(), names.end());
    Scene scratch;
    TemplateLibrary &library = SceneLoader::LibraryOf(scratch, assets);
    // Without a requester, faults collect in the library, which is why they are appended after the
    // loop.
    for (const std::string &name : names) library.Get(name);
    all.insert(all.end(), library.faults().begin(), library.faults().end());
    library.RunChecks(all);

    // A template used by several files reports its faults once.
    LoadFaults unique;
    std::set<std::string> seen;
    // The first of several equal faults is kept, so the order of discovery survives.
    for (LoadFault &f : all)
        if (seen.insert(f.ToString()).second) unique.push_back(std::move(f));
    return unique;
}

}  // namespace arena
