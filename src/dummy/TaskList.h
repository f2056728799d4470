#pragma once

#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>
#include <vector>

namespace arena {

class ActionTask;

/// A designer-made reaction sequence: the tasks an ActionManager runs in order.
struct TaskList {
    std::string name = "New Task List";    // designer's label; nothing reads it
    std::vector<Ref<ActionTask>> taskList;  // the tasks in order; must not be empty

    /// Reports the faults of one list to the check of the component that stores it; `field` is
    /// where the list sits in that component ("reactions[2]"), so the fault names "reactions[2].taskList".
    static void CheckList(const TaskList &list, const std::string &field, ValidateContext &ctx);

    static void Describe(TypeInfo<TaskList> &t);
};

}  // namespace arena
