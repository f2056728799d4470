// Scene files and templates: what loads, how copies of templates are wired, and where faults point.
#include "platform/data/SceneLoader.h"

#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace arena {
namespace {

// Writes small JSON scenes, templates and included lists into a temporary assets folder, loads
// them with SceneLoader, and checks either the objects that result or the exact faults. Probe is
// the component being loaded: its Describe table ties JSON keys to members, and plain members
// outside that table record what events and copies did to it. LoaderTest owns the folder and
// registers the component types before any scene is loaded. Templates and includes have to be on
// disk before Load runs, since Load writes only the scene text itself. The parameterised fault
// cases work out the expected line and column from the same text that was written.
enum class Mode { slow, fast };
// The pointer parameter only picks the overload for this enum and is not read. The values match
// the enumerators, so "mode": "fast" and "mode": 1 both load as Mode::fast.
inline std::span<const EnumEntry> EnumEntries(Mode *) {
    // Static storage keeps the returned span valid after the function returns.
    static const EnumEntry e[] = {{"slow", 0}, {"fast", 1}};
    return e;
}

// A plain record with its own description, used both as a single field and as a list element. Its
// field names become the tail of fault paths such as inners[1].bonus.
struct Inner {
    float bonus = 0.0f;
    std::string label;
    static void Describe(TypeInfo<Inner> &t) { t.Field("bonus", &Inner::bonus).Field("label", &Inner::label); }
};

// A record files may define once by name, as materials are.
struct Paint {
    Color color;
    float gloss = 0.3f;
    bool matte = false;
    static void Describe(TypeInfo<Paint> &t) {
        t.Shared("paints").Field("color", &Paint::color).Field("gloss", &Paint::gloss).Field("matte", &Paint::matte);
    }
};

class Probe : public Component {
public:
    float speed = 1.0f;
    int count = 0;
    std::string label;
    bool flag = false;
    Mode mode = Mode::slow;
    Vector3 offset;
    Color tint;
    LayerMask mask;
    Ref<SceneObject> target;
    Ref<Probe> other;
    Ref<Transform> anchor;
    Template spawn;
    std::vector<Template> spawns;
    int legacy = 0;  // read for old data, used by nothing
    std::vector<int> values;
    Inner inner;
    std::vector<Inner> inners;
    std::vector<Paint> paints;
    Event<> onFire;
    Event<int> onCount;

    int fired = 0;
    // Starts at a value that no binding here passes, so reading 9 later proves that SetCount ran
    // with the bound argument.
    int lastCount = -1;
    int created = 0;  // not described: a copy does not take it

    // Does not own the object. Tests compare the address, which tells a template copy's own child
    // from another object of the same name.
    SceneObject *aimed = nullptr;
    void Fire() { ++fired; }
    void Aim(SceneObject *o) { aimed = o; }
    void SetCount(int c) { lastCount = c; }
    void OnCreate() override { ++created; }

    static void Describe(TypeInfo<Probe> &t) {
        t.Field("speed", &Probe::speed)
            .Field("count", &Probe::count)
            .Field("label", &Probe::label)
            .Field("flag", &Probe::flag)
            .Field("mode", &Probe::mode)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("mask", &Probe::mask)
            .Field("target", &Probe::target)
            .Field("other", &Probe::other)
            .Field("anchor", &Probe::anchor)
            .Field("spawn", &Probe::spawn)
            .Field("spawns", &Probe::spawns)
            .Field("legacy", &Probe::legacy)
            .Unused("old data only")
            .Field("values", &Probe::values)
            .Field("inner", &Probe::inner)
            .Field("inners", &Probe::inners)
            .Field("paints", &Probe::paints)
            .Field("onFire", &Probe::onFire)
            .Field("onCount", &Probe::onCount)
            .Method("Fire", &Probe::Fire)
            .Method("SetCount", &Probe::SetCount)
            .Method("Aim", &Probe::Aim)
            .Check([](const Probe &p, ValidateContext &ctx) {
                if (p.count < 0) ctx.Fault("count", "must not be negative");
                for (size_t i = 0; i < p.spawns.size(); ++i)
                    if (!p.spawns[i]) ctx.Fault("spawns[" + std::to_string(i) + "]", "names no template");
            });
    }
};

// Has no Describe, so registering it also covers a component type without described fields.
class Marker : public Component {};

// A scratch assets folder: tests write the files they need into it.
class LoaderTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    // The folder name "data" is part of what faults report, as in data/scene/test.json, so
    // renaming it breaks the expected file names.
    std::filesystem::path assets;

    void SetUp() override {
        // Runs before each test, so one process may register the same types many times over.
        ComponentRegistry::Register<Probe>();
        ComponentRegistry::Register<Marker>();
        // The random suffix keeps test runs on the same machine from writing into each other's
        // folder.
        root = std::filesystem::temp_directory_path() /
               ("arena-loader-" + std::to_string(std::random_device{}()));
        assets = root / "data";
        std::filesystem::create_directories(assets / "scene");
        std::filesystem::create_directories(assets / "templates");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Creates missing parent folders, so a test can use a new one such as lists/ directly. Binary
    // mode keeps each '\n' as a single byte, and the temporary stream closes at the end of the
    // statement, so the file is complete before anything loads it.
    void Write(const std::string &rel, const std::string &text) {
        const auto path = assets / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Uses the same file each time, so a second Load within a test replaces the earlier scene
    // text. The loader is given the bare name and finds scene/test.json below assets.
    bool Load(Scene &scene, const std::string &text, LoadFaults &faults) {
        Write("scene/test.json", text);
        return SceneLoader(assets).Load(scene, "test", faults);
    }
    // Puts one fault on each line, both as the message of a failed check and as text to search
    // when the position of a fault in the list does not matter.
    static std::string Joined(const LoadFaults &faults) {
        std::string s;
        for (const auto &f : faults) s += f.ToString() + "\n";
        return s;
    }
};

TEST_F(LoaderTest, EveryFieldKindLoadsFromItsSceneDataForm) {
    Write("templates/fx/spark.json", R"({ "name": "Spark" })");
    Scene scene;
    LoadFaults faults;
    // Holder refers to Other, which comes later in the list, so references can only be resolved
    // once all objects exist.
    ASSERT_TRUE(Load(scene, R"({ "objects": [
      { "name": "Holder", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [
          { "type": "Probe", "speed": 2.5, "count": 7, "label": "拳套", "flag": true, "mode": "fast",
            "offset": [1, 0, -1], "tint": "#ff000080", "mask": [8, 11],
            "target": { "ref": "Other" }, "other": { "ref": "Other", "component": "Probe" },
            "anchor": "Holder/Hand", "spawn": { "template": "fx/spark" },
            "values": [3, 1, 2], "inner": { "bonus": 50, "label": "阶段 1" },
            "inners": [ { "bonus": 1 }, { "bonus": 2 } ],
            "onFire": [ { "target": "/Other", "component": "Probe", "method": "SetCount", "arg": 9 } ] } ],
        "children": [ { "name": "Hand" } ] },
      { "name": "Other", "components": [ { "type": "Probe", "mode": 1 } ] }
    ] })", faults)) << Joined(faults);

    SceneObject *holder = scene.Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag, "Player");
    EXPECT_EQ(holder->layer, 8);
    EXPECT_EQ(holder->transform().position(), Vector3(1, 2, 3));
    // Rotation is in degrees: a quarter turn about y takes forward onto the right axis.
    EXPECT_EQ(holder->transform().forward(), Vector3::right);
    const Probe &p = *holder->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.count, 7);
    EXPECT_EQ(p.label, "拳套");
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.mode, Mode::fast);
    EXPECT_EQ(p.offset, Vector3(1, 0, -1));
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p.tint.a, 128.0f / 255.0f, 1e-3);
    EXPECT_TRUE(p.mask.Contains(8) && p.mask.Contains(11) && !p.mask.Contains(0));
    SceneObject *other = scene.Find("Other");
    EXPECT_EQ(p.target.Get(), other);
    EXPECT_EQ(p.other.Get(), other->GetComponent<Probe>());
    // The anchor was written as a bare path, without the "ref" form, and still resolves to the
    // Transform of the object at that path.
    EXPECT_EQ(p.anchor.Get(), &scene.Find("Holder/Hand")->transform());
    ASSERT_TRUE(p.spawn);
    EXPECT_EQ(p.spawn.name, "fx/spark");
    EXPECT_EQ(p.values, (std::vector<int>{3, 1, 2}));
    EXPECT_FLOAT_EQ(p.inner.bonus, 50.0f);
    EXPECT_EQ(p.inner.label, "阶段 1");
    ASSERT_EQ(p.inners.size(), 2u);
    EXPECT_FLOAT_EQ(p.inners[1].bonus, 2.0f);
    EXPECT_EQ(other->GetComponent<Probe>()->mode, Mode::fast);

    // The event carries no argument of its own, so the 9 stored in the binding is what reaches
    // SetCount.
    holder->GetComponent<Probe>()->onFire.Invoke();
    EXPECT_EQ(other->GetComponent<Probe>()->lastCount, 9);
}

TEST_F(LoaderTest, TemplatesAreNeverLiveAndCopiesRemapInnerReferences) {
    // The template holds one reference of each sort: "Pad" lies inside it and must follow each
    // copy, while "/World" starts at the scene root and must stay as it is.
    Write("templates/items/glove.json", R"({ "name": "Glove",
      "components": [ { "type": "Probe", "target": { "ref": "Pad" }, "other": "/World" } ],
      "children": [ { "name": "Pad", "components": [ { "type": "Marker" } ] } ] })");
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, R"({ "objects": [
      { "name": "World", "components": [ { "type": "Probe", "spawn": "items/glove" } ] },
      { "template": "items/glove", "name": "PlacedGlove", "position": [0, 1, 0] } ] })", faults))
        << Joined(faults);

    // The template's original is neither found nor updated; the placed copy is.
    EXPECT_EQ(scene.Find("Glove"), nullptr);
    SceneObject *placed = scene.Find("PlacedGlove");
    ASSERT_NE(placed, nullptr);
    // Comparing with the placed copy's own Pad catches a reference still aimed at the template's
    // original.
    EXPECT_EQ(placed->GetComponent<Probe>()->target.Get(), scene.Find("PlacedGlove/Pad"));
    EXPECT_EQ(placed->GetComponent<Probe>()->other.Get(), scene.Find("World")->GetComponent<Probe>());

    const Template &glove = scene.Find("World")->GetComponent<Probe>()->spawn;
    SceneObject &copy = scene.Instantiate(glove, {5, 0, 0}, Quaternion::identity);
    EXPECT_EQ(copy.name, "Glove(Clone)");
    // If Pad were missing, the expected value becomes null instead of a dereferenced null pointer.
    EXPECT_EQ(copy.GetComponent<Probe>()->target.Get(), copy.transform().Find("Pad") ? &copy.transform().Find("Pad")->gameObject() : nullptr);
    EXPECT_EQ(copy.GetComponent<Probe>()->other.Get(), scene.Find("World")->GetComponent<Probe>())
        << "a reference out of the template stays pointing at the scene";
    // Counts the copy's own OnCreate, which must run exactly once.
    EXPECT_EQ(copy.GetComponent<Probe>()->created, 1);
}

// One row is a JSON fragment with a single mistake, plus the place, field and message expected for
// it. The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
struct FaultCase {
    const char *name;
    const char *component;  // the Probe entry's extra fields, or a whole component when it starts with '{'
    const char *at;         // where the report must point: first occurrence in the file
    const char *field;
    const char *message;    // a part of the message
};

const FaultCase kFaults[] = {
    {"WrongKind", R"("speed": "fast")", R"("fast")", "speed", "expected a number"},
    {"UnknownField", R"("sped": 1)", "1 }", "sped", "unknown field"},
    {"UnknownEnumName", R"("mode": "quick")", R"("quick")", "mode", "slow, fast"},
    {"LayerOutOfRange", R"("mask": [8, 40])", "40", "mask[1]", "0..31"},
    {"ArrayElement", R"("values": [1, "two"])", R"("two")", "values[1]", "whole number"},
    {"NestedRecordField", R"("inners": [ {}, { "bonus": true } ])", "true", "inners[1].bonus", "expected a number"},
    {"ReferenceToNothing", R"("target": { "ref": "Nowhere" })", R"({ "ref": "Nowhere" })", "target", "no object at \"Nowhere\""},
    {"ReferenceToWrongComponent", R"("other": { "ref": "Plain" })", R"({ "ref": "Plain" })", "other", "no Probe"},
    {"MissingTemplate", R"("spawn": { "template": "items/none" })", R"({ "template": "items/none" })", "spawn", "not found"},
    {"TemplateNameLeavingTheFolder", R"("spawn": "../../etc/passwd")", R"("../../etc/passwd")", "spawn", "not a template name"},
    {"BindingToUnknownMethod", R"("onFire": [ { "target": "/Plain", "component": "Probe", "method": "Explode" } ])",
     R"({ "target")", "onFire[0]", "no method \"Explode\""},
    {"CheckOfTheType", R"("count": -3)", R"({ "type": "Probe")", "count", "must not be negative"},
    // Faults name the fix.
    {"UnknownFieldSuggestsTheField", R"("cuont": 1)", "1 }", "cuont", "unknown field cuont of Probe \u2014 did you mean count?"},
    {"FieldSuggestionIgnoresCase", R"("Speed": 1)", "1 }", "Speed", "did you mean speed?"},
    {"UnknownEnumNameSuggestsTheValue", R"("mode": "fsat")", R"("fsat")", "mode", "did you mean fast?"},
    {"MissingTemplateSuggestsTheFile", R"("spawn": "fx/sprak")", R"("fx/sprak")", "spawn", "did you mean fx/spark?"},
    {"ReferenceSuggestsTheObject", R"("target": "Root/Holdr")", R"("Root/Holdr")", "target", "did you mean Root/Holder?"},
    {"SceneReferenceSuggestsTheObject", R"("target": "/Plian")", R"("/Plian")", "target", "did you mean /Plain?"},
    {"BindingSuggestsTheMethod", R"("onFire": [ { "target": "/Plain", "component": "Probe", "method": "Fier" } ])",
     R"({ "target")", "onFire[0]", "did you mean Fire?"},
    // One slip, one fault: the check does not repeat what the loader said about the same field.
    {"MistypedTemplateInAListIsOneFault", R"("spawns": [ "fx/sprak" ])", R"("fx/sprak")", "spawns[0]", "not found"},
    {"EmptyTemplateInAListIsTheChecksFault", R"("spawns": [ null ])", R"({ "type": "Probe")", "spawns[0]", "names no template"},
    // Columns count characters; comments keep every position.
    {"ColumnAfterChineseText", R"("label": "拳套拳套", "speed": "x")", R"("x")", "speed", "expected a number"},
    {"AfterAComment", "// the \"speed\": \"x\" of old // notes\n        \"count\": \"many\"", R"("many")", "count", "whole number"},
};

// LoaderTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LoaderFaults : public LoaderTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LoaderFaults, NameFileLineObjectComponentAndField) {
    const FaultCase &c = GetParam();
    Write("templates/fx/spark.json", R"({ "name": "Spark" })");
    const std::string text = std::string(R"({ "objects": [
  { "name": "Plain" },
  { "name": "Root", "children": [
    { "name": "Holder", "components": [
      { "type": "Probe", )") + c.component + R"( } ] } ] } ] })";
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(Load(scene, text, faults));
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    const LoadFault &f = faults[0];

    const size_t offset = text.find(c.at);
    ASSERT_NE(offset, std::string::npos);
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
    // In characters as an editor counts them: UTF-8 continuation bytes take no column.
    const size_t lineStart = text.rfind('\n', offset) + 1;
    const int column = 1 + static_cast<int>(std::count_if(text.begin() + lineStart, text.begin() + offset,
                                                          [](char ch) { return (ch & 0xC0) != 0x80; }));

    EXPECT_EQ(f.file, "data/scene/test.json");
    EXPECT_EQ(f.line, line) << f.ToString();
    EXPECT_EQ(f.column, column) << f.ToString();
    EXPECT_EQ(f.objectPath, "Root/Holder");
    EXPECT_EQ(f.component, "Probe");
    EXPECT_EQ(f.field, c.field);
    EXPECT_NE(f.message.find(c.message), std::string::npos) << f.message;
    EXPECT_EQ(scene.Find("Plain"), nullptr) << "a scene with faults is not started";
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderFaults, ::testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoaderTest, ReportsEveryFaultOfAFileNotOnlyTheFirst) {
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(Load(scene, R"({ "objects": [
      { "name": "A", "components": [ { "type": "Probe", "speed": "x", "count": 1.5 }, { "type": "Prbe" } ] },
      { "name": "B", "layer": 99, "colour": 1 } ] })", faults));
    // The five are the text in speed, the fraction in count, the unknown type Prbe, layer 99 and
    // the unknown key colour. Faults in A must therefore not keep B from being checked.
    ASSERT_EQ(faults.size(), 5u) << Joined(faults);
    EXPECT_NE(Joined(faults).find("did you mean Probe?"), std::string::npos) << Joined(faults);
}

// A field kept for old data loads, and says it does nothing; the scene still starts.
TEST_F(LoaderTest, SettingAnUnusedFieldIsAWarningNotAFault) {
    Scene scene;
    LoadFaults faults;
    const std::string text = R"({ "objects": [
      { "name": "A", "components": [ { "type": "Probe", "legacy": 3 } ] } ] })";
    ASSERT_TRUE(Load(scene, text, faults)) << Joined(faults);
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_TRUE(faults[0].warning);
    EXPECT_EQ(faults[0].field, "legacy");
    EXPECT_EQ(faults[0].line, 2);
    EXPECT_NE(faults[0].ToString().find("Probe.legacy: warning: nothing in the game reads this field (old data only)"),
              std::string::npos)
        << faults[0].ToString();
    EXPECT_FALSE(HasErrors(faults));
    ASSERT_NE(scene.Find("A"), nullptr) << "warnings do not keep a scene from starting";
    EXPECT_EQ(scene.Find("A")->GetComponent<Probe>()->legacy, 3);

    // Next to a real fault, the warning is still listed and the fault still stops the scene.
    Scene broken;
    LoadFaults both;
    EXPECT_FALSE(Load(broken, R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "legacy": 3, "speed": "x" } ] } ] })", both));
    ASSERT_EQ(both.size(), 2u) << Joined(both);
    EXPECT_EQ(CountWarnings(both), 1u);
}

TEST_F(LoaderTest, ASharedDefinitionIsNamedOrBuiltOnInTheSameFile) {
    Write("templates/items/gun.json", R"({ "name": "Gun",
      "paints": { "steel": { "color": "#808080", "gloss": 0.7 }, "wood": { "color": [0.5, 0.3, 0.1], "matte": true } },
      "components": [ { "type": "Probe", "paints": [ "steel", { "base": "steel", "gloss": 0.5 }, "wood", { "color": "#ffffff" } ] } ] })");
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, R"({ "paints": { "red": { "color": "#ff0000" } }, "objects": [
      { "name": "A", "components": [ { "type": "Probe", "paints": [ "red" ] } ] },
      { "template": "items/gun", "name": "Gun" } ] })", faults)) << Joined(faults);
    EXPECT_EQ(scene.Find("A")->GetComponent<Probe>()->paints[0].color, Color(1, 0, 0, 1));
    const std::vector<Paint> &p = scene.Find("Gun")->GetComponent<Probe>()->paints;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(p[0].color.r, 128.0f / 255.0f, 1e-3);
    EXPECT_FLOAT_EQ(p[0].gloss, 0.7f);
    EXPECT_NEAR(p[1].color.r, 128.0f / 255.0f, 1e-3) << "a base gives what the entry does not change";
    EXPECT_FLOAT_EQ(p[1].gloss, 0.5f);
    EXPECT_TRUE(p[2].matte);
    EXPECT_FLOAT_EQ(p[2].gloss, 0.3f) << "what the definition leaves out keeps its default";
    EXPECT_EQ(p[3].color, Color::white);
}

struct SharedFaultCase {
    const char *name;
    const char *paints;    // the file's "paints" table
    const char *uses;      // the Probe's "paints" list
    const char *at;        // where the one fault points
    const char *field;
    const char *message;
};

const SharedFaultCase kSharedFaults[] = {
    {"UnknownNameSuggestsOne", R"({ "steel": { "gloss": 1 } })", R"([ "stel" ])", R"("stel")", "paints[0]", "did you mean steel?"},
    {"UnknownBase", R"({ "steel": { "gloss": 1 } })", R"([ { "base": "iron", "gloss": 2 } ])", R"("iron")", "paints[0]", "no Paint \"iron\""},
    // Read three times, reported once, where it is written.
    {"FaultInADefinitionOnce", R"({ "steel": { "gloss": "shiny" } })", R"([ "steel", "steel", { "base": "steel" } ])",
     R"("shiny")", "paints.steel.gloss", "expected a number"},
    {"DefinitionNotAnObject", R"({ "steel": 1 })", R"([])", "1 }", "", "the definition of \"steel\""},
};

class SharedFaults : public LoaderTest, public ::testing::WithParamInterface<SharedFaultCase> {};

TEST_P(SharedFaults, AreReportedOnceWhereTheyAre) {
    const SharedFaultCase &c = GetParam();
    const std::string text = std::string(R"({ "paints": )") + c.paints + R"(, "objects": [
  { "name": "A", "components": [ { "type": "Probe", "paints": )" + c.uses + R"( } ] } ] })";
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(Load(scene, text, faults));
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    const size_t offset = text.find(c.at);
    ASSERT_NE(offset, std::string::npos);
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
    const int column = static_cast<int>(offset - (text.rfind('\n', offset) + 1)) + 1;
    EXPECT_EQ(faults[0].line, line) << faults[0].ToString();
    EXPECT_EQ(faults[0].column, column) << faults[0].ToString();
    EXPECT_EQ(faults[0].field, c.field);
    EXPECT_NE(faults[0].message.find(c.message), std::string::npos) << faults[0].message;
}

INSTANTIATE_TEST_SUITE_P(Paints, SharedFaults, ::testing::ValuesIn(kSharedFaults),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoaderTest, CommentsRunToTheEndOfTheLineOutsideTexts) {
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, R"(// the test scene
{ "objects": [ // one object
  { "name": "A", "components": [ { "type": "Probe", "label": "http://a//b", "count": 2 } ] } // done
] }
// trailing note, no newline after it)", faults)) << Joined(faults);
    const Probe &p = *scene.Find("A")->GetComponent<Probe>();
    EXPECT_EQ(p.label, "http://a//b");
    EXPECT_EQ(p.count, 2);

    LoadFaults single;
    Scene other;
    EXPECT_FALSE(Load(other, "{ \"objects\": [ / ] }", single)) << "one slash is no comment";
    ASSERT_EQ(single.size(), 1u) << Joined(single);
    EXPECT_EQ(single[0].column, 16);
}

TEST_F(LoaderTest, SyntaxErrorPointsAtItsLineAndColumn) {
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(Load(scene, "{ \"objects\": [\n  { \"name\": \"A\" }\n  { \"name\": \"B\" } ] }", faults));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, 3);
    EXPECT_EQ(faults[0].column, 3);
}

TEST_F(LoaderTest, TemplateThatContainsItselfIsAFaultNotARecursion) {
    // The child names the very template it sits in, so expanding it without a check would never
    // end.
    Write("templates/loop/a.json", R"({ "name": "A", "children": [ { "template": "loop/a" } ] })");
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(Load(scene, R"({ "objects": [ { "template": "loop/a" } ] })", faults));
    EXPECT_NE(Joined(faults).find("contains itself"), std::string::npos) << Joined(faults);
}

}  // namespace
}  // namespace arena

namespace arena {
namespace {

// Long lists (the stage list) live in files of their own and are included where a value goes.
TEST_F(LoaderTest, IncludedFilesStandInForTheirValueAndFaultsNameThem) {
    // The number given for label is the mistake, placed on the second line so that the reported
    // line must come from this file and not from the scene.
    Write("lists/inners.json", "[ { \"bonus\": 1 },\n  { \"bonus\": 2, \"label\": 5 } ]");
    // The nested include is written from the data folder, not relative to this file's own folder:
    // lists/ok.json, although both files lie in lists/.
    Write("lists/holder.json", R"({ "name": "Included", "components": [ { "type": "Probe", "inners": { "include": "lists/ok.json" } } ] })");
    Write("lists/ok.json", R"([ { "bonus": 7 } ])");
    {
        Scene scene;
        LoadFaults faults;
        EXPECT_FALSE(Load(scene, R"({ "objects": [
          { "name": "Holder", "components": [ { "type": "Probe", "inners": { "include": "lists/inners.json" } } ] } ] })",
                          faults));
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        EXPECT_EQ(faults[0].file, "data/lists/inners.json");
        EXPECT_EQ(faults[0].line, 2);
        // The file and line belong to the included list, but the field path is still counted from
        // the component that includes it.
        EXPECT_EQ(faults[0].field, "inners[1].label");
    }
    {
        Scene scene;
        LoadFaults faults;
        // Here the include stands for a whole object in the objects list, not for the value of a
        // field.
        ASSERT_TRUE(Load(scene, R"({ "objects": [ { "include": "lists/holder.json" } ] })", faults)) << Joined(faults);
        const Probe *probe = scene.Find("Included")->GetComponent<Probe>();
        ASSERT_EQ(probe->inners.size(), 1u);
        EXPECT_EQ(probe->inners[0].bonus, 7.0f);  // an included file may include in turn
    }
}

TEST_F(LoaderTest, AnIncludeOutsideTheDataFolderOrMissingIsAFault) {
    Write("self.json", R"({ "include": "self.json" })");
    // Only self.json is written by this test. The names cover a step up out of the folder, an
    // absolute path, a missing file, another extension and a file that includes itself.
    const char *cases[] = {"../secret.json", "/etc/passwd.json", "lists/none.json", "notes.txt", "self.json"};
    for (const char *name : cases) {
        Scene scene;
        LoadFaults faults;
        // The quotes around the name come from the two raw strings. The name goes in unescaped, so
        // a new case must not contain characters that JSON needs escaped.
        const std::string text = std::string(R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "inners": { "include": ")") +
                                 name + R"(" } } ] } ] })";
        EXPECT_FALSE(Load(scene, text, faults)) << name;
        EXPECT_FALSE(faults.empty()) << name;
    }
}

}  // namespace
}  // namespace arena

namespace arena {
namespace {

// A binding may hand an object to the method it calls, and a template's copy hands its own object.
// "self" is the object holding the event, in a scene and in each copy of a template.
TEST_F(LoaderTest, ABindingArgumentSelfIsTheObjectHoldingTheEvent) {
    Write("templates/fx/button.json", R"({ "name": "Button", "children": [ { "name": "Face", "components": [
      { "type": "Probe", "onFire": [ { "target": "/Panel", "component": "Probe", "method": "Aim", "arg": "self" } ] } ] } ] })");
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, R"({ "objects": [
      { "name": "Panel", "components": [ { "type": "Probe", "spawn": "fx/button" } ] },
      { "name": "Letter", "components": [ { "type": "Probe",
          "onFire": [ { "target": "/Panel", "component": "Probe", "method": "Aim", "arg": "self" } ] } ] },
      { "template": "fx/button", "name": "Placed" } ] })", faults))
        << Joined(faults);
    Probe *panel = scene.Find("Panel")->GetComponent<Probe>();
    scene.Find("Letter")->GetComponent<Probe>()->onFire.Invoke();
    EXPECT_EQ(panel->aimed, scene.Find("Letter"));
    scene.Find("Placed/Face")->GetComponent<Probe>()->onFire.Invoke();
    EXPECT_EQ(panel->aimed, scene.Find("Placed/Face"));

    SceneObject &copy = scene.Instantiate(panel->spawn, Vector3::zero, Quaternion::identity);
    SceneObject &face = copy.transform().Find("Face")->gameObject();
    face.GetComponent<Probe>()->onFire.Invoke();
    EXPECT_EQ(panel->aimed, &face) << "a copy hands its own object, not the template's";
}

// A binding may hand an object to the method it calls, and a template's copy hands its own object.
TEST_F(LoaderTest, ABindingArgumentCanNameAnObject) {
    // Both paths start at the template's root, Aimer, without a leading slash, so they refer to
    // objects inside the template.
    Write("templates/fx/aimer.json", R"({ "name": "Aimer", "components": [
      { "type": "Probe", "onFire": [ { "target": "Aimer", "component": "Probe", "method": "Aim", "arg": { "ref": "Aimer/Sight" } } ] } ],
      "children": [ { "name": "Sight" } ] })");
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, R"({ "objects": [
      { "name": "A", "components": [ { "type": "Probe",
          "onFire": [ { "target": "/B", "component": "Probe", "method": "Aim", "arg": { "ref": "/C" } } ] } ] },
      { "name": "B", "components": [ { "type": "Probe" } ] },
      { "name": "C" },
      { "name": "Holder", "components": [ { "type": "Probe", "spawn": { "template": "fx/aimer" } } ] } ] })", faults))
        << Joined(faults);
    scene.Find("A")->GetComponent<Probe>()->onFire.Invoke();
    EXPECT_EQ(scene.Find("B")->GetComponent<Probe>()->aimed, scene.Find("C"));

    SceneObject *copy = &scene.Instantiate(scene.Find("Holder")->GetComponent<Probe>()->spawn, Vector3::zero, Quaternion::identity);
    Probe *p = copy->GetComponent<Probe>();
    p->onFire.Invoke();
    // The copy must aim at its own Sight. A binding argument left pointing at the template's child
    // would fail here.
    EXPECT_EQ(p->aimed, &copy->transform().Find("Sight")->gameObject());

    LoadFaults bad;
    // The target /D exists, so the one fault can only come from the argument's reference.
    EXPECT_FALSE(Load(scene, R"({ "objects": [ { "name": "D", "components": [ { "type": "Probe",
          "onFire": [ { "target": "/D", "component": "Probe", "method": "Aim", "arg": { "ref": "/Nowhere" } } ] } ] } ] })", bad));
    ASSERT_EQ(bad.size(), 1u) << Joined(bad);
    EXPECT_NE(bad[0].message.find("Nowhere"), std::string::npos);
}

}  // namespace
}  // namespace arena
