#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <vector>

namespace arena {

class ActionTask;
class SceneObject;

/// Runs one reaction sequence at a time: starts each task when the previous one reports completion
/// and announces the end of the sequence, completed or failed.
class ActionManager : public Component {
public:
    bool inExecution = false;                // a sequence is running
    std::vector<Ref<ActionTask>> taskList;   // the running (or last) sequence; replaced by whoever starts one
    Event<> OnTaskListFinish;                // raised when a sequence ends, completed or failed
    int task_idx = 0;                        // index of the running task in taskList
    static inline Ref<ActionManager> instance;  // the first manager to start

    /// Starts taskList from its first task; taskList must not be empty.
    void StartTaskSequence();
    /// Stops the running task, if any; its abort reports the failure that ends the sequence.
    void StopTaskSequence();
    /// The running task finished; the argument is not used.
    void OnTaskCompleted(ActionTask *actionTask);
    /// The running task failed: the sequence ends and the remaining tasks are skipped.
    void OnTaskFailed(ActionTask *actionTask);

    void Start() override;

    static void Describe(TypeInfo<ActionManager> &t);

private:
    // Bindings pass the task's object, which is not used either.
    void OnTaskCompletedBy(SceneObject *task);
    void OnTaskFailedBy(SceneObject *task);
};

}  // namespace arena
