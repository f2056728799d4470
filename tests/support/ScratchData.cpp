/*
 * Builds a temporary data folder that SceneLoader can read, with a random number in its name to
 * keep tests apart. Load() wraps the given entries into scene/test.json, replacing that file on
 * each call.
 */
#include "support/ScratchData.h"

#include "platform/data/SceneLoader.h"

#include <fstream>
#include <random>

namespace arena {

ScratchData::ScratchData(const std::string &name)
    : root(std::filesystem::temp_directory_path() / ("arena-" + name + "-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(root / "scene");
    std::filesystem::create_directories(root / "templates");
}

ScratchData::~ScratchData() {
    // With an error_code a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void ScratchData::Write(const std::string &file, const std::string &text) const {
    const std::filesystem::path path = root / file;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes with this statement, so the text is written out before Load()
    // reads it.
    std::ofstream(path, std::ios::binary) << text;
}

bool ScratchData::Load(Scene &scene, const std::string &objects, LoadFaults &faults) const {
    Write("scene/test.json", R"({ "objects": [ )" + objects + " ] }");
    return SceneLoader(root).Load(scene, "test", faults);
}

std::string ScratchData::Joined(const LoadFaults &faults) {
    std::string s;
    for (const LoadFault &f : faults) s += f.ToString() + "\n";
    return s;
}

}  // namespace arena
