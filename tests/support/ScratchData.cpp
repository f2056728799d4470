#include "support/ScratchData.h"

#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"

#include <fstream>

namespace arena {

ScratchData::ScratchData(const std::string &name) : m_dir(name), root(m_dir.path()) {
    std::filesystem::create_directories(root / "scene");
    std::filesystem::create_directories(root / "templates");
}

ScratchData::~ScratchData() = default;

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

LoadFaults ScratchData::FaultsOf(const std::string &objects) const {
    Scene scene;
    LoadFaults faults;
    Load(scene, objects, faults);
    return faults;
}

bool ScratchData::Names(const LoadFaults &faults, const std::string &component, const std::string &field) {
    for (const LoadFault &f : faults)
        if (f.component == component && f.field == field) return true;
    return false;
}

std::string ScratchData::Joined(const LoadFaults &faults) {
    std::string s;
    for (const LoadFault &f : faults) s += f.ToString() + "\n";
    return s;
}

}  // namespace arena
