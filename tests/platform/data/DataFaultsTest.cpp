// Data the file system or the numbers make hostile: links that loop, names too long for the system,
// malformed UTF-8, numbers no float holds. Each is a load fault that names its file; nothing throws.
#include "app/StateDump.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Scene.h"
#include "platform/data/DataFiles.h"
#include "platform/data/Validator.h"
#include "platform/graphics/TextureLibrary.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/ui/SpriteLibrary.h"
#include "support/ScratchData.h"

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace arena {
namespace {

namespace fs = std::filesystem;

bool AnyFaultNames(const LoadFaults &faults, const std::string &file) {
    return std::any_of(faults.begin(), faults.end(), [&](const LoadFault &f) {
        return f.file.find(file) != std::string::npos || f.message.find(file) != std::string::npos;
    });
}

void SelfLink(const ScratchData &data, const std::string &rel) {
    fs::create_directories((data.root / rel).parent_path());
    fs::create_symlink(fs::path(rel).filename(), data.root / rel);
}

const std::string kLongPart = std::string(300, 'n');  // past NAME_MAX
std::string LongPath() {
    std::string p;
    for (int i = 0; i < 500; ++i) p += "abcdefghi/";  // past PATH_MAX
    return p + "x";
}

// A link to itself where a template, a clip or a sound should be: the whole folder check goes on.
TEST(DataFaultsTest, AFileThatLinksToItselfIsAFaultNamingItInEveryLibrary) {
    RegisterPhysicsComponents();
    ScratchData data("selflink");
    data.Write("scene/arena.json", R"({ "objects": [ { "name": "A" } ] })");
    SelfLink(data, "templates/items/loop.json");
    SelfLink(data, "anim/dummy/loop.json");
    SelfLink(data, "sounds/hits/loop.json");
    SelfLink(data, "sounds/hits/other.wav");

    LoadFaults faults;
    ASSERT_NO_THROW(faults = ValidateAssets(data.root));
    EXPECT_TRUE(AnyFaultNames(faults, "templates/items/loop.json")) << ScratchData::Joined(faults);

    LoadFaults clips, sounds;
    ASSERT_NO_THROW(clips = ClipLibrary::ValidateAll(data.root));
    EXPECT_TRUE(AnyFaultNames(clips, "anim/dummy/loop.json")) << ScratchData::Joined(clips);
    ASSERT_NO_THROW(sounds = SoundLibrary::ValidateAll(data.root));
    EXPECT_TRUE(AnyFaultNames(sounds, "sounds/hits/loop.json")) << ScratchData::Joined(sounds);
    EXPECT_TRUE(AnyFaultNames(sounds, "sounds/hits/other.wav")) << ScratchData::Joined(sounds);
}

TEST(DataFaultsTest, ASceneThatNamesALoopingOrOverlongTemplateGetsAFaultAtTheReference) {
    ScratchData data("longname");
    SelfLink(data, "templates/items/loop.json");
    for (const std::string &name : {std::string("items/loop"), "items/" + kLongPart, LongPath()}) {
        Scene scene;
        LoadFaults faults;
        bool loaded = true;
        ASSERT_NO_THROW(loaded = data.Load(scene, R"({ "template": ")" + name + R"(" })", faults));
        EXPECT_FALSE(loaded);
        ASSERT_EQ(faults.size(), 1u) << ScratchData::Joined(faults);
        EXPECT_NE(faults[0].file.find("scene/test.json"), std::string::npos);
        EXPECT_GT(faults[0].line, 0);
        EXPECT_NE(faults[0].message.find("templates/"), std::string::npos) << faults[0].message;
    }
}

TEST(DataFaultsTest, OverlongClipSoundTextureAndSpriteNamesAreFaultsNotThrows) {
    ScratchData data("assetnames");
    for (const std::string &name : {"x/" + kLongPart, LongPath()}) {
        LoadFaults faults;
        ASSERT_NO_THROW(EXPECT_EQ(ClipLibrary::Load(data.root, name, faults), nullptr));
        EXPECT_EQ(faults.size(), 1u);
        std::string error;
        LoadFaults recipe;
        ASSERT_NO_THROW(EXPECT_EQ(SoundLibrary::Load(data.root, name, error, recipe), nullptr));
        EXPECT_FALSE(error.empty());
        error.clear();
        ASSERT_NO_THROW(EXPECT_EQ(TextureLibrary::Load(data.root, name, error), nullptr));
        EXPECT_FALSE(error.empty());
        error.clear();
        ASSERT_NO_THROW(SpriteLibrary::Load(data.root, name, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(DataFaultsTest, ReadingSaysWhyAFileCannotBeRead) {
    ScratchData data("read");
    SelfLink(data, "loop.json");
    fs::create_directories(data.root / "folder.json");
    std::string text, why;
    EXPECT_EQ(DataFiles::Read(data.root / "none.json", text, why), DataFiles::Status::Missing);
    EXPECT_EQ(DataFiles::Read(data.root / "loop.json", text, why), DataFiles::Status::Unreadable);
    EXPECT_NE(why.find("symbolic links"), std::string::npos) << why;
    EXPECT_EQ(DataFiles::Read(data.root / "folder.json", text, why), DataFiles::Status::Unreadable);
    EXPECT_EQ(DataFiles::Read(data.root / LongPath(), text, why), DataFiles::Status::Unreadable);
    EXPECT_EQ(DataFiles::Read(data.root / std::string("a\0b", 3), text, why), DataFiles::Status::Unreadable);
    const std::vector<fs::path> listed = DataFiles::List(data.root, ".json");
    EXPECT_EQ(listed.size(), 1u) << "the loop is listed so that reading it reports it; the folder is not";
}

// ---- text --------------------------------------------------------------------------------------------

struct Utf8Case {
    const char *name;
    std::string text;  // inside the object's "tag"
    bool sound;
};

const Utf8Case kUtf8[] = {
    {"PlainAscii", "ground", true},
    {"Chinese", "\xe5\xbc\x80\xe5\xa7\x8b", true},
    {"FourByteEmoji", "\xf0\x9f\x98\x80", true},
    {"StrayContinuation", "a\x80z", false},
    {"ByteFF", "a\xffz", false},
    {"OverlongSlash", "a\xc0\xafz", false},
    {"EncodedSurrogate", "a\xed\xa0\x80z", false},
    {"AboveUnicode", "a\xf4\x90\x80\x80z", false},
    {"CutShort", "a\xe5\xbcz", false},
    {"StrayAfterChinese", "\xe5\xbc\x80\x80z", false},  // one character, then the bad byte: still column 27
    {"LoneLowSurrogateEscape", "a\\udc00z", false},
};

class Utf8Text : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, MalformedTextIsAFaultAtItsLineAndColumn) {
    const Utf8Case &c = GetParam();
    ScratchData data("utf8");
    const std::string objects = "{ \"name\": \"A\" },\n  { \"name\": \"B\", \"tag\": \"" + c.text + "\" }";
    Scene scene;
    LoadFaults faults;
    const bool loaded = data.Load(scene, objects, faults);
    EXPECT_EQ(loaded, c.sound) << ScratchData::Joined(faults);
    if (c.sound) return;
    ASSERT_EQ(faults.size(), 1u) << ScratchData::Joined(faults);
    EXPECT_EQ(faults[0].line, 2);
    // The column of the first bad byte: past `  { "name": "B", "tag": "a`.
    EXPECT_EQ(faults[0].column, 27) << faults[0].ToString();
    EXPECT_NE(faults[0].message.find(c.name == std::string("LoneLowSurrogateEscape") ? "surrogate" : "UTF-8"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Text, ::testing::ValuesIn(kUtf8),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DataFaultsTest, TheStateDumpWritesOddTextInsteadOfThrowing) {
    ScratchData data("dump");
    const nlohmann::json state = {{"label", std::string("a\xff\xfez")}, {"fine", "\xe5\xbc\x80"}};
    std::string error;
    ASSERT_TRUE(StateDump::Write(data.root / "state.json", state, error)) << error;
    std::ifstream in(data.root / "state.json", std::ios::binary);
    const nlohmann::json back = nlohmann::json::parse(in);
    EXPECT_EQ(back["label"], "a\xef\xbf\xbd\xef\xbf\xbdz") << "each bad byte shows as U+FFFD";
    EXPECT_EQ(back["fine"], "\xe5\xbc\x80");
}

}  // namespace
}  // namespace arena
