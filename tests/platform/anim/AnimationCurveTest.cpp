// Curves: values between and outside keys, the ready-made shapes, and the two scene-data forms.
#include "platform/anim/AnimationCurve.h"

#include "AnimAssets.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/TypeInfo.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/LoadContext.h"

#include <gtest/gtest.h>

#include <functional>

namespace arena {
namespace {

struct CurveCase {
    const char *name;
    // A function and not a curve, so the curve is built when the case runs and not while the table
    // is being registered.
    std::function<AnimationCurve()> make;
    float t;
    float expected;
};

void PrintTo(const CurveCase &c, std::ostream *os) { *os << c.name << " at " << c.t; }

class CurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluate, GivesTheValueWorkedOutByHand) {
    const CurveCase &c = GetParam();
    EXPECT_NEAR(c.make().Evaluate(c.t), c.expected, 1e-5f) << c.name << " at t=" << c.t;
}

// Rises 5 per second: 0.5 gives 2.5, and times outside 0..2 hold the end values 0 and 10.
AnimationCurve Ramp() { return AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f); }
// The peak is passed last, so the curve has to sort its keys. At 2 it is then halfway from (1, 10)
// to (3, 0), which is 5; left unsorted, the segments would be wrong.
AnimationCurve Tent() { return AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(3.0f, 0.0f), Keyframe(1.0f, 10.0f)}); }
// Slope 2 leaving 0, flat arriving at 1: h10 * span * 2 + h01 at s = 0.5 gives 0.125 * 2 + 0.5.
AnimationCurve Hermite() { return AnimationCurve({Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Keyframe(1.0f, 1.0f, 0.0f, 0.0f)}); }
// A linear key leaves with the segment's slope (1), the smooth key arrives flat.
AnimationCurve Mixed() { return AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f, 0.0f, 0.0f)}); }
// Two keys share the time 1 and make a jump. Their given order has to survive sorting, and at
// exactly 1 the later key wins: 0.999 gives 0 and 1 gives 5.
AnimationCurve Step() {
    return AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f), Keyframe(1.0f, 5.0f), Keyframe(2.0f, 5.0f)});
}

// The ease values follow 3s² - 2s³: at s = 0.25 that is 0.1875 - 0.03125 = 0.15625. The scaled
// ease at 2.5 is also a quarter of the way from 2 to 4, so it gives 10 + 10 * 0.15625 = 11.5625. A
// curve without keys gives 0, and a single key gives its value at any time.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveEvaluate,
    ::testing::Values(CurveCase{"ramp before", Ramp, -1.0f, 0.0f}, CurveCase{"ramp start", Ramp, 0.0f, 0.0f},
                      CurveCase{"ramp quarter", Ramp, 0.5f, 2.5f}, CurveCase{"ramp middle", Ramp, 1.0f, 5.0f},
                      CurveCase{"ramp end", Ramp, 2.0f, 10.0f}, CurveCase{"ramp after", Ramp, 7.0f, 10.0f},
                      CurveCase{"keys given out of order", Tent, 2.0f, 5.0f},
                      CurveCase{"tent peak", Tent, 1.0f, 10.0f},
                      CurveCase{"constant inside", [] { return AnimationCurve::Constant(0.0f, 1.0f, 4.0f); }, 0.5f, 4.0f},
                      CurveCase{"constant before", [] { return AnimationCurve::Constant(0.0f, 1.0f, 4.0f); }, -5.0f, 4.0f},
                      CurveCase{"ease middle", [] { return AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }, 0.5f, 0.5f},
                      CurveCase{"ease slow start", [] { return AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }, 0.25f, 0.15625f},
                      CurveCase{"ease slow end", [] { return AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }, 0.75f, 0.84375f},
                      CurveCase{"ease scaled", [] { return AnimationCurve::EaseInOut(2.0f, 10.0f, 4.0f, 20.0f); }, 2.5f, 11.5625f},
                      CurveCase{"ease after", [] { return AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }, 9.0f, 1.0f},
                      CurveCase{"hermite tangents", Hermite, 0.5f, 0.75f},
                      CurveCase{"linear key next to smooth", Mixed, 0.5f, 0.625f},
                      CurveCase{"step before", Step, 0.999f, 0.0f}, CurveCase{"step at", Step, 1.0f, 5.0f},
                      CurveCase{"step after", Step, 1.5f, 5.0f},
                      CurveCase{"no keys", [] { return AnimationCurve(); }, 3.0f, 0.0f},
                      CurveCase{"one key", [] { return AnimationCurve({Keyframe(1.0f, 7.0f)}); }, -3.0f, 7.0f}));

TEST(AnimationCurve, SmoothKeyTakesTheSlopeBetweenItsNeighboursAndEndsFlat) {
    AnimationCurve c({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 4.0f), Keyframe(3.0f, 2.0f)});
    // The slope runs from neighbour to neighbour, past the key's own value of 4: (2 - 0) / (3 - 0)
    // = 2/3, the same on both sides. The last key has only one neighbour and gets a flat tangent.
    c.SmoothKey(1);
    c.SmoothKey(2);
    EXPECT_EQ(c.keys()[1].mode, Keyframe::Mode::Smooth);
    EXPECT_FLOAT_EQ(c.keys()[1].inTangent, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(c.keys()[1].outTangent, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(c.keys()[2].inTangent, 0.0f);
    // A smooth curve still passes through its keys.
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 2.0f);
}

TEST(AnimationCurve, AddKeyKeepsTheKeysInTimeOrder) {
    AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f);
    // The result is the index at which the key was inserted, and it holds only until the next
    // insertion: the second call puts a key in front and moves this one from 1 to 2.
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1u);
    EXPECT_EQ(c.AddKey(-1.0f, 3.0f), 0u);
    ASSERT_EQ(c.length(), 4u);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 10.0f);
    // Halfway between the new first key (-1, 3) and (0, 0), so the added key is joined to its
    // neighbour by a straight line.
    EXPECT_FLOAT_EQ(c.Evaluate(-0.5f), 1.5f);
}

// ---- scene data ------------------------------------------------------------------------------------

struct CurveDataCase {
    const char *json;
    float t;
    float expected;        // when it loads
    const char *fault;     // part of the fault message, or null when it should load
    // Both count from 1. Cases that should load leave them at 0, since the test returns before
    // reading them.
    int line, column;      // where the fault points
};

void PrintTo(const CurveDataCase &c, std::ostream *os) { *os << c.json; }

class CurveData : public ::testing::TestWithParam<CurveDataCase> {};

TEST_P(CurveData, LoadsOrPointsAtTheFault) {
    const CurveDataCase &c = GetParam();
    JsonDocument doc;
    std::string error;
    TextPosition at;
    ASSERT_TRUE(doc.Parse(c.json, error, at)) << error;
    Scene scene;
    LoadFaults faults;
    LoadContext ctx(scene, nullptr, "scene/test.json", doc, faults);
    // Starts at a value that no case expects, so a load that reports no fault but leaves the curve
    // untouched still fails.
    AnimationCurve curve = AnimationCurve::Constant(0.0f, 1.0f, -99.0f);
    FieldTraits<AnimationCurve>::Load(curve, doc.root(), ctx);
    if (!c.fault) {
        EXPECT_TRUE(faults.empty()) << faults.front().ToString();
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << c.json;
        return;
    }
    // Has to stop the test on a mismatch, because the lines below read faults[0].
    ASSERT_EQ(faults.size(), 1u) << c.json;
    EXPECT_NE(faults[0].message.find(c.fault), std::string::npos) << faults[0].ToString();
    EXPECT_EQ(faults[0].line, c.line) << faults[0].ToString();
    EXPECT_EQ(faults[0].column, c.column) << faults[0].ToString();
}

// Valid cases cover the bare list and the object with "keys". A malformed key is pointed at as a
// whole: in "[[0, 0], [1]]" the second key opens at column 10. A bad number is pointed at itself,
// and an unknown name at its value, which is column 30 for "smoth".
INSTANTIATE_TEST_SUITE_P(
    Table, CurveData,
    ::testing::Values(
        CurveDataCase{"[[0, 0], [2, 10]]", 1.0f, 5.0f, nullptr, 0, 0},
        CurveDataCase{"[[0, 0, 0, 2], [1, 1, 0, 0]]", 0.5f, 0.75f, nullptr, 0, 0},
        CurveDataCase{R"({ "keys": [[0, 0], [2, 10]] })", 1.0f, 5.0f, nullptr, 0, 0},
        // Two smooth keys with automatic (flat) end tangents: an ease, 0.15625 of the way at a quarter.
        CurveDataCase{R"({ "keys": [[0, 0], [1, 1]], "smooth": true })", 0.25f, 0.15625f, nullptr, 0, 0},
        CurveDataCase{"[[0, 0], [1]]", 0.0f, 0.0f, "a key is [time, value]", 1, 10},
        CurveDataCase{"[[0, 0], [1, \"x\"]]", 0.0f, 0.0f, "expected a number", 1, 14},
        CurveDataCase{"[[1, 0],\n [0, 1]]", 0.0f, 0.0f, "key times must not go down (0 after 1)", 2, 2},
        CurveDataCase{"5", 0.0f, 0.0f, "expected a list of keys", 1, 1},
        CurveDataCase{R"({ "keys": [[0, 0]], "smoth": true })", 0.0f, 0.0f, "unknown key of a curve", 1, 30},
        CurveDataCase{R"({ "smooth": true })", 0.0f, 0.0f, "a curve needs \"keys\"", 1, 1}));

TEST(AnimationCurve, DumpReadsBackAsTheSameCurve) {
    // Mixes plain keys with one that has its own, unequal tangents, so the dump has to keep the
    // kind of each key and both slopes.
    AnimationCurve c({Keyframe(0.0f, 1.0f), Keyframe(1.0f, 3.0f, 0.5f, -1.0f), Keyframe(2.0f, 0.0f)});
    nlohmann::json out;
    FieldTraits<AnimationCurve>::Dump(c, out);
    JsonDocument doc;
    std::string error;
    TextPosition at;
    // Goes through text and not straight from the JSON value, so the numbers must also survive
    // being printed and parsed.
    ASSERT_TRUE(doc.Parse(out.dump(), error, at));
    Scene scene;
    LoadFaults faults;
    LoadContext ctx(scene, nullptr, "dump.json", doc, faults);
    AnimationCurve back;
    FieldTraits<AnimationCurve>::Load(back, doc.root(), ctx);
    ASSERT_TRUE(faults.empty());
    // Compared by sampling at the end keys and inside both segments, where a lost tangent would
    // change the value.
    for (float t : {0.0f, 0.3f, 0.9f, 1.4f, 2.0f}) EXPECT_FLOAT_EQ(back.Evaluate(t), c.Evaluate(t)) << t;
}

// A component with a curve field, as a spell's falloff or a light's flicker would have.
class Falloff : public Component {
public:
    // The default is 1 everywhere, so any other value read after loading shows that the field was
    // really written.
    AnimationCurve curve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    static void Describe(TypeInfo<Falloff> &t) { t.Field("curve", &Falloff::curve); }
};

class CurveField : public AnimAssets {};

TEST_F(CurveField, LoadsIntoAComponentFieldIsCopiedWithItAndDumps) {
    // The scene text names this type, so it has to be registered before LoadScene. The shared
    // SetUp does not do it.
    ComponentRegistry::Register<Falloff>();
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(LoadScene(scene, R"({ "objects": [ { "name": "Blast", "components": [
        { "type": "Falloff", "curve": { "keys": [[0, 1], [2, 0]] } } ] } ] })",
                          faults))
        << Joined(faults);
    SceneObject &blast = *scene.Find("Blast");
    // The loaded curve falls from 1 to 0 over 2 seconds: 1 - 0.5 / 2 = 0.75 here, and 1 - 1.5 / 2
    // = 0.25 for the copy below.
    EXPECT_FLOAT_EQ(blast.GetComponent<Falloff>()->curve.Evaluate(0.5f), 0.75f);
    SceneObject &copy = scene.Instantiate(blast, Vector3::zero, Quaternion::identity);
    EXPECT_FLOAT_EQ(copy.GetComponent<Falloff>()->curve.Evaluate(1.5f), 0.25f);
    nlohmann::json dump;
    TypeOf<Falloff>().FindField("curve")->dump(blast.GetComponent<Falloff>(), dump);
    // The curve was loaded from the object form but is dumped as the short list, so the comparison
    // is with that form and not with the input text.
    EXPECT_EQ(dump, nlohmann::json::parse("[[0.0, 1.0], [2.0, 0.0]]"));
}

TEST_F(CurveField, AFaultyCurvePointsAtTheComponentField) {
    ComponentRegistry::Register<Falloff>();
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(LoadScene(scene, R"({ "objects": [ { "name": "Blast", "components": [
        { "type": "Falloff", "curve": [[0, 1], [2]] } ] } ] })",
                           faults));
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].component, "Falloff");
    // The path carries the index of the bad key, counted from 0: "[2]" is the second entry and
    // lacks its value.
    EXPECT_EQ(faults[0].field, "curve[1]");
    EXPECT_EQ(faults[0].line, 2);
}

}  // namespace
}  // namespace arena
