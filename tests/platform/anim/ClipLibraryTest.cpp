// Clip names in scene data: which files they reach, how they are shared, and the faults they give.
#include "platform/anim/ClipLibrary.h"

#include "AnimAssets.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"

namespace arena {
namespace {

// Checks the way from a clip's name in scene data to a loaded clip: which names are accepted, when
// one clip is shared, and where a fault points if something is wrong. Tests write clip files under
// the asset folder, then either call ClipLibrary directly or load a scene whose components name
// the clips. Faults are gathered in a LoadFaults list, and the tests compare their file, line,
// field and message. This small clip animates "Hips" alone, so an object that plays it needs a
// child of that name.
const char *kSmallClip = R"({ "length": 1, "loop": true, "tracks": { "Hips": { "rotation": [[0, [0, 0, 0]], [1, [0, 30, 0]]] } } })";

class ClipLibraryTest : public AnimAssets {};

TEST_F(ClipLibraryTest, NamesThatLeaveTheClipFolderAreRefusedEvenWhenAFileIsThere) {
    // Both files exist, so a refusal can only come from the name itself and not from a file that
    // isn't there.
    Write("secret.json", kSmallClip);
    Write("anim/dummy/idle.json", kSmallClip);
    // Covers climbing out of the folder, an absolute path, a backslash, "." segments and the empty
    // name. Some of these would still end up inside the folder, such as "./dummy/idle", and are
    // refused all the same.
    for (const char *name : {"../secret", "dummy/../../secret", "/secret", "dummy\\idle", "./dummy/idle", "dummy/./idle", ""}) {
        LoadFaults faults;
        EXPECT_EQ(ClipLibrary::Load(assets, name, faults), nullptr) << name;
        ASSERT_EQ(faults.size(), 1u) << name;
        EXPECT_NE(faults[0].message.find("is not a clip name"), std::string::npos) << faults[0].ToString();
    }
    LoadFaults faults;
    // The plain name for the same file loads, which shows that the file was fine.
    EXPECT_NE(ClipLibrary::Load(assets, "dummy/idle", faults), nullptr) << Joined(faults);
}

TEST_F(ClipLibraryTest, AClipIsReadOnceAndSharedWhileHeld) {
    Write("anim/test/spin.json", kSmallClip);
    LoadFaults faults;
    AnimationClipHandle first = ClipLibrary::Load(assets, "test/spin", faults);
    ASSERT_TRUE(first) << Joined(faults);
    // Changed on disk while held: still the clip read first.
    Write("anim/test/spin.json", R"({ "length": 3 })");
    // Compares handles, so it must be the very same clip object and not an equal one read again.
    // "first" is what holds the clip through the rewrite.
    EXPECT_EQ(ClipLibrary::Load(assets, "test/spin", faults), first);

    Scene scene;
    ASSERT_TRUE(LoadScene(scene, R"({ "objects": [
        { "name": "A", "components": [ { "type": "Animation", "clip": "test/spin" } ], "children": [ { "name": "Hips" } ] },
        { "name": "B", "components": [ { "type": "Animation", "clip": "test/spin" } ], "children": [ { "name": "Hips" } ] } ] })",
                          faults))
        << Joined(faults);
    EXPECT_EQ(scene.Find("A")->GetComponent<Animation>()->clip, first);
    EXPECT_EQ(scene.Find("B")->GetComponent<Animation>()->clip, first);
    // The clip goes by the name used in scene data, without "anim/" or ".json".
    EXPECT_EQ(first->name(), "test/spin");
}

struct FieldFaultCase {
    const char *clip;     // the name the scene gives
    const char *message;  // part of the fault at the field
};

void PrintTo(const FieldFaultCase &c, std::ostream *os) { *os << c.clip; }

class ClipFieldFault : public AnimAssets, public ::testing::WithParamInterface<FieldFaultCase> {};

TEST_P(ClipFieldFault, PointsAtTheFieldThatNamesTheClip) {
    Write("secret.json", kSmallClip);
    const std::string text = std::string("{ \"objects\": [\n  { \"name\": \"Prop\", \"components\": [ { \"type\": \"Animation\",\n") +
                             "      \"clip\": \"" + GetParam().clip + "\" } ] } ] }";
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(LoadScene(scene, text, faults));
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    const LoadFault &f = faults[0];
    EXPECT_EQ(f.file, "data/scene/test.json");
    EXPECT_EQ(f.line, 3);
    EXPECT_EQ(f.column, 15);
    EXPECT_EQ(f.objectPath, "Prop");
    EXPECT_EQ(f.component, "Animation");
    EXPECT_EQ(f.field, "clip");
    EXPECT_NE(f.message.find(GetParam().message), std::string::npos) << f.ToString();
}

// The first two names are refused for their form. The third is well formed but has no file, and
// its message gives the path that was tried.
INSTANTIATE_TEST_SUITE_P(Table, ClipFieldFault,
                         ::testing::Values(FieldFaultCase{"../secret", "\"../secret\" is not a clip name"},
                                           FieldFaultCase{"test/../../secret", "is not a clip name"},
                                           FieldFaultCase{"test/none", "clip \"test/none\" not found (no data/anim/test/none.json)"}));

TEST_F(ClipLibraryTest, ABrokenClipFilePointsIntoItselfAndAtTheFieldThatNamesIt) {
    // The misspelt "tru" is on the third line, which is the line the fault must give.
    Write("anim/test/broken.json", "{\n  \"length\": 1,\n  \"loop\": tru\n}");
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(LoadScene(scene, R"({ "objects": [ { "name": "Prop", "components": [ { "type": "Animation", "clip": "test/broken" } ] } ] })",
                           faults));
    // One mistake gives two faults: one inside the clip file, where the error is, and one at the
    // scene field that asked for the clip.
    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    // Picks the two faults by file, so the test doesn't depend on their order.
    const LoadFault *inFile = faults[0].file == "data/anim/test/broken.json" ? &faults[0] : &faults[1];
    const LoadFault *atField = inFile == &faults[0] ? &faults[1] : &faults[0];
    EXPECT_EQ(inFile->file, "data/anim/test/broken.json");
    EXPECT_EQ(inFile->line, 3);
    EXPECT_GT(inFile->column, 0);
    EXPECT_EQ(atField->file, "data/scene/test.json");
    EXPECT_EQ(atField->field, "clip");
    EXPECT_NE(atField->message.find("clip \"test/broken\" has faults"), std::string::npos) << atField->ToString();
}

struct BoneCase {
    const char *component;  // a component entry naming "test/tail"
    const char *field;      // the field the fault is on
};

void PrintTo(const BoneCase &c, std::ostream *os) { *os << c.field; }

class MissingBone : public AnimAssets, public ::testing::WithParamInterface<BoneCase> {};

TEST_P(MissingBone, IsASceneFaultNamingTheObjectTheClipAndTheBone) {
    // The dummy built below has "Hips" but no "Tail" under it, so just one of the two tracks lacks
    // its bone.
    Write("anim/test/tail.json", R"({ "length": 1, "tracks": {
        "Hips": { "rotation": [[0, [0, 0, 0]]] },
        "Hips/Tail": { "rotation": [[0, [0, 0, 0]]] } } })");
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(LoadScene(scene, std::string(R"({ "objects": [ { "name": "Dummy", "children": [ { "name": "Hips" } ],
        "components": [ )") + GetParam().component + " ] } ] }",
                           faults));
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    const LoadFault &f = faults[0];
    EXPECT_EQ(f.objectPath, "Dummy");
    EXPECT_EQ(f.field, GetParam().field);
    EXPECT_EQ(f.file, "data/scene/test.json");
    EXPECT_GT(f.line, 0);
    // The message alone must be enough to find the problem: the clip, the full bone path and the
    // object.
    for (const char *part : {"\"test/tail\"", "\"Hips/Tail\"", "Dummy"})
        EXPECT_NE(f.message.find(part), std::string::npos) << part << " in " << f.ToString();
}

// The same clip through both components: the simple player faults at "clip", the animator at the
// clip of the state that uses it.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingBone,
    ::testing::Values(BoneCase{R"({ "type": "Animation", "clip": "test/tail" })", "clip"},
                      BoneCase{R"({ "type": "Animator", "layers": [ { "states": [ { "name": "Wag", "clip": "test/tail" } ] } ] })",
                               "layers[0].states[0].clip"}));

TEST_F(ClipLibraryTest, ValidateAllReportsEveryBrokenClipAndNothingForSoundOnes) {
    Write("anim/a/good.json", kSmallClip);
    // The event at 2 s lies beyond the clip's length of 1 s.
    Write("anim/b/late.json", R"({ "length": 1, "events": [ { "time": 2, "method": "M" } ] })");
    // Cut off after the key, so it fails as JSON before any clip rule applies.
    Write("anim/b/notjson.json", "{ \"length\": ");
    const LoadFaults faults = ClipLibrary::ValidateAll(assets);
    // One fault for each broken file and none for the good one; the checks below also fix their
    // order, "late" before "notjson".
    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    EXPECT_EQ(faults[0].file, "data/anim/b/late.json");
    EXPECT_EQ(faults[1].file, "data/anim/b/notjson.json");
}

}  // namespace
}  // namespace arena
