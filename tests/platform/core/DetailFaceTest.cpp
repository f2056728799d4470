// The platform's detail headers are its back door: the loader and the systems use them, game code never.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace arena {
namespace {

TEST(DetailFaceTest, OnlyThePlatformIncludesItsDetailHeaders) {
    const std::filesystem::path src = std::filesystem::path(ARENA_SOURCE_DIR) / "src";
    const std::filesystem::path platform = src / "platform";
    std::vector<std::string> offenders;
    int scanned = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::filesystem::path &file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) continue;
        ++scanned;
        if (std::mismatch(platform.begin(), platform.end(), file.begin()).first == platform.end()) continue;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
            if (line.starts_with("#include") && line.find("/detail/") != std::string::npos)
                offenders.push_back(std::filesystem::relative(file, src).string() + ": " + line);
    }
    EXPECT_GT(scanned, 100) << "the source tree was not found at " << src;
    EXPECT_TRUE(offenders.empty()) << "game code reaches past the platform's face:\n"
                                   << ::testing::PrintToString(offenders);
}

}  // namespace
}  // namespace arena
