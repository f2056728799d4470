#include "dummy/TaskList.h"

#include "dummy/ActionTask.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void TaskList::CheckList(const TaskList &list, const std::string &field, ValidateContext &ctx) {
    // An empty `field` drops the prefix and its dot; with "reactions[2]", an unset second task is
    // reported at "reactions[2].taskList[1]".
    const std::string tasks = field.empty() ? "taskList" : field + ".taskList";
    if (list.taskList.empty()) {
        ctx.Fault(tasks, "a task list needs at least one task: the sequence starts with its first task");
        return;
    }
    for (size_t i = 0; i < list.taskList.size(); ++i)
        if (!list.taskList[i])
            ctx.Fault(tasks + "[" + std::to_string(i) + "]", "every entry must name an object with an ActionTask");
}

void TaskList::Describe(TypeInfo<TaskList> &t) {
    t.Field("name", &TaskList::name).Field("taskList", &TaskList::taskList);
}

ARENA_DESCRIBED(TaskList)

}  // namespace arena
