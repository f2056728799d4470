/*
 * Gives a test its own scratch asset folder and loads scenes from it through SceneLoader. SetUp
 * has to run first, because it sets the paths used for writing and loading and registers component
 * types that scene text may name.
 */
#include "AnimAssets.h"

#include "AnimRig.h"
#include "platform/anim/AnimComponents.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"

#include <fstream>
#include <random>

namespace arena {

void AnimAssets::SetUp() {
    RegisterAnimComponents();
    ComponentRegistry::Register<AnimEventLog>();
    // The random suffix keeps test processes running at the same time out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("arena-anim-" + std::to_string(std::random_device{}()));
    assets = root / "data";
    std::filesystem::create_directories(assets / "scene");
    std::filesystem::create_directories(assets / "anim");
}

void AnimAssets::TearDown() { std::filesystem::remove_all(root); }

void AnimAssets::Write(const std::string &relative, const std::string &text) {
    const auto path = assets / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given. The temporary stream closes with the statement, so a
    // load that follows reads a complete file.
    std::ofstream(path, std::ios::binary) << text;
}

bool AnimAssets::LoadScene(Scene &scene, const std::string &text, LoadFaults &faults) {
    Write("scene/test.json", text);
    return SceneLoader(assets).Load(scene, "test", faults);
}

std::string AnimAssets::Joined(const LoadFaults &faults) {
    std::string s;
    for (const auto &f : faults) s += f.ToString() + "\n";
    return s;
}

}  // namespace arena
