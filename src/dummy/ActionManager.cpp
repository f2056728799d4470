#include "dummy/ActionManager.h"

#include "dummy/ActionTask.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void ActionManager::StartTaskSequence() {
    // Set before the event, because a task may report completion from inside its own start
    // handler.
    task_idx = 0;
    inExecution = true;
    // An empty list is refused as a scene fault; here it only must not read past the end.
    if (!taskList.empty()) taskList[0]->OnStartTask.Invoke();
}

void ActionManager::StopTaskSequence() {
    if (!inExecution) return;
    if (task_idx >= 0 && task_idx < static_cast<int>(taskList.size())) taskList[task_idx]->OnStopTask.Invoke();
    inExecution = false;
}

void ActionManager::OnTaskCompleted(ActionTask *) {
    // With three tasks, the first two reports start tasks 1 and 2; the third makes the index 3 and
    // ends the sequence.
    ++task_idx;
    if (task_idx < static_cast<int>(taskList.size())) {
        taskList[task_idx]->OnStartTask.Invoke();
        return;
    }
    // Cleared first, so a listener that starts a new sequence does not have its flag overwritten.
    inExecution = false;
    OnTaskListFinish.Invoke();
}

void ActionManager::OnTaskFailed(ActionTask *) {
    inExecution = false;
    OnTaskListFinish.Invoke();
}

void ActionManager::Start() {
    if (!instance) instance = this;
}

void ActionManager::OnTaskCompletedBy(SceneObject *) { OnTaskCompleted(nullptr); }

void ActionManager::OnTaskFailedBy(SceneObject *) { OnTaskFailed(nullptr); }

// Scene bindings reach the SceneObject versions under the public names.
void ActionManager::Describe(TypeInfo<ActionManager> &t) {
    t.Field("inExecution", &ActionManager::inExecution)
        .Field("taskList", &ActionManager::taskList)
        .Field("OnTaskListFinish", &ActionManager::OnTaskListFinish)
        .Field("task_idx", &ActionManager::task_idx)
        .Method("StartTaskSequence", &ActionManager::StartTaskSequence)
        .Method("StopTaskSequence", &ActionManager::StopTaskSequence)
        .Method("OnTaskCompleted", &ActionManager::OnTaskCompletedBy)
        .Method("OnTaskFailed", &ActionManager::OnTaskFailedBy);
}

ARENA_DESCRIBED(ActionManager)

}  // namespace arena
