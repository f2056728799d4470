// The sequencer as designers wire it in scene files: bindings drive the loop of timer and task
// lists, and lists or tasks the sequencer cannot run are refused as scene faults.
#include "dummy/ActionManager.h"
#include "dummy/ActionTask.h"
#include "dummy/DummyComponents.h"
#include "dummy/TaskList.h"
#include "dummy/Timer.h"

#include "platform/core/SceneObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeInfo.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace arena {
namespace {

/// Stores reaction lists the way a stage does, and refuses the ones the sequencer cannot start.
class ReactionHolder : public Component {
public:
    // The loader fills this from the JSON key "reactions", the name given in Describe. The check
    // builds its fault paths from the same word, so renaming one means changing the other and the
    // expected fields below.
    std::vector<TaskList> reactions;
    static void Describe(TypeInfo<ReactionHolder> &t) {
        // Passing the indexed prefix lets CheckList report a place inside the holder: a second
        // list with no tasks comes out as "reactions[1].taskList".
        t.Field("reactions", &ReactionHolder::reactions).Check([](const ReactionHolder &self, ValidateContext &ctx) {
            for (size_t i = 0; i < self.reactions.size(); ++i)
                TaskList::CheckList(self.reactions[i], "reactions[" + std::to_string(i) + "]", ctx);
        });
    }
};

// Every test gets its own data directory, world and fault list. Load writes one scene file and
// reads it into the world; a test then looks objects up with Find, or reads what Load left in
// faults.
class SequencerSceneData : public ::testing::Test {
protected:
    std::filesystem::path root;
    TestScene world;
    LoadFaults faults;

    void SetUp() override {
        // Registration has to come before Load, because scene text names components by type.
        // ReactionHolder exists just in these tests, so it is registered separately.
        RegisterDummyComponents();
        ComponentRegistry::Register<ReactionHolder>();
        // The random suffix keeps test processes that run at the same time out of each other's
        // files.
        root = std::filesystem::temp_directory_path() / ("arena-sequencer-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "data" / "scene");
        std::filesystem::create_directories(root / "data" / "templates");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Takes the objects as JSON text, separated by commas and without the enclosing brackets. The
    // stream is a temporary, so the file is flushed and closed at the end of that statement,
    // before the loader opens it.
    bool Load(const std::string &objects) {
        std::ofstream(root / "data" / "scene" / "test.json") << R"({ "objects": [ )" + objects + " ] }";
        return SceneLoader(root / "data").Load(world.scene(), "test", faults);
    }
    SceneObject *Find(const std::string &path) { return world.scene().Find(path); }
    // Puts one fault on each line, so a failed assertion shows everything the loader reported.
    static std::string Joined(const LoadFaults &faults) {
        std::string s;
        for (const LoadFault &f : faults) s += f.ToString() + "\n";
        return s;
    }
};

// Each task completes itself through its own start binding; the end of the list restarts the timer,
// whose time-out starts the list again.
const char *kLoopScene = R"(
  { "name": "Dummy",
    "components": [
      { "type": "Timer", "time": 0.5, "pause": true,
        "OnTimeOut": [ { "target": "/Dummy", "component": "ActionManager", "method": "StartTaskSequence" } ] },
      { "type": "ActionManager", "taskList": [ "Dummy/Attack", "Dummy/Rage" ],
        "OnTaskListFinish": [ { "target": "/Dummy", "component": "Timer", "method": "StartTimer" } ] } ],
    "children": [
      { "name": "Attack", "components": [ { "type": "ActionTask",
          "OnStartTask": [ { "target": "/Dummy/Attack", "component": "ActionTask", "method": "OnTaskCompleted", "arg": true } ] } ] },
      { "name": "Rage", "components": [ { "type": "ActionTask",
          "OnStartTask": [ { "target": "/Dummy/Rage", "component": "ActionTask", "method": "OnTaskCompleted", "arg": true } ] } ] } ] }
)";

TEST_F(SequencerSceneData, BoundTimerAndTaskListKeepEachOtherGoing) {
    ASSERT_TRUE(Load(kLoopScene)) << Joined(faults);
    SceneObject *dummy = Find("Dummy");
    ASSERT_NE(dummy, nullptr);
    ActionManager *manager = dummy->GetComponent<ActionManager>();
    Timer *timer = dummy->GetComponent<Timer>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(timer, nullptr);
    int finishes = 0;
    int starts = 0;
    // These listeners are added beside the bindings from the scene. They hold references to
    // locals, so no frame may run once the test body has returned.
    manager->OnTaskListFinish.AddListener([&] { ++finishes; });
    timer->OnTimeInit.AddListener([&] { ++starts; });
    ASSERT_EQ(manager->taskList.size(), 2u);
    // The scene gives an object path, but the entry resolves to the ActionTask on that object.
    EXPECT_EQ(manager->taskList[1].Get(), Find("Dummy/Rage")->GetComponent<ActionTask>());

    // One frame lets the components start while the scene's "pause": true still holds the timer.
    world.RunFrames(1);
    timer->StartTimer();
    // 0.5 s per round at 60 frames a second: three rounds in a little over 1.5 s.
    world.RunFrames(95);
    // A round takes 30 frames, or 31 with float rounding, so the third ends by about frame 93. The
    // fourth could not end before frame 120, which leaves 95 clear of both limits.
    EXPECT_EQ(finishes, 3);
    EXPECT_EQ(starts, 1 + 3);  // each finished list started the timer again
    // After a finished run the index rests at the list's size, one past the last task.
    EXPECT_EQ(manager->task_idx, 2);
    EXPECT_FALSE(manager->inExecution);
    // The third finish has already restarted the timer, so it is counting again while the list
    // stands idle.
    EXPECT_FALSE(timer->pause);
}

struct FaultCase {
    const char *name;
    const char *objects;
    const char *field;  // the field the fault names
};

// GoogleTest finds this through the namespace of FaultCase. Without it a failure would print the
// struct's raw bytes.
void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

// WithParamInterface adds GetParam alone. TestWithParam would bring in a second ::testing::Test
// base next to the fixture's.
class SequencerFaults : public SequencerSceneData, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SequencerFaults, SceneIsRefusedWithTheFieldNamed) {
    EXPECT_FALSE(Load(GetParam().objects));
    // Exactly one fault is wanted, so a bad entry must not set off follow-up reports. The
    // assertion also guards the index below.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].field, GetParam().field) << Joined(faults);
}

// Where it matters, a valid neighbour comes first, so the reported index has to be the real one:
// "Throw" is fine and "Nothing" fails as reactions[1]. Leaving out taskList counts the same as an
// empty one. In the last case Attack stands beside Dummy, not under it, and so has no manager.
const FaultCase kFaults[] = {
    {"EmptyTaskList",
     R"({ "name": "Stages", "components": [ { "type": "ReactionHolder", "reactions": [
          { "name": "Throw", "taskList": [ "Dummy/Attack" ] }, { "name": "Nothing", "taskList": [] } ] } ] },
        { "name": "Dummy", "components": [ { "type": "ActionManager" } ],
          "children": [ { "name": "Attack", "components": [ { "type": "ActionTask" } ] } ] })",
     "reactions[1].taskList"},
    {"TaskListWithoutTasks",
     R"({ "name": "Stages", "components": [ { "type": "ReactionHolder", "reactions": [ { "name": "Unset" } ] } ] })",
     "reactions[0].taskList"},
    {"EmptyEntry",
     R"({ "name": "Stages", "components": [ { "type": "ReactionHolder", "reactions": [
          { "taskList": [ "Dummy/Attack", null ] } ] } ] },
        { "name": "Dummy", "components": [ { "type": "ActionManager" } ],
          "children": [ { "name": "Attack", "components": [ { "type": "ActionTask" } ] } ] })",
     "reactions[0].taskList[1]"},
    {"TaskOutsideTheManager",
     R"({ "name": "Dummy", "components": [ { "type": "ActionManager" } ] },
        { "name": "Attack", "components": [ { "type": "ActionTask" } ] })",
     "actionManager"},
};
// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(SequencerSceneData, SequencerFaults, ::testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SequencerSceneData, ListDefaultsToItsDesignerLabel) {
    ASSERT_TRUE(Load(R"({ "name": "Stages", "components": [ { "type": "ReactionHolder", "reactions": [
          { "taskList": [ "Dummy/Attack" ] } ] } ] },
        { "name": "Dummy", "components": [ { "type": "ActionManager" } ],
          "children": [ { "name": "Attack", "components": [ { "type": "ActionTask" } ] } ] })"))
        << Joined(faults);
    const ReactionHolder *holder = Find("Stages")->GetComponent<ReactionHolder>();
    ASSERT_EQ(holder->reactions.size(), 1u);
    EXPECT_EQ(holder->reactions[0].name, "New Task List");
    // Stages comes before Dummy in the scene text, so this also shows that a task reference can
    // point to an object declared later.
    EXPECT_EQ(holder->reactions[0].taskList[0].Get(), Find("Dummy/Attack")->GetComponent<ActionTask>());
}

}  // namespace
}  // namespace arena
