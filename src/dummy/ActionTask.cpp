#include "dummy/ActionTask.h"

#include "dummy/ActionManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace arena {

namespace {

// Looks at the direct parent only; returns null without a parent or a manager on it.
ActionManager *ManagerOnParent(const Component &task) {
    const Transform *parent = task.transform().parent();
    return parent ? parent->gameObject().GetComponent<ActionManager>() : nullptr;
}

}  // namespace

void ActionTask::StartTask() { OnStartTask.Invoke(); }

void ActionTask::StopTask() { OnStopTask.Invoke(); }

// Needs Start to have found a manager, as the reference is used without a test.
void ActionTask::OnTaskCompleted(bool completed) {
    if (completed) actionManager->OnTaskCompleted(this);
    else actionManager->OnTaskFailed(this);
}

void ActionTask::Start() { actionManager = ManagerOnParent(*this); }

void ActionTask::Describe(TypeInfo<ActionTask> &t) {
    t.Field("OnStartTask", &ActionTask::OnStartTask)
        .Field("OnStopTask", &ActionTask::OnStopTask)
        .Method("StartTask", &ActionTask::StartTask)
        .Method("StopTask", &ActionTask::StopTask)
        .Method("OnTaskCompleted", &ActionTask::OnTaskCompleted)
        .Check([](const ActionTask &self, ValidateContext &ctx) {
            // Repeats the lookup because actionManager is filled only in Start.
            if (!ManagerOnParent(self))
                ctx.Fault("actionManager", "a task reports to the ActionManager on its parent object; "
                                           "make the task a child of the object that carries the ActionManager");
        });
}

ARENA_DESCRIBED(ActionTask)

}  // namespace arena
