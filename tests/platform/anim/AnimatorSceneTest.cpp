// Animators written as scene data: layers, states, transitions and parameters, and the faults they can have.
#include "platform/anim/Animator.h"

#include "AnimAssets.h"
#include "AnimRig.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace arena {
namespace {

// Feeds animators to the scene loader as JSON text and checks both how they run and how bad ones
// are refused. SetUp writes small clip files, SceneWith wraps an animator entry in a scene with
// one "Dummy", and LoadScene builds the objects or fills a list of faults. The running tests then
// advance frames and read states, bone yaws and the event log; the table test expects the load to
// fail with one fault on a known field. The clips here are chosen for easy sums: this one has a
// single key, so the hips stand at 30 degrees at whatever time it is sampled.
const char *kLean = R"({ "length": 1, "loop": true, "tracks": { "Hips": { "rotation": [[0, [0, 30, 0]]] } } })";
// Moves only the arm, so on an upper layer it leaves the hips to the layer below. The event lies
// halfway, where the arm is at 30 of its 60 degrees.
const char *kRaise = R"({ "length": 0.5, "tracks": { "Hips/Arm": { "rotation": [[0, [0, 0, 0]], [0.5, [0, 60, 0]]] } },
  "events": [ { "time": 0.25, "method": "AnimationMessage", "arg": "throw" } ] })";

class AnimatorScene : public AnimAssets {
protected:
    void SetUp() override {
        AnimAssets::SetUp();
        Write("anim/t/still.json", R"({ "length": 2, "loop": true, "tracks": { "Hips": { "rotation": [[0, [0, 0, 0]]] } } })");
        Write("anim/t/lean.json", kLean);
        Write("anim/t/raise.json", kRaise);
    }
    /// A scene with one "Dummy" (bones Hips and Hips/Arm) carrying an event log and this animator entry.
    std::string SceneWith(const std::string &animator) const {
        // The entry is pasted in as it stands, after the log's comma, so it must be one complete
        // JSON object.
        return R"({ "objects": [ { "name": "Dummy", "children": [ { "name": "Hips", "children": [ { "name": "Arm" } ] } ],
            "components": [ { "type": "AnimEventLog" }, )" +
               animator + " ] } ] }";
    }
};

// "Empty" is named as a default state but not listed, since every layer has it built in. The first
// transition leaves out "value" and fires when Walk is true; the way back asks for false and sets
// its own short fade.
const char *kAnimator = R"({ "type": "Animator",
  "parameters": [ { "name": "Walk" } ],
  "layers": [
    { "name": "Base", "defaultState": "Idle",
      "states": [ { "name": "Idle", "clip": "t/still" }, { "name": "Walk", "clip": "t/lean", "speed": 2 } ],
      "transitions": [ { "from": "Idle", "to": "Walk", "parameter": "Walk" },
                       { "from": "Walk", "to": "Idle", "parameter": "Walk", "value": false, "duration": 0.05 } ] },
    { "name": "Arms", "defaultState": "Empty", "states": [ { "name": "Throw", "clip": "t/raise" } ] } ] })";

TEST_F(AnimatorScene, AnAnimatorFromSceneDataRunsItsTransitionsLayersAndEvents) {
    TestScene t;
    LoadFaults faults;
    ASSERT_TRUE(LoadScene(t.scene(), SceneWith(kAnimator), faults)) << Joined(faults);
    SceneObject &dummy = *t.scene().Find("Dummy");
    Animator &animator = *dummy.GetComponent<Animator>();
    AnimEventLog &log = *dummy.GetComponent<AnimEventLog>();
    // Stops the test here on a wrong count, as the lines below ask for layer 1.
    ASSERT_EQ(animator.layerCount(), 2);
    EXPECT_EQ(animator.GetLayerIndex("Arms"), 1);
    EXPECT_FALSE(animator.GetBool("Walk"));

    t.RunFrames(2);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Empty"));
    animator.SetBool("Walk", true);
    // 12 frames are 0.2 s, enough for the default fade to finish, so Walk is the current state and
    // no longer the next one.
    t.RunFrames(12);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).speed, 2.0f);
    EXPECT_NEAR(YawOf(dummy, "Hips"), 30.0f, 0.01f);

    // No layer is given: the state's name alone leads to the "Arms" layer.
    animator.Play("Throw");
    t.RunFrames(15);  // 0.25 s: the throw's event
    EXPECT_EQ(log.Count("throw"), 1);
    EXPECT_NEAR(YawOf(dummy, "Hips/Arm"), 30.0f, 0.5f);
    EXPECT_NEAR(YawOf(dummy, "Hips"), 30.0f, 0.01f);  // the arms layer leaves the hips to the base
    // 0.75 s after Play the 0.5 s clip and its fade-out are both over, and the event must not have
    // fired again.
    t.RunSeconds(0.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Empty"));
    EXPECT_EQ(log.Count("throw"), 1);

    animator.SetBool("Walk", false);
    t.RunFrames(4);  // a 0.05 s fade
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(YawOf(dummy, "Hips"), 0.0f, 0.01f);
}

TEST_F(AnimatorScene, ACopyOfAnAnimatorPlaysOnItsOwnBones) {
    TestScene t;
    LoadFaults faults;
    ASSERT_TRUE(LoadScene(t.scene(), SceneWith(kAnimator), faults)) << Joined(faults);
    SceneObject &dummy = *t.scene().Find("Dummy");
    SceneObject &copy = t.scene().Instantiate(dummy, Vector3(3, 0, 0), Quaternion::identity);
    copy.GetComponent<Animator>()->SetBool("Walk", true);
    // Only the copy's bool was set. The original's hips staying at 0 shows that the two share
    // neither parameters nor bones.
    t.RunFrames(12);
    EXPECT_NEAR(YawOf(copy, "Hips"), 30.0f, 0.01f);
    EXPECT_NEAR(YawOf(dummy, "Hips"), 0.0f, 0.01f);
}

struct CheckCase {
    const char *animator;  // the component entry
    const char *field;     // the field the fault names
    const char *message;   // part of its message
};

// GoogleTest finds this by name and prints the field for a failing case in place of the struct's
// raw bytes.
void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.field; }

class AnimatorCheck : public AnimatorScene, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(AnimatorCheck, RefusesTheSceneAndNamesTheField) {
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(LoadScene(scene, SceneWith(GetParam().animator), faults));
    // Exactly one fault: a single mistake must not bring further complaints with it. The assert
    // also guards the faults[0] reads below.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].objectPath, "Dummy");
    EXPECT_EQ(faults[0].component, "Animator");
    EXPECT_EQ(faults[0].field, GetParam().field);
    EXPECT_NE(faults[0].message.find(GetParam().message), std::string::npos) << faults[0].ToString();
}

// Each entry breaks one rule and is otherwise valid, so the fault can have just one cause; in the
// second, for example, "Walk" does exist as a parameter but not as a state. Fields are paths with
// indices from 0, and of two states with the same name the later one, states[1], gets the blame.
// Six layers are one more than allowed, and there the fault is on the whole "layers" field.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorCheck,
    ::testing::Values(
        CheckCase{R"({ "type": "Animator", "layers": [ { "defaultState": "Run", "states": [ { "name": "Idle", "clip": "t/still" } ] } ] })",
                  "layers[0].defaultState", "no state \"Run\""},
        CheckCase{R"({ "type": "Animator", "parameters": [ { "name": "Walk" } ],
                       "layers": [ { "states": [ { "name": "Idle" } ], "transitions": [ { "from": "Idle", "to": "Walk", "parameter": "Walk" } ] } ] })",
                  "layers[0].transitions[0].to", "no state \"Walk\""},
        CheckCase{R"({ "type": "Animator", "layers": [ { "states": [ { "name": "Idle" }, { "name": "Walk" } ],
                       "transitions": [ { "from": "Idle", "to": "Walk", "parameter": "Run" } ] } ] })",
                  "layers[0].transitions[0].parameter", "no parameter \"Run\""},
        CheckCase{R"({ "type": "Animator", "layers": [ { "states": [ { "name": "Idle" }, { "name": "Idle" } ] } ] })",
                  "layers[0].states[1].name", "a second state named \"Idle\""},
        CheckCase{R"({ "type": "Animator", "layers": [ { "states": [ { "name": "Empty", "clip": "t/still" } ] } ] })",
                  "layers[0].states[0].clip", "the state \"Empty\" plays nothing"},
        CheckCase{R"({ "type": "Animator", "layers": [ {}, {}, {}, {}, {}, {} ] })", "layers", "at most 5 layers"},
        CheckCase{R"({ "type": "Animator", "layers": [ {}, { "weight": 1.5 } ] })", "layers[1].weight", "0..1"}));

}  // namespace
}  // namespace arena
