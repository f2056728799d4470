// The reaction sequencer: tasks start in order as each one reports back, a failure or a stop ends
// the sequence, and the end is announced once per sequence.
#include "dummy/ActionManager.h"

#include "dummy/ActionTask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace arena {
namespace {

enum class Outcome { completeAtOnce, failAtOnce, completeLater, never };

/// How the dummy's reactions answer a task: at once inside its start, or some frames later.
struct Performer {
    Outcome outcome = Outcome::completeAtOnce;
    int frames = 0;  // frames until the report, for completeLater
};

/// Reports a task's end a number of frames after the frame it started in, as a reaction that plays out
/// would; counted by frame number so the order in which objects update does not matter.
class LateReport : public Component {
public:
    Ref<ActionTask> task;
    long long reportFrame = -1;  // -1: nothing pending
    void Update() override {
        if (reportFrame < 0 || Time::frameCount < reportFrame) return;
        reportFrame = -1;
        task->OnTaskCompleted(true);
    }
};

class ActionManagerTest : public ::testing::Test {
protected:
    TestScene world;
    SceneObject *dummy = nullptr;
    ActionManager *manager = nullptr;
    std::vector<ActionTask *> tasks;
    std::vector<std::string> trace;  // "start A", "stop B", "finish"
    std::vector<long long> startFrames;
    long long finishFrame = -1;

    void SetUp() override {
        dummy = &world.Create("Dummy");
        manager = &dummy->AddComponent<ActionManager>();
        manager->OnTaskListFinish.AddListener([this] {
            trace.push_back("finish");
            finishFrame = Time::frameCount;
        });
    }

    /// Adds task objects under the manager, each answered by its performer.
    void Build(const std::vector<Performer> &performers) {
        for (size_t i = 0; i < performers.size(); ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            SceneObject &object = world.Create(name, dummy);
            ActionTask &task = object.AddComponent<ActionTask>();
            LateReport &late = object.AddComponent<LateReport>();
            late.task = &task;
            const Performer p = performers[i];
            task.OnStartTask.AddListener([this, name, p, &task, &late] {
                trace.push_back("start " + name);
                startFrames.push_back(Time::frameCount);
                if (p.outcome == Outcome::completeAtOnce) task.OnTaskCompleted(true);
                if (p.outcome == Outcome::failAtOnce) task.OnTaskCompleted(false);
                if (p.outcome == Outcome::completeLater) late.reportFrame = Time::frameCount + p.frames;
            });
            task.OnStopTask.AddListener([this, name] { trace.push_back("stop " + name); });
            tasks.push_back(&task);
            manager->taskList.push_back(&task);
        }
        world.RunFrames(1);  // the tasks find their manager at start
    }
};

struct SequenceCase {
    const char *name;
    std::vector<Performer> performers;
    std::vector<std::string> trace;
};

void PrintTo(const SequenceCase &c, std::ostream *os) { *os << c.name; }

class SequenceTable : public ActionManagerTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceTable, StartsTasksInOrderAndAnnouncesTheEndOnce) {
    Build(GetParam().performers);
    manager->StartTaskSequence();
    world.RunFrames(30);
    EXPECT_EQ(trace, GetParam().trace);
    EXPECT_FALSE(manager->inExecution);
}

const SequenceCase kSequences[] = {
    {"AllAtOnce", {{}, {}, {}}, {"start A", "start B", "start C", "finish"}},
    {"SecondFails", {{}, {Outcome::failAtOnce}, {}}, {"start A", "start B", "finish"}},
    {"FirstFails", {{Outcome::failAtOnce}, {}, {}}, {"start A", "finish"}},
    {"Mixed",
     {{Outcome::completeLater, 3}, {}, {Outcome::completeLater, 2}},
     {"start A", "start B", "start C", "finish"}},
    {"LateFailure", {{Outcome::completeLater, 4}, {Outcome::failAtOnce}, {}}, {"start A", "start B", "finish"}},
    {"SingleTask", {{Outcome::completeLater, 1}}, {"start A", "finish"}},
};
INSTANTIATE_TEST_SUITE_P(ActionManager, SequenceTable, ::testing::ValuesIn(kSequences),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ActionManagerTest, InstantTasksRunToTheEndWithinTheStartingCall) {
    Build({{}, {}, {}});
    manager->StartTaskSequence();
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "start B", "start C", "finish"}));
    EXPECT_EQ(manager->task_idx, 3);
}

TEST_F(ActionManagerTest, EachTaskStartsOnTheFrameThePreviousOneReports) {
    Build({{Outcome::completeLater, 3}, {Outcome::completeLater, 5}, {}});
    const long long start = Time::frameCount;
    manager->StartTaskSequence();
    world.RunFrames(2);
    EXPECT_EQ(startFrames.size(), 1u);
    EXPECT_TRUE(manager->inExecution);
    EXPECT_EQ(manager->task_idx, 0);
    world.RunFrames(20);
    ASSERT_EQ(startFrames.size(), 3u);
    EXPECT_EQ(startFrames[0], start);
    EXPECT_EQ(startFrames[1], start + 3);
    EXPECT_EQ(startFrames[2], start + 8);  // the last task completes inside its start
    EXPECT_EQ(finishFrame, start + 8);
}

TEST_F(ActionManagerTest, StopRaisesTheRunningTasksStopAndItsAbortEndsTheSequence) {
    Build({{}, {Outcome::never}, {}});
    tasks[1]->OnStopTask.AddListener([this] { tasks[1]->OnTaskCompleted(false); });  // the reaction's abort
    manager->StartTaskSequence();
    manager->StopTaskSequence();
    world.RunFrames(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "start B", "stop B", "finish"}));
    EXPECT_FALSE(manager->inExecution);
}

TEST_F(ActionManagerTest, StopWithoutAnAbortEndsQuietly) {
    Build({{Outcome::never}, {}});
    manager->StartTaskSequence();
    manager->StopTaskSequence();
    manager->StopTaskSequence();  // no longer running: nothing more
    world.RunFrames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "stop A"}));
    EXPECT_FALSE(manager->inExecution);
    // An abort that reports a frame later still ends the sequence it stopped.
    tasks[0]->OnTaskCompleted(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "stop A", "finish"}));
}

TEST_F(ActionManagerTest, StopWhileIdleRaisesNothing) {
    Build({{}, {}});
    manager->StopTaskSequence();
    EXPECT_TRUE(trace.empty());
    manager->StartTaskSequence();  // runs to its end at once
    trace.clear();
    manager->StopTaskSequence();
    EXPECT_TRUE(trace.empty());
}

TEST_F(ActionManagerTest, ALateCompletionAfterTheEndAnnouncesTheEndAgain) {
    Build({{}, {}});
    manager->StartTaskSequence();
    tasks[1]->OnTaskCompleted(true);
    EXPECT_EQ(manager->task_idx, 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "start B", "finish", "finish"}));
}

TEST_F(ActionManagerTest, ANewSequenceStartsAgainFromItsFirstTask) {
    Build({{}, {Outcome::failAtOnce}, {}});
    manager->StartTaskSequence();
    manager->StartTaskSequence();
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "start B", "finish", "start A", "start B", "finish"}));
    EXPECT_EQ(manager->task_idx, 1);
}

TEST_F(ActionManagerTest, FinishListenerMayStartTheNextSequence) {
    // The dummy restarts its reaction timer, and with it the next list, from the end of this one.
    Build({{}, {}});
    int rounds = 0;
    manager->OnTaskListFinish.AddListener([&] {
        if (++rounds < 3) manager->StartTaskSequence();
    });
    manager->StartTaskSequence();
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "start A"), 3);
}

TEST_F(ActionManagerTest, TheFirstManagerToStartIsTheInstance) {
    ActionManager::instance = nullptr;
    world.RunFrames(1);
    ActionManager &other = world.CreateWith<ActionManager>("Other");
    world.RunFrames(1);
    EXPECT_EQ(ActionManager::instance.Get(), manager);
    world.scene().Destroy(*dummy);
    world.RunFrames(1);
    EXPECT_EQ(ActionManager::instance.Get(), nullptr);  // a gone manager is never reached through it
    (void)other;
}

TEST_F(ActionManagerTest, TaskFindsTheManagerOnItsParentAtStart) {
    Build({{}});
    EXPECT_EQ(tasks[0]->actionManager.Get(), manager);
    ActionTask &stray = world.CreateWith<ActionTask>("Stray");
    world.RunFrames(1);
    EXPECT_EQ(stray.actionManager.Get(), nullptr);
}

}  // namespace
}  // namespace arena
