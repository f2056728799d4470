#pragma once

#include "platform/data/LoadFault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace arena {

class Scene;

/// A scratch data/ folder the test writes clip, scene and template files into; removed afterwards.
class AnimAssets : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::filesystem::path assets;

    void SetUp() override;
    void TearDown() override;

    void Write(const std::string &relative, const std::string &text);
    /// Writes data/scene/test.json and loads it; true when it loaded without faults.
    bool LoadScene(Scene &scene, const std::string &text, LoadFaults &faults);
    static std::string Joined(const LoadFaults &faults);
};

}  // namespace arena
