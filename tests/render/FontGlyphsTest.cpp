// The characters the UI font is built with: every label in the data and the scene, each once.
#include "render/FontGlyphs.h"

#include "platform/ui/Text.h"
#include "support/TestScene.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace arena {
namespace {

// Pins down the UTF-8 decoding of NextCodepoint first, then checks that characters gathered from
// text, data files and a scene land in one string without repeats. The later tests read that
// string back through this helper, so they rest on the decoding cases. The loop has no step of its
// own: NextCodepoint moves i forward, over broken bytes too, or it would never end.
std::vector<unsigned> Codepoints(const std::string &s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) out.push_back(FontGlyphs::NextCodepoint(s, i));
    return out;
}

struct Utf8Case {
    const char *name;
    std::string bytes;
    std::vector<unsigned> codepoints;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesEveryCharacterAndMarksBrokenBytes) { EXPECT_EQ(Codepoints(GetParam().bytes), GetParam().codepoints); }

// For two_bytes, C3 A9 gives 0x03 << 6 | 0x29 = 0xE9. A stray byte becomes one 0xFFFD and the
// letter after it survives. Its literal is split because 'a' is a hex digit and would join the
// \x80 escape.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Test,
                         ::testing::Values(Utf8Case{"ascii", "A 3", {'A', ' ', '3'}},
                                           Utf8Case{"two_bytes", "\xC3\xA9", {0xE9}},
                                           Utf8Case{"chinese", "阶段", {0x9636, 0x6BB5}},
                                           Utf8Case{"four_bytes", "\xF0\x9F\x98\x80", {0x1F600}},
                                           Utf8Case{"stray_continuation", "\x80" "a", {0xFFFD, 'a'}},
                                           Utf8Case{"cut_short", "\xE9\x98", {0xFFFD}}),
                         [](const ::testing::TestParamInfo<Utf8Case> &info) { return std::string(info.param.name); });

TEST(FontGlyphsTest, AddKeepsEachNonAsciiCharacterOnce) {
    std::string glyphs;
    EXPECT_EQ(FontGlyphs::Add("阶段 3 阶段", glyphs), 2);
    // 获 and 取 count; 阶 is already in glyphs, so the result is the number added, not seen.
    EXPECT_EQ(FontGlyphs::Add("获取 阶", glyphs), 2);
    EXPECT_EQ(Codepoints(glyphs), (std::vector<unsigned>{0x9636, 0x6BB5, 0x83B7, 0x53D6}));
    EXPECT_EQ(FontGlyphs::Add("plain ascii", glyphs), 0);
}

TEST(FontGlyphsTest, CollectsTheStringsOfEveryDataFileAndEveryLabel) {
    const TempDir scratch("glyphs");
    const std::filesystem::path root = scratch.path();
    std::filesystem::create_directories(root / "templates/items");
    std::ofstream(root / "scene.json") << R"({ "objects": [ { "name": "商店", "components": [ { "text": "获取" } ] } ] })";
    std::ofstream(root / "templates/items/sword.json") << R"({ "name": "Sword", "title": ["长剑", { "deep": "剑" }] })";
    std::ofstream(root / "notes.txt") << "忽略";  // not data
    std::string glyphs;
    FontGlyphs::AddFromData(root, glyphs);
    for (const char *needed : {"商", "店", "获", "取", "长", "剑"}) EXPECT_NE(glyphs.find(needed), std::string::npos) << needed;
    EXPECT_EQ(glyphs.find("忽"), std::string::npos);
    EXPECT_EQ(Codepoints(glyphs).size(), 6u);

    TestScene world;
    SceneObject &hidden = world.Create("Hidden");
    hidden.AddComponent<Text>().text = "隐藏";
    hidden.SetActive(false);
    world.Create("Child", &hidden).AddComponent<Text>().text = "子剑";
    FontGlyphs::AddFromScene(world.scene(), glyphs);
    for (const char *needed : {"隐", "藏", "子"}) EXPECT_NE(glyphs.find(needed), std::string::npos) << needed;
    EXPECT_EQ(Codepoints(glyphs).size(), 9u);
}

}  // namespace
}  // namespace arena
